/*
 * Checks the parts of the platform layer that need no display: command arguments, the resolver's
 * single answer, the main thread check, accelerators and menus, the executor and the fake
 * application. Calls are built by hand, so the argument readers are tested without a window or a
 * page. Many cases compare whole error texts, so a change of wording shows up here. The executor
 * tests share one global executor, and a task left waiting by one of them would hold a thread that
 * the next one counts on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "platform/args.h"
#include "platform/executor.h"
#include "platform/menu.h"
#include "platform/testing/fake_app.h"
#include "platform/thread.h"

namespace {

using nlohmann::json;

// Sets only the command and the payload, which the argument readers need for their results and
// error texts. A test that reads managed state adds the application itself.
platform::Invoke call_with(std::string command, platform::Payload payload) {
    platform::Invoke call;
    call.command = std::move(command);
    call.payload = std::move(payload);
    return call;
}

TEST(Args, RequiredKeyTexts) {
    // A key that is absent, null or written in other letter case counts as missing, and so does
    // any key of an array payload. A payload of bytes has its own text, and a value of the wrong
    // type carries the message of the JSON library after the common prefix.
    struct Case {
        platform::Payload payload;
        std::string error;
    } cases[] = {
        {json::object(),
         "invalid args `url` for command `open_page`: command open_page missing required key url"},
        {json{{"url", nullptr}},
         "invalid args `url` for command `open_page`: command open_page missing required key url"},
        {json{{"URL", "https://x/"}},
         "invalid args `url` for command `open_page`: command open_page missing required key url"},
        {json::array({"https://x/"}),
         "invalid args `url` for command `open_page`: command open_page missing required key url"},
        {platform::RawBody{{1, 2, 3}, {}},
         "invalid args `url` for command `open_page`: command open_page expected a value for key "
         "url but the IPC call used a bytes payload"},
        {json{{"url", 5}},
         "invalid args `url` for command `open_page`: [json.exception.type_error.302] type must "
         "be string, but is number"},
    };
    for (const auto& c : cases) {
        auto url = platform::required_arg<std::string>(call_with("open_page", c.payload), "url");
        ASSERT_FALSE(url);
        EXPECT_EQ(url.error(), c.error);
    }
    // Only the type is checked at this level: a plain a is accepted for url.
    auto ok =
        platform::required_arg<std::string>(call_with("open_page", json{{"url", "a"}}), "url");
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, "a");
}

TEST(Args, NumbersAreCheckedAgainstTheirType) {
    auto port = [](json value) {
        return platform::required_arg<std::uint16_t>(
            call_with("mcp_configure", json{{"port", value}}), "port");
    };
    EXPECT_EQ(port(8770).value(), 8770);
    // 65535 is the largest value of the 16-bit type, and 65536 and -1 lie just outside it. They
    // must be refused, not wrapped: a plain conversion would turn 65536 into 0 and -1 into 65535.
    EXPECT_EQ(port(65535).value(), 65535);
    const std::string prefix = "invalid args `port` for command `mcp_configure`: ";
    EXPECT_EQ(port(65536).error(), prefix + "invalid value: integer 65536 is out of range");
    EXPECT_EQ(port(-1).error(), prefix + "invalid value: integer -1 is out of range");
    // A fraction is refused as a wrong type instead of being cut to 80, and digits in a string are
    // not parsed.
    EXPECT_EQ(port(80.5).error(), prefix + "invalid type: expected an integer, found number");
    EXPECT_EQ(port("8770").error(), prefix + "invalid type: expected an integer, found string");
    // The 8-bit type ends at -128, so -129 is the first value below its range.
    auto small = platform::required_arg<std::int8_t>(call_with("c", json{{"k", -129}}), "k");
    EXPECT_EQ(small.error(),
              "invalid args `k` for command `c`: invalid value: integer -129 is out of range");
    // A number is not taken for a truth value, not even 1.
    auto flag = platform::required_arg<bool>(call_with("update_check", json{{"auto", 1}}), "auto");
    ASSERT_FALSE(flag);
    EXPECT_EQ(flag.error(),
              "invalid args `auto` for command `update_check`: [json.exception.type_error.302] "
              "type must be boolean, but is number");
}

TEST(Args, OptionalKeysMayBeAbsentOrNull) {
    auto read = [](json payload) {
        return platform::optional_arg<std::vector<std::string>>(call_with("open_file", payload),
                                                                "extensions");
    };
    // Absent and null both give success with no value, so a caller cannot tell them apart.
    EXPECT_EQ(read(json::object()).value(), std::nullopt);
    EXPECT_EQ(read(json{{"extensions", nullptr}}).value(), std::nullopt);
    EXPECT_EQ(read(json{{"extensions", {"pexa", "json"}}}).value(),
              (std::vector<std::string>{"pexa", "json"}));
    // A single string is not taken as a list of one. rfind with position 0 tests only the start of
    // the text, which leaves the wording after the prefix open.
    auto wrong = read(json{{"extensions", "pexa"}});
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().rfind("invalid args `extensions` for command `open_file`: ", 0), 0u);
    // A payload of bytes is an error even for an optional key; it does not count as a key left
    // out.
    auto bytes =
        platform::optional_arg<std::string>(call_with("save_file", platform::RawBody{}), "name");
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error(),
              "invalid args `name` for command `save_file`: command save_file expected a value for "
              "key name but the IPC call used a bytes payload");
}

TEST(Args, RawBodyAndHeaders) {
    // The header name is found in any letter case, while its value comes back as sent, with %20
    // still in it.
    platform::RawBody body{{'a', 'b'}, {{"x-file-name", "lab%20one.pexa"}}};
    auto call = call_with("save_file", body);
    const auto* raw = platform::raw_body(call);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->bytes, (std::vector<std::uint8_t>{'a', 'b'}));
    ASSERT_NE(raw->header("X-File-Name"), nullptr);
    EXPECT_EQ(*raw->header("X-FILE-NAME"), "lab%20one.pexa");
    EXPECT_EQ(raw->header("content-type"), nullptr);
    // A JSON payload gives a null pointer, so callers can tell it from an empty body of bytes.
    EXPECT_EQ(platform::raw_body(call_with("save_file", json::object())), nullptr);
}

// A small state type for the test: 7 marks the first object, the default 0 the one that must be
// turned away.
struct Opened {
    int value = 0;
};

TEST(Args, StateParameters) {
    auto app = std::make_shared<platform::testing::FakeApp>();
    auto call = call_with("opened_files", json::object());
    call.app = app;
    auto missing = platform::state_arg<Opened>(call, "opened");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "state `opened` of command `opened_files` is not managed");
    auto state = std::make_shared<Opened>(Opened{7});
    EXPECT_TRUE(app->manage(state));
    EXPECT_FALSE(app->manage(std::make_shared<Opened>()));  // the first one stays
    auto found = platform::state_arg<Opened>(call, "opened");
    ASSERT_TRUE(found);
    // Compares the pointers, so the command must get the managed object itself and not a copy with
    // the same value.
    EXPECT_EQ(found.value().get(), state.get());
}

// Notes each answer in the order of delivery. The list has no lock, so it relies on the resolver
// delivering only once, and the tests read it after the resolvers and threads are gone.
struct RecordingSink : platform::Resolver::Sink {
    std::vector<std::pair<bool, json>> answers;
    void deliver(bool ok, json value) override { answers.emplace_back(ok, std::move(value)); }
};

TEST(Resolver, TheFirstAnswerWinsAcrossCopies) {
    auto sink = std::make_shared<RecordingSink>();
    {
        // The block ends both copies before the answers are counted, so a rejection sent when the
        // last copy goes would be seen as a second answer.
        platform::Resolver resolver(sink);
        auto copy = resolver;
        EXPECT_TRUE(copy.resolve(json{{"a", 1}}));
        EXPECT_FALSE(resolver.reject("late"));
        EXPECT_FALSE(copy.resolve(2));
        // Asked on the copy that did not answer itself: the state is shared by the copies.
        EXPECT_TRUE(resolver.answered());
    }
    ASSERT_EQ(sink->answers.size(), 1u);
    EXPECT_TRUE(sink->answers[0].first);
    EXPECT_EQ(sink->answers[0].second, (json{{"a", 1}}));
}

TEST(Resolver, AnUnansweredCallIsRejectedWhenTheLastCopyGoes) {
    // The resolver lives only for the block below, and its end alone must produce the rejection.
    auto sink = std::make_shared<RecordingSink>();
    { platform::Resolver resolver(sink); }
    ASSERT_EQ(sink->answers.size(), 1u);
    EXPECT_FALSE(sink->answers[0].first);
    EXPECT_EQ(sink->answers[0].second, "the command ended without an answer");
}

TEST(Resolver, ConcurrentAnswersDeliverExactlyOnce) {
    auto sink = std::make_shared<RecordingSink>();
    std::atomic<int> wins{0};
    {
        platform::Resolver resolver(sink);
        std::vector<std::thread> threads;
        // Eight threads, each with its own copy: the four odd ones resolve and the four even ones
        // reject, so both kinds of answer race for the same call.
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([resolver, i, &wins] {
                if (i % 2 ? resolver.resolve(i) : resolver.reject("r")) ++wins;
            });
        // Joined inside the block, so the last copy goes only after every thread has tried.
        for (auto& t : threads) t.join();
    }
    EXPECT_EQ(wins.load(), 1);
    EXPECT_EQ(sink->answers.size(), 1u);
}

TEST(MainThread, ACallFromAnotherThreadEndsTheProcessInEveryBuild) {
    platform::assert_main_thread("App::open_window");  // the main thread passes
    // The statement runs in a child process, so its end does not take the test program with it.
    // The text is matched against what the child writes to its error output.
    EXPECT_DEATH(std::thread([] { platform::assert_main_thread("App::open_window"); }).join(),
                 "App::open_window may only be called on the main thread");
}

TEST(Ipc, NotFoundText) {
    // The name appears as the caller wrote it, with its capital letter.
    EXPECT_EQ(platform::command_not_found_text("Open_page"), "command Open_page not found");
}

TEST(Accelerators, ParseModifiersAndKeys) {
    // Modifier words are read in any letter case, and letter keys come back as capitals:
    // cmdorctrl+s gives S. In Ctrl++ the first plus separates and the second is the key.
    struct Case {
        const char* text;
        bool ctrl, shift, alt;
        const char* key;
    } valid[] = {
        {"CmdOrCtrl+O", true, false, false, "O"}, {"cmdorctrl+s", true, false, false, "S"},
        {"Ctrl+Shift+E", true, true, false, "E"}, {"F1", false, false, false, "F1"},
        {"Alt+F24", false, false, true, "F24"},   {"CommandOrControl+1", true, false, false, "1"},
        {"Ctrl++", true, false, false, "+"},
    };
    for (const auto& c : valid) {
        auto acc = platform::parse_accelerator(c.text);
        ASSERT_TRUE(acc) << c.text << ": " << acc.error();
        EXPECT_EQ(acc->ctrl, c.ctrl) << c.text;
        EXPECT_EQ(acc->shift, c.shift) << c.text;
        EXPECT_EQ(acc->alt, c.alt) << c.text;
        EXPECT_EQ(acc->key, c.key) << c.text;
    }
    // F0 and F25 lie just outside the accepted function keys. The others have no key at all, an
    // unknown modifier, two letters for one key, or a letter outside the accepted set.
    for (const char* text : {"", "Ctrl+", "Hyper+O", "F0", "F25", "Ctrl+OO", "CmdOrCtrl+Ω"})
        EXPECT_FALSE(platform::parse_accelerator(text)) << text;
}

TEST(Menus, BuildersCheckWhatTheyAreGiven) {
    // An item needs an id, a label and, if it names an accelerator, one that can be parsed.
    EXPECT_FALSE(platform::make_menu_item("", "Άνοιγμα…", true, std::nullopt));
    EXPECT_FALSE(platform::make_menu_item("open", "", true, std::nullopt));
    EXPECT_FALSE(platform::make_menu_item("open", "Άνοιγμα…", true, "Ctrl+Nope"));
    auto open = platform::make_menu_item("open", "Άνοιγμα…", true, "CmdOrCtrl+O");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->accelerator->key, "O");
    auto file = platform::make_submenu("Αρχείο", true, {*open, *platform::make_separator()});
    ASSERT_TRUE(file);
    EXPECT_FALSE(platform::make_submenu("", true, {}));
    EXPECT_TRUE(platform::make_menu_bar({*file}));
    auto twice = platform::make_submenu("Βοήθεια", true, {*open});
    // Both submenus hold the item open. Each is valid alone, but an id may appear only once in the
    // whole bar.
    EXPECT_FALSE(platform::make_menu_bar({*file, *twice}));
}

// Starts `count` tasks through `start`; each waits until all have begun and notes its thread.
// Gives the number of tasks that saw all the others begin (all, when they ran at the same time)
// and the threads they ran on.
template <class Start>
std::pair<int, std::set<std::thread::id>> run_together(int count, Start start) {
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by the mutex, like the set of threads. The tasks hold references to these locals, so
    // the function has to wait for all of them to end before it returns.
    int begun = 0, together = 0, ended = 0;
    std::set<std::thread::id> threads;
    for (int i = 0; i < count; ++i)
        start([&] {
            std::unique_lock lock(mutex);
            threads.insert(std::this_thread::get_id());
            ++begun;
            changed.notify_all();
            // The wait gives up the lock, so the other tasks can come in and be counted. With too
            // few threads the early tasks stop waiting after 5 s and are left out of together,
            // where a plain wait would block for ever.
            if (changed.wait_for(lock, std::chrono::seconds(5), [&] { return begun == count; }))
                ++together;
            ++ended;
            // Notified while the lock is still held: the waiting function cannot wake and destroy
            // the condition variable between the count and this call.
            changed.notify_all();
        });
    std::unique_lock lock(mutex);
    // Longer than the 5 s a task may wait, so a task that gave up can still be counted as ended.
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return ended == count; });
    return {together, threads};
}

TEST(Executor, TheFixedPoolRunsOneTaskPerWorkerAtOnceOnThatManyThreads) {
    auto& executor = platform::Executor::global();
    // hardware_concurrency may give 0 when the number is not known; the pool then still has one
    // worker.
    EXPECT_EQ(executor.workers(), std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(&executor, &platform::Executor::global());
    const int workers = static_cast<int>(executor.workers());
    // As many tasks as workers, each holding its thread until all have begun. They can all succeed
    // only if every worker runs exactly one of them, which also fills the set with every worker's
    // thread.
    auto [together, threads] =
        run_together(workers, [&](std::function<void()> task) { executor.spawn(std::move(task)); });
    EXPECT_EQ(together, workers);
    EXPECT_EQ(threads.size(), executor.workers());
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
    // Twice as many quick tasks still run on the same workers, never on a thread of their own.
    std::mutex mutex;
    std::set<std::thread::id> later;
    // Atomic because the loop below reads it without the lock.
    std::atomic<int> done{0};
    for (int i = 0; i < 2 * workers; ++i)
        executor.spawn([&] {
            std::lock_guard lock(mutex);
            later.insert(std::this_thread::get_id());
            ++done;
        });
    // A limit instead of an endless wait: if tasks are lost, the ASSERT below reports it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done.load() < 2 * workers && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(done.load(), 2 * workers);
    // The last task raises done while it still holds the mutex. Taking the mutex here waits until
    // that task has let go of it.
    std::lock_guard lock(mutex);
    for (auto id : later) EXPECT_TRUE(threads.contains(id));
}

TEST(Executor, TheBlockingPoolRunsMoreWaitingJobsAtOnceThanThereAreWorkers) {
    auto& executor = platform::Executor::global();
    // Four more than the fixed pool could run together, so this passes only if blocking jobs get
    // threads beyond the workers.
    const int jobs = static_cast<int>(executor.workers()) + 4;
    auto [together, threads] = run_together(
        jobs, [&](std::function<void()> job) { executor.spawn_blocking(std::move(job)); });
    EXPECT_EQ(together, jobs);
    EXPECT_EQ(threads.size(), static_cast<std::size_t>(jobs));
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

TEST(Executor, RunBlockingGivesTheValueOrTheFailure) {
    auto& executor = platform::Executor::global();
    std::promise<std::expected<int, std::string>> value;
    // Called from inside a worker, as a command would do it: the worker waits while the job runs
    // elsewhere.
    executor.spawn([&] { value.set_value(executor.run_blocking([] { return 42; })); });
    EXPECT_EQ(value.get_future().get().value(), 42);
    // The lambda only throws, so its return type must be written out; otherwise it would be void.
    // The exception does not escape but comes back as the error text.
    auto failed = executor.run_blocking([]() -> int { throw std::runtime_error("disk full"); });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "blocking task failed: disk full");
    // A job without a result still reports whether it succeeded.
    auto nothing = executor.run_blocking([] {});
    EXPECT_TRUE(nothing);
}

TEST(OpenWindow, TheLabelIsCheckedBeforeTheBackendIsAsked) {
    platform::testing::FakeApp app;
    // Opened under the label main first, so the second refused row meets a label that is already
    // taken.
    platform::WindowSpec spec{.label = "main", .url = platform::WindowUrl::app("index.html")};
    ASSERT_TRUE(app.open_window(spec));
    struct Case {
        const char* label;
        const char* error;
    } refused[] = {
        {"", "a window needs a label"},
        {"main", "a window with the label `main` already exists"},
    };
    for (const auto& c : refused) {
        spec.label = c.label;
        auto opened = app.open_window(spec);
        ASSERT_FALSE(opened) << c.label;
        EXPECT_EQ(opened.error(), c.error);
    }
    // Only the first window is on record: the refused calls never became requests.
    EXPECT_EQ(app.window_requests().size(), 1u);
    spec.label = "Main";  // labels are compared exactly
    EXPECT_TRUE(app.open_window(spec));
}

TEST(ScriptedDialogs, AnswersInOrderPerKindAndRecordsWhatWasAsked) {
    platform::testing::FakeApp app;
    auto& dialogs = app.scripted_dialogs();
    // Answers wait in a queue for each kind of dialog, so the save answer pushed between the two
    // open answers does not hold them up.
    ASSERT_TRUE(dialogs.push_answer_json({{"dialog", "open"}, {"path", "/tmp/a.pexa"}}));
    ASSERT_TRUE(dialogs.push_answer_json({{"dialog", "save"}, {"cancel", true}}));
    ASSERT_TRUE(dialogs.push_answer_json({{"dialog", "open"}, {"error", "no portal"}}));
    // An unknown kind of dialog is refused, and so is an answer that gives neither a path nor a
    // cancel nor an error.
    EXPECT_FALSE(dialogs.push_answer_json({{"dialog", "print"}, {"cancel", true}}));
    EXPECT_FALSE(dialogs.push_answer_json({{"dialog", "open"}}));

    platform::OpenDialogOptions open;
    open.folder = "/home/u/Documents";
    open.filters = {{"Πείραμα Vintrelle", {"pexa"}}};
    EXPECT_EQ(dialogs.pick_file(open).value(), std::filesystem::path("/tmp/a.pexa"));
    platform::SaveDialogOptions save;
    save.file_name = "lab.pexa";
    EXPECT_EQ(dialogs.save_file(save).value(), std::nullopt);
    EXPECT_EQ(dialogs.pick_file(open).error(), "no portal");
    EXPECT_EQ(dialogs.pick_file(open).value(), std::nullopt);  // none left: cancelled

    auto records = dialogs.records();
    // Every question is recorded, including the one that failed and the one that found no answer
    // left.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["dialog"], "open");
    EXPECT_EQ(records[0]["folder"], "/home/u/Documents");
    EXPECT_EQ(records[0]["filters"],
              (json::array({{{"name", "Πείραμα Vintrelle"}, {"extensions", {"pexa"}}}})));
    EXPECT_EQ(records[1]["dialog"], "save");
    EXPECT_EQ(records[1]["file_name"], "lab.pexa");
    // A folder that was not set is recorded as null, so a test can tell that none was asked for.
    EXPECT_EQ(records[1]["folder"], nullptr);
}

}  // namespace
