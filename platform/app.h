#pragma once
// The application: builder, event loop, posting to the loop, managed state, windows by label,
// the application menu and its listeners, and the dialog and opener services.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "platform/ipc.h"
#include "platform/menu.h"
#include "platform/opener.h"
#include "platform/state.h"
#include "platform/window.h"

namespace platform {

// The origins under which the framework serves the application. Pages are at
// "vintrelle://localhost/<path>"; over http/https the page host and the command-channel host.
inline constexpr std::string_view kPageScheme = "vintrelle";
inline constexpr std::string_view kPageAuthority = "localhost";
inline constexpr std::string_view kPageHost = "vintrelle.localhost";
inline constexpr std::string_view kIpcHost = "ipc.localhost";

// "vintrelle://localhost/" + path (a leading "/" of the path is not doubled).
std::string app_page_url(std::string_view path);

// One asset as the framework serves it.
struct Asset {
    std::string bytes;      // decompressed
    std::string mime_type;  // for example "text/html; charset=utf-8"
};

// Looks an asset up by its exact key ("/index.html"); none answers 404. Called on the main thread.
using AssetSource = std::function<std::optional<Asset>(std::string_view key)>;

// An RGBA image: rows top to bottom, four bytes a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// What the framework needs to know about the application before its loop starts.
struct AppInfo {
    std::string name;        // the application name ("Vintrelle")
    std::string version;     // "0.1.6"
    std::string identifier;  // "com.qendo.vintrelle.desktop"
    std::string csp;         // sent with every HTML page served from the assets
    AssetSource assets;
    std::optional<RgbaImage> icon;  // the default window icon
};

using MenuListener =
    std::function<void(const std::shared_ptr<class App>& app, const std::string& id)>;

class App : public std::enable_shared_from_this<App> {
  public:
    explicit App(std::shared_ptr<StateRegistry> states = std::make_shared<StateRegistry>())
        : states_(std::move(states)) {}
    virtual ~App() = default;

    // Any thread. Queues `task` to run on the main thread, never at once (also when called there);
    // tasks run in the order posted. False once the loop has ended.
    virtual bool post(std::function<void()> task) = 0;

    // Any thread.
    StateRegistry& states() const { return *states_; }
    template <class T>
    bool manage(std::shared_ptr<T> value) {
        return states_->manage<T>(std::move(value));
    }
    template <class T>
    std::shared_ptr<T> state() const {
        return states_->get<T>();
    }

    // Any thread.
    virtual const AppInfo& info() const = 0;

    // Main thread. Builds, shows and focuses a window; fails with a text when the label is empty
    // ("a window needs a label"), taken ("a window with the label `x` already exists"), or the
    // native window cannot be made. Every backend shares these checks.
    std::expected<std::shared_ptr<Window>, std::string> open_window(WindowSpec spec);

    // Any thread. The open window with that label, or null.
    virtual std::shared_ptr<Window> window(std::string_view label) const = 0;

    // Any thread. The open windows, in the order they were opened.
    virtual std::vector<std::shared_ptr<Window>> windows() const = 0;

    // Main thread. The application menu: every window that has no menu of its own bears it,
    // including windows opened later.
    virtual std::expected<void, std::string> set_menu(MenuBar menu) = 0;

    // Any thread. Listeners are called on the main thread, in the order added, with the id of the
    // chosen item of any window's menu.
    virtual void add_menu_listener(MenuListener listener) = 0;

    // Any thread. The menu last set with set_menu(), if any.
    virtual std::optional<MenuBar> menu() const = 0;

    // Main thread. Calls the menu listeners with `id` exactly as a choice in a menu does.
    virtual void emit_menu_event(const std::string& id) = 0;

    // Any thread. The services registered with the builder (never null after build).
    virtual Dialogs& dialogs() = 0;
    virtual Opener& opener() = 0;

    // Any thread. Ends the event loop; run() returns `code`.
    virtual void exit(int code) = 0;

  protected:
    // Main thread. Builds the window of a spec whose label open_window() has checked and found
    // free.
    virtual std::expected<std::shared_ptr<Window>, std::string> open_window_impl(
        WindowSpec spec) = 0;

  private:
    std::shared_ptr<StateRegistry> states_;
};

using AppHandle = std::shared_ptr<App>;

// Called once on the main thread when the event loop is ready, before any window exists. An error
// ends the process with "the app could not start: setup failed: " + the error.
using SetupHook = std::function<std::expected<void, std::string>(const AppHandle& app)>;

// Collects services, states, the command handler and the setup hook, then builds the application.
// Main thread (the thread that will run the loop).
class AppBuilder {
  public:
    AppBuilder();
    ~AppBuilder();
    AppBuilder(AppBuilder&&) noexcept;

    AppBuilder& dialogs(std::shared_ptr<Dialogs> service);
    AppBuilder& opener(std::shared_ptr<Opener> service);

    // False when a state of that type is already registered.
    template <class T>
    bool manage(std::shared_ptr<T> value) {
        return states().manage<T>(std::move(value));
    }
    StateRegistry& states();

    AppBuilder& on_command(CommandHandler handler);
    AppBuilder& setup(SetupHook hook);

    // The hook is called on the main thread for every window the application opens, once its web
    // view is made (test hooks use it to watch windows).
    AppBuilder& on_window_created(std::function<void(const std::shared_ptr<Window>&)> hook);

    // Creates the event loop and the web context, registers the page scheme, the command channel
    // and the services. Needs a display. Fails with the toolkit's text.
    std::expected<AppHandle, std::string> build(AppInfo info);

    struct Parts;  // what build() hands to the backend

  private:
    std::unique_ptr<Parts> parts_;
};

// Main thread. Runs the event loop of a built application: calls the setup hook once, then runs
// until the last window closes or exit() is called. Returns the exit code (0 when the last window
// closed). A failing setup hook ends the process as said at SetupHook.
int run(const AppHandle& app);

}  // namespace platform
