#pragma once
// How the toolkit and the web views draw. Where the machine has no graphics processor, GL would
// run on a software rasterizer: slower than the toolkit's own drawing on the processor, and its
// start-up (loading the rasterizer and its compiler, compiling shaders for the first frames) comes
// before the page is first shown. This header names no GTK type.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::gtk {

// True when the folder of the kernel's graphics devices holds a render node ("renderD<N>") that
// this user may open for reading and writing: only then can GL run on a graphics processor.
bool has_render_node(const std::filesystem::path& devices = "/dev/dri");

// The variables that turn GL off in the toolkit and accelerated compositing off in the web views
// (name, value), when there is no render node; a variable the user has set keeps the user's value
// and is not listed. `get` reads the environment.
std::vector<std::pair<std::string, std::string>> software_rendering_variables(
    bool render_node, const std::function<std::optional<std::string>(const std::string&)>& get);

// Main thread, before the toolkit starts and before any other thread reads the environment: sets
// the variables above in this process, so that the web processes it starts inherit them too.
void choose_rendering();

// Any thread, after choose_rendering. The variables it set, which programs the application
// launches (a browser, a file's viewer) must not inherit.
const std::vector<std::string>& rendering_variables_set();

}  // namespace platform::gtk
