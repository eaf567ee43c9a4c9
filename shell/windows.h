#pragma once
// The one builder of the shell's windows and the counter of page windows.

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "platform/app.h"

namespace shell {

inline constexpr std::string_view kWindowTitle = "Vintrelle";
inline constexpr int kMinWidth = 480;
inline constexpr int kMinHeight = 400;

// Process-wide; each open_page request for an application URL takes a number (fetch_add).
extern std::atomic<std::uint64_t> page_window_counter;

// Main thread. A window with the shell's title, minimum size and navigation policy.
std::expected<std::shared_ptr<platform::Window>, std::string> open_window(
    const platform::AppHandle& app, std::string label, platform::WindowUrl url, int width,
    int height);

}  // namespace shell
