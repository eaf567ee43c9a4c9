/*
 * These tests run shell::setup against a FakeApp and then read what it left in three places: the
 * McpState it registered, the mcp.json file on disk, and the "main" window with its evaluated
 * scripts. The fixture points APPDATA at a temporary folder and hands the app a queue object that
 * the test holds too, so paths added by setup can be seen directly. APPDATA and KX_MCP must be set
 * before setup is called, because the tests steer it through them. Settings switched on through
 * KX_MCP are expected in memory only, so several tests compare the file with its earlier text. A
 * separate table test fixes which paths count as documents.
 */
#include "shell/setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mcp/commands.h"
#include "mcp/settings.h"
#include "mcp/state.h"
#include "platform/testing/fake_app.h"
#include "shell/menu.h"
#include "shell/run.h"
#include "test_support.h"

namespace {

using platform::testing::FakeApp;

TEST(DocumentPath, ExtensionTest) {
    struct Case {
        std::string path;
        bool document;
    };
    // The extension must be exactly "pexa" with ASCII case ignored, and something must stand
    // before its dot. Trailing "/" and "/." are dropped first, so "a/b.pexa/." is judged as
    // "b.pexa", while "x.pexa/.." names another folder and fails. Only the last component counts,
    // which rules out "dir.pexa/notes".
    const std::vector<Case> cases = {
        {"report.PEXA", true},
        {"/home/u/lab.pexa", true},
        {"Lab.Pexa", true},
        {"../up/x.pExA", true},
        {"..pexa", true},  // the first "." is not the only one: the stem is "."
        {"a/b.pexa/", true},
        {"a/b.pexa/.", true},
        {"notes.txt", false},
        {".pexa", false},
        {"/tmp/.pexa", false},
        {"lab.pexa.bak", false},
        {"lab.pexa5", false},
        {"lab.pex", false},
        {"lab.", false},
        {"lab", false},
        {"...", false},
        {"x.pexa/..", false},
        {"", false},
        {"dir.pexa/notes", false},
        {"x.p\xc3\xa9xa", false},  // non-ASCII letters are not folded
        {"x.\xd0\xb5xa", false},   // four bytes, valid, but a Cyrillic letter
        {"x.pe\xffx", false},      // four bytes that are not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(shell::is_document_path(c.path), c.document) << c.path;
}

// Setup loads and saves the MCP settings: every test here keeps them in a
// folder of its own.
class SetupTest : public ::testing::Test {
  protected:
    // Runs after the members are built, so env has already noted the caller's values. The app and
    // the test share one Opened object, which is how the tests see what setup queued.
    void SetUp() override {
        config = temp.path();
        ::setenv("APPDATA", config.c_str(), 1);
        ::unsetenv("KX_MCP");
        app = std::make_shared<FakeApp>();
        opened = std::make_shared<shell::Opened>();
        app->manage(opened);
    }
    // Gives an empty string when the file is missing, so a comparison with stored text fails
    // instead of throwing.
    std::string settings_file() {
        std::ifstream in(config / "com.qendo.vintrelle.desktop" / "mcp.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Declared first and therefore destroyed last: the variables go back to their old values after
    // the temporary folder has been removed.
    test_support::EnvGuard env{"APPDATA", "KX_MCP"};
    test_support::TempDir temp{"setup-test"};
    std::filesystem::path config;
    std::shared_ptr<FakeApp> app;
    std::shared_ptr<shell::Opened> opened;
};

TEST_F(SetupTest, AFirstStartMakesAndSavesAKeyAndRegistersTheServerState) {
    ASSERT_TRUE(shell::setup(app, {}));
    auto state = app->state<mcp::McpState>();
    ASSERT_TRUE(state);
    auto settings = state->config_copy();
    EXPECT_EQ(settings.key.size(), 32u);
    EXPECT_FALSE(settings.enabled);
    // Comparing the whole text shows that the key on disk is the same one the running state holds,
    // not a second one.
    EXPECT_EQ(settings_file(), mcp::serialize_mcp_settings(settings));
    EXPECT_EQ(state->status_copy(), mcp::ListenStatus(mcp::Running{false}));
}

TEST_F(SetupTest, AnUnwritableSettingsFolderStillGivesThisRunAKey) {
    // A regular file where the settings folder should be: the save fails, the start goes on.
    auto blocker = config / "not-a-folder";
    // The temporary stream closes at the end of this statement, so the file exists before setup
    // tries to make a folder below it.
    std::ofstream(blocker) << "x";
    ::setenv("APPDATA", blocker.c_str(), 1);
    ASSERT_TRUE(shell::setup(app, {}));
    auto key = app->state<mcp::McpState>()->config_copy().key;
    EXPECT_EQ(key.size(), 32u);
    // npos means that no character falls outside lowercase hex; with the length check this gives
    // 32 hex digits.
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    EXPECT_TRUE(app->fake_window("main"));
}

TEST_F(SetupTest, OnlyKxMcpEqualToOneSwitchesTheServerOnAndNothingIsSaved) {
    const std::string stored =
        R"({"enabled":false,"key":"0123456789abcdef0123456789abcdef","port":1})";
    // None of these may count as "1": the value is not read as a number ("01"), as a word ("true")
    // or with its spaces trimmed.
    for (const char* value : {"true", "01", " 1", "1 "}) {
        SCOPED_TRACE(value);
        // A new app each round, so the state read below comes from this round's setup and not from
        // the one before.
        auto fresh = std::make_shared<FakeApp>();
        std::filesystem::create_directories(config / "com.qendo.vintrelle.desktop");
        std::ofstream(config / "com.qendo.vintrelle.desktop" / "mcp.json") << stored;
        ::setenv("KX_MCP", value, 1);
        ASSERT_TRUE(shell::setup(fresh, {}));
        EXPECT_FALSE(fresh->state<mcp::McpState>()->config_copy().enabled);
        EXPECT_EQ(settings_file(), stored);
    }
}

TEST_F(SetupTest, KxMcpOneStartsTheServerForThisRunOnly) {
    auto port = test_support::spare_port();
    const std::string stored =
        R"({"enabled":false,"key":"0123456789abcdef0123456789abcdef","port":)" +
        std::to_string(port) + "}";
    std::filesystem::create_directories(config / "com.qendo.vintrelle.desktop");
    std::ofstream(config / "com.qendo.vintrelle.desktop" / "mcp.json") << stored;
    ::setenv("KX_MCP", "1", 1);
    ASSERT_TRUE(shell::setup(app, {}));
    auto state = app->state<mcp::McpState>();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->config_copy().enabled);
    EXPECT_EQ(state->config_copy().port, port);
    // The bind is done before setup goes on to the main window.
    EXPECT_EQ(state->status_copy(), mcp::ListenStatus(mcp::Running{true}));
    // Memory now says enabled, yet the file still says false: the override must not reach the
    // disk, or the next start would run the server without KX_MCP.
    EXPECT_EQ(settings_file(), stored);

    {
        // The inner block releases config_lock before apply_mcp_settings is called, so that call
        // does not run with the lock held by this thread.
        std::lock_guard lock(state->config_lock);
        state->config.enabled = false;
    }
    mcp::apply_mcp_settings(app, state);
    EXPECT_EQ(state->status_copy(), mcp::ListenStatus(mcp::Running{false}));
}

TEST_F(SetupTest, OpensMainAndSetsTheMenuWithItsListener) {
    ASSERT_TRUE(shell::setup(app, {}));
    auto main = app->fake_window("main");
    ASSERT_TRUE(main);
    const auto& spec = main->spec();
    EXPECT_EQ(spec.url.kind, platform::WindowUrl::Kind::app_path);
    EXPECT_EQ(spec.url.value, "index.html");
    EXPECT_EQ(spec.title, "Vintrelle");
    EXPECT_EQ(spec.inner_size.width, 1280);
    EXPECT_EQ(spec.inner_size.height, 840);
    // The minimum size is optional, so it has to be present before the two lines below read
    // through it.
    ASSERT_TRUE(spec.min_inner_size);
    EXPECT_EQ(spec.min_inner_size->width, 480);
    EXPECT_EQ(spec.min_inner_size->height, 400);
    EXPECT_TRUE(spec.navigation_policy);

    auto menu = app->menu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->submenus.size(), 3u);
    EXPECT_EQ(menu->submenus[0].caption, "Αρχείο");

    // No documents: nothing is said to the page.
    EXPECT_TRUE(main->fake_webview()->evaluated().empty());
    EXPECT_TRUE(opened->paths.empty());

    // The event must travel through the listener that setup installed and end as a script in the
    // main page. The script tests for __kxDesktop first, so it does nothing in a page that has not
    // defined it.
    app->emit_menu_event("save");
    EXPECT_EQ(main->fake_webview()->evaluated(),
              std::vector<std::string>{"window.__kxDesktop && window.__kxDesktop.saveFile()"});
}

TEST_F(SetupTest, QueuesOnlyDocumentsAndTellsThePageOnce) {
    // An entry already waiting shows that setup appends: of the six paths given, two are
    // documents, so the queue grows from one to three in the order given.
    opened->paths = {"/earlier.pexa"};
    ASSERT_TRUE(shell::setup(app, {"/x/report.PEXA", "/x/notes.txt", "/x/.pexa", "/x/lab.pexa.bak",
                                   "/x/lab.pexa5", "/y/b.pexa"}));
    EXPECT_EQ(opened->paths,
              (std::vector<std::string>{"/earlier.pexa", "/x/report.PEXA", "/y/b.pexa"}));
    auto main = app->fake_window("main");
    // One script for two documents. It carries no paths; it only tells the page that something is
    // waiting.
    EXPECT_EQ(main->fake_webview()->evaluated(),
              std::vector<std::string>{"window.__kxDesktop && window.__kxDesktop.openWaiting()"});
    EXPECT_EQ(main->focus_count(), 1);
}

TEST_F(SetupTest, WithoutTheQueueStateTheDocumentsAreSkippedButThePageIsStillTold) {
    // This app never had an Opened object managed, unlike the fixture's.
    auto bare = std::make_shared<FakeApp>();
    ASSERT_TRUE(shell::setup(bare, {"/x/a.pexa"}));
    EXPECT_EQ(bare->fake_window("main")->fake_webview()->evaluated().size(), 1u);
}

TEST_F(SetupTest, AFailedMainWindowEndsSetupWithItsError) {
    app->fail_next_window_build("no display");
    auto result = shell::setup(app, {"/x/a.pexa"});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "no display");
    // A document was passed in, yet the queue stays empty when the window cannot be built.
    EXPECT_TRUE(opened->paths.empty());
}

}  // namespace
