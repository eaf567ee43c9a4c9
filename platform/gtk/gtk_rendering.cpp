/*
 * Decides at startup whether to switch off GL drawing, based on whether a usable render node
 * exists. choose_rendering sets the needed environment variables and records their names, and
 * rendering_variables_set hands that record to code that starts other programs. It has to run
 * before the toolkit reads those variables.
 */
#include "platform/gtk/rendering.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/gtk/internal.h"

namespace platform::gtk {

namespace {

std::vector<std::string>& set_variables() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

// A node counts only if this user can both read and write it. A missing or unreadable directory
// sets the error code, which ends the loop and gives false.
bool has_render_node(const std::filesystem::path& devices) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(devices, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->path().filename().string().starts_with("renderD")) continue;
        if (::access(it->path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> software_rendering_variables(
    bool render_node, const std::function<std::optional<std::string>(const std::string&)>& get) {
    if (render_node) return {};
    // GDK would open GL to choose its visuals, in this process and in every web process (which
    // starts the toolkit too); WebKit would composite every page with GL.
    static const std::pair<std::string, std::string> kVariables[] = {
        {"GDK_GL", "disable"},
        {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"},
    };
    std::vector<std::pair<std::string, std::string>> out;
    // A variable that already has a value is left alone, even an empty one. With GDK_GL set by the
    // user, just the compositing entry is returned.
    for (const auto& variable : kVariables)
        if (!get(variable.first)) out.push_back(variable);
    return out;
}

void choose_rendering() {
    auto get = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
    for (const auto& [name, value] : software_rendering_variables(has_render_node(), get)) {
        g_setenv(name.c_str(), value.c_str(), TRUE);
        // A second call would find the variables present and add nothing, so the list gets no
        // duplicates.
        set_variables().push_back(name);
    }
}

const std::vector<std::string>& rendering_variables_set() { return set_variables(); }

}  // namespace platform::gtk
