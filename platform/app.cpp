/*
 * Builds page addresses and checks a window's label before the backend's open_window_impl runs.
 */
#include "platform/app.h"

namespace platform {

std::string app_page_url(std::string_view path) {
    // Only one slash is removed, so "/index.html" and "index.html" give the same address.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string(kPageScheme) + "://" + std::string(kPageAuthority) + "/" + std::string(path);
}

std::expected<std::shared_ptr<Window>, std::string> App::open_window(WindowSpec spec) {
    if (spec.label.empty()) return std::unexpected(std::string("a window needs a label"));
    if (window(spec.label))
        return std::unexpected("a window with the label `" + spec.label + "` already exists");
    return open_window_impl(std::move(spec));
}

}  // namespace platform
