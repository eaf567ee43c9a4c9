#pragma once
// Shared between the GTK backend's files; includes GTK and WebKit, so only platform/gtk/ uses it.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"

namespace platform::gtk {

class GtkApp;

// Runs `fn` now when on the main thread, else posts it. False when it could not be posted.
bool run_on_main(std::function<void()> fn);
// Posts `fn` to the default main context from any thread. False once the loop has ended.
bool post_to_main(std::function<void()> fn);
// Marks the loop as ended: later posts report false.
void mark_loop_ended();

class GtkWebView;

// The GDK key value of an accelerator's key name (a single character or a named key).
guint accelerator_keyval(const std::string& key);

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data);
void on_window_active(GObject* object, GParamSpec*, gpointer data);

class GtkWindowImpl : public Window, public std::enable_shared_from_this<GtkWindowImpl> {
  public:
    GtkWindowImpl(std::shared_ptr<GtkApp> app, WindowSpec spec);
    ~GtkWindowImpl() override;

    // Main thread: makes the native window and loads the URL.
    std::expected<void, std::string> create(WebKitWebContext* context,
                                            const std::optional<MenuBar>& menu);

    std::string label() const override { return label_; }
    std::shared_ptr<WebView> webview() const override;
    std::expected<void, std::string> focus() override;
    std::expected<void, std::string> unminimize() override;
    std::expected<void, std::string> set_title(std::string title) override;
    std::expected<void, std::string> close() override;
    std::expected<void, std::string> minimize() override;
    std::string title() const override;
    bool is_minimized() const override { return minimized_; }
    bool is_focused() const override { return focused_; }
    void* native_handle() const override;

    // Main thread. The menu item widget of that id in this window's menu bar, or null.
    GtkWidget* menu_item(const std::string& id) const;

    // Main thread.
    void apply_menu(const MenuBar& menu);
    void destroyed();

    // Main thread. True when a command message carries this window's channel token: only the
    // channel script, which runs in the top frame alone, knows it.
    bool from_channel_script(std::string_view token) const;

  private:
    std::expected<void, std::string> when_open(std::function<void(GtkWindow*)> fn);

    std::weak_ptr<GtkApp> app_;
    WindowSpec spec_;
    std::string label_;
    std::shared_ptr<GtkWebView> webview_;
    std::atomic<GtkWindow*> window_{nullptr};
    GtkWidget* box_ = nullptr;
    GtkWidget* menubar_ = nullptr;
    GtkAccelGroup* accel_ = nullptr;
    std::map<std::string, GtkWidget*> menu_items_;
    mutable std::mutex title_mutex_;
    std::string title_;
    std::atomic<bool> minimized_{false};
    std::atomic<bool> focused_{false};
    std::string channel_token_;
    friend class GtkApp;
    friend gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer);
    friend void on_window_active(GObject*, GParamSpec*, gpointer);
};

class GtkWebView : public WebView, public std::enable_shared_from_this<GtkWebView> {
  public:
    explicit GtkWebView(std::string label) : label_(std::move(label)) {}

    std::string label() const override { return label_; }
    std::optional<std::string> url() const override;
    bool eval(std::string script) override;
    bool evaluate(std::string function_body, std::function<void(ScriptResult)> done) override;
    std::expected<void, std::string> show_print_dialog() override;
    void print_to_pdf(const std::filesystem::path& path,
                      std::function<void(std::expected<void, std::string>)> done) override;

    // Main thread.
    void attach(WebKitWebView* view);
    void detach();
    WebKitWebView* view() const { return view_; }

  private:
    std::string label_;
    WebKitWebView* view_ = nullptr;  // main thread only
    std::atomic<bool> alive_{false};
    mutable std::mutex mutex_;
    std::optional<std::string> url_;
    gulong uri_handler_ = 0;
    static void on_uri(GObject*, GParamSpec*, gpointer self);
};

class GtkApp : public App {
  public:
    GtkApp(std::shared_ptr<StateRegistry> states, AppInfo info, std::shared_ptr<Dialogs> dialogs,
           std::shared_ptr<Opener> opener, CommandHandler handler, SetupHook setup,
           std::function<void(const std::shared_ptr<Window>&)> on_window);
    ~GtkApp() override;

    // Main thread.
    std::expected<void, std::string> init();
    int run_loop();

    bool post(std::function<void()> task) override;
    const AppInfo& info() const override { return info_; }
    std::shared_ptr<Window> window(std::string_view label) const override;
    std::vector<std::shared_ptr<Window>> windows() const override;
    std::expected<void, std::string> set_menu(MenuBar menu) override;
    void add_menu_listener(MenuListener listener) override;
    std::optional<MenuBar> menu() const override;
    void emit_menu_event(const std::string& id) override;
    Dialogs& dialogs() override { return *dialogs_; }
    Opener& opener() override { return *opener_; }
    void exit(int code) override;

    // Main thread, from the windows.
    void window_closed(const std::string& label);
    void handle_ipc(const std::shared_ptr<GtkWindowImpl>& window, JSCValue* message,
                    WebKitScriptMessageReply* reply);
    WebKitWebContext* context() const { return context_; }

  protected:
    std::expected<std::shared_ptr<Window>, std::string> open_window_impl(WindowSpec spec) override;

  private:
    static void serve_asset(WebKitURISchemeRequest* request, gpointer self);

    AppInfo info_;
    std::shared_ptr<Dialogs> dialogs_;
    std::shared_ptr<Opener> opener_;
    CommandHandler handler_;
    SetupHook setup_;
    std::function<void(const std::shared_ptr<Window>&)> on_window_;
    WebKitWebContext* context_ = nullptr;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<GtkWindowImpl>> windows_;
    std::optional<MenuBar> menu_;
    std::vector<MenuListener> listeners_;
    int exit_code_ = 0;
    bool quitting_ = false;
    bool loop_running_ = false;
};

}  // namespace platform::gtk
