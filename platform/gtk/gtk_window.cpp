#include <cstdio>

#include "platform/gtk/internal.h"
#include "platform/thread.h"

namespace platform::gtk {

guint accelerator_keyval(const std::string& key) {
    if (key.size() == 1)
        return gdk_unicode_to_keyval(static_cast<unsigned char>(g_ascii_tolower(key[0])));
    static const std::map<std::string, std::string> kNames = {{"enter", "Return"},
                                                              {"return", "Return"},
                                                              {"escape", "Escape"},
                                                              {"esc", "Escape"},
                                                              {"tab", "Tab"},
                                                              {"space", "space"},
                                                              {"backspace", "BackSpace"},
                                                              {"delete", "Delete"},
                                                              {"insert", "Insert"},
                                                              {"home", "Home"},
                                                              {"end", "End"},
                                                              {"pageup", "Page_Up"},
                                                              {"pagedown", "Page_Down"},
                                                              {"up", "Up"},
                                                              {"down", "Down"},
                                                              {"left", "Left"},
                                                              {"right", "Right"},
                                                              {"plus", "plus"},
                                                              {"minus", "minus"},
                                                              {"+", "plus"},
                                                              {"-", "minus"},
                                                              {"=", "equal"},
                                                              {",", "comma"},
                                                              {".", "period"},
                                                              {"/", "slash"},
                                                              {";", "semicolon"},
                                                              {"'", "apostrophe"},
                                                              {"[", "bracketleft"},
                                                              {"]", "bracketright"},
                                                              {"\\", "backslash"},
                                                              {"`", "grave"}};
    auto found = kNames.find(key);
    return gdk_keyval_from_name(found == kNames.end() ? key.c_str() : found->second.c_str());
}

namespace {

struct MenuActivation {
    std::weak_ptr<GtkApp> app;
    std::string id;
};

void on_menu_activate(GtkMenuItem*, gpointer data) {
    auto* activation = static_cast<MenuActivation*>(data);
    if (auto app = activation->app.lock()) app->emit_menu_event(activation->id);
}

void free_activation(gpointer data, GClosure*) { delete static_cast<MenuActivation*>(data); }

struct ScriptJob {
    std::function<void(ScriptResult)> done;
};

void on_script_done(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<ScriptJob> job(static_cast<ScriptJob*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                            result, &error);
    if (!value) {
        std::string text = error ? error->message : "the script failed";
        if (error) g_error_free(error);
        if (job->done) job->done(std::unexpected(text));
        return;
    }
    nlohmann::json json = nullptr;
    if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
        char* text = jsc_value_to_json(value, 0);
        if (text) json = nlohmann::json::parse(text, nullptr, false);
        g_free(text);
        if (json.is_discarded()) json = nullptr;
    }
    g_object_unref(value);
    if (job->done) job->done(std::move(json));
}

struct PdfJob {
    std::function<void(std::expected<void, std::string>)> done;
    bool answered = false;
    bool released = false;
};

void answer_pdf(PdfJob* job, std::expected<void, std::string> outcome) {
    if (job->answered) return;
    job->answered = true;
    if (job->done) job->done(std::move(outcome));
}

void on_pdf_failed(WebKitPrintOperation*, GError* error, gpointer data) {
    answer_pdf(static_cast<PdfJob*>(data),
               std::unexpected(std::string(error ? error->message : "printing failed")));
}

void on_pdf_finished(WebKitPrintOperation* op, gpointer data) {
    auto* job = static_cast<PdfJob*>(data);
    answer_pdf(job, {});
    if (job->released) return;
    job->released = true;
    post_to_main([op] { g_object_unref(op); });
}

}  // namespace

// ---- web view ----

void GtkWebView::attach(WebKitWebView* view) {
    view_ = view;
    alive_ = true;
    uri_handler_ = g_signal_connect(view, "notify::uri", G_CALLBACK(on_uri), this);
}

void GtkWebView::detach() {
    if (view_ && uri_handler_) g_signal_handler_disconnect(view_, uri_handler_);
    alive_ = false;
    view_ = nullptr;
    std::lock_guard lock(mutex_);
    url_.reset();
}

void GtkWebView::on_uri(GObject* object, GParamSpec*, gpointer self) {
    auto* me = static_cast<GtkWebView*>(self);
    const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(object));
    std::lock_guard lock(me->mutex_);
    if (uri && *uri)
        me->url_ = uri;
    else
        me->url_.reset();
}

std::optional<std::string> GtkWebView::url() const {
    std::lock_guard lock(mutex_);
    return url_;
}

bool GtkWebView::eval(std::string script) {
    if (!alive_) return false;
    // The closure keeps this object alive; a web view destroyed meanwhile is skipped.
    return run_on_main([this, keep = shared_from_this(), script = std::move(script)] {
        if (!view_) return;
        webkit_web_view_evaluate_javascript(view_, script.c_str(),
                                            static_cast<gssize>(script.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
    });
}

bool GtkWebView::evaluate(std::string body, std::function<void(ScriptResult)> done) {
    if (!alive_) return false;
    return run_on_main([this, keep = shared_from_this(), body = std::move(body),
                        done = std::move(done)]() mutable {
        if (!view_) {
            if (done) done(std::unexpected(std::string("the web view is gone")));
            return;
        }
        webkit_web_view_call_async_javascript_function(
            view_, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr,
            nullptr, on_script_done, new ScriptJob{std::move(done)});
    });
}

std::expected<void, std::string> GtkWebView::show_print_dialog() {
    assert_main_thread("WebView::show_print_dialog");
    if (!view_) return std::unexpected(std::string("the web view is gone"));
    // The dialog runs its own loop; it is started from an idle callback so that the caller returns
    // before the user answers.
    auto* view = WEBKIT_WEB_VIEW(g_object_ref(view_));
    post_to_main([view] {
        auto* op = webkit_print_operation_new(view);
        GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
        webkit_print_operation_run_dialog(op, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
        g_object_unref(op);
        g_object_unref(view);
    });
    return {};
}

void GtkWebView::print_to_pdf(const std::filesystem::path& path,
                              std::function<void(std::expected<void, std::string>)> done) {
    assert_main_thread("WebView::print_to_pdf");
    if (!view_) {
        if (done) done(std::unexpected(std::string("the web view is gone")));
        return;
    }
    GError* error = nullptr;
    char* uri = g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, &error);
    if (!uri) {
        std::string text = error ? error->message : "bad path";
        if (error) g_error_free(error);
        if (done) done(std::unexpected(text));
        return;
    }
    auto* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_ALL);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    auto* setup = gtk_page_setup_new();
    auto* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size(setup, a4);
    gtk_print_settings_set_paper_size(settings, a4);
    gtk_paper_size_free(a4);

    auto* op = webkit_print_operation_new(view_);
    webkit_print_operation_set_print_settings(op, settings);
    webkit_print_operation_set_page_setup(op, setup);
    g_object_unref(settings);
    g_object_unref(setup);
    // The job lives as long as the operation; each signal may come more than once or not at all,
    // so the first outcome wins and our reference is dropped from the loop, once.
    auto* job = new PdfJob{std::move(done)};
    g_object_set_data_full(G_OBJECT(op), "vintrelle-pdf-job", job,
                           [](gpointer data) { delete static_cast<PdfJob*>(data); });
    g_signal_connect(op, "failed", G_CALLBACK(on_pdf_failed), job);
    g_signal_connect(op, "finished", G_CALLBACK(on_pdf_finished), job);
    webkit_print_operation_print(op);
}

// ---- window ----

GtkWindowImpl::GtkWindowImpl(std::shared_ptr<GtkApp> app, WindowSpec spec)
    : app_(app),
      spec_(std::move(spec)),
      label_(spec_.label),
      webview_(std::make_shared<GtkWebView>(spec_.label)) {}

GtkWindowImpl::~GtkWindowImpl() = default;

std::shared_ptr<WebView> GtkWindowImpl::webview() const { return webview_; }

void* GtkWindowImpl::native_handle() const { return window_.load(); }

namespace {

struct WindowLink {
    std::weak_ptr<GtkWindowImpl> window;
    std::weak_ptr<GtkApp> app;
    NavigationPolicy policy;
};

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
    auto* link = static_cast<WindowLink*>(data);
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
    return TRUE;
}

void on_ipc_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data);

gboolean on_ipc_with_reply(WebKitUserContentManager* manager, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) {
    on_ipc_message(manager, value, reply, data);
    return TRUE;
}

void on_ipc_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
    auto* link = static_cast<WindowLink*>(data);
    auto window = link->window.lock();
    auto app = link->app.lock();
    if (!window || !app) {
        webkit_script_message_reply_return_error_message(reply, "the window is closing");
        return;
    }
    app->handle_ipc(window, value, reply);
}

void free_link(gpointer data, GClosure*) { delete static_cast<WindowLink*>(data); }

// The application keeps the window object alive until window_closed() drops it.
struct Closing {
    std::weak_ptr<GtkApp> app;
    GtkWindowImpl* window;
};

void free_closing(gpointer data, GClosure*) { delete static_cast<Closing*>(data); }

}  // namespace

void on_window_destroy(GtkWidget*, gpointer data) {
    auto* closing = static_cast<Closing*>(data);
    closing->window->destroyed();
    if (auto app = closing->app.lock()) app->window_closed(closing->window->label());
}

namespace {}  // namespace

namespace generated {
extern const std::span<const std::uint8_t> kIpcScript;
}

std::expected<void, std::string> GtkWindowImpl::create(WebKitWebContext* context,
                                                       const std::optional<MenuBar>& menu) {
    auto app = app_.lock();
    if (!app) return std::unexpected(std::string("the application is gone"));

    auto* manager = webkit_user_content_manager_new();
    std::string script(reinterpret_cast<const char*>(generated::kIpcScript.data()),
                       generated::kIpcScript.size());
    auto* user_script =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, user_script);
    webkit_user_script_unref(user_script);
    g_signal_connect_data(
        manager, "script-message-with-reply-received::__kx_ipc", G_CALLBACK(on_ipc_with_reply),
        new WindowLink{shared_from_this(), app_, {}}, free_link, GConnectFlags(0));
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "__kx_ipc",
                                                                           nullptr);

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", manager, nullptr));
    g_object_unref(manager);
    auto* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_print_backgrounds(settings, TRUE);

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
    window_ = window;
    webview_->attach(view);
    if (menu) apply_menu(*menu);
    // The inner size is the web view's: the menu bar comes on top of it.
    int bar = 0;
    if (menubar_) gtk_widget_get_preferred_height(menubar_, nullptr, &bar);
    gtk_window_set_default_size(window, spec_.inner_size.width, spec_.inner_size.height + bar);
    if (spec_.min_inner_size) {
        GdkGeometry hints{};
        hints.min_width = spec_.min_inner_size->width;
        hints.min_height = spec_.min_inner_size->height + bar;
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), this);
    g_signal_connect(window, "notify::is-active", G_CALLBACK(on_window_active), this);

    g_signal_connect_data(window, "destroy", G_CALLBACK(on_window_destroy), new Closing{app_, this},
                          free_closing, GConnectFlags(0));

    std::string url = spec_.url.kind == WindowUrl::Kind::app_path ? app_page_url(spec_.url.value)
                                                                  : spec_.url.value;
    webkit_web_view_load_uri(view, url.c_str());
    gtk_widget_show_all(GTK_WIDGET(window));
    gtk_window_present(window);
    return {};
}

void GtkWindowImpl::apply_menu(const MenuBar& menu) {
    assert_main_thread("Window::apply_menu");
    auto* window = window_.load();
    if (!window) return;
    if (menubar_) gtk_widget_destroy(menubar_);
    if (accel_) {
        gtk_window_remove_accel_group(window, accel_);
        g_object_unref(accel_);
    }
    accel_ = gtk_accel_group_new();
    gtk_window_add_accel_group(window, accel_);
    menubar_ = gtk_menu_bar_new();
    menu_items_.clear();
    for (const auto& sub : menu.submenus) {
        auto* top = gtk_menu_item_new_with_label(sub.caption.c_str());
        gtk_widget_set_sensitive(top, sub.enabled);
        auto* items = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(items), accel_);
        for (const auto& entry : sub.entries) {
            if (std::holds_alternative<MenuSeparator>(entry)) {
                gtk_menu_shell_append(GTK_MENU_SHELL(items), gtk_separator_menu_item_new());
                continue;
            }
            const auto& item = std::get<MenuItem>(entry);
            auto* widget = gtk_menu_item_new_with_label(item.caption.c_str());
            gtk_widget_set_sensitive(widget, item.enabled);
            if (item.accelerator) {
                guint mods = (item.accelerator->ctrl ? GDK_CONTROL_MASK : 0) |
                             (item.accelerator->shift ? GDK_SHIFT_MASK : 0) |
                             (item.accelerator->alt ? GDK_MOD1_MASK : 0);
                gtk_widget_add_accelerator(widget, "activate", accel_,
                                           accelerator_keyval(item.accelerator->key),
                                           GdkModifierType(mods), GTK_ACCEL_VISIBLE);
            }
            g_signal_connect_data(widget, "activate", G_CALLBACK(on_menu_activate),
                                  new MenuActivation{app_, item.id}, free_activation,
                                  GConnectFlags(0));
            gtk_menu_shell_append(GTK_MENU_SHELL(items), widget);
            menu_items_[item.id] = widget;
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), items);
        gtk_menu_shell_append(GTK_MENU_SHELL(menubar_), top);
    }
    gtk_box_pack_start(GTK_BOX(box_), menubar_, FALSE, FALSE, 0);
    gtk_widget_show_all(menubar_);
}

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
    return when_open([this, title = std::move(title)](GtkWindow* w) {
        gtk_window_set_title(w, title.c_str());
        std::lock_guard lock(title_mutex_);
        title_ = title;
    });
}

std::string GtkWindowImpl::title() const {
    std::lock_guard lock(title_mutex_);
    return title_;
}

std::expected<void, std::string> GtkWindowImpl::minimize() {
    return when_open([](GtkWindow* w) { gtk_window_iconify(w); });
}

GtkWidget* GtkWindowImpl::menu_item(const std::string& id) const {
    auto found = menu_items_.find(id);
    return found == menu_items_.end() ? nullptr : found->second;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    static_cast<GtkWindowImpl*>(data)->minimized_ =
        (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    return FALSE;
}

void on_window_active(GObject* object, GParamSpec*, gpointer data) {
    static_cast<GtkWindowImpl*>(data)->focused_ = gtk_window_is_active(GTK_WINDOW(object));
}

std::expected<void, std::string> GtkWindowImpl::close() {
    return when_open([](GtkWindow* w) { gtk_widget_destroy(GTK_WIDGET(w)); });
}

}  // namespace platform::gtk

namespace platform::gtk {

void GtkWindowImpl::destroyed() {
    webview_->detach();
    menu_items_.clear();
    focused_ = false;
    window_ = nullptr;
    menubar_ = nullptr;
    box_ = nullptr;
    if (accel_) {
        g_object_unref(accel_);
        accel_ = nullptr;
    }
}

}  // namespace platform::gtk
