#include "shell/setup.h"

#include "shell/windows.h"

namespace shell {

std::expected<void, std::string> setup(const platform::AppHandle& app,
                                       std::vector<std::string> file_args) {
    (void)file_args;
    auto main = open_window(app, "main", platform::WindowUrl::app("index.html"), 1280, 840);
    if (!main) return std::unexpected(main.error());
    return {};
}

}  // namespace shell
