/*
 * Wraps a WebKitWebView so that scripts can be run and the current address read from other
 * threads. The view pointer is used in closures handed to the main loop, while alive_ gives
 * callers a quick answer and a mutex guards the copied URL. attach and detach mark the span in
 * which the view may be used.
 */
#include "platform/gtk/internal.h"
#include "platform/thread.h"

namespace platform::gtk {

namespace {

struct ScriptJob {
    std::function<void(ScriptResult)> done;
};

void on_script_done(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes back the job that evaluate() allocated, so it is freed on each return below.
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
        // Parsing runs without exceptions, since one must not unwind into GLib's C code; bad text
        // gives a discarded value, which becomes null below.
        if (text) json = nlohmann::json::parse(text, nullptr, false);
        g_free(text);
        if (json.is_discarded()) json = nullptr;
    }
    g_object_unref(value);
    if (job->done) job->done(std::move(json));
}

}  // namespace

void GtkWebView::attach(WebKitWebView* view) {
    view_ = view;
    alive_ = true;
    // The handler gets a plain `this`, so detach() has to disconnect it before this object can go
    // away.
    uri_handler_ = g_signal_connect(view, "notify::uri", G_CALLBACK(on_uri), this);
}

void GtkWebView::detach() {
    // view_ is null after the first detach, so a repeated call does not disconnect twice.
    if (view_ && uri_handler_) g_signal_handler_disconnect(view_, uri_handler_);
    alive_ = false;
    view_ = nullptr;
    std::lock_guard lock(mutex_);
    url_.reset();
}

// Copies the address on the main thread, so that url() needs no call into WebKit, whose objects
// belong to that thread.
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

// The script is the body of an async function, so it hands back its result with `return` and may
// await. When alive_ is already false, the method returns false without calling `done`.
bool GtkWebView::evaluate(std::string body, std::function<void(ScriptResult)> done) {
    if (!alive_) return false;
    return run_on_main([this, keep = shared_from_this(), body = std::move(body),
                        done = std::move(done)]() mutable {
        // The view may have been detached since the alive_ check; a closure that was accepted
        // still owes the caller an answer.
        if (!view_) {
            if (done) done(std::unexpected(std::string("the web view is gone")));
            return;
        }
        webkit_web_view_call_async_javascript_function(
            view_, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr,
            nullptr, on_script_done, new ScriptJob{std::move(done)});
    });
}

}  // namespace platform::gtk
