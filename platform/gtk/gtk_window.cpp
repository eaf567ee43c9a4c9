/*
 * Creates a top-level window with an optional menu bar above a web view, and carries it from
 * creation to destruction. create() wires up the script channel, navigation policy and signals
 * before the page is loaded. Later operations pass through when_open, which hands them to the main
 * loop if the window still exists. Destruction runs from GTK's "destroy" signal through
 * destroyed(), which clears the widget pointers, to the application, which lets go of the object.
 */
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/gtk/internal.h"
#include "platform/startup_marks.h"
#include "platform/thread.h"

namespace platform::gtk {

GtkWindowImpl::GtkWindowImpl(std::shared_ptr<GtkApp> app, WindowSpec spec)
    : app_(app),
      spec_(std::move(spec)),
      label_(spec_.label),
      webview_(std::make_shared<GtkWebView>(spec_.label)) {}

GtkWindowImpl::~GtkWindowImpl() = default;

std::shared_ptr<WebView> GtkWindowImpl::webview() const { return webview_; }

// Null before create() has made the window and again after it is destroyed; callers must handle
// both.
void* GtkWindowImpl::native_handle() const { return window_.load(); }

namespace {

// Data for signal handlers that can outlive the C++ objects. The weak pointers keep the web view
// from holding its own window or application alive.
struct WindowLink {
    std::weak_ptr<GtkWindowImpl> window;
    std::weak_ptr<GtkApp> app;
    NavigationPolicy policy;
};

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
    auto* link = static_cast<WindowLink*>(data);
    // Response checks also arrive here; returning FALSE leaves them to WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    auto* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    bool allowed = true;
    if (link->policy) {
        try {
            // An exception must not cross WebKit's C frames, so a policy that throws counts as a
            // refusal. A missing address is passed as an empty string.
            allowed = link->policy(uri ? uri : "");
        } catch (...) {
            allowed = false;
        }
    }
    // A page never gets a new window by itself: new windows are the shell's to make.
    if (allowed && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        webkit_policy_decision_use(decision);
    else
        webkit_policy_decision_ignore(decision);
    // TRUE tells WebKit that the decision has been made here, whether it was to use or to ignore.
    return TRUE;
}

void on_ipc_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data);

gboolean on_ipc_with_reply(WebKitUserContentManager* manager, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) {
    on_ipc_message(manager, value, reply, data);
    // TRUE tells WebKit that the reply is taken care of, including when it is given later.
    return TRUE;
}

void on_ipc_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
    auto* link = static_cast<WindowLink*>(data);
    auto window = link->window.lock();
    auto app = link->app.lock();
    if (!window || !app) {
        // Answering with an error rejects the page's pending promise instead of leaving it
        // waiting.
        webkit_script_message_reply_return_error_message(reply, "the window is closing");
        return;
    }
    app->handle_ipc(window, value, reply);
}

void free_link(gpointer data, GClosure*) { delete static_cast<WindowLink*>(data); }

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // The label is a heap copy owned by the connection, so this handler does not depend on the
    // window object.
    const auto& label = *static_cast<std::string*>(data);
    if (event == WEBKIT_LOAD_COMMITTED) startup::mark("window " + label + ": page committed");
    if (event == WEBKIT_LOAD_FINISHED) startup::mark("window " + label + ": page loaded");
}

void free_label(gpointer data, GClosure*) { delete static_cast<std::string*>(data); }

// The application keeps the window object alive until window_closed() drops it.
struct Closing {
    std::weak_ptr<GtkApp> app;
    GtkWindowImpl* window;
};

void free_closing(gpointer data, GClosure*) { delete static_cast<Closing*>(data); }

void on_window_destroy(GtkWidget*, gpointer data) {
    auto* closing = static_cast<Closing*>(data);
    // The order matters: window_closed may release the last reference to the window, so
    // destroyed() comes first and the raw pointer is not used afterwards.
    closing->window->destroyed();
    if (auto app = closing->app.lock()) app->window_closed(closing->window->label());
}

}  // namespace

namespace generated {
extern const std::span<const std::uint8_t> kIpcScript;
}

namespace {

constexpr std::string_view kTokenPlaceholder = "@CHANNEL_TOKEN@";

// 128 random bits as hexadecimal text.
std::expected<std::string, std::string> random_token() {
    unsigned char bytes[16];
    std::size_t done = 0;
    // getrandom may be interrupted by a signal or return fewer bytes than asked, so the loop goes
    // on until the buffer is full.
    while (done < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + done, sizeof bytes - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(std::string("the system's random source failed"));
        done += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // High half first: the byte 0xAF gives "af", so 16 bytes make a token of 32 characters.
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

// The channel script with this window's token in place of its placeholder.
std::string channel_script(const std::string& token) {
    // The length is passed explicitly, because the embedded bytes need not end with a zero.
    std::string script(reinterpret_cast<const char*>(generated::kIpcScript.data()),
                       generated::kIpcScript.size());
    auto at = script.find(kTokenPlaceholder);
    // Replaces the first occurrence only; a script without the placeholder is returned unchanged.
    if (at != std::string::npos) script.replace(at, kTokenPlaceholder.size(), token);
    return script;
}

}  // namespace

bool GtkWindowImpl::from_channel_script(std::string_view token) const {
    if (token.size() != channel_token_.size()) return false;
    unsigned char difference = 0;
    // Collects the differences of all characters instead of stopping at the first, so the time
    // taken does not reveal how much of the token matched. One differing pair, such as '0' and
    // '1', leaves a nonzero bit that later pairs cannot clear.
    for (std::size_t i = 0; i < token.size(); ++i)
        difference |= static_cast<unsigned char>(token[i] ^ channel_token_[i]);
    return difference == 0;
}

std::expected<void, std::string> GtkWindowImpl::create(WebKitWebContext* context,
                                                       const std::optional<MenuBar>& menu) {
    auto app = app_.lock();
    if (!app) return std::unexpected(std::string("the application is gone"));

    auto* manager = webkit_user_content_manager_new();
    auto token = random_token();
    if (!token) return std::unexpected(token.error());
    // Stored before the page can load, so from_channel_script has the right value when the first
    // message arrives.
    channel_token_ = *token;
    std::string script = channel_script(channel_token_);
    // The top frame only: a frame inside a page is another document, maybe of another origin,
    // and the command channel is the page's alone.
    auto* user_script =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, user_script);
    webkit_user_script_unref(user_script);
    // Connected before the handler name is registered, so that no message can arrive without a
    // receiver.
    g_signal_connect_data(
        manager, "script-message-with-reply-received::__kx_ipc", G_CALLBACK(on_ipc_with_reply),
        new WindowLink{shared_from_this(), app_, {}}, free_link, GConnectFlags(0));
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "__kx_ipc",
                                                                           nullptr);

    // The context and the content manager can be set only at construction, hence g_object_new with
    // properties. The view takes its own reference to the manager.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", manager, nullptr));
    g_object_unref(manager);
    startup::mark("window " + label_ + ": web view made");
    auto* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_print_backgrounds(settings, TRUE);

    g_signal_connect_data(view, "load-changed", G_CALLBACK(on_load_changed),
                          new std::string(label_), free_label, GConnectFlags(0));
    // The link's window stays empty, as on_decide_policy uses nothing but the policy.
    g_signal_connect_data(view, "decide-policy", G_CALLBACK(on_decide_policy),
                          new WindowLink{{}, app_, spec_.navigation_policy}, free_link,
                          GConnectFlags(0));

    auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window, spec_.title.c_str());
    {
        std::lock_guard lock(title_mutex_);
        title_ = spec_.title;
    }
    box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), box_);
    gtk_box_pack_end(GTK_BOX(box_), GTK_WIDGET(view), TRUE, TRUE, 0);
    // Must be set before apply_menu, which returns without doing anything while window_ is null.
    window_ = window;
    // Attached before the load starts, so the first change of address is already recorded.
    webview_->attach(view);
    if (menu) apply_menu(*menu);
    // The inner size is the web view's: the menu bar comes on top of it.
    int bar = 0;
    // apply_menu has already shown the bar; a hidden widget would report a height of zero here.
    if (menubar_) gtk_widget_get_preferred_height(menubar_, nullptr, &bar);
    // With an inner size of 800x600 and a bar 25 pixels high, the window asks for 800x625. The
    // minimum size below is raised in the same way.
    gtk_window_set_default_size(window, spec_.inner_size.width, spec_.inner_size.height + bar);
    if (spec_.min_inner_size) {
        GdkGeometry hints{};
        hints.min_width = spec_.min_inner_size->width;
        hints.min_height = spec_.min_inner_size->height + bar;
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), this);
    g_signal_connect(window, "notify::is-active", G_CALLBACK(on_window_active), this);

    // The raw `this` relies on the application owning the window object until window_closed is
    // called.
    g_signal_connect_data(window, "destroy", G_CALLBACK(on_window_destroy), new Closing{app_, this},
                          free_closing, GConnectFlags(0));

    std::string url = spec_.url.kind == WindowUrl::Kind::app_path ? app_page_url(spec_.url.value)
                                                                  : spec_.url.value;
    webkit_web_view_load_uri(view, url.c_str());
    startup::mark("window " + label_ + ": page asked for");
    gtk_widget_show_all(GTK_WIDGET(window));
    gtk_window_present(window);
    startup::mark("window " + label_ + ": shown");
    return {};
}

// Success means that the work was handed to the main loop, not that `fn` ran. The window is
// checked again there, because it may close in between, and `keep` holds this object until the
// closure is done.
std::expected<void, std::string> GtkWindowImpl::when_open(std::function<void(GtkWindow*)> fn) {
    if (!window_.load()) return std::unexpected(std::string("the window is closed"));
    auto keep = shared_from_this();
    if (!run_on_main([this, keep, fn = std::move(fn)] {
            if (auto* w = window_.load()) fn(w);
        }))
        return std::unexpected(std::string("the event loop has ended"));
    return {};
}

std::expected<void, std::string> GtkWindowImpl::focus() {
    return when_open([](GtkWindow* w) { gtk_window_present(w); });
}

std::expected<void, std::string> GtkWindowImpl::unminimize() {
    return when_open([](GtkWindow* w) { gtk_window_deiconify(w); });
}

std::expected<void, std::string> GtkWindowImpl::set_title(std::string title) {
    // Capturing `this` is enough, since when_open holds the owning reference for as long as this
    // function can run.
    return when_open([this, title = std::move(title)](GtkWindow* w) {
        gtk_window_set_title(w, title.c_str());
        std::lock_guard lock(title_mutex_);
        title_ = title;
    });
}

// Reads the stored copy, so other threads need not ask GTK. It changes when the main loop carries
// out set_title, so the old title may be seen for a moment.
std::string GtkWindowImpl::title() const {
    std::lock_guard lock(title_mutex_);
    return title_;
}

std::expected<void, std::string> GtkWindowImpl::minimize() {
    return when_open([](GtkWindow* w) { gtk_window_iconify(w); });
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    static_cast<GtkWindowImpl*>(data)->minimized_ =
        (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    // FALSE lets GTK's other handlers see the event too.
    return FALSE;
}

void on_window_active(GObject* object, GParamSpec*, gpointer data) {
    static_cast<GtkWindowImpl*>(data)->focused_ = gtk_window_is_active(GTK_WINDOW(object));
}

std::expected<void, std::string> GtkWindowImpl::close() {
    // Destroying the widget emits "destroy", so this takes the same path through on_window_destroy
    // as any other closing.
    return when_open([](GtkWindow* w) { gtk_widget_destroy(GTK_WIDGET(w)); });
}

void GtkWindowImpl::destroyed() {
    // Detaches first, while the view still exists: GTK's own teardown of the child widgets follows
    // the connected "destroy" handlers.
    webview_->detach();
    menu_items_.clear();
    // Cleared by hand so that a closed window does not go on reporting the focus.
    focused_ = false;
    // From here on when_open refuses new work, and closures already queued find null and skip
    // their function.
    window_ = nullptr;
    menubar_ = nullptr;
    box_ = nullptr;
    if (accel_) {
        // The menu bar and box belong to GTK and are merely forgotten, but the accelerator group
        // carries a reference of our own.
        g_object_unref(accel_);
        accel_ = nullptr;
    }
}

}  // namespace platform::gtk
