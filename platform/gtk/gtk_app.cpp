/*
 * Runs the app on GTK's main loop: it makes the web context, serves the page's assets, hands page
 * messages to the command handler and keeps the list of windows. AppBuilder::build comes first and
 * ties the app to the calling thread; run then enters the loop, and the setup hook is called from
 * inside it. A page message passes through handle_ipc to the handler with a resolver, whose sink
 * brings the answer back to the main thread from whichever thread gives it. One mutex guards the
 * windows, menu and listeners, and it is released before hooks and listeners are called.
 */
#include <libsoup/soup.h>

#include <cstdio>
#include <cstdlib>

#include "platform/ascii.h"
#include "platform/gtk/internal.h"
#include "platform/gtk/rendering.h"
#include "platform/startup_marks.h"
#include "platform/thread.h"

namespace platform {
namespace detail {
void set_main_thread();
}

namespace gtk {

namespace {

// Set once when run_loop leaves the loop and not reset; from then on post_to_main refuses new
// functions.
std::atomic<bool> loop_ended{false};

// A posted function. The flag hands it over from the posting thread to the loop's in a way that
// a thread checker sees too: GLib's own locking is hidden from tools that did not build GLib.
struct Posted {
    explicit Posted(std::function<void()> f) : fn(std::move(f)) {
        ready.store(true, std::memory_order_release);
    }
    std::function<void()> fn;
    std::atomic<bool> ready{false};
};

// Runs once: G_SOURCE_REMOVE makes GLib drop the source, which then calls free_posted.
gboolean run_posted(gpointer data) {
    auto* posted = static_cast<Posted*>(data);
    if (posted->ready.load(std::memory_order_acquire)) posted->fn();
    return G_SOURCE_REMOVE;
}

// GLib calls this whenever the source is destroyed, also when it was never dispatched, so the
// function and what it captured are freed either way.
void free_posted(gpointer data) {
    auto* posted = static_cast<Posted*>(data);
    (void)posted->ready.load(std::memory_order_acquire);
    delete posted;
}

std::string base64_decode(const std::string& text, bool& ok) {
    gsize length = 0;
    guchar* bytes = g_base64_decode(text.c_str(), &length);
    ok = bytes != nullptr || text.empty();
    // The length is passed along because decoded bytes may contain zeros.
    std::string out(reinterpret_cast<const char*>(bytes), length);
    g_free(bytes);
    return out;
}

// Carries one page call's answer back through its WebKit reply, on the main thread.
class ReplySink : public Resolver::Sink {
  public:
    // Takes a reference on both objects, so the answer can be given long after the message handler
    // has returned.
    ReplySink(WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)),
          context_(JSC_CONTEXT(g_object_ref(context))) {}

    ~ReplySink() override {
        // Copied to locals because the posted closure may run after this sink is gone and must not
        // touch its members. The references are released on the main thread, whichever thread
        // drops the last resolver.
        auto* reply = reply_;
        auto* context = context_;
        if (!run_on_main([reply, context] {
                webkit_script_message_reply_unref(reply);
                g_object_unref(context);
            })) {
            // The loop has ended: the process is going away with it.
        }
    }

    void deliver(bool ok, nlohmann::json value) override {
        // The closure holds refs of its own: the sink may be gone before it runs.
        auto* reply = webkit_script_message_reply_ref(reply_);
        auto* context = JSC_CONTEXT(g_object_ref(context_));
        auto keep = [reply, context, ok, value = std::move(value)] {
            if (ok) {
                // The page receives JSON text inside a JavaScript string, not an object: a value
                // of {"a":1} arrives as those seven characters, and a string keeps its quotes.
                auto text = value.dump();
                JSCValue* js = jsc_value_new_string(context, text.c_str());
                webkit_script_message_reply_return_value(reply, js);
                g_object_unref(js);
            } else {
                // A string error is sent bare, so "not allowed" reaches the page without quotes;
                // other values are sent as JSON text.
                std::string text = value.is_string() ? value.get<std::string>() : value.dump();
                webkit_script_message_reply_return_error_message(reply, text.c_str());
            }
            webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        };
        run_on_main(std::move(keep));
    }

  private:
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
};

}  // namespace

bool post_to_main(std::function<void()> fn) {
    if (loop_ended.load()) return false;
    // An idle source, not g_main_context_invoke: that one runs the function at once when called on
    // the main thread, and a post must always wait for the loop (callers rely on returning first).
    // Sources of one priority run in the order they were attached.
    GSource* source = g_idle_source_new();
    // An idle source starts at a lower priority, behind redraws; the default priority puts posts
    // level with GTK's input events.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, run_posted, new Posted(std::move(fn)), free_posted);
    // A null context means GLib's default one, which gtk_main runs. Attaching takes a reference,
    // so ours is dropped next.
    g_source_attach(source, nullptr);
    g_source_unref(source);
    return true;
}

// On the main thread the function runs at once, ahead of functions already posted. Code that needs
// posting order, or needs to return first, must use post_to_main.
bool run_on_main(std::function<void()> fn) {
    if (on_main_thread()) {
        fn();
        return true;
    }
    return post_to_main(std::move(fn));
}

void mark_loop_ended() { loop_ended.store(true); }

GtkApp::GtkApp(std::shared_ptr<StateRegistry> states, AppInfo info,
               std::shared_ptr<Dialogs> dialogs, std::shared_ptr<Opener> opener,
               CommandHandler handler, SetupHook setup,
               std::function<void(const std::shared_ptr<Window>&)> on_window)
    : App(std::move(states)),
      info_(std::move(info)),
      dialogs_(std::move(dialogs)),
      opener_(std::move(opener)),
      handler_(std::move(handler)),
      setup_(std::move(setup)),
      on_window_(std::move(on_window)) {}

GtkApp::~GtkApp() {
    // The context stays null when init did not get as far as making it.
    if (context_) g_object_unref(context_);
}

std::expected<void, std::string> GtkApp::init() {
    // Cookies, storage and cache go in folders named by the app's identifier, so changing the
    // identifier makes the app start with empty web data.
    auto data_dir = std::string(g_get_user_data_dir()) + "/" + info_.identifier;
    auto cache_dir = std::string(g_get_user_cache_dir()) + "/" + info_.identifier;
    auto* manager =
        webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                        "base-cache-directory", cache_dir.c_str(), nullptr);
    context_ = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    if (!context_) return std::unexpected(std::string("the web context could not be made"));

    // The app is passed as a plain pointer with no destroy callback, so it must outlive the
    // requests this context serves.
    webkit_web_context_register_uri_scheme(context_, std::string(kPageScheme).c_str(), serve_asset,
                                           this, nullptr);
    auto* security = webkit_web_context_get_security_manager(context_);
    // Without this the pages would not count as a secure context, and web features limited to such
    // contexts would be withheld.
    webkit_security_manager_register_uri_scheme_as_secure(security,
                                                          std::string(kPageScheme).c_str());
    // Lets pages of other origins address this scheme under the CORS rules.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security,
                                                                std::string(kPageScheme).c_str());

    // The pixel data must be exactly width * height * 4 bytes, since GdkPixbuf reads rows of width
    // * 4. A 32 by 32 icon needs 4096 bytes in rows of 128; with another size the icon is skipped
    // and startup goes on.
    if (info_.icon && info_.icon->width > 0 &&
        info_.icon->rgba.size() ==
            static_cast<std::size_t>(info_.icon->width) * info_.icon->height * 4) {
        auto* bytes = g_bytes_new(info_.icon->rgba.data(), info_.icon->rgba.size());
        auto* pixbuf =
            gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, info_.icon->width,
                                      info_.icon->height, info_.icon->width * 4);
        gtk_window_set_default_icon(pixbuf);
        g_object_unref(pixbuf);
        g_bytes_unref(bytes);
    }
    return {};
}

// Answers one page request from info_.assets. A wrong host, a missing path, no asset source and an
// unknown asset all end in the same plain 404.
void GtkApp::serve_asset(WebKitURISchemeRequest* request, gpointer self) {
    auto* app = static_cast<GtkApp*>(self);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const char* path = webkit_uri_scheme_request_get_path(request);
    // A URI that does not parse gives null and leaves the host empty.
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    std::string host = parsed && g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
    if (parsed) g_uri_unref(parsed);

    std::optional<Asset> asset;
    double began = startup::now_ms();
    if (host == kPageAuthority && path && app->info_.assets) asset = app->info_.assets(path);
    startup::mark_span(std::string("asset ") + (path ? path : ""), began);

    int status = asset ? 200 : 404;
    std::string body = asset ? std::move(asset->bytes) : std::string("Not found");
    std::string type = asset ? asset->mime_type : std::string("text/plain; charset=utf-8");
    // g_bytes_new copies the body, so the stream does not depend on this local string when WebKit
    // reads it after the return.
    auto* bytes = g_bytes_new(body.data(), body.size());
    auto* stream = g_memory_input_stream_new_from_bytes(bytes);
    auto* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
    webkit_uri_scheme_response_set_status(response, status, status == 200 ? "OK" : "Not Found");
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    // The policy goes only with HTML assets. The prefix test also matches types with a charset,
    // such as "text/html; charset=utf-8".
    if (asset && type.starts_with("text/html") && !app->info_.csp.empty())
        soup_message_headers_append(headers, "Content-Security-Policy", app->info_.csp.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    // The request keeps its own references to what it still has to send; these calls release ours.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// Checks a page message in order: its shape, its channel token, then its payload. Each failed
// check rejects and returns, so the handler sees only messages that passed them all.
void GtkApp::handle_ipc(const std::shared_ptr<GtkWindowImpl>& window, JSCValue* message,
                        WebKitScriptMessageReply* reply) {
    // Made before any check, so that even a malformed message gets an answer.
    auto sink = std::make_shared<ReplySink>(reply, jsc_value_get_context(message));
    Invoke call;
    call.resolver = Resolver(sink);
    call.window = window;
    call.webview = window->webview();
    call.app = std::static_pointer_cast<App>(shared_from_this());

    char* text = jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr;
    // With exceptions turned off, bad JSON gives a discarded value. That, like the null used for a
    // message that is not a string, fails the object test below.
    nlohmann::json parsed = text ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    g_free(text);
    if (!parsed.is_object() || !parsed.contains("cmd") || !parsed["cmd"].is_string()) {
        call.resolver.reject("invalid IPC message");
        return;
    }
    // A frame inside the page (any origin) can reach the message handler itself, and the check
    // of the caller's origin reads the top page's address: so a message must prove that it came
    // through the channel script of the top frame.
    auto token = parsed.find("channel");
    if (token == parsed.end() || !token->is_string() ||
        !window->from_channel_script(token->get_ref<const std::string&>())) {
        call.resolver.reject("not allowed");
        return;
    }
    call.command = parsed["cmd"].get<std::string>();
    if (parsed.contains("bytes")) {
        RawBody body;
        bool ok = false;
        auto bytes = base64_decode(
            parsed["bytes"].is_string() ? parsed["bytes"].get<std::string>() : "", ok);
        // The type is tested again because a value that is not a string was decoded as empty text,
        // which counts as ok.
        if (!ok || !parsed["bytes"].is_string()) {
            call.resolver.reject("invalid IPC message");
            return;
        }
        body.bytes.assign(bytes.begin(), bytes.end());
        if (parsed.contains("headers") && parsed["headers"].is_object())
            for (auto& [name, value] : parsed["headers"].items()) {
                // Names are stored in lower case, so handlers must look them up that way. Names
                // that differ only in case share one entry and the last one read wins; a number
                // such as 5 is stored as "5".
                body.headers[ascii_lower(name)] =
                    value.is_string() ? value.get<std::string>() : value.dump();
            }
        call.payload = std::move(body);
    } else {
        // A message without arguments gets an empty object, so a required argument fails with the
        // missing-key text.
        call.payload = parsed.contains("args") ? parsed["args"] : nlohmann::json::object();
    }
    // A copy kept aside, so the rejection below works whatever the handler does with the call.
    auto resolver = call.resolver;
    // Returning true means the handler has taken over the answer, possibly for later. False, or no
    // handler set, rejects the command as not found.
    bool handled = handler_ && handler_(call);
    if (!handled) resolver.reject(command_not_found_text(call.command));
}

bool GtkApp::post(std::function<void()> task) { return post_to_main(std::move(task)); }

std::expected<std::shared_ptr<Window>, std::string> GtkApp::open_window_impl(WindowSpec spec) {
    assert_main_thread("App::open_window");
    auto self = std::static_pointer_cast<GtkApp>(shared_from_this());
    auto window = std::make_shared<GtkWindowImpl>(self, std::move(spec));
    {
        std::lock_guard lock(mutex_);
        // Listed before it is created, so window() and windows() already find it during creation;
        // a failure takes it out again.
        windows_.push_back(window);
    }
    // menu() locks the mutex itself, so this must stay outside the locked blocks.
    auto created = window->create(context_, menu());
    if (!created) {
        std::lock_guard lock(mutex_);
        std::erase(windows_, window);
        return std::unexpected(created.error());
    }
    // Called without the lock, so the hook may look up windows or set the menu.
    if (on_window_) on_window_(window);
    return window;
}

std::shared_ptr<Window> GtkApp::window(std::string_view label) const {
    std::lock_guard lock(mutex_);
    for (const auto& w : windows_)
        if (w->label() == label) return w;
    return nullptr;
}

std::vector<std::shared_ptr<Window>> GtkApp::windows() const {
    std::lock_guard lock(mutex_);
    // A snapshot: the caller can walk it while windows open and close, and it keeps those windows
    // alive.
    return {windows_.begin(), windows_.end()};
}

std::expected<void, std::string> GtkApp::set_menu(MenuBar menu) {
    assert_main_thread("App::set_menu");
    std::vector<std::shared_ptr<GtkWindowImpl>> open;
    {
        std::lock_guard lock(mutex_);
        // Kept for windows opened later, which read it through menu(); the ones open now are
        // updated from the copied list after the lock is released.
        menu_ = menu;
        open = windows_;
    }
    for (auto& w : open) w->apply_menu(menu);
    return {};
}

void GtkApp::add_menu_listener(MenuListener listener) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(std::move(listener));
}

std::optional<MenuBar> GtkApp::menu() const {
    std::lock_guard lock(mutex_);
    return menu_;
}

void GtkApp::emit_menu_event(const std::string& id) {
    assert_main_thread("App::emit_menu_event");
    std::vector<MenuListener> listeners;
    {
        std::lock_guard lock(mutex_);
        // Listeners run from a copy without the lock, so one may add another; the new one is first
        // called at the next event.
        listeners = listeners_;
    }
    auto self = shared_from_this();
    for (auto& listener : listeners) listener(self, id);
}

// May be called from any thread, since the loop fields are changed on the main thread. A second
// call can still change the exit code, but gtk_main_quit is called only once.
void GtkApp::exit(int code) {
    run_on_main([this, code] {
        exit_code_ = code;
        if (loop_running_ && !quitting_) {
            quitting_ = true;
            gtk_main_quit();
        }
    });
}

void GtkApp::window_closed(const std::string& label) {
    bool last = false;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(windows_, [&](auto& w) { return w->label() == label; });
        last = windows_.empty();
    }
    // Closing the last window ends the loop and leaves exit_code_ as it is. Outside the loop there
    // is nothing to quit.
    if (last && loop_running_ && !quitting_) {
        quitting_ = true;
        gtk_main_quit();
    }
}

int GtkApp::run_loop() {
    loop_running_ = true;
    auto self = std::static_pointer_cast<GtkApp>(shared_from_this());
    // Posted so that setup runs once the loop is going and can use what depends on it. The
    // captured pointer keeps the app alive until then.
    post_to_main([self] {
        startup::mark("loop running");
        if (!self->setup_) return;
        auto result = self->setup_(self);
        if (!result) {
            std::fprintf(stderr, "the app could not start: setup failed: %s\n",
                         result.error().c_str());
            // _Exit skips destructors, exit handlers and stream flushing, so the message is
            // flushed by hand.
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
    if (!quitting_) gtk_main();
    loop_running_ = false;
    // From here on posts from other threads are refused instead of being queued for a loop that
    // will not run them.
    mark_loop_ended();
    return exit_code_;
}

}  // namespace gtk

struct AppBuilder::Parts {
    // Made with the builder, so states() can be filled before build; the app gets this same
    // registry.
    std::shared_ptr<StateRegistry> states = std::make_shared<StateRegistry>();
    std::shared_ptr<Dialogs> dialogs;
    std::shared_ptr<Opener> opener;
    CommandHandler handler;
    SetupHook setup;
    std::function<void(const std::shared_ptr<Window>&)> on_window;
};

AppBuilder::AppBuilder() : parts_(std::make_unique<Parts>()) {}
AppBuilder::~AppBuilder() = default;
AppBuilder::AppBuilder(AppBuilder&&) noexcept = default;

AppBuilder& AppBuilder::dialogs(std::shared_ptr<Dialogs> service) {
    parts_->dialogs = std::move(service);
    return *this;
}
AppBuilder& AppBuilder::opener(std::shared_ptr<Opener> service) {
    parts_->opener = std::move(service);
    return *this;
}
StateRegistry& AppBuilder::states() { return *parts_->states; }
AppBuilder& AppBuilder::on_command(CommandHandler handler) {
    parts_->handler = std::move(handler);
    return *this;
}
AppBuilder& AppBuilder::setup(SetupHook hook) {
    parts_->setup = std::move(hook);
    return *this;
}
AppBuilder& AppBuilder::on_window_created(
    std::function<void(const std::shared_ptr<Window>&)> hook) {
    parts_->on_window = std::move(hook);
    return *this;
}

// Works in a fixed order: it names the main thread, checks the services, then starts GTK and makes
// the app. A missing service is thus reported even where no display is available.
std::expected<AppHandle, std::string> AppBuilder::build(AppInfo info) {
    detail::set_main_thread();
    if (!parts_->dialogs || !parts_->opener)
        return std::unexpected(std::string("the dialog and opener services must be registered"));
    gtk::choose_rendering();
    // Unlike gtk_init, this returns false instead of ending the process, so the caller gets a
    // failure text.
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = g_getenv("DISPLAY");
        return std::unexpected("cannot open display: " + std::string(display ? display : ""));
    }
    startup::mark("toolkit up");
    // Must come before info is moved into the app below.
    g_set_prgname(info.name.empty() ? "vintrelle" : info.name.c_str());
    // The services and registry are shared with the builder, but the handler and hooks are moved
    // out, so a second build would have none.
    auto app = std::make_shared<gtk::GtkApp>(
        parts_->states, std::move(info), parts_->dialogs, parts_->opener,
        std::move(parts_->handler), std::move(parts_->setup), std::move(parts_->on_window));
    if (auto ok = app->init(); !ok) return std::unexpected(ok.error());
    startup::mark("web context made");
    return app;
}

int run(const AppHandle& app) {
    assert_main_thread("platform::run");
    auto gtk_app = std::dynamic_pointer_cast<gtk::GtkApp>(app);
    // A null handle or an app of another kind fails the cast and gives exit code 1 without
    // entering a loop.
    if (!gtk_app) return 1;
    return gtk_app->run_loop();
}

}  // namespace platform
