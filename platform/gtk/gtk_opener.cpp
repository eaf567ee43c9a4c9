/*
 * Opens URLs and local paths with the desktop's default handler. Both entry points end in
 * launch_on_main, which runs the launch directly on the main thread or posts it there and waits
 * for its result. A path is turned into a file URI on the calling thread before that.
 */
#include <future>

#include "platform/gtk/internal.h"
#include "platform/gtk/rendering.h"
#include "platform/gtk/services.h"
#include "platform/thread.h"

namespace platform::gtk {

namespace {

std::expected<void, std::string> launch(const std::string& uri) {
    // The program that opens the address draws as it would without us.
    GAppLaunchContext* context = g_app_launch_context_new();
    // Removes from the child's environment just the names that choose_rendering added; values the
    // user had set are still inherited.
    for (const auto& name : rendering_variables_set())
        g_app_launch_context_unsetenv(context, name.c_str());
    GError* error = nullptr;
    bool launched = g_app_info_launch_default_for_uri(uri.c_str(), context, &error);
    g_object_unref(context);
    if (launched) return {};
    std::string text = error ? error->message : "the default handler could not be started";
    if (error) g_error_free(error);
    return std::unexpected(text);
}

// Launching talks to the desktop session through the main context, so it runs on the loop.
std::expected<void, std::string> launch_on_main(const std::string& uri) {
    // A post followed by a wait would hang here, since the main thread would be waiting for
    // itself.
    if (on_main_thread()) return launch(uri);
    auto promise = std::make_shared<std::promise<std::expected<void, std::string>>>();
    auto future = promise->get_future();
    // The promise is shared because the posted closure must be copyable and may outlive this
    // scope.
    if (!post_to_main([promise, uri] { promise->set_value(launch(uri)); }))
        return std::unexpected(std::string("the event loop has ended"));
    return future.get();
}

class GtkOpener : public Opener {
  public:
    std::expected<void, std::string> open_url(const std::string& url) override {
        return launch_on_main(url);
    }
    std::expected<void, std::string> open_path(const std::filesystem::path& path) override {
        GError* error = nullptr;
        // g_filename_to_uri rejects relative paths, so the path is made absolute against the
        // current directory first.
        char* uri = g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, &error);
        if (!uri) {
            std::string text = error ? error->message : "bad path";
            if (error) g_error_free(error);
            return std::unexpected(text);
        }
        std::string text(uri);
        g_free(uri);
        return launch_on_main(text);
    }
};

}  // namespace

std::shared_ptr<Opener> make_opener() { return std::make_shared<GtkOpener>(); }

}  // namespace platform::gtk
