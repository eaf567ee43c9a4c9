/*
 * Turns accelerator text into checked values and builds menus from them. The text is cut at its
 * plus signs, the leading parts become modifier flags and the last part becomes the key. Failures
 * travel back as error text, so make_menu_item passes on a parse error unchanged. Ids can be
 * compared only once the submenus are together, so that check waits for make_menu_bar.
 */
#include "platform/menu.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/ascii.h"

namespace platform {

namespace {

// Returns at least one part, which parse_accelerator relies on when it takes the last.
// "Ctrl+Shift+S" gives "Ctrl", "Shift", "S"; "Ctrl+" gives "Ctrl" and an empty part, later refused
// as a key. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> split_plus(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        auto at = text.find('+', start);
        // A trailing "+" after a "+" names the plus key itself ("Ctrl++").
        if (at == start && at + 1 == text.size() && !parts.empty()) {
            parts.push_back(text.substr(at, 1));
            return parts;
        }
        parts.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Names must be in lower case here, since they are compared with lowered text. Several names may
// share one symbol, as "esc" and "escape" do.
constexpr NamedKey kNamedKeys[] = {
    {"enter", "Return"},
    {"return", "Return"},
    {"escape", "Escape"},
    {"esc", "Escape"},
    {"tab", "Tab"},
    {"space", "space"},
    {"backspace", "BackSpace"},
    {"delete", "Delete"},
    {"insert", "Insert"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "Page_Up"},
    {"pagedown", "Page_Down"},
    {"up", "Up"},
    {"down", "Down"},
    {"left", "Left"},
    {"right", "Right"},
    {"plus", "plus"},
    {"minus", "minus"},
    {"+", "plus"},
    {"-", "minus"},
    {"=", "equal"},
    {",", "comma"},
    {".", "period"},
    {"/", "slash"},
    {";", "semicolon"},
    {"'", "apostrophe"},
    {"[", "bracketleft"},
    {"]", "bracketright"},
    {"\\", "backslash"},
    {"`", "grave"},
};

}  // namespace

std::span<const NamedKey> named_keys() { return kNamedKeys; }

std::expected<Accelerator, std::string> parse_accelerator(std::string_view text) {
    if (text.empty()) return std::unexpected(std::string("empty accelerator"));
    auto parts = split_plus(text);
    Accelerator acc;
    // Stops before the last part, so a lone "F1" skips the loop and has no modifiers.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        auto mod = ascii_lower(parts[i]);
        // The Cmd and Super names set the same flag as Ctrl; a repeated modifier changes nothing.
        if (mod == "cmdorctrl" || mod == "commandorcontrol" || mod == "ctrl" || mod == "control" ||
            mod == "cmd" || mod == "command" || mod == "super") {
            acc.ctrl = true;
        } else if (mod == "shift") {
            acc.shift = true;
        } else if (mod == "alt" || mod == "option") {
            acc.alt = true;
        } else {
            return std::unexpected("invalid accelerator modifier \"" + std::string(parts[i]) +
                                   "\" in \"" + std::string(text) + "\"");
        }
    }
    auto key = parts.back();
    auto lk = ascii_lower(key);
    // A lone "f" is taken here as the letter F, before the function-key test; a single punctuation
    // mark goes on to the table.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
        acc.key =
            std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
    } else if (lk.size() >= 2 && lk[0] == 'f' &&
               std::all_of(lk.begin() + 1, lk.end(), [](char c) { return std::isdigit(c); }) &&
               lk.size() <= 3 && std::stoi(lk.substr(1)) >= 1 && std::stoi(lk.substr(1)) <= 24) {
        // The digit and length tests run before std::stoi, so it sees one or two digits and cannot
        // throw. "f12" becomes "F12", while "f25" and "f123" fall through and are refused.
        acc.key = "F" + lk.substr(1);
    } else if (std::ranges::any_of(kNamedKeys, [&](const NamedKey& k) { return k.name == lk; })) {
        // Keeps the lowered name, not the key symbol: "PageUp" is stored as "pageup", and its
        // symbol "Page_Up" has to be looked up through named_keys().
        acc.key = lk;
    } else {
        return std::unexpected("invalid accelerator key \"" + std::string(key) + "\" in \"" +
                               std::string(text) + "\"");
    }
    return acc;
}

std::expected<MenuItem, std::string> make_menu_item(std::string id, std::string caption,
                                                    bool enabled,
                                                    std::optional<std::string_view> accelerator) {
    if (id.empty()) return std::unexpected(std::string("a menu item needs an id"));
    if (caption.empty()) return std::unexpected("menu item " + id + " needs a caption");
    MenuItem item{std::move(id), std::move(caption), enabled, std::nullopt};
    // No accelerator is fine, but one given as empty text makes the whole item fail.
    if (accelerator) {
        auto acc = parse_accelerator(*accelerator);
        if (!acc) return std::unexpected(acc.error());
        item.accelerator = *acc;
    }
    return item;
}

std::expected<MenuSeparator, std::string> make_separator() { return MenuSeparator{}; }

std::expected<Submenu, std::string> make_submenu(std::string caption, bool enabled,
                                                 std::vector<MenuEntry> entries) {
    if (caption.empty()) return std::unexpected(std::string("a submenu needs a caption"));
    return Submenu{std::move(caption), enabled, std::move(entries)};
}

std::expected<MenuBar, std::string> make_menu_bar(std::vector<Submenu> submenus) {
    std::set<std::string> ids;
    // The set spans all submenus, so one id used in two different submenus is refused too.
    // Separators have no id and are skipped.
    for (const auto& sub : submenus)
        for (const auto& entry : sub.entries)
            if (auto* item = std::get_if<MenuItem>(&entry); item && !ids.insert(item->id).second)
                return std::unexpected("two menu items have the id " + item->id);
    return MenuBar{std::move(submenus)};
}

}  // namespace platform
