/*
 * Checks the application menu from its table of entries to the effect of choosing each one. The
 * first tests need no application: they flatten the built menu into rows and compare caption,
 * address and script strings. The MenuEventTest fixture then opens a main window in a fake
 * application, passes item ids to shell::handle_menu_event and reads the outcome from what the
 * fakes recorded, such as evaluated scripts, focus counts, window requests, opener entries and
 * dialog records.
 */
#include "shell/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/config.h"
#include "platform/testing/fake_app.h"
#include "shell/page_script.h"

namespace {

using platform::testing::FakeApp;
using platform::testing::FakeWindow;

// One expected entry: submenu caption, id (empty for a separator), caption, accelerator.
struct Row {
    // Rows are brace-initialised by position, so these members must stay in the order in which the
    // tables write them.
    std::string submenu, id, caption;
    std::optional<platform::Accelerator> accelerator;
};

// Sets the first of the three flags and leaves the other two false, in line with the shift and alt
// checks further down.
platform::Accelerator ctrl(std::string key) { return {true, false, false, std::move(key)}; }

// Compares the nested menu as one flat list, so a moved entry, a missing separator or an item
// under the wrong submenu all show up as a row that differs.
TEST(AppMenu, ThreeSubmenusWithTheirItemsInOrder) {
    const std::vector<Row> expected = {
        {"Αρχείο", "open", "Άνοιγμα…", ctrl("O")},
        {"Αρχείο", "save", "Αποθήκευση…", ctrl("S")},
        {"Αρχείο", "pdf", "Εξαγωγή σε PDF…", ctrl("E")},
        {"Βοηθοί AI", "mcp", "Διακομιστής MCP…", std::nullopt},
        {"Βοήθεια", "help", "Οδηγός χρήσης", platform::Accelerator{false, false, false, "F1"}},
        {"Βοήθεια", "", "", std::nullopt},
        {"Βοήθεια", "help-manual", "Εγχειρίδιο σε PDF", std::nullopt},
        {"Βοήθεια", "help-quick", "Γρήγορος οδηγός σε PDF", std::nullopt},
        {"Βοήθεια", "", "", std::nullopt},
        {"Βοήθεια", "update", "Έλεγχος για ενημερώσεις…", std::nullopt},
        {"Βοήθεια", "about", "Σχετικά…", std::nullopt},
    };
    auto menu = shell::build_app_menu();
    // Stops the test here on failure, because the loop below dereferences the menu.
    ASSERT_TRUE(menu) << menu.error();
    std::vector<Row> seen;
    for (const auto& submenu : menu->submenus) {
        EXPECT_TRUE(submenu.enabled);
        for (const auto& entry : submenu.entries) {
            // An entry is a variant, and std::get<MenuItem> would throw on a separator. A
            // separator therefore becomes a row with an empty id and caption, which keeps its
            // place in the order under test.
            if (std::holds_alternative<platform::MenuSeparator>(entry)) {
                seen.push_back({submenu.caption, "", "", std::nullopt});
                continue;
            }
            const auto& item = std::get<platform::MenuItem>(entry);
            EXPECT_TRUE(item.enabled) << item.id;
            seen.push_back({submenu.caption, item.id, item.caption, item.accelerator});
        }
    }
    // The loop runs to expected.size() and indexes seen with the same i, so unequal lengths have
    // to end the test first.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].id.empty() ? "separator" : expected[i].id);
        EXPECT_EQ(seen[i].submenu, expected[i].submenu);
        EXPECT_EQ(seen[i].id, expected[i].id);
        EXPECT_EQ(seen[i].caption, expected[i].caption);
        // Fatal on purpose: the block below asks only whether the expected accelerator exists and
        // then dereferences the seen one.
        ASSERT_EQ(seen[i].accelerator.has_value(), expected[i].accelerator.has_value());
        if (expected[i].accelerator) {
            EXPECT_EQ(seen[i].accelerator->ctrl, expected[i].accelerator->ctrl);
            // Shift and alt are compared with false rather than with the row, since no expected
            // row sets them. A shortcut that uses either one needs these two checks changed as
            // well.
            EXPECT_EQ(seen[i].accelerator->shift, false);
            EXPECT_EQ(seen[i].accelerator->alt, false);
            EXPECT_EQ(seen[i].accelerator->key, expected[i].accelerator->key);
        }
    }
}

TEST(AppMenu, CaptionsEndWithTheOneCharacterEllipsis) {
    // Searches the whole caption for three full stops. The single character "…" has its own UTF-8
    // bytes and no full stop among them, so captions written with it pass.
    for (const auto& row : shell::menu_rows()) {
        EXPECT_EQ(row.caption.find("..."), std::string_view::npos) << row.id;
    }
}

TEST(MenuTexts, ManualAddressAndAboutText) {
    // The base address may or may not end in a slash; both calls must yield exactly one slash
    // before the folder name.
    EXPECT_EQ(shell::manual_url("https://downloads.example.gr", "egxeiridio"),
              "https://downloads.example.gr/vintrelle/Vintrelle-egxeiridio.pdf");
    EXPECT_EQ(shell::manual_url("https://downloads.example.gr/", "grigoros-odigos"),
              "https://downloads.example.gr/vintrelle/Vintrelle-grigoros-odigos.pdf");
    EXPECT_EQ(shell::about_text("0.1.6", "example.gr"), "Έκδοση 0.1.6\n\nexample.gr");
}

// The accepted shape is the guard, "&&", the same object again, a method name and an argument list
// that ends the text. The refused rows lack the call, the name or the guard, have an underscore in
// the name, or carry text after the closing parenthesis.
TEST(PageScript, TheCalledMethodIsReadFromTheScriptsOneShape) {
    struct Case {
        std::string_view script;
        std::optional<std::string_view> method;
    } cases[] = {
        {"window.__kxDesktop && window.__kxDesktop.openFile()", "openFile"},
        {"window.__kxDesktop && window.__kxDesktop.checkUpdate(true)", "checkUpdate"},
        {"window.__kxDesktop && window.__kxDesktop.openFile", std::nullopt},
        {"window.__kxDesktop && window.__kxDesktop.()", std::nullopt},
        {"window.__kxDesktop && window.__kxDesktop.open_file()", std::nullopt},
        {"window.__kxDesktop.openFile()", std::nullopt},
        {"window.__kxDesktop && window.__kxDesktop.openFile(); x", std::nullopt},
    };
    // Arguments are allowed but are not part of the result: the checkUpdate(true) row yields just
    // "checkUpdate".
    for (const auto& c : cases)
        EXPECT_EQ(shell::called_page_method(c.script), c.method) << c.script;
    // The argument text goes between the parentheses as given, so "3, null" arrives as two script
    // arguments.
    EXPECT_EQ(shell::page_call(shell::page_method("updateProgress"), "3, null"),
              "window.__kxDesktop && window.__kxDesktop.updateProgress(3, null)");
    // Method names match by exact case, as the next pair shows.
    EXPECT_TRUE(shell::is_page_method("openFile"));
    EXPECT_FALSE(shell::is_page_method("openfile"));
}

class MenuEventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app = std::make_shared<FakeApp>();
        // This counts as the first window request, so the tests below expect a count of 1 when a
        // menu choice opened no window.
        ASSERT_TRUE(
            app->open_window({.label = "main", .url = platform::WindowUrl::app("index.html")}));
        // The fixture keeps its own pointer, so a test can still read the recorded scripts after
        // the window has been closed.
        main = app->fake_window("main");
    }
    void choose(const std::string& id) { shell::handle_menu_event(app, id); }

    std::shared_ptr<FakeApp> app;
    std::shared_ptr<FakeWindow> main;
};

TEST_F(MenuEventTest, PageItemsSendTheirScriptToMainAndFocusIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"open", "window.__kxDesktop && window.__kxDesktop.openFile()"},
        {"save", "window.__kxDesktop && window.__kxDesktop.saveFile()"},
        {"pdf", "window.__kxDesktop && window.__kxDesktop.exportPdf()"},
        {"mcp", "window.__kxDesktop && window.__kxDesktop.showMcp()"},
        {"update", "window.__kxDesktop && window.__kxDesktop.checkUpdate(true)"},
    };
    int focused = 0;
    for (const auto& [id, script] : cases) {
        // The web view's list grows over the whole loop, so each case measures its own growth
        // instead of expecting a fixed size.
        auto before = main->fake_webview()->evaluated().size();
        choose(id);
        auto evaluated = main->fake_webview()->evaluated();
        ASSERT_EQ(evaluated.size(), before + 1) << id;
        EXPECT_EQ(evaluated.back(), script);
        // The macro evaluates its arguments once, so the expected count rises by one per case: 1
        // for "open" up to 5 for "update", then 6 for the refused script after the loop.
        EXPECT_EQ(main->focus_count(), ++focused) << id;
    }
    // A script the web view refuses still focuses the window.
    main->fake_webview()->set_eval_accepted(false);
    choose("open");
    EXPECT_EQ(main->focus_count(), ++focused);
}

TEST_F(MenuEventTest, UnknownIdsDoNothing) {
    // Near misses of real ids: another case, a trailing space, an empty id, a submenu caption, and
    // an underscore where "help-manual" has a hyphen. Ids are matched exactly, without trimming or
    // folding.
    for (std::string id : {"Open", "open ", "", "separator", "Αρχείο", "help_manual"}) choose(id);
    EXPECT_TRUE(main->fake_webview()->evaluated().empty());
    EXPECT_EQ(main->focus_count(), 0);
    EXPECT_EQ(app->window_requests().size(), 1u);
    EXPECT_TRUE(app->recording_opener().entries().empty());
    EXPECT_TRUE(app->scripted_dialogs().records().empty());
}

TEST_F(MenuEventTest, WithoutMainThePageItemsDoNothing) {
    // With main gone the page items have no web view to run in. They must neither reach the old
    // one nor open main again, hence the zero windows at the end.
    ASSERT_TRUE(main->close());
    for (std::string id : {"open", "save", "pdf", "mcp", "update"}) choose(id);
    EXPECT_TRUE(main->fake_webview()->evaluated().empty());
    EXPECT_EQ(app->windows().size(), 0u);
}

TEST_F(MenuEventTest, HelpOpensOneWindowAndThenBringsItBack) {
    choose("help");
    auto help = app->fake_window("help");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->spec().url.value, "help.html");
    EXPECT_EQ(help->spec().url.kind, platform::WindowUrl::Kind::app_path);
    EXPECT_EQ(help->spec().inner_size.width, 900);
    EXPECT_EQ(help->spec().inner_size.height, 860);
    EXPECT_EQ(help->spec().title, "Vintrelle");
    // The spec keeps the title the window was built with, while title() gives the current one, so
    // the guide's own title is set after the window has been built.
    EXPECT_EQ(help->title(), "Vintrelle: Οδηγός χρήσης");

    // A second choice while the window exists must reuse it: the minimised window is restored and
    // focused, and the request count stays at 2.
    help->set_minimized(true);
    choose("help");
    EXPECT_EQ(app->window_requests().size(), 2u);  // main and the one help window
    EXPECT_FALSE(help->minimized());
    EXPECT_EQ(help->unminimize_count(), 1);
    EXPECT_EQ(help->focus_count(), 1);

    ASSERT_TRUE(help->close());
    choose("help");
    auto second = app->fake_window("help");
    ASSERT_TRUE(second);
    // The closed window is still held by help, so the new one cannot pass for it by reusing its
    // address.
    EXPECT_NE(second, help);
    EXPECT_EQ(app->window_requests().size(), 3u);
}

TEST_F(MenuEventTest, AFailedHelpWindowIsDropped) {
    // Only the next build fails. The second choice has to succeed, which shows that the failed
    // attempt left nothing behind that blocks the label "help".
    app->fail_next_window_build("no display");
    choose("help");
    EXPECT_FALSE(app->fake_window("help"));
    choose("help");
    EXPECT_TRUE(app->fake_window("help"));
}

TEST_F(MenuEventTest, ManualsGoToTheSystemBrowser) {
    choose("help-manual");
    choose("help-quick");
    app->recording_opener().fail_next("no browser");
    choose("help-manual");  // a failure is dropped
    auto entries = app->recording_opener().entries();
    // The fake opener records a request even when it is told to fail, so the dropped failure still
    // counts as the third entry.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].target.ends_with("/vintrelle/Vintrelle-egxeiridio.pdf"));
    EXPECT_TRUE(entries[0].target.starts_with("https://"));
    EXPECT_TRUE(entries[1].target.ends_with("/vintrelle/Vintrelle-grigoros-odigos.pdf"));
    EXPECT_EQ(app->window_requests().size(), 1u);
}

TEST_F(MenuEventTest, AboutShowsTheVersionBox) {
    choose("about");
    auto records = app->scripted_dialogs().records();
    ASSERT_EQ(records.size(), 1u);
    const auto& box = records[0];
    EXPECT_EQ(box["dialog"], "message");
    EXPECT_EQ(box["title"], "Vintrelle");
    // Only the version line and the blank line after it are fixed here; the site name that follows
    // is left open.
    EXPECT_TRUE(box["message"].get<std::string>().starts_with(
        "Έκδοση " + std::string(package::kVersion) + "\n\n"))
        << box.dump();
    EXPECT_EQ(box["kind"], "info");
    EXPECT_EQ(box["buttons"], "ok");
    // A window with no native handle cannot own the box.
    EXPECT_EQ(box["parent"], nullptr);
}

}  // namespace
