/*
 * Carries out the page's calls: a body takes a platform::Invoke, tests the caller's origin before
 * it acts, and returns JSON or an error text. A failing step ends the body at once through
 * std::expected, except in opened_files, where one unreadable file becomes an entry of the answer.
 * run_task_command is the second fork after the dispatcher and passes task commands on to the
 * document, PDF and update routines. Shared state is the window counter and the list of opened
 * files, which is used under its mutex.
 */
#include "shell/commands.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/app.h"
#include "platform/args.h"
#include "platform/utf8.h"
#include "platform/window.h"
#include "shell/documents.h"
#include "shell/files.h"
#include "shell/origins.h"
#include "shell/pdf.h"
#include "shell/run.h"
#include "shell/update_commands.h"
#include "shell/windows.h"

namespace shell {

namespace {

constexpr int kPageWidth = 1100;
constexpr int kPageHeight = 820;

// open_page dereferences call.app for windows and the opener, so this has to pass first.
std::expected<void, std::string> require_app(const platform::Invoke& call) {
    if (!call.app)
        return std::unexpected(std::string("command ") + call.command + " has no application");
    return {};
}

CommandResult unavailable(const platform::Invoke& call) {
    return std::unexpected(not_available_text(call.command));
}

}  // namespace

std::string not_available_text(std::string_view command) {
    return std::string(command) + " is not available in this build";
}

std::expected<void, std::string> check_caller(const platform::Invoke& call) {
    return check_origin(call.webview ? call.webview->url() : std::nullopt);
}

CommandResult open_page(const platform::Invoke& call) {
    if (auto ok = require_app(call); !ok) return std::unexpected(ok.error());
    auto text = platform::required_arg<std::string>(call, "url");
    if (!text) return std::unexpected(text.error());
    if (auto ok = check_caller(call); !ok) return std::unexpected(ok.error());

    auto url = parse_url(*text);
    if (!url) return std::unexpected(url.error());

    if (is_app_origin(*url)) {
        // fetch_add returns the value before the increment, so with the counter at 3 this window
        // is "page-3" and the next "page-4".
        std::uint64_t number = page_window_counter.fetch_add(1);
        auto window =
            open_window(call.app, "page-" + std::to_string(number),
                        platform::WindowUrl::external(url->text), kPageWidth, kPageHeight);
        if (!window) return std::unexpected(window.error());
        return nullptr;
    }
    if (url->scheme == "mailto" || url->scheme == "https" || url->scheme == "http") {
        auto opened = call.app->opener().open_url(url->text);
        if (!opened) return std::unexpected(opened.error());
    }
    return nullptr;
}

CommandResult print_page(const platform::Invoke& call) {
    if (auto ok = check_caller(call); !ok) return std::unexpected(ok.error());
    // check_caller fails for a call without a web view, so the pointer is not null here. This line
    // depends on that order.
    auto asked = call.webview->show_print_dialog();
    if (!asked) return std::unexpected(asked.error());
    return nullptr;
}

CommandResult opened_files(const platform::Invoke& call) {
    auto opened = platform::state_arg<Opened>(call, "opened");
    if (!opened) return std::unexpected(opened.error());
    if (auto ok = check_caller(call); !ok) return std::unexpected(ok.error());

    std::vector<std::string> paths;
    {
        // The swap takes the whole list and leaves it empty, so a path is handed out once and a
        // second call gets []. The lock ends with this block, which keeps the slow file reads
        // below outside it.
        std::lock_guard lock((*opened)->mutex);
        paths.swap((*opened)->paths);
    }
    nlohmann::json entries = nlohmann::json::array();
    for (const std::string& path : paths) {
        // A failed read does not end the loop, so the other documents still reach the page. The
        // path goes through lossy_utf8 because the JSON library throws when it serialises invalid
        // UTF-8.
        auto read = read_text_file(std::filesystem::path(path));
        if (read)
            entries.push_back({read->first, read->second, ""});
        else
            entries.push_back({platform::lossy_utf8(path), "", platform::lossy_utf8(read.error())});
    }
    return entries;
}

CommandResult run_task_command(Command command, const platform::Invoke& call) {
    switch (command) {
        case Command::open_file:
            return open_file(call);
        case Command::save_file:
            return save_file(call);
        case Command::pdf_page:
            return pdf::pdf_page(call);
        case Command::update_check:
            return update_check(call);
        case Command::update_install:
            return update_install(call);
        // mcp_configure also lands here, since the dispatcher answers that one itself.
        default:
            return unavailable(call);
    }
}

}  // namespace shell
