#pragma once
// The application menu, what each of its choices does, the help window and the About box.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/app.h"
#include "platform/menu.h"

namespace shell {

// One row of the application menu: an item of a submenu, or a separator (empty id).
struct MenuRow {
    std::string_view submenu;
    std::string_view id;
    std::string_view caption;
    std::optional<std::string_view> accelerator;
};

// The rows in menu order; submenus appear in the order of their first row.
std::span<const MenuRow> menu_rows();

// Any thread. The menu bar built from menu_rows() with the framework's checked builders; the
// first builder failure is the error.
std::expected<platform::MenuBar, std::string> build_app_menu();

// Any thread. The page script that a menu id sends to the window "main", if the id has one.
std::optional<std::string_view> menu_page_script(std::string_view id);

// Any thread. The address of a manual PDF on the download server: `base` (no trailing "/"
// needed), then "/vintrelle/Vintrelle-" + document + ".pdf".
std::string manual_url(std::string_view base, std::string_view document);

// Any thread. "Έκδοση " + version, two line breaks, the maker's web address.
std::string about_text(std::string_view version, std::string_view maker_web_address);

inline constexpr std::string_view kHelpTitle = "Vintrelle: Οδηγός χρήσης";
inline constexpr std::string_view kAboutTitle = "Vintrelle";

// Main thread. The one menu listener: every choice in any window's menu arrives here by id.
void handle_menu_event(const platform::AppHandle& app, const std::string& id);

}  // namespace shell
