/*
 * Runs the page's commands against a fake application and checks their results together with their
 * effects: windows built, addresses handed to the system, print dialogs, the queue of opened
 * files. A command gets its surroundings through the `Invoke` that the fixture builds, so a test
 * steers it by preparing the fakes before the call. The counter of page windows is shared by the
 * whole process, so tests compare it with a value read at their start. The last test covers the
 * UTF-8 helpers by themselves.
 */
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/fake_app.h"
#include "platform/utf8.h"
#include "shell/run.h"
#include "shell/windows.h"
#include "test_support.h"

namespace {

using platform::testing::FakeApp;
using platform::testing::FakeWindow;
using platform::testing::RecordingOpener;

class CommandsTest : public ::testing::Test {
  protected:
    // The queue is handed to the application and also kept here, so a test fills and inspects the
    // same object that the command empties. The main window has to be open before `invoke` is
    // used, which names it as the caller.
    void SetUp() override {
        app = std::make_shared<FakeApp>();
        opened = std::make_shared<shell::Opened>();
        app->manage(opened);
        ASSERT_TRUE(app->open_window(test_support::main_window_spec()));
        main = app->fake_window("main");
        folder = temp.path();
    }

    platform::Invoke invoke(std::string command, nlohmann::json args = nlohmann::json::object()) {
        return {std::move(command), std::move(args), main, main->webview(), app, {}};
    }

    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        return temp.write(name, bytes);
    }

    std::shared_ptr<FakeApp> app;
    std::shared_ptr<shell::Opened> opened;
    std::shared_ptr<FakeWindow> main;
    test_support::TempDir temp{"commands-test"};
    std::filesystem::path folder;
};

TEST_F(CommandsTest, AnApplicationUrlOpensNumberedPageWindows) {
    // Other tests may have taken numbers before, so the labels are counted from here: with a
    // counter at 5 the windows are "page-5" and "page-6", and the counter ends at 7.
    auto first = shell::page_window_counter.load();
    for (std::uint64_t i = 0; i < 2; ++i) {
        auto result =
            shell::open_page(invoke("open_page", {{"url", "vintrelle://localhost/help.html#x"}}));
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(*result, nullptr);
        auto label = "page-" + std::to_string(first + i);
        auto window = app->fake_window(label);
        ASSERT_TRUE(window) << label;
        EXPECT_EQ(window->spec().inner_size.width, 1100);
        EXPECT_EQ(window->spec().inner_size.height, 820);
        EXPECT_EQ(window->spec().url.kind, platform::WindowUrl::Kind::external);
        EXPECT_EQ(window->spec().url.value, "vintrelle://localhost/help.html#x");
    }
    EXPECT_EQ(shell::page_window_counter.load(), first + 2);
    EXPECT_TRUE(app->recording_opener().entries().empty());
}

// The number is taken before the window is built and not given back on failure. With a counter at
// 5, "page-5" never exists and the next window is "page-6".
TEST_F(CommandsTest, AFailedWindowBuildStillUsesItsNumber) {
    auto first = shell::page_window_counter.load();
    app->fail_next_window_build("no display");
    auto failed = shell::open_page(invoke("open_page", {{"url", "vintrelle://localhost/a"}}));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "no display");
    ASSERT_TRUE(shell::open_page(invoke("open_page", {{"url", "vintrelle://localhost/a"}})));
    EXPECT_FALSE(app->fake_window("page-" + std::to_string(first)));
    EXPECT_TRUE(app->fake_window("page-" + std::to_string(first + 1)));
}

TEST_F(CommandsTest, OutsideAddressesGoToTheSystemOrNowhere) {
    struct Case {
        std::string url;
        std::optional<std::string> opened;  // what the opener is handed, none for nothing
    };
    // The system gets the parsed form of an address, with scheme and host in lower case and "/"
    // for an empty path. Other schemes, such as `ftp` and `file`, are dropped without an error:
    // the command still succeeds with null.
    const std::vector<Case> cases = {
        {"https://example.com/a?b=1", "https://example.com/a?b=1"},
        {"HTTPS://Example.COM/x", "https://example.com/x"},
        {"http://example.org", "http://example.org/"},
        {"mailto:teacher@example.com", "mailto:teacher@example.com"},
        {"ftp://example.com/file", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
    };
    auto before = shell::page_window_counter.load();
    for (const auto& c : cases) {
        // The opener's entries pile up over the cases, so each case is measured against the count
        // just before its call.
        auto count = app->recording_opener().entries().size();
        auto result = shell::open_page(invoke("open_page", {{"url", c.url}}));
        ASSERT_TRUE(result) << c.url << ": " << result.error();
        EXPECT_EQ(*result, nullptr);
        auto entries = app->recording_opener().entries();
        if (c.opened) {
            ASSERT_EQ(entries.size(), count + 1) << c.url;
            EXPECT_EQ(entries.back().kind, RecordingOpener::Entry::Kind::url);
            EXPECT_EQ(entries.back().target, *c.opened);
        } else {
            EXPECT_EQ(entries.size(), count) << c.url;
        }
    }
    EXPECT_EQ(shell::page_window_counter.load(), before);
    // The one request is the main window opened in `SetUp`.
    EXPECT_EQ(app->window_requests().size(), 1u);
}

// A text that does not parse as an absolute URL is an error, unlike an address with an unsupported
// scheme, which is ignored. A failure of the system's opener reaches the page unchanged.
TEST_F(CommandsTest, OpenPageFailures) {
    auto relative = shell::open_page(invoke("open_page", {{"url", "help.html"}}));
    ASSERT_FALSE(relative);
    EXPECT_EQ(relative.error(), "relative URL without a base");

    app->recording_opener().fail_next("no browser");
    auto refused = shell::open_page(invoke("open_page", {{"url", "https://example.com/"}}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "no browser");
}

// The decision rests on the address the calling webview shows, not on its label: this is the main
// window each time. A `blob:` address that contains the application's origin is refused, as are
// local hosts whose names merely resemble it.
TEST_F(CommandsTest, CallersShowingPagesThatAreNotOursAreRefused) {
    for (std::string caller :
         {"data:text/html,<p>x</p>", "blob:vintrelle://localhost/1234",
          "http://ipc.localhost:8123/print_page", "http://vintrelle.localhost:8123/index.html"}) {
        main->fake_webview()->set_url(caller);
        auto result = shell::print_page(invoke("print_page"));
        ASSERT_FALSE(result) << caller;
        EXPECT_EQ(result.error(), "not allowed");
    }
    // Checked after all cases: a refused call must not have asked for a dialog either.
    EXPECT_EQ(main->fake_webview()->print_dialogs(), 0);
}

// The same kind of look-alike host as a target: it is treated as an outside address, so no window
// opens and no number is used.
TEST_F(CommandsTest, PagesAtLocalHttpAddressesGoToTheSystemNotIntoAWindow) {
    auto before = shell::page_window_counter.load();
    for (std::string url :
         {"http://ipc.localhost:8123/probe.html", "http://vintrelle.localhost:8123/"}) {
        auto result = shell::open_page(invoke("open_page", {{"url", url}}));
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(app->recording_opener().entries().back().target, url);
    }
    EXPECT_EQ(shell::page_window_counter.load(), before);
}

TEST_F(CommandsTest, PrintPageAsksForOneDialogPerCall) {
    for (int i = 1; i <= 2; ++i) {
        auto result = shell::print_page(invoke("print_page"));
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, nullptr);
        EXPECT_EQ(main->fake_webview()->print_dialogs(), i);
    }
}

// Each file yields [name, text, error] in the order of the queue, and an unreadable one does not
// fail the whole call. A file that was read is shown by its bare name, a failed one by its full
// path with an empty text.
TEST_F(CommandsTest, OpenedFilesTakesTheQueueOnceAndReportsEachFile) {
    auto good = write("lab.pexa", "{\"app\":\"vintrelle\",\"t\":\"Χλώριο\"}\n");
    auto bad = write("broken.pexa", std::string("ab\xff\xfe", 4));
    auto missing = folder / "missing.pexa";
    opened->paths = {good.string(), missing.string(), bad.string()};

    auto result = shell::opened_files(invoke("opened_files"));
    ASSERT_TRUE(result) << result.error();
    ASSERT_TRUE(result->is_array());
    ASSERT_EQ(result->size(), 3u);
    EXPECT_EQ((*result)[0], nlohmann::json::array(
                                {"lab.pexa", "{\"app\":\"vintrelle\",\"t\":\"Χλώριο\"}\n", ""}));
    EXPECT_EQ((*result)[1][0], missing.string());
    EXPECT_EQ((*result)[1][1], "");
    // Only its presence is checked, since the wording for a missing file comes from the system.
    EXPECT_FALSE((*result)[1][2].get<std::string>().empty());
    EXPECT_EQ((*result)[2],
              nlohmann::json::array({bad.string(), "", "stream did not contain valid UTF-8"}));
    // Compact: the answer carries no spaces of its own beyond those of the texts.
    EXPECT_EQ((*result)[2].dump(),
              "[\"" + bad.string() + "\",\"\",\"stream did not contain valid UTF-8\"]");

    // The queue is emptied even though two of the files failed, so they are not reported again by
    // a second call.
    EXPECT_TRUE(opened->paths.empty());
    auto again = shell::opened_files(invoke("opened_files"));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, nlohmann::json::array());
}

TEST_F(CommandsTest, AnUnreadablePathIsShownWithReplacementCharacters) {
    // A lone 0xE9 byte, a legal file name on Linux but not valid UTF-8. The file is never created;
    // only the way its path is shown matters here.
    std::string raw = (folder / "caf\xe9.pexa").string();
    opened->paths = {raw};
    auto result = shell::opened_files(invoke("opened_files"));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 1u);
    EXPECT_EQ((*result)[0][0], (folder / "caf\xEF\xBF\xBD.pexa").string());
    // nlohmann's `dump` throws on a string that is not valid UTF-8, so an unreplaced path would
    // make the whole answer impossible to send.
    EXPECT_NO_THROW((void)result->dump());
}

TEST(Utf8, ValidityAndReplacement) {
    struct Case {
        std::string bytes;
        bool valid;
        std::string lossy;
    };
    const std::string r = "\xEF\xBF\xBD";
    // One mark stands for the longest prefix that could still have become a valid sequence, or
    // else for a single byte. "\xe2\x82" is such a prefix and gives one mark; in "\xe0\x80\xaf"
    // the second byte already rules out a valid sequence, so each of the three gives its own. The
    // literal with "b" is split because the hex escape would otherwise take in that letter.
    const std::vector<Case> cases = {
        {"", true, ""},
        {"plain", true, "plain"},
        {"Χλώριο €𝄞", true, "Χλώριο €𝄞"},
        {"a\xff"
         "b",
         false, "a" + r + "b"},
        {"\xc0\xaf", false, r + r},                  // overlong lead bytes never start a sequence
        {"\xe0\x80\xaf", false, r + r + r},          // overlong three-byte form
        {"\xed\xa0\x80", false, r + r + r},          // a surrogate
        {"\xf4\x90\x80\x80", false, r + r + r + r},  // above U+10FFFF
        {"\xe2\x82", false, r},                      // truncated: one mark for the whole prefix
        {"\xe2\x82"
         "x",
         false, r + "x"},
        {"\xf0\x9d\x84", false, r},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::is_valid_utf8(c.bytes), c.valid) << c.lossy;
        EXPECT_EQ(platform::lossy_utf8(c.bytes), c.lossy);
    }
}

}  // namespace
