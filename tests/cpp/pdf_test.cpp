/*
 * Checks the PDF command from its single rules up to the whole call. The name and path rules are
 * driven by tables, and the file watch by a clock that moves only when the watch pauses, so a
 * minute of watching takes no real time. The command itself runs against a fake application whose
 * dialog answer, printer and timing a test sets before it starts the call. The call then runs on a
 * second thread while the test thread carries out the posted work, and the test reads the result,
 * the printer's requests and the dialog records afterwards.
 */
#include "shell/pdf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "platform/testing/fake_app.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;
using platform::testing::FakeApp;
using platform::testing::FakeWindow;
using platform::testing::ScriptedDialogs;

TEST(PdfRules, TheNameLosesWhatNoFileNameHolds) {
    // Each forbidden character gives a dash of its own: the seven after x become seven dashes,
    // while the blanks, the tab and the newline at the ends are dropped. A name with nothing left
    // falls back to Vintrelle. The length 3 is given because a string built from the bare literal
    // would stop at the zero byte after a.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b:c", "a-b-c"},
        {"   ", "Vintrelle"},
        {"", "Vintrelle"},
        {" \t x\"*<>?\\| \n", "x-------"},
        {std::string("a\0b", 3), "a-b"},
        {"Vintrelle, Ποτήρι", "Vintrelle, Ποτήρι"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(pdf::clean_name(given), expected) << given;
}

TEST(PdfRules, AGivenPathMustBeAPdfInsideTheHomeFolder) {
    test_support::TempDir temp{"pdf-home"};
    auto home = temp / "home";
    std::filesystem::create_directories(home / "x");
    std::filesystem::create_directories(temp / "outside");
    // By its text ~/out/x.pdf lies inside the home folder, but out leads to the folder beside it.
    // The path is refused only if the check follows links.
    std::filesystem::create_directory_symlink(temp / "outside", home / "out");

    const std::string absolute(pdf::kAbsoluteText), inside(pdf::kHomeText),
        extension(pdf::kExtensionText);
    struct Case {
        std::string path;
        std::string expected;  // the path, or the failure text
        bool ok;
    };
    // Both paths with .. are refused, even ~/a/../b.pdf, which would still end inside home, while
    // a single . just disappears. The home path with x/a.pdf stuck on names a sibling folder, so
    // comparing only the leading characters would wrongly accept it. The extension may be in any
    // letter case, but it must be the last one and needs its dot.
    const std::vector<Case> cases = {
        {"~/x/y.PDF", (home / "x" / "y.PDF").string(), true},
        {"  ~/new/folder/z.pdf ", (home / "new" / "folder" / "z.pdf").string(), true},
        {(home / "a.Pdf").string(), (home / "a.Pdf").string(), true},
        {(home / "." / "b.pdf").string(), (home / "b.pdf").string(), true},
        {(temp / "outside" / "x.pdf").string(), inside, false},
        {"/tmp/x.pdf", inside, false},
        {home.string(), inside, false},
        {home.string() + "/", inside, false},
        {"~/", inside, false},
        {home.string() + "x/a.pdf", inside, false},
        {"~/out/x.pdf", inside, false},
        {"~/a/../b.pdf", absolute, false},
        {"~/../home/b.pdf", absolute, false},
        {"x/y.pdf", absolute, false},
        {"~x.pdf", absolute, false},
        {"~/a.txt", extension, false},
        {"~/a.pdf.txt", extension, false},
        {"~/pdf", extension, false},
    };
    for (const auto& c : cases) {
        auto got = pdf::given_path(c.path, home);
        if (c.ok) {
            // Has to be an ASSERT: the next line reads the value, and there is none when the
            // result holds an error.
            ASSERT_TRUE(got) << c.path << ": " << got.error();
            EXPECT_EQ(got->string(), c.expected) << c.path;
        } else {
            ASSERT_FALSE(got) << c.path << " gave " << got->string();
            EXPECT_EQ(got.error(), c.expected) << c.path;
        }
    }
    EXPECT_EQ(pdf::default_path("/d", "a-b-c"), std::filesystem::path("/d/Vintrelle/a-b-c.pdf"));
}

// A file watched on a clock that the test drives: `length_at` gives the file's length at a moment
// (none: it cannot be read), each pause moves the clock on.
struct Clocked {
    std::function<std::optional<std::uintmax_t>(std::chrono::milliseconds)> length_at;
    // Moved on only by the watch's own pauses, which is why the tests can compare the end time
    // exactly.
    std::chrono::milliseconds now{0};
    int reads = 0;

    // Both callbacks hold this, so the object must stay in place until watch_file returns. Reads
    // that fail or give zero are counted too.
    std::expected<void, std::string> run() {
        pdf::Watch watch;
        watch.length = [this] {
            ++reads;
            return length_at(now);
        };
        watch.pause = [this](std::chrono::milliseconds ms) { now += ms; };
        return pdf::watch_file(watch);
    }
};

TEST(PdfWatch, AFileThatGrowsForFiftyNineSecondsIsTakenOnceFourEqualReadsFollow) {
    Clocked file{[](std::chrono::milliseconds t) -> std::optional<std::uintmax_t> {
        // The length is 1000 plus the elapsed milliseconds and stays at 60000 from 59 s on, so no
        // two reads before that moment are equal.
        auto grown = std::min(t, std::chrono::milliseconds(59s));
        return 1000 + static_cast<std::uintmax_t>(grown.count());
    }};
    ASSERT_TRUE(file.run());
    EXPECT_EQ(file.reads, 594);  // 590 growing reads, then 59.0, 59.1, 59.2, 59.3 s
    // Four equal reads have three pauses of 100 ms between them, and no pause follows the last
    // one: 59.0 s + 0.3 s.
    EXPECT_EQ(file.now, 59300ms);
}

TEST(PdfWatch, AFileThatNeverAppearsFailsAfterSixHundredReads) {
    Clocked file{[](std::chrono::milliseconds) { return std::optional<std::uintmax_t>{}; }};
    auto result = file.run();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "the PDF could not be written");
    EXPECT_EQ(file.reads, 600);
    // 600 pauses of 100 ms: here the last read is followed by a pause as well.
    EXPECT_EQ(file.now, 60s);
}

TEST(PdfWatch, OnlyFourEqualNonZeroReadsInARowFinish) {
    struct Case {
        const char* what;
        std::vector<std::optional<std::uintmax_t>> lengths;  // then the last one for ever
        int reads;                                           // 0: never finishes
    };
    // A run of equal reads starts again at each change. In the third row reads 1 to 3 see 5, read
    // 4 sees the first 6, and the fourth 6 comes at read 7. A failed read or a zero breaks the run
    // in the same way, even when the length after it is the one seen before.
    const std::vector<Case> cases = {
        {"steady at once", {5}, 4},
        {"an empty file never counts", {0}, 0},
        {"three equal, a change, then four", {5, 5, 5, 6, 6, 6, 6}, 7},
        {"a failed read restarts the run", {5, 5, 5, std::nullopt, 5, 5, 5, 5}, 8},
        {"equal to the length before a failed read is no run", {5, 5, std::nullopt, 5, 5, 5, 5}, 7},
        {"zero between equal lengths", {5, 5, 0, 5, 5, 5, 5}, 7},
    };
    for (const auto& c : cases) {
        Clocked file{[&c](std::chrono::milliseconds t) {
            // The clock moves by one pause between reads, so the quotient is the index of the
            // read: 0 ms gives 0, three pauses give 3. Past the end the last length is repeated.
            auto i = static_cast<std::size_t>(t / pdf::kWatchPause);
            return c.lengths[std::min(i, c.lengths.size() - 1)];
        }};
        auto result = file.run();
        EXPECT_EQ(result.has_value(), c.reads != 0) << c.what;
        // A row marked 0 has to use up all 600 reads and fail.
        EXPECT_EQ(file.reads, c.reads != 0 ? c.reads : 600) << c.what;
    }
}

// Holds a fake application with the one window main, the timing handed to the command and a
// temporary folder for the targets.
class PdfPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app = std::make_shared<FakeApp>();
        ASSERT_TRUE(app->open_window(test_support::main_window_spec()));
        main = app->fake_window("main");
        timing.print_wait = 2s;
        // Pauses take no time here, so these tests do not sit through the watch.
        timing.pause = [](std::chrono::milliseconds) {};
    }

    // Runs the command on a thread of its own while this thread plays the event loop.
    shell::CommandResult run(nlohmann::json args) {
        // The call and the timing are captured by reference; both outlive the thread because its
        // result is fetched before this method returns. The launch policy must be async: a
        // deferred task never becomes ready under wait_for, and the loop below would not end.
        platform::Invoke call{"pdf_page", std::move(args), main, main->webview(), app, {}};
        auto result = std::async(std::launch::async, [&] { return pdf::pdf_page(call, timing); });
        while (result.wait_for(5ms) != std::future_status::ready) app->run_posted();
        return result.get();
    }

    // Queues the answer for the next save dialog, so it has to come before run. Without a queued
    // answer the dialog counts as cancelled.
    void choose(const std::filesystem::path& path) {
        app->scripted_dialogs().push_answer(
            "save", {ScriptedDialogs::Answer::Kind::path, path.string(), false});
    }

    // A null path together with dialog set to true makes the command ask for the target.
    static nlohmann::json request(std::string name, bool open = false) {
        return {{"name", std::move(name)}, {"path", nullptr}, {"dialog", true}, {"open", open}};
    }

    std::shared_ptr<FakeApp> app;
    std::shared_ptr<FakeWindow> main;
    pdf::Timing timing;
    test_support::TempDir temp{"pdf-page"};
};

TEST_F(PdfPageTest, TheChosenFileIsPrintedWaitedForAndOpened) {
    // Neither new nor folder exists yet. The fake printer's stream makes no folders, so the
    // command must have made them before it prints.
    auto target = temp / "new" / "folder" / "a-b-c.pdf";
    choose(target);
    main->fake_webview()->set_pdf_printer([](const std::filesystem::path& path, auto done) {
        std::ofstream(path, std::ios::binary) << "%PDF-1.5 fake";
        done({});
    });
    auto result = run(request("a/b:c", true));
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, target.string());
    EXPECT_EQ(main->fake_webview()->pdf_requests(), std::vector<std::filesystem::path>{target});
    auto asked = app->scripted_dialogs().records().back();
    // The offered name has already been through the name rule: a/b:c becomes a-b-c and then gets
    // its extension.
    EXPECT_EQ(asked["file_name"], "a-b-c.pdf");
    EXPECT_EQ(asked["parent"], "main");
    EXPECT_EQ(asked["filters"], (nlohmann::json{{{"name", "PDF"}, {"extensions", {"pdf"}}}}));
    auto opened = app->recording_opener().entries();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].target, target.string());
}

TEST_F(PdfPageTest, AnOldFileAtTheTargetIsRemovedBeforeThePrint) {
    auto target = temp.write("old.pdf", "an old pdf");
    choose(target);
    // Starts as true so that the test also fails if the printer is never called.
    bool existed = true;
    main->fake_webview()->set_pdf_printer([&existed](const std::filesystem::path& path, auto done) {
        existed = std::filesystem::exists(path);
        done(std::unexpected(std::string("Invalid page range")));
    });
    auto result = run(request("old"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Invalid page range");
    EXPECT_FALSE(existed);
    EXPECT_TRUE(app->recording_opener().entries().empty());
}

TEST_F(PdfPageTest, ACancelledDialogPrintsNothing) {
    // No answer was queued, which means cancelled. That is a success with a JSON null, not an
    // error.
    auto result = run(request("x"));
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, nullptr);
    EXPECT_TRUE(main->fake_webview()->pdf_requests().empty());
}

TEST_F(PdfPageTest, NoOutcomeInTimeIsTooLong) {
    // Keeping the callback leaves the answer open without dropping it, so only the 50 ms limit can
    // end the wait.
    std::function<void(std::expected<void, std::string>)> kept;
    main->fake_webview()->set_pdf_printer(
        [&kept](const std::filesystem::path&, auto done) { kept = std::move(done); });
    timing.print_wait = 50ms;
    choose(temp / "slow.pdf");
    auto slow = run(request("slow"));
    ASSERT_FALSE(slow);
    EXPECT_EQ(slow.error(), "the PDF took too long");
}

TEST_F(PdfPageTest, APrinterThatDropsItsAnswerIsTooLongAtOnce) {
    // The local takes over the callback and dies when the printer returns, so no answer can come
    // any more. The text is the same as for a wait that ran out.
    main->fake_webview()->set_pdf_printer(
        [](const std::filesystem::path&, auto done) { auto dropped = std::move(done); });
    timing.print_wait = 10s;
    choose(temp / "dropped.pdf");
    auto dropped = run(request("dropped"));
    ASSERT_FALSE(dropped);
    EXPECT_EQ(dropped.error(), "the PDF took too long");
}

TEST_F(PdfPageTest, APrintThatWritesNothingIsNotWritten) {
    // The printer reports success but leaves no file, and the report alone does not satisfy the
    // command.
    main->fake_webview()->set_pdf_printer(
        [](const std::filesystem::path&, auto done) { done({}); });
    choose(temp / "empty.pdf");
    auto result = run(request("empty"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "the PDF could not be written");
}

TEST_F(PdfPageTest, AFolderThatCannotBeMadeNamesItself) {
    // A regular file stands where a folder is needed, so making sub below it fails. The text names
    // the folder that could not be made, not the PDF.
    auto file = temp.write("file.txt", "x");
    choose(file / "sub" / "x.pdf");
    auto result = run(request("x"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), (file / "sub").string() + ": Not a directory");
}

TEST_F(PdfPageTest, GivenPathsAreCheckedBeforeAnythingIsMade) {
    auto result =
        run({{"name", "x"}, {"path", "~/a/../b.pdf"}, {"dialog", false}, {"open", false}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), pdf::kAbsoluteText);
    // The second request comes from a page of another origin. The empty records below cover both
    // calls: each is refused before a dialog is shown or a print is asked for.
    main->fake_webview()->set_url("https://example.com/");
    auto foreign = run(request("x"));
    ASSERT_FALSE(foreign);
    EXPECT_EQ(foreign.error(), "not allowed");
    EXPECT_TRUE(app->scripted_dialogs().records().empty());
    EXPECT_TRUE(main->fake_webview()->pdf_requests().empty());
}

}  // namespace
