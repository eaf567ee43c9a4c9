/*
 * Builds the application menu from one table and acts on the choices made in it. The id ties the
 * parts together: build_app_menu gives it to the item, and handle_menu_event gets it back and
 * either runs a script in the main window or opens the help window, a manual or the About box.
 * Building reports its first failure, while the actions drop theirs, since a menu choice has no
 * caller waiting for a result.
 */
#include "shell/menu.h"

#include <array>
#include <map>
#include <vector>

#include "package/config.h"
#include "shell/page_script.h"
#include "shell/windows.h"

namespace shell {

namespace {

constexpr std::string_view kFile = "Αρχείο";
constexpr std::string_view kAssistants = "Βοηθοί AI";
constexpr std::string_view kHelp = "Βοήθεια";

// Row order is menu order. A separator has an empty id but still names its submenu, which is how
// it lands between the right items. A new id also needs an entry in kPageScripts or a branch in
// handle_menu_event, or choosing it does nothing.
constexpr std::array<MenuRow, 11> kRows{{
    {kFile, "open", "Άνοιγμα…", "CmdOrCtrl+O"},
    {kFile, "save", "Αποθήκευση…", "CmdOrCtrl+S"},
    {kFile, "pdf", "Εξαγωγή σε PDF…", "CmdOrCtrl+E"},
    {kAssistants, "mcp", "Διακομιστής MCP…", std::nullopt},
    {kHelp, "help", "Οδηγός χρήσης", "F1"},
    {kHelp, "", "", std::nullopt},
    {kHelp, "help-manual", "Εγχειρίδιο σε PDF", std::nullopt},
    {kHelp, "help-quick", "Γρήγορος οδηγός σε PDF", std::nullopt},
    {kHelp, "", "", std::nullopt},
    {kHelp, "update", "Έλεγχος για ενημερώσεις…", std::nullopt},
    {kHelp, "about", "Σχετικά…", std::nullopt},
}};

struct PageScript {
    std::string_view id;
    std::string_view script;
};

// The "&&" guard makes a script do nothing while the page has not yet defined the object, instead
// of raising an error there.
constexpr std::array<PageScript, 5> kPageScripts{{
    {"open", page_script("window.__kxDesktop && window.__kxDesktop.openFile()")},
    {"save", page_script("window.__kxDesktop && window.__kxDesktop.saveFile()")},
    {"pdf", page_script("window.__kxDesktop && window.__kxDesktop.exportPdf()")},
    {"mcp", page_script("window.__kxDesktop && window.__kxDesktop.showMcp()")},
    {"update", page_script("window.__kxDesktop && window.__kxDesktop.checkUpdate(true)")},
}};

constexpr std::string_view kHelpLabel = "help";
constexpr std::string_view kHelpPage = "help.html";
constexpr int kHelpWidth = 900;
constexpr int kHelpHeight = 860;

void run_page_script(const platform::AppHandle& app, std::string_view script) {
    auto main = app->window(package::kMainWindowLabel);
    // Without a main window there is no page to receive the script, and the choice is ignored.
    if (!main) return;
    (void)main->eval(std::string(script));
    (void)main->focus();
}

void show_help(const platform::AppHandle& app) {
    // The label doubles as the lookup key, so a second choice of help brings back the open window
    // instead of creating another. It is unminimized before it is focused.
    if (auto help = app->window(kHelpLabel)) {
        (void)help->unminimize();
        (void)help->focus();
        return;
    }
    auto opened =
        open_window(app, std::string(kHelpLabel), platform::WindowUrl::app(std::string(kHelpPage)),
                    kHelpWidth, kHelpHeight);
    // The title can be set only on a window that exists, so a failed opening ends here.
    if (!opened) return;
    (void)(*opened)->set_title(std::string(kHelpTitle));
}

void open_manual(const platform::AppHandle& app, std::string_view document) {
    (void)app->opener().open_url(manual_url(package::kDownloadServer, document));
}

void show_about(const platform::AppHandle& app) {
    platform::MessageOptions box;
    // Only a window that has a native handle can own a modal box; otherwise it stands alone.
    if (auto main = app->window(package::kMainWindowLabel);
        main && main->native_handle() != nullptr)
        box.parent = main;
    box.title = std::string(kAboutTitle);
    box.message = about_text(package::package_info().version.text(), package::kMakerWebAddress);
    box.kind = platform::MessageKind::info;
    box.buttons = platform::MessageButtons::ok;
    (void)app->dialogs().show_message(box, nullptr);
}

}  // namespace

std::span<const MenuRow> menu_rows() { return kRows; }

std::expected<platform::MenuBar, std::string> build_app_menu() {
    // The map sorts by the captions' bytes, which would put "Βοήθεια" before "Βοηθοί AI". This
    // list keeps the order of first appearance and decides the final sequence.
    std::vector<std::string_view> order;
    std::map<std::string_view, std::vector<platform::MenuEntry>> entries;
    for (const MenuRow& row : kRows) {
        // Must come before the next line, because operator[] creates the key and contains() would
        // then be true at once.
        if (!entries.contains(row.submenu)) order.push_back(row.submenu);
        auto& list = entries[row.submenu];
        if (row.id.empty()) {
            auto separator = platform::make_separator();
            if (!separator) return std::unexpected(separator.error());
            list.emplace_back(*separator);
            continue;
        }
        auto item = platform::make_menu_item(std::string(row.id), std::string(row.caption), true,
                                             row.accelerator);
        if (!item) return std::unexpected(item.error());
        list.emplace_back(std::move(*item));
    }
    // Each caption stands once in `order`, so moving its entries out of the map is done once per
    // submenu.
    std::vector<platform::Submenu> submenus;
    for (std::string_view caption : order) {
        auto submenu =
            platform::make_submenu(std::string(caption), true, std::move(entries[caption]));
        if (!submenu) return std::unexpected(submenu.error());
        submenus.push_back(std::move(*submenu));
    }
    return platform::make_menu_bar(std::move(submenus));
}

std::optional<std::string_view> menu_page_script(std::string_view id) {
    for (const PageScript& entry : kPageScripts)
        if (entry.id == id) return entry.script;
    return std::nullopt;
}

std::string manual_url(std::string_view base, std::string_view document) {
    // All trailing slashes go before the path is added: base "x//" with document "egxeiridio"
    // gives "x/vintrelle/Vintrelle-egxeiridio.pdf".
    std::string url(base);
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += "/vintrelle/Vintrelle-";
    url += document;
    url += ".pdf";
    return url;
}

std::string about_text(std::string_view version, std::string_view maker_web_address) {
    std::string text = "Έκδοση ";
    text += version;
    text += "\n\n";
    text += maker_web_address;
    return text;
}

void handle_menu_event(const platform::AppHandle& app, const std::string& id) {
    // The script table is asked first, so an id listed there never reaches the branches below.
    // "update" is answered by a script, "about" has none and falls through to its own branch, and
    // an unknown id passes them all without effect.
    if (auto script = menu_page_script(id)) {
        run_page_script(app, *script);
    } else if (id == "help") {
        show_help(app);
    } else if (id == "help-manual") {
        open_manual(app, "egxeiridio");
    } else if (id == "help-quick") {
        open_manual(app, "grigoros-odigos");
    } else if (id == "about") {
        show_about(app);
    }
}

}  // namespace shell
