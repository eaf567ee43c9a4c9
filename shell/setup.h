#pragma once
// The setup hook: runs once on the main thread when the event loop is ready.

#include <expected>
#include <string>
#include <vector>

#include "platform/app.h"

namespace shell {

std::expected<void, std::string> setup(const platform::AppHandle& app,
                                       std::vector<std::string> file_args);

}  // namespace shell
