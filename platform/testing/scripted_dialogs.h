#pragma once
// Dialogs that show nothing: each dialog takes the next scripted answer of its kind and records
// what it was asked. With no answer left, a file dialog is cancelled and a message box answers
// false (as if closed).

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform::testing {

class ScriptedDialogs : public Dialogs {
  public:
    // One answer: a chosen path, a cancel, a button (for message boxes) or a failure.
    struct Answer {
        enum class Kind { path, cancel, button, failure } kind = Kind::cancel;
        std::string text;     // the path, or the failure text
        bool button = false;  // OK/Yes when true
    };

    // What a dialog was asked, as JSON: {"dialog":"open"|"save"|"message", "parent": label or
    // null, "title", "folder" (or null), "file_name", "filters":[{"name","extensions"}],
    // "message", "kind", "buttons"} (only the members that its kind has).
    using Record = nlohmann::json;

    // Any thread.
    std::expected<std::optional<std::filesystem::path>, std::string> pick_file(
        const OpenDialogOptions& options) override;
    std::expected<std::optional<std::filesystem::path>, std::string> save_file(
        const SaveDialogOptions& options) override;
    bool show_message(const MessageOptions& options, std::function<void(bool)> done) override;
    std::expected<bool, std::string> message(const MessageOptions& options) override;

    // Any thread. Answers are taken in order by the dialog of the matching kind: "open", "save"
    // or "message".
    void push_answer(const std::string& dialog, Answer answer);
    std::vector<Record> records() const;
    void on_record(std::function<void(const Record&)> listener);

    // Answers from JSON: {"dialog":"save","path":"/tmp/x"} | {"dialog":"open","cancel":true} |
    // {"dialog":"message","button":true} | {"dialog":"open","error":"text"}.
    std::expected<void, std::string> push_answer_json(const nlohmann::json& answer);

    // When set, show_message() calls `done` through this (the test app posts it to the loop);
    // otherwise at once.
    void set_poster(std::function<bool(std::function<void()>)> poster);

  private:
    std::optional<Answer> take(const std::string& dialog);
    void record(Record record);
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Answer>> answers_;
    std::vector<Record> records_;
    std::function<void(const Record&)> listener_;
    std::function<bool(std::function<void()>)> poster_;
};

}  // namespace platform::testing
