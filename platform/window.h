#pragma once
// Windows by label, each holding one web view.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

// Inner size in logical pixels.
struct Size {
    int width = 0;
    int height = 0;
};

// What a window loads: a path of the application's pages (served from the assets under the page
// origin, for example "index.html") or a full URL loaded as it is.
struct WindowUrl {
    enum class Kind { app_path, external };
    Kind kind = Kind::app_path;
    std::string value;

    static WindowUrl app(std::string path) { return {Kind::app_path, std::move(path)}; }
    static WindowUrl external(std::string url) { return {Kind::external, std::move(url)}; }
};

// Called on the main thread before every navigation of the window's web view (also the first
// load and navigations of sub-frames), with the full URL text. True lets the navigation go on.
// An exception thrown by the policy refuses the navigation.
using NavigationPolicy = std::function<bool(const std::string& url)>;

struct WindowSpec {
    std::string label;
    WindowUrl url;
    std::string title;
    Size inner_size;
    std::optional<Size> min_inner_size;
    NavigationPolicy navigation_policy;  // none: every navigation is allowed
};

// The result of a script evaluated with evaluate(): the script's completion value as JSON (a
// promise is awaited), or the text of the exception that it threw.
using ScriptResult = std::expected<nlohmann::json, std::string>;

class WebView {
  public:
    virtual ~WebView() = default;

    // Any thread. The label of the window that holds this web view.
    virtual std::string label() const = 0;

    // Any thread. The URL the web view shows now (the last committed one); none when it cannot be
    // read (the web view is gone, or has never loaded anything).
    virtual std::optional<std::string> url() const = 0;

    // Any thread. Hands a one-line script to the event loop to run in the page; its result is
    // dropped. True when the script could be handed over (not whether it ran or succeeded).
    virtual bool eval(std::string script) = 0;

    // Any thread. Runs the body of an async function in the page (so `return` and `await` work)
    // and calls `done` on the main thread with its result. False when it could not be handed over
    // (then `done` is never called).
    virtual bool evaluate(std::string function_body, std::function<void(ScriptResult)> done) = 0;

    // Main thread. Opens the web view's own print dialog for the page it shows; returns once the
    // dialog has been asked for.
    virtual std::expected<void, std::string> show_print_dialog() = 0;

    // Main thread. Prints the shown page to a PDF file (A4, backgrounds printed) without any
    // dialog. `done` is called later on the main thread, once, with the outcome of the print
    // operation. The file may still be being written when `done` reports success: callers that
    // need the whole file wait until it is complete. A page that lays out no page at all fails
    // with WebKit's "Invalid page range".
    virtual void print_to_pdf(const std::filesystem::path& path,
                              std::function<void(std::expected<void, std::string>)> done) = 0;
};

class Window {
  public:
    virtual ~Window() = default;

    // Any thread.
    virtual std::string label() const = 0;

    // Any thread. The window's web view (the same object for the window's whole life).
    virtual std::shared_ptr<WebView> webview() const = 0;

    // Any thread (posted to the loop when called off it). Fails once the window is closed.
    virtual std::expected<void, std::string> focus() = 0;
    virtual std::expected<void, std::string> unminimize() = 0;
    virtual std::expected<void, std::string> set_title(std::string title) = 0;
    virtual std::expected<void, std::string> close() = 0;
    virtual std::expected<void, std::string> minimize() = 0;

    // Any thread. The state as last seen on the main thread.
    virtual std::string title() const = 0;
    virtual bool is_minimized() const = 0;
    virtual bool is_focused() const = 0;

    // Any thread. Shortcuts to the web view's eval() and url().
    bool eval(std::string script) { return webview()->eval(std::move(script)); }
    std::optional<std::string> url() const { return webview()->url(); }

    // Any thread. The native window handle as an opaque pointer (a GtkWindow* in the GTK backend),
    // for making dialogs modal to it; null when there is none (closed, or a test double).
    virtual void* native_handle() const = 0;
};

}  // namespace platform
