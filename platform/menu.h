#pragma once
// Menus: items with ids and accelerators, separators, submenus and one menu bar.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A parsed accelerator such as "CmdOrCtrl+O", "Ctrl+Shift+S" or "F1".
struct Accelerator {
    bool ctrl = false;  // CmdOrCtrl, Ctrl, Control, Cmd, Command, CommandOrControl
    bool shift = false;
    bool alt = false;
    // One letter or digit in upper case, F1..F24, or the name of a named key in lower case.
    std::string key;
};

// A key that an accelerator names by a word or a punctuation mark ("pageup", "+"), and the X key
// symbol name ("Page_Up", "plus") that a backend finds the key by.
struct NamedKey {
    std::string_view name;
    std::string_view keysym;
};

// Any thread. Every named key an accelerator may use.
std::span<const NamedKey> named_keys();

// Any thread. Parses the accelerator text; modifiers and keys are case-insensitive, joined by "+".
// Fails with a text naming the part that is not understood.
std::expected<Accelerator, std::string> parse_accelerator(std::string_view text);

struct MenuItem {
    std::string id;
    std::string caption;
    bool enabled = true;
    std::optional<Accelerator> accelerator;
};

struct MenuSeparator {};

using MenuEntry = std::variant<MenuItem, MenuSeparator>;

struct Submenu {
    std::string caption;
    bool enabled = true;
    std::vector<MenuEntry> entries;
};

struct MenuBar {
    std::vector<Submenu> submenus;
};

// Any thread. The checked builders: an item needs a non-empty id and caption and, when given, an
// accelerator that parses; a submenu needs a caption; a menu bar rejects two items with one id.
std::expected<MenuItem, std::string> make_menu_item(std::string id, std::string caption,
                                                    bool enabled,
                                                    std::optional<std::string_view> accelerator);
std::expected<MenuSeparator, std::string> make_separator();
std::expected<Submenu, std::string> make_submenu(std::string caption, bool enabled,
                                                 std::vector<MenuEntry> entries);
std::expected<MenuBar, std::string> make_menu_bar(std::vector<Submenu> submenus);

}  // namespace platform
