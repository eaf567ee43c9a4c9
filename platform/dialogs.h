#pragma once
// The dialog service: open and save dialogs and message boxes.

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Window;

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without dots
};

struct OpenDialogOptions {
    std::shared_ptr<Window> parent;  // null: no parent
    std::string title;               // empty: the system's title
    std::optional<std::filesystem::path> folder;
    std::vector<FileFilter> filters;
};

struct SaveDialogOptions {
    std::shared_ptr<Window> parent;
    std::string title;
    std::optional<std::filesystem::path> folder;  // none: where the system puts it
    std::string file_name;                        // suggested name
    std::vector<FileFilter> filters;
};

enum class MessageKind { info, warning, error };
enum class MessageButtons { ok, ok_cancel, yes_no };

struct MessageOptions {
    std::shared_ptr<Window> parent;
    std::string title;
    std::string message;
    MessageKind kind = MessageKind::info;
    MessageButtons buttons = MessageButtons::ok;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // Any thread but the main one (a task, a blocking-pool job): the dialog is shown on the event
    // loop while the caller waits. The chosen path, none when cancelled, or a failure text. On the
    // main thread it still works but runs a nested loop until the user answers.
    virtual std::expected<std::optional<std::filesystem::path>, std::string> pick_file(
        const OpenDialogOptions& options) = 0;
    virtual std::expected<std::optional<std::filesystem::path>, std::string> save_file(
        const SaveDialogOptions& options) = 0;

    // Any thread, never waits: the box is handed to the event loop; `done` (may be empty) is
    // called on the main thread with true for OK/Yes, false for Cancel/No/closed. False when it
    // could not be handed over.
    virtual bool show_message(const MessageOptions& options, std::function<void(bool)> done) = 0;

    // Any thread but the main one: shows the box and waits for the answer (true for OK/Yes).
    virtual std::expected<bool, std::string> message(const MessageOptions& options) = 0;
};

}  // namespace platform
