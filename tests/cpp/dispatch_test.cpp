/*
 * Builds calls by hand, passes them to shell::dispatch_command and checks whether each is claimed,
 * what it answers and on which thread. The DispatchTest fixture supplies a fake application with
 * one window, and CaptureSink keeps the answer that the resolver delivers. Commands that answer
 * before dispatch returns can be read with now(); those that run as tasks need wait(), because
 * their answer comes from another thread. Refusal tests also look at windows, the opener, print
 * dialogs and the page counter, so a refusal that still had an effect would fail.
 */
#include "shell/dispatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/args.h"
#include "platform/testing/fake_app.h"
#include "shell/commands.h"
#include "shell/run.h"
#include "shell/windows.h"
#include "test_support.h"

namespace {

using platform::testing::FakeApp;
using platform::testing::FakeWindow;

// The thread is the one that delivered the answer, which lets a test tell a worker's answer from
// one given inside the dispatch call.
struct Answer {
    bool ok = false;
    nlohmann::json value;
    std::thread::id thread;
};

// The mutex guards answer_ because a task command delivers from a worker while the test thread
// reads. Only the latest delivery is kept: a second one replaces the first.
class CaptureSink : public platform::Resolver::Sink {
  public:
    void deliver(bool ok, nlohmann::json value) override {
        std::lock_guard lock(mutex_);
        // The thread id has to be taken here, since deliver runs on the answering thread; read
        // later, it would be the test's own.
        answer_ = Answer{ok, std::move(value), std::this_thread::get_id()};
        ready_.notify_all();
    }
    // Returns an empty optional when the limit passes, so a command that never answers fails an
    // assertion instead of hanging the run. The predicate also covers an answer that came before
    // the wait began, whose notification would otherwise be missed.
    std::optional<Answer> wait(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, limit, [&] { return answer_.has_value(); });
        return answer_;
    }
    // Does not wait. An empty result straight after a dispatch means that nothing has been
    // answered yet.
    std::optional<Answer> now() {
        std::lock_guard lock(mutex_);
        return answer_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::optional<Answer> answer_;
};

class DispatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app = std::make_shared<FakeApp>();
        // Opened and Pending are the states that opened_files and update_check ask for. Without
        // them those commands answer with the missing-state text, as the last test of this group
        // shows.
        app->manage(std::make_shared<shell::Opened>());
        // No address: an update check fails at once instead of reaching out.
        update::Settings updates = update::configured_settings();
        updates.endpoints.clear();
        app->manage(std::make_shared<update::Pending>(std::move(updates)));
        auto made = app->open_window(test_support::main_window_spec());
        ASSERT_TRUE(made);
        main = app->fake_window("main");
    }

    // Dispatches one call from the window "main" and returns whether it was claimed.
    bool call(const std::string& command, platform::Payload payload,
              std::shared_ptr<CaptureSink>& sink) {
        // A fresh sink for each call keeps an earlier answer from being taken for this one.
        sink = std::make_shared<CaptureSink>();
        // The caller is judged by the web view's address, so a test changes who is calling with
        // set_url on the fake web view and leaves the rest of the call alone.
        platform::Invoke invoke{command, std::move(payload),      main, main->webview(),
                                app,     platform::Resolver(sink)};
        return shell::dispatch_command(invoke);
    }

    std::shared_ptr<FakeApp> app;
    std::shared_ptr<FakeWindow> main;
};

// Checks the round trip from name to command and back. The set catches what the loop alone could
// miss: its size falls below the number of names if two names give the same command.
TEST(MatchCommand, EveryNameOfTheTableMatchesItselfOnly) {
    const std::vector<std::string> names = {"pdf_page",      "open_page",     "save_file",
                                            "open_file",     "mcp_reply",     "print_page",
                                            "opened_files",  "mcp_settings",  "update_check",
                                            "mcp_configure", "update_install"};
    std::set<shell::Command> seen;
    for (const auto& name : names) {
        auto command = shell::match_command(name);
        ASSERT_TRUE(command) << name;
        EXPECT_EQ(shell::command_name(*command), name);
        seen.insert(*command);
    }
    EXPECT_EQ(seen.size(), names.size());
}

TEST(MatchCommand, NearMissesAreNotCommands) {
    using namespace std::string_view_literals;
    // The sv suffix on the last entry keeps its trailing NUL as part of the name. A plain literal
    // would lose it on conversion and become the valid name "open_page".
    for (std::string_view name : std::vector<std::string_view>{
             "Open_page", "open_pages", "print", "", "OPENED_FILES", "open_page ", " open_page",
             "open-page", "mcp", "update", "open_page\0"sv})
        EXPECT_FALSE(shell::match_command(name)) << "[" << name << "]";
}

TEST(MatchCommand, SixCommandsRunAsTasks) {
    const std::set<std::string_view> tasks = {"open_file",    "save_file",      "pdf_page",
                                              "update_check", "update_install", "mcp_configure"};
    // Walks the enumerators by value, so it relies on them running without gaps from zero and on
    // update_install being the last; one placed after it would not be visited.
    for (int i = 0; i <= static_cast<int>(shell::Command::update_install); ++i) {
        auto command = static_cast<shell::Command>(i);
        EXPECT_EQ(shell::runs_as_task(command), tasks.contains(shell::command_name(command)))
            << shell::command_name(command);
    }
}

TEST_F(DispatchTest, UnknownNamesAreLeftToTheFrameworkAndNothingRuns) {
    for (std::string name : {"Open_page", "open_pages", "print"}) {
        auto sink = std::make_shared<CaptureSink>();
        // The url is a usable argument for open_page, so if a near miss such as "Open_page" were
        // matched, the opener or the window list would show it below.
        platform::Invoke invoke{name, nlohmann::json{{"url", "https://example.com/"}},
                                main, main->webview(),
                                app,  platform::Resolver(sink)};
        EXPECT_FALSE(shell::dispatch_command(invoke)) << name;
        // Unclaimed, the call is still unanswered: the framework answers it with its own text.
        EXPECT_FALSE(invoke.resolver.answered()) << name;
        EXPECT_FALSE(sink->now()) << name;
    }
    EXPECT_TRUE(app->recording_opener().entries().empty());
    EXPECT_EQ(app->window_requests().size(), 1u);  // only "main"
    EXPECT_EQ(main->fake_webview()->print_dialogs(), 0);
}

// Pins the order for open_page: arguments are read first, then the caller is checked, and only
// then may the counter move. The foreign address set below would otherwise produce "not allowed"
// in place of these texts.
TEST_F(DispatchTest, OpenPageArgumentErrorsComeFirstAndLeaveTheCounterAlone) {
    struct Case {
        platform::Payload payload;
        std::string expected_prefix;
        // False where the end of the text comes from the JSON library; then only the part before
        // it is compared.
        bool exact;
    };
    std::vector<Case> cases;
    cases.push_back({nlohmann::json::object(),
                     "invalid args `url` for command `open_page`: command open_page missing "
                     "required key url",
                     true});
    // A null url gives the same text as an absent one.
    cases.push_back({nlohmann::json{{"url", nullptr}},
                     "invalid args `url` for command `open_page`: command open_page missing "
                     "required key url",
                     true});
    cases.push_back(
        {nlohmann::json{{"url", 42}}, "invalid args `url` for command `open_page`: ", false});
    // A bytes payload has no keys at all, and it gets a text of its own rather than the
    // missing-key one.
    cases.push_back({platform::RawBody{{1, 2, 3}, {}},
                     "invalid args `url` for command `open_page`: command open_page expected a "
                     "value for key url but the IPC call used a bytes payload",
                     true});
    // Argument errors come before the origin check, also for a foreign caller.
    main->fake_webview()->set_url("https://example.com/");
    for (auto& c : cases) {
        // The counter is compared with its value just before the call, not with zero, because it
        // is global and other tests in the same process may have moved it.
        auto before = shell::page_window_counter.load();
        std::shared_ptr<CaptureSink> sink;
        ASSERT_TRUE(call("open_page", c.payload, sink));
        auto answer = sink->now();
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->ok);
        ASSERT_TRUE(answer->value.is_string());
        auto text = answer->value.get<std::string>();
        // An inexact case must still be longer than its prefix, so a message that ends without a
        // reason fails.
        if (c.exact)
            EXPECT_EQ(text, c.expected_prefix);
        else
            EXPECT_TRUE(text.starts_with(c.expected_prefix) &&
                        text.size() > c.expected_prefix.size())
                << text;
        EXPECT_EQ(shell::page_window_counter.load(), before);
    }
    EXPECT_EQ(app->window_requests().size(), 1u);
    EXPECT_TRUE(app->recording_opener().entries().empty());
}

// Looks only for the two type names, expected and found, so that the test does not depend on the
// rest of the JSON library's wording.
TEST_F(DispatchTest, ANumberForUrlCarriesTheJsonReadersTypeError) {
    std::shared_ptr<CaptureSink> sink;
    ASSERT_TRUE(call("open_page", nlohmann::json{{"url", 42}}, sink));
    auto text = sink->now()->value.get<std::string>();
    EXPECT_NE(text.find("string"), std::string::npos) << text;
    EXPECT_NE(text.find("number"), std::string::npos) << text;
}

TEST_F(DispatchTest, AForeignCallerIsRefusedBeforeAnyEffect) {
    struct Case {
        std::string command;
        nlohmann::json args;
    };
    // The first case asks for a page of the application itself, which shows that the refusal
    // depends on who calls and not on what is asked for. All six commands here answer inside the
    // dispatch call, so now() is enough below.
    const std::vector<Case> cases = {
        {"open_page", {{"url", "vintrelle://localhost/index.html"}}},
        {"open_page", {{"url", "https://example.com/"}}},
        {"print_page", nlohmann::json::object()},
        {"opened_files", nlohmann::json::object()},
        {"mcp_settings", nlohmann::json::object()},
        {"mcp_reply", {{"id", 1}}},
    };
    // One queued path makes a wrongly served opened_files visible: the list must still hold it
    // after all the refusals.
    app->state<shell::Opened>()->paths = {"/tmp/queued.pexa"};
    // Pages that any local program or any page can put at these addresses.
    for (std::optional<std::string> caller :
         {std::optional<std::string>("https://example.com/page"), std::optional<std::string>(),
          std::optional<std::string>("http://ipc.localhost:8123/probe.html"),
          std::optional<std::string>("http://vintrelle.localhost:8123/index.html"),
          std::optional<std::string>("data:text/html,<p>x</p>"),
          std::optional<std::string>("about:blank")}) {
        // An empty optional gives the web view no address, and that is refused like a foreign one.
        // The localhost entries show that a familiar host name over http, here with port 8123, is
        // not enough.
        main->fake_webview()->set_url(caller);
        for (const auto& c : cases) {
            auto before = shell::page_window_counter.load();
            std::shared_ptr<CaptureSink> sink;
            ASSERT_TRUE(call(c.command, c.args, sink));
            auto answer = sink->now();
            ASSERT_TRUE(answer) << c.command;
            EXPECT_FALSE(answer->ok);
            EXPECT_EQ(answer->value, "not allowed") << c.command;
            EXPECT_EQ(shell::page_window_counter.load(), before);
        }
    }
    EXPECT_EQ(app->window_requests().size(), 1u);
    EXPECT_TRUE(app->recording_opener().entries().empty());
    EXPECT_EQ(main->fake_webview()->print_dialogs(), 0);
    EXPECT_EQ(app->state<shell::Opened>()->paths.size(), 1u);
}

// Only the answering thread is checked, not success: no dialog answer is scripted and the updater
// has no endpoint, so the commands may well end in different ways.
TEST_F(DispatchTest, TaskCommandsAnswerFromAWorkerThread) {
    struct Case {
        std::string command;
        platform::Payload payload;
    };
    std::vector<Case> cases;
    cases.push_back({"open_file", nlohmann::json{{"extensions", {"pexa"}}}});
    cases.push_back({"save_file", platform::RawBody{{'{', '}'}, {{"x-file-name", "a.pexa"}}}});
    cases.push_back(
        {"pdf_page",
         nlohmann::json{{"name", "x"}, {"path", nullptr}, {"dialog", true}, {"open", false}}});
    cases.push_back({"update_check", nlohmann::json{{"auto", true}}});
    cases.push_back({"update_install", nlohmann::json::object()});
    cases.push_back({"mcp_configure", nlohmann::json{{"enabled", false}, {"port", 8770}}});

    // Sized before the loop because call() fills each slot by reference. All six commands are
    // started before the first wait, so they may overlap.
    std::vector<std::shared_ptr<CaptureSink>> sinks(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        ASSERT_TRUE(call(cases[i].command, cases[i].payload, sinks[i])) << cases[i].command;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto answer = sinks[i]->wait();
        ASSERT_TRUE(answer) << cases[i].command << " did not answer";
        EXPECT_NE(answer->thread, std::this_thread::get_id()) << cases[i].command;
    }
}

// The caller is foreign in every case. The first three still get argument errors, which proves
// that arguments are read first; the last two have what they need and reach the caller check.
TEST_F(DispatchTest, TaskCommandsReadArgumentsThenCheckTheCaller) {
    struct Case {
        std::string command;
        nlohmann::json args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"open_file", nlohmann::json::object(),
         "invalid args `extensions` for command `open_file`: command open_file missing required "
         "key extensions"},
        {"update_check", nlohmann::json::object(),
         "invalid args `auto` for command `update_check`: command update_check missing required "
         "key auto"},
        {"pdf_page",
         {{"name", "x"}, {"open", false}},
         "invalid args `dialog` for command `pdf_page`: command pdf_page missing required key "
         "dialog"},
        {"open_file", {{"extensions", {"pexa"}}}, "not allowed"},
        {"update_install", nlohmann::json::object(), "not allowed"},
    };
    main->fake_webview()->set_url("https://example.com/");
    for (const auto& c : cases) {
        std::shared_ptr<CaptureSink> sink;
        ASSERT_TRUE(call(c.command, c.args, sink));
        // These commands run as tasks, so the answer may not be there yet when dispatch returns.
        auto answer = sink->wait();
        ASSERT_TRUE(answer) << c.command;
        EXPECT_FALSE(answer->ok);
        EXPECT_EQ(answer->value, c.expected);
    }
}

// The bare application has a window showing its own page, so the caller check passes, but nothing
// was registered with manage() and the state lookup finds nothing.
TEST_F(DispatchTest, AMissingStateIsTheFrameworksStateText) {
    auto bare = std::make_shared<FakeApp>();
    ASSERT_TRUE(
        bare->open_window({.label = "main", .url = platform::WindowUrl::app("index.html")}));
    auto window = bare->fake_window("main");
    // The second element is the parameter name that the text must mention. One command answers
    // inside the dispatch call and the other from a task; wait() serves both.
    for (auto [command, parameter, args] :
         {std::tuple{"opened_files", "opened", nlohmann::json::object()},
          std::tuple{"update_check", "pending", nlohmann::json{{"auto", true}}}}) {
        auto sink = std::make_shared<CaptureSink>();
        platform::Invoke invoke{command,           args, window,
                                window->webview(), bare, platform::Resolver(sink)};
        ASSERT_TRUE(shell::dispatch_command(invoke));
        auto answer = sink->wait();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->value, platform::state_missing_text(parameter, command));
    }
}

}  // namespace
