#include "shell/setup.h"

#include <mutex>

#include "mcp/commands.h"
#include "package/config.h"
#include "platform/startup_marks.h"
#include "platform/utf8.h"
#include "shell/commands.h"
#include "shell/menu.h"
#include "shell/run.h"
#include "shell/windows.h"

namespace shell {

namespace {

constexpr std::string_view kMainPage = "index.html";
constexpr int kMainWidth = 1280;
constexpr int kMainHeight = 840;
constexpr std::string_view kDocumentExtension = "pexa";

// The final component of a path as the system sees it: repeated and trailing
// "/" and "." components play no part; ".." and a path of nothing but those
// have no file name.
std::optional<std::string_view> file_name(std::string_view path) {
    std::optional<std::string_view> last;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") last = part;
        start = end + 1;
    }
    if (!last || *last == "..") return std::nullopt;
    return last;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool is_document_path(std::string_view raw_path) {
    auto name = file_name(raw_path);
    if (!name) return false;
    std::size_t dot = name->rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string_view extension = name->substr(dot + 1);
    if (!platform::is_valid_utf8(extension) || extension.size() != kDocumentExtension.size())
        return false;
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (ascii_lower(extension[i]) != kDocumentExtension[i]) return false;
    return true;
}

std::expected<void, std::string> setup(const platform::AppHandle& app,
                                       std::vector<std::string> file_args) {
    // The server's bind completes (or fails, which lives on only in its status)
    // before the main window opens.
    mcp::setup_mcp(app);
    platform::startup::mark("assistant server set up");

    auto menu = build_app_menu();
    if (!menu) return std::unexpected(menu.error());
    if (auto set = app->set_menu(std::move(*menu)); !set) return std::unexpected(set.error());
    app->add_menu_listener(handle_menu_event);
    platform::startup::mark("menu set");

    auto main =
        open_window(app, std::string(package::kMainWindowLabel),
                    platform::WindowUrl::app(std::string(kMainPage)), kMainWidth, kMainHeight);
    if (!main) return std::unexpected(main.error());

    std::vector<std::string> documents;
    for (const std::string& path : file_args)
        if (is_document_path(path)) documents.push_back(path);
    if (documents.empty()) return {};

    if (auto opened = app->state<Opened>()) {
        std::lock_guard lock(opened->mutex);
        opened->paths.insert(opened->paths.end(), documents.begin(), documents.end());
    }
    // The page has usually not loaded yet; it then asks for the queue itself once
    // its document handler is registered, and the queue empties on the first read
    // either way.
    if (auto window = app->window(package::kMainWindowLabel)) {
        (void)window->eval(std::string(kOpenWaitingScript));
        (void)window->focus();
    }
    return {};
}

}  // namespace shell
