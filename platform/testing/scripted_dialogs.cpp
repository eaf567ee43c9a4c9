/*
 * Answers dialogs from queues that a test fills in advance, one queue per dialog kind. A call
 * first records its options as JSON and tells the listener, then takes the front answer of its
 * queue and turns it into the dialog's result. show_message() builds on message() and differs in
 * delivering the result through a callback, by way of the poster if one is set. One mutex guards
 * the queues, records and callbacks, and it is released before a callback runs.
 */
#include "platform/testing/scripted_dialogs.h"

#include "platform/window.h"

namespace platform::testing {

namespace {

nlohmann::json parent_of(const std::shared_ptr<Window>& parent) {
    return parent ? nlohmann::json(parent->label()) : nlohmann::json(nullptr);
}

nlohmann::json filters_of(const std::vector<FileFilter>& filters) {
    // Starts as an array so that an empty filter list is recorded as [] and not as null.
    auto out = nlohmann::json::array();
    for (const auto& f : filters) out.push_back({{"name", f.name}, {"extensions", f.extensions}});
    return out;
}

nlohmann::json folder_of(const std::optional<std::filesystem::path>& folder) {
    return folder ? nlohmann::json(folder->string()) : nlohmann::json(nullptr);
}

const char* kind_name(MessageKind kind) {
    switch (kind) {
        case MessageKind::info:
            return "info";
        case MessageKind::warning:
            return "warning";
        case MessageKind::error:
            return "error";
    }
    // Reached only for a value outside the enumerators; the switch has no default label, which
    // lets compilers warn when a new kind is not handled.
    return "info";
}

const char* buttons_name(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::ok:
            return "ok";
        case MessageButtons::ok_cancel:
            return "ok_cancel";
        case MessageButtons::yes_no:
            return "yes_no";
    }
    return "ok";
}

}  // namespace

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(const std::string& dialog) {
    std::lock_guard lock(mutex_);
    // Looking up a kind for the first time creates an empty queue, which then counts as no answer
    // left.
    auto& queue = answers_[dialog];
    if (queue.empty()) return std::nullopt;
    auto answer = queue.front();
    queue.pop_front();
    return answer;
}

void ScriptedDialogs::record(Record rec) {
    std::function<void(const Record&)> listener;
    {
        std::lock_guard lock(mutex_);
        records_.push_back(rec);
        listener = listener_;
    }
    // The listener runs unlocked and before the dialog takes its answer, so it can still push the
    // answer for the very dialog it is told about.
    if (listener) listener(rec);
}

static std::expected<std::optional<std::filesystem::path>, std::string> path_answer(
    const std::optional<ScriptedDialogs::Answer>& answer) {
    using Kind = ScriptedDialogs::Answer::Kind;
    // A cancel is a success holding no path, distinct from a failure. A button answer means
    // nothing to a file dialog and counts as a cancel, though it is still used up.
    if (!answer || answer->kind == Kind::cancel || answer->kind == Kind::button)
        return std::optional<std::filesystem::path>{};
    if (answer->kind == Kind::failure) return std::unexpected(answer->text);
    return std::optional<std::filesystem::path>(answer->text);
}

std::expected<std::optional<std::filesystem::path>, std::string> ScriptedDialogs::pick_file(
    const OpenDialogOptions& options) {
    record({{"dialog", "open"},
            {"parent", parent_of(options.parent)},
            {"title", options.title},
            {"folder", folder_of(options.folder)},
            {"filters", filters_of(options.filters)}});
    return path_answer(take("open"));
}

std::expected<std::optional<std::filesystem::path>, std::string> ScriptedDialogs::save_file(
    const SaveDialogOptions& options) {
    record({{"dialog", "save"},
            {"parent", parent_of(options.parent)},
            {"title", options.title},
            {"folder", folder_of(options.folder)},
            {"file_name", options.file_name},
            {"filters", filters_of(options.filters)}});
    return path_answer(take("save"));
}

std::expected<bool, std::string> ScriptedDialogs::message(const MessageOptions& options) {
    record({{"dialog", "message"},
            {"parent", parent_of(options.parent)},
            {"title", options.title},
            {"message", options.message},
            {"kind", kind_name(options.kind)},
            {"buttons", buttons_name(options.buttons)}});
    auto answer = take("message");
    if (answer && answer->kind == Answer::Kind::failure) return std::unexpected(answer->text);
    // True only for a button answer with the button set; no answer, a cancel or a path all give
    // false.
    return answer && answer->kind == Answer::Kind::button && answer->button;
}

bool ScriptedDialogs::show_message(const MessageOptions& options, std::function<void(bool)> done) {
    auto result = message(options);
    // The callback carries only a bool, so a scripted failure reaches it as false and its text is
    // dropped.
    bool pressed = result.value_or(false);
    // Without a callback the dialog has still been recorded and its answer consumed.
    if (!done) return true;
    std::function<bool(std::function<void()>)> poster;
    {
        std::lock_guard lock(mutex_);
        poster = poster_;
    }
    // The answer was fixed above, so answers pushed before the posted closure runs do not alter
    // it. The poster's own result is returned, so false means that it did not accept the closure.
    if (poster) return poster([done, pressed] { done(pressed); });
    done(pressed);
    return true;
}

void ScriptedDialogs::push_answer(const std::string& dialog, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[dialog].push_back(std::move(answer));
}

std::expected<void, std::string> ScriptedDialogs::push_answer_json(const nlohmann::json& a) {
    if (!a.is_object() || !a.contains("dialog") || !a["dialog"].is_string())
        return std::unexpected(std::string("a scripted answer needs a \"dialog\" text"));
    auto dialog = a["dialog"].get<std::string>();
    // A misspelled kind is rejected here, because its answer would otherwise sit in a queue that
    // no dialog reads.
    if (dialog != "open" && dialog != "save" && dialog != "message")
        return std::unexpected("unknown dialog kind " + dialog);
    Answer answer;
    // The order sets which member wins when several are present: error, path, button, then cancel.
    // An object with both "path":"/tmp/x" and "error":"text" becomes a failure. A member of the
    // wrong type, such as a numeric path, is passed over.
    if (a.contains("error") && a["error"].is_string()) {
        answer = {Answer::Kind::failure, a["error"].get<std::string>(), false};
    } else if (a.contains("path") && a["path"].is_string()) {
        answer = {Answer::Kind::path, a["path"].get<std::string>(), false};
    } else if (a.contains("button") && a["button"].is_boolean()) {
        answer = {Answer::Kind::button, "", a["button"].get<bool>()};
    } else if (a.value("cancel", false)) {
        answer = {Answer::Kind::cancel, "", false};
    } else {
        return std::unexpected(
            std::string("a scripted answer needs \"path\", \"cancel\", \"button\" or \"error\""));
    }
    push_answer(dialog, std::move(answer));
    return {};
}

std::vector<ScriptedDialogs::Record> ScriptedDialogs::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void ScriptedDialogs::on_record(std::function<void(const Record&)> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void ScriptedDialogs::set_poster(std::function<bool(std::function<void()>)> poster) {
    std::lock_guard lock(mutex_);
    poster_ = std::move(poster);
}

}  // namespace platform::testing
