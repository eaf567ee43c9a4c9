#include "shell/windows.h"

#include "shell/origins.h"

namespace shell {

std::atomic<std::uint64_t> page_window_counter{0};

std::expected<std::shared_ptr<platform::Window>, std::string> open_window(
    const platform::AppHandle& app, std::string label, platform::WindowUrl url, int width,
    int height) {
    // The policy holds a weak handle: the application owns its windows, not the other way round.
    std::weak_ptr<platform::App> weak = app;
    platform::WindowSpec spec{
        .label = std::move(label),
        .url = std::move(url),
        .title = std::string(kWindowTitle),
        .inner_size = {width, height},
        .min_inner_size = platform::Size{kMinWidth, kMinHeight},
        .navigation_policy =
            [weak](const std::string& target) {
                auto app = weak.lock();
                return app && allow_navigation(*app, target);
            },
    };
    return app->open_window(std::move(spec));
}

}  // namespace shell
