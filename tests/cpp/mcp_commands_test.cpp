/*
 * Tests the commands that show and change the settings of the local MCP server, and the path by
 * which a page's reply reaches a waiting request. McpCommands keeps the settings file in a
 * temporary folder, and each test registers an McpState itself or leaves it out. mcp_configure
 * reads its arguments, checks the caller, looks up the state, then saves and applies through the
 * runner it is given; the tests pin that order and what is left behind when a step fails. Some
 * tests open real loopback sockets, so TearDown switches the server off again.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "mcp/commands.h"
#include "mcp/http.h"
#include "platform/testing/fake_app.h"
#include "test_support.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Has the form that setup_mcp accepts, 32 lowercase hexadecimal digits, so it is kept unless a
// renewal is asked for.
constexpr const char* kStoredKey = "00112233445566778899aabbccddeeff";

// Stands in for the shell's caller check: only pages of the application pass.
std::expected<void, std::string> app_pages_only(const std::optional<std::string>& url) {
    if (url && url->starts_with("vintrelle://localhost/")) return {};
    return std::unexpected(std::string("not allowed"));
}

// No state is registered in SetUp because some tests need its absence and others let setup_mcp
// create it.
class McpCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The settings folder is redirected before any test can load or save, and KX_MCP is
        // removed so that the surrounding environment cannot switch the server on.
        root_ = temp_.path();
        ::setenv("APPDATA", root_.c_str(), 1);
        ::unsetenv("KX_MCP");
        app_ = std::make_shared<platform::testing::FakeApp>();
        auto main = app_->open_window({"main",
                                       platform::WindowUrl::app("index.html"),
                                       "Vintrelle",
                                       {1280, 840},
                                       std::nullopt,
                                       {}});
        ASSERT_TRUE(main.has_value());
        webview_ = (*main)->webview();
    }
    void TearDown() override {
        // Applying the settings with enabled off stops a listener that the test started, so its
        // port is not held for the next one. Tests that registered no state have nothing to stop.
        if (auto state = app_->state<mcp::McpState>()) {
            {
                // The inner block releases the lock before the settings are applied, so that the
                // code applying them is free to take it.
                std::lock_guard lock(state->config_lock);
                state->config.enabled = false;
            }
            mcp::apply_mcp_settings(app_, state);
        }
    }

    // The returned pointer is the registered object itself, so a test can watch what the commands
    // do to it.
    std::shared_ptr<mcp::McpState> register_state(mcp::McpSettings settings) {
        auto state = std::make_shared<mcp::McpState>(std::move(settings));
        app_->manage(state);
        return state;
    }
    platform::Invoke call(std::string command, nlohmann::json args = nlohmann::json::object()) {
        return {std::move(command), std::move(args), app_->window("main"), webview_, app_, {}};
    }
    // Only the web view differs from call(); the window is still "main". A refusal therefore
    // depends on the address of the page and not on the window's label.
    platform::Invoke foreign_call(std::string command, nlohmann::json args) {
        auto outside =
            std::make_shared<platform::testing::FakeWebView>("main", "https://example.com/");
        return {std::move(command), std::move(args), app_->window("main"), outside, app_, {}};
    }
    // Gives an empty string when the file does not exist. The raw text is returned, not parsed, so
    // that tests compare the exact bytes saved.
    std::string file_text() {
        std::ifstream in(root_ / "com.qendo.vintrelle.desktop" / "mcp.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the job on the calling thread, so by the time mcp_configure returns, everything in the
    // job has happened.
    static std::expected<void, std::string> run_inline(std::function<void()> job) {
        job();
        return {};
    }

    // Lists the variables that decide where settings live and whether the server is forced on; the
    // tests below change or remove them.
    test_support::EnvGuard env_{"APPDATA", "XDG_CONFIG_HOME", "KX_MCP", "HOME"};
    test_support::TempDir temp_{"mcp-commands"};
    fs::path root_;
    std::shared_ptr<platform::testing::FakeApp> app_;
    std::shared_ptr<platform::WebView> webview_;
};

TEST_F(McpCommands, SettingsReturnsTheStatusInItsOrder) {
    // The fields are given in the order key, port, enabled.
    register_state({kStoredKey, 9100, false});
    auto status = mcp::mcp_settings(call("mcp_settings"), app_pages_only);
    ASSERT_TRUE(status.has_value()) << status.error();
    // The JSON library sorts object keys, so the text is in alphabetical order and can be compared
    // whole. The exe entry is the path of the running test program with links resolved.
    EXPECT_EQ(status->dump(), R"({"enabled":false,"error":null,"exe":")" +
                                  fs::canonical("/proc/self/exe").string() + R"(","key":")" +
                                  kStoredKey +
                                  R"(","listening":false,"name":"vintrelle","port":9100})");
}

// The status is set by hand and no listener is started: mcp_status_json reports what was recorded
// last. A later success must also clear the error.
TEST_F(McpCommands, StatusShowsAFailedStart) {
    auto state = register_state({kStoredKey, 9100, true});
    state->set_status(mcp::Failed{"Η θύρα 9100 χρησιμοποιείται ήδη (από άλλη εφαρμογή;)"});
    auto status = mcp::mcp_status_json(*state);
    EXPECT_EQ(status["error"], "Η θύρα 9100 χρησιμοποιείται ήδη (από άλλη εφαρμογή;)");
    EXPECT_EQ(status["listening"], false);
    state->set_status(mcp::Running{true});
    status = mcp::mcp_status_json(*state);
    EXPECT_TRUE(status["error"].is_null());
    EXPECT_EQ(status["listening"], true);
}

TEST_F(McpCommands, OriginIsCheckedBeforeTheState) {
    // No state is registered in this test, so a foreign caller that got "no MCP server" would show
    // the two checks in the wrong order.
    EXPECT_EQ(mcp::mcp_settings(foreign_call("mcp_settings", {}), app_pages_only).error(),
              "not allowed");
    EXPECT_EQ(mcp::mcp_settings(call("mcp_settings"), app_pages_only).error(), "no MCP server");
    EXPECT_EQ(mcp::mcp_reply(call("mcp_reply", {{"id", 1}}), app_pages_only).error(),
              "no MCP server");
    EXPECT_EQ(mcp::mcp_configure(call("mcp_configure", {{"enabled", true}, {"port", 9000}}),
                                 app_pages_only, run_inline)
                  .error(),
              "no MCP server");
}

TEST_F(McpCommands, ConfigureArgumentErrorsComeFirst) {
    register_state({kStoredKey, 9100, false});
    // The port 70000 does not fit in 16 bits and fails while the arguments are read. A port that
    // fits but is too low is refused later, with another text, as the next test shows.
    struct Case {
        nlohmann::json args;
        std::string error;
    };
    for (const auto& [args, error] : std::vector<Case>{
             {{{"port", 9000}},
              "invalid args `enabled` for command `mcp_configure`: command mcp_configure missing "
              "required key enabled"},
             {{{"enabled", true}},
              "invalid args `port` for command `mcp_configure`: command mcp_configure missing "
              "required key port"},
             {{{"enabled", true}, {"port", 70000}},
              "invalid args `port` for command `mcp_configure`: invalid value: integer 70000 is "
              "out of range"},
         }) {
        // Even a foreign caller gets the argument error: arguments are read before the check.
        EXPECT_EQ(
            mcp::mcp_configure(foreign_call("mcp_configure", args), app_pages_only, run_inline)
                .error(),
            error);
    }
    // Nothing was saved: the settings folder was not even created.
    EXPECT_FALSE(fs::exists(root_ / "com.qendo.vintrelle.desktop"));
}

TEST_F(McpCommands, PortBelow1024IsRefusedAndChangesNothing) {
    auto state = register_state({kStoredKey, 9100, false});
    // Saved first so that there is a file to compare; otherwise an unchanged file and a missing
    // one would look alike.
    ASSERT_TRUE(mcp::save_mcp_settings(state->config_copy()).has_value());
    std::string before = file_text();
    // The generation goes up when settings are applied, so an equal value afterwards shows that
    // the refused call did not restart anything.
    auto generation = state->generation.load();

    auto refused = mcp::mcp_configure(call("mcp_configure", {{"enabled", true}, {"port", 1023}}),
                                      app_pages_only, run_inline);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "Θύρα από 1024 έως 65535.");
    EXPECT_EQ(state->config_copy(), (mcp::McpSettings{kStoredKey, 9100, false}));
    EXPECT_EQ(file_text(), before);
    EXPECT_EQ(state->generation.load(), generation);

    // The lowest accepted port is 1024, one above the refused value. The server stays disabled, so
    // the port is saved but not opened.
    auto accepted = mcp::mcp_configure(call("mcp_configure", {{"enabled", false}, {"port", 1024}}),
                                       app_pages_only, run_inline);
    ASSERT_TRUE(accepted.has_value()) << accepted.error();
    EXPECT_EQ((*accepted)["port"], 1024);
    EXPECT_EQ(file_text(),
              R"({"enabled":false,"key":")" + std::string(kStoredKey) + R"(","port":1024})");
}

// Three calls build on each other: switching on keeps the key, renew set to true replaces it, and
// renew set to null counts as not asked, so the last call still has the key made by the second.
TEST_F(McpCommands, ConfigureSavesAppliesAndRenewsOnlyWhenAsked) {
    auto state = register_state({kStoredKey, 9100, false});
    std::uint16_t port = test_support::spare_port();

    auto on = mcp::mcp_configure(call("mcp_configure", {{"enabled", true}, {"port", port}}),
                                 app_pages_only, run_inline);
    ASSERT_TRUE(on.has_value()) << on.error();
    EXPECT_EQ((*on)["listening"], true);
    EXPECT_EQ((*on)["key"], kStoredKey);
    EXPECT_EQ(file_text(), R"({"enabled":true,"key":")" + std::string(kStoredKey) + R"(","port":)" +
                               std::to_string(port) + "}");

    auto renewed = mcp::mcp_configure(
        call("mcp_configure", {{"enabled", true}, {"port", port}, {"renew", true}}), app_pages_only,
        run_inline);
    ASSERT_TRUE(renewed.has_value());
    std::string key = (*renewed)["key"];
    EXPECT_NE(key, kStoredKey);
    EXPECT_EQ(key.size(), 32u);
    // The new key must be in the file as well as in the answer, or it would be lost at the next
    // start.
    EXPECT_EQ(mcp::load_mcp_settings().key, key);
    EXPECT_EQ((*renewed)["listening"], true);

    auto kept = mcp::mcp_configure(
        call("mcp_configure", {{"enabled", false}, {"port", port}, {"renew", nullptr}}),
        app_pages_only, run_inline);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ((*kept)["key"], key);
    EXPECT_EQ((*kept)["listening"], false);
    EXPECT_EQ((*kept)["enabled"], false);
}

// An empty key is not usable, so a new one is made although no renewal was asked for.
TEST_F(McpCommands, EmptyStoredKeyIsReplacedByConfigure) {
    register_state({"", 9100, false});
    auto status = mcp::mcp_configure(call("mcp_configure", {{"enabled", false}, {"port", 9100}}),
                                     app_pages_only, run_inline);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(std::string((*status)["key"]).size(), 32u);
}

// True when something accepts connections on the loopback port.
bool accepts(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address go into the structure in network byte order.
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A completed connection is enough; no request is sent.
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Two calls race to change the port. Whichever comes last, the settings in memory, the file and
// the open port must agree; if saving and applying were not kept in one order, the file could hold
// one port while the other was served.
TEST_F(McpCommands, TwoConfiguresAtOnceAreSavedAndAppliedInOrder) {
    auto state = register_state({kStoredKey, 9100, false});
    std::vector<std::string> wrong;
    std::mutex wrong_lock;
    // Which thread wins varies from run to run, so the race is repeated to meet different
    // interleavings.
    for (int round = 0; round < 40; ++round) {
        std::uint16_t ports[2] = {test_support::spare_port(), test_support::spare_port()};
        // Holds both threads until each has started, so that the calls really overlap.
        std::latch start(2);
        std::vector<std::thread> dialogs;
        for (std::uint16_t port : ports) {
            // The port is captured by value because the loop variable is gone by the time the
            // thread reads it.
            dialogs.emplace_back([&, port] {
                start.arrive_and_wait();
                auto status =
                    mcp::mcp_configure(call("mcp_configure", {{"enabled", true}, {"port", port}}),
                                       app_pages_only, run_inline);
                // Both threads may add to the list. After the joins only the test thread touches
                // it, so the later additions need no lock.
                std::lock_guard lock(wrong_lock);
                if (!status) wrong.push_back(status.error());
            });
        }
        for (auto& dialog : dialogs) dialog.join();
        // The change made last is the one saved, and the one served.
        auto config = state->config_copy();
        // The port that lost: if the settings ended on the first port this is the second, and the
        // other way round. It must no longer accept connections.
        std::uint16_t other = config.port == ports[0] ? ports[1] : ports[0];
        if (mcp::load_mcp_settings() != config)
            wrong.push_back("round " + std::to_string(round) + ": the file holds an older change");
        if (state->status_copy() != mcp::ListenStatus(mcp::Running{true}) || !accepts(config.port))
            wrong.push_back("round " + std::to_string(round) + ": not served on its port");
        if (accepts(other))
            wrong.push_back("round " + std::to_string(round) + ": the older port still served");
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// With APPDATA empty and the two other variables removed there is no place to save. The values in
// memory are already the new ones at that point, but the unchanged generation and status show that
// the server was not touched.
TEST_F(McpCommands, FailedSaveKeepsNewValuesButDoesNotApply) {
    auto state = register_state({kStoredKey, 9100, false});
    ::setenv("APPDATA", "", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    auto generation = state->generation.load();
    auto failed = mcp::mcp_configure(call("mcp_configure", {{"enabled", true}, {"port", 9200}}),
                                     app_pages_only, run_inline);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), "no config folder");
    EXPECT_EQ(state->config_copy(), (mcp::McpSettings{kStoredKey, 9200, true}));
    EXPECT_EQ(state->generation.load(), generation);
    EXPECT_EQ(state->status_copy(), mcp::ListenStatus(mcp::Running{false}));
}

TEST_F(McpCommands, BlockingPoolFailureFailsTheCommand) {
    register_state({kStoredKey, 9100, false});
    // Never runs the job it is given, as when the pool has stopped. Its text must come back as the
    // command's error, unchanged.
    auto failing = [](std::function<void()>) -> std::expected<void, std::string> {
        return std::unexpected(std::string("blocking task failed: executor stopped"));
    };
    auto result = mcp::mcp_configure(call("mcp_configure", {{"enabled", false}, {"port", 9100}}),
                                     app_pages_only, failing);
    EXPECT_EQ(result.error(), "blocking task failed: executor stopped");
}

TEST_F(McpCommands, ApplyRunsOnTheExecutorsBlockingPool) {
    auto state = register_state({kStoredKey, 9100, false});
    std::uint16_t port = test_support::spare_port();
    auto pool = mcp::executor_blocking_pool();
    std::vector<std::thread::id> job_threads;  // the runner waits for each job
    // Wraps the real pool and notes the thread inside the job, which leaves the choice of thread
    // to the pool. No lock is needed for the list because the runner returns only after the job is
    // done.
    auto watched = [&](std::function<void()> job) {
        return pool([&job_threads, job = std::move(job)] {
            job_threads.push_back(std::this_thread::get_id());
            job();
        });
    };
    auto status = mcp::mcp_configure(call("mcp_configure", {{"enabled", true}, {"port", port}}),
                                     app_pages_only, watched);
    ASSERT_TRUE(status.has_value()) << status.error();
    ASSERT_FALSE(job_threads.empty());
    for (auto id : job_threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ((*status)["listening"], true);
    // One configure call applies the settings exactly once.
    EXPECT_EQ(state->generation.load(), 1u);
}

TEST_F(McpCommands, ReplyDeliversWhatThePageSent) {
    auto state = register_state({kStoredKey, 9100, false});
    // The kind is the position in the McpReply variant. A missing flag set to true wins over any
    // body and gives 2; a null or absent body gives 1; a string body, even an empty one, is an
    // answer and gives 0.
    struct Case {
        nlohmann::json args;
        std::size_t kind;  // index in McpReply
        std::string text;
    };
    std::uint64_t id = 10;
    for (const auto& [args, kind, text] : std::vector<Case>{
             {{{"body", R"({"id":1})"}}, 0, R"({"id":1})"},
             {{{"body", ""}}, 0, ""},
             {{{"body", nullptr}}, 1, ""},
             {nlohmann::json::object(), 1, ""},
             {{{"body", "{}"}, {"missing", true}}, 2, ""},
             {{{"body", nullptr}, {"missing", true}}, 2, ""},
             {{{"body", "{}"}, {"missing", false}}, 0, "{}"},
         }) {
        auto slot = std::make_shared<mcp::ReplySlot>();
        {
            // The entry has to exist before the reply arrives, since mcp_reply finds the waiting
            // slot by its id. The block lets go of the lock before the command is called.
            std::lock_guard lock(state->pending_lock);
            state->pending_replies.emplace(id, mcp::ReplySender(slot));
        }
        nlohmann::json with_id = args;
        with_id["id"] = id;
        auto result = mcp::mcp_reply(call("mcp_reply", with_id), app_pages_only);
        ASSERT_TRUE(result.has_value()) << result.error();
        EXPECT_TRUE(result->is_null());
        // The deadline turns a reply that was never delivered into a failed assertion instead of
        // an endless wait.
        auto reply = slot->receive_until(std::chrono::steady_clock::now() + 1s);
        ASSERT_TRUE(reply.has_value()) << args.dump();
        EXPECT_EQ(reply->index(), kind) << args.dump();
        if (auto* answer = std::get_if<mcp::Answer>(&*reply)) {
            EXPECT_EQ(answer->text, text);
        }
        ++id;
    }
    // Each reply removes its entry, so after all the cases nothing is left waiting.
    std::lock_guard lock(state->pending_lock);
    EXPECT_TRUE(state->pending_replies.empty());
}

// A reply with an unknown id is a quiet success, as the request may have given up in the meantime.
// The foreign caller and the missing id are errors. In all three cases the entry for id 3 stays.
TEST_F(McpCommands, ReplyForNobodyOrFromOutsideChangesNothing) {
    auto state = register_state({kStoredKey, 9100, false});
    auto slot = std::make_shared<mcp::ReplySlot>();
    state->pending_replies.emplace(3, mcp::ReplySender(slot));

    EXPECT_TRUE(
        mcp::mcp_reply(call("mcp_reply", {{"id", 99}, {"body", "{}"}}), app_pages_only)->is_null());
    EXPECT_EQ(mcp::mcp_reply(foreign_call("mcp_reply", {{"id", 3}, {"body", "{}"}}), app_pages_only)
                  .error(),
              "not allowed");
    EXPECT_EQ(
        mcp::mcp_reply(call("mcp_reply", {{"body", "{}"}}), app_pages_only).error(),
        "invalid args `id` for command `mcp_reply`: command mcp_reply missing required key id");
    EXPECT_EQ(state->pending_replies.size(), 1u);
}

TEST_F(McpCommands, HandOffGoesToTheMainWindowAndAFailedScriptIsNotReadyAtOnce) {
    std::uint16_t port = test_support::spare_port();
    auto state = register_state({kStoredKey, port, true});
    // The server has to be listening before the client thread starts, or its connection would be
    // refused.
    mcp::apply_mcp_settings(app_, state);
    ASSERT_EQ(state->status_copy(), mcp::ListenStatus(mcp::Running{true}));

    // Written by the client thread and read only after the join, so it needs no lock.
    std::string answer;
    std::thread client([&] {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        std::string body = R"({"jsonrpc":"2.0","id":5,"method":"ping"})";
        std::string raw = "POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + std::string(kStoredKey) +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        ::send(fd, raw.data(), raw.size(), MSG_NOSIGNAL);
        // The answer may come in pieces, so reading goes on until the server closes the
        // connection.
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, n);
        ::close(fd);
    });

    auto fake = app_->fake_window("main")->fake_webview();
    std::vector<std::string> scripts;
    // Waits up to 200 times 10 ms, about two seconds, for the request to pass from the server's
    // thread to the web view.
    for (int i = 0; i < 200 && scripts.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        scripts = fake->evaluated();
    }
    ASSERT_EQ(scripts.size(), 1u);
    // The hand-off has its own number, 1 for the first request, separate from the id 5 that the
    // client chose.
    EXPECT_EQ(scripts[0], mcp::handoff_script(1, R"({"jsonrpc":"2.0","id":5,"method":"ping"})"));

    // The fake web view has no page: the script fails there and the client hears so at once.
    client.join();
    // The error carries the client's id 5, and the keys are in alphabetical order because the text
    // comes from the JSON library.
    std::string body =
        R"({"error":{"code":-32000,"message":"Vintrelle is not ready (its window )"
        R"(is loading, or closed); try again in a moment."},"id":5,"jsonrpc":"2.0"})";
    EXPECT_EQ(answer, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\nContent-Type: application/json\r\n\r\n" + body);
    // A failed hand-off must also remove its pending entry; otherwise it would stay with nobody
    // left to answer it.
    std::lock_guard lock(state->pending_lock);
    EXPECT_TRUE(state->pending_replies.empty());
}

TEST_F(McpCommands, SetupMakesAKeyAndHonoursTheOverride) {
    std::uint16_t port = test_support::spare_port();
    // Starts from a file with no key and the server off, so that both the new key and the effect
    // of the variable can be seen.
    ASSERT_TRUE(mcp::save_mcp_settings({"", port, false}).has_value());
    ::setenv("KX_MCP", "1", 1);
    mcp::setup_mcp(app_);

    auto state = app_->state<mcp::McpState>();
    ASSERT_NE(state, nullptr);
    auto config = state->config_copy();
    EXPECT_EQ(config.key.size(), 32u);
    EXPECT_TRUE(config.enabled);
    EXPECT_EQ(state->status_copy(), mcp::ListenStatus(mcp::Running{true}));
    // The key is saved; the override is not.
    EXPECT_EQ(file_text(), R"({"enabled":false,"key":")" + config.key + R"(","port":)" +
                               std::to_string(port) + "}");
}

// The value is compared whole, so "1 " and "01" leave the server off just as "0" and an empty
// value do.
TEST_F(McpCommands, SetupKeepsAStoredKeyAndOnlyExactlyOneSwitchesOn) {
    for (const char* value : {"", "0", "true", "1 ", "01"}) {
        // A new application for each value, because a state that is already registered is kept and
        // would hide the later rounds.
        auto app = std::make_shared<platform::testing::FakeApp>();
        ASSERT_TRUE(mcp::save_mcp_settings({kStoredKey, 9100, false}).has_value());
        ::setenv("KX_MCP", value, 1);
        mcp::setup_mcp(app);
        auto state = app->state<mcp::McpState>();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->config_copy(), (mcp::McpSettings{kStoredKey, 9100, false})) << value;
        EXPECT_EQ(state->status_copy(), mcp::ListenStatus(mcp::Running{false}));
    }
}

TEST_F(McpCommands, SetupReplacesAStoredKeyOfAnotherForm) {
    // The stored keys fail on length, on capital letters and on a leading space, which makes 33
    // characters. None is repaired, for instance by trimming; each is replaced by a new key.
    for (const char* stored :
         {"abc", "0123456789ABCDEF0123456789ABCDEF", " 0123456789abcdef0123456789abcdef"}) {
        auto app = std::make_shared<platform::testing::FakeApp>();
        fs::create_directories(root_ / "com.qendo.vintrelle.desktop");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // setup_mcp reads it.
        std::ofstream(root_ / "com.qendo.vintrelle.desktop" / "mcp.json")
            << R"({"enabled":false,"key":")" << stored << R"(","port":9100})";
        mcp::setup_mcp(app);
        std::string key = app->state<mcp::McpState>()->config_copy().key;
        EXPECT_NE(key, stored);
        EXPECT_EQ(key.size(), 32u) << stored;
        EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
        EXPECT_EQ(mcp::load_mcp_settings().key, key) << stored;
    }
}

TEST_F(McpCommands, SetupKeepsTheStateRegisteredFirst) {
    auto first = register_state({kStoredKey, 9100, false});
    // The file names another port, 9300, so a state replaced or overwritten from the file would
    // show in the port check below.
    ASSERT_TRUE(mcp::save_mcp_settings({"", 9300, false}).has_value());
    mcp::setup_mcp(app_);
    EXPECT_EQ(app_->state<mcp::McpState>(), first);
    EXPECT_EQ(first->config_copy().port, 9100);
    // It was applied all the same.
    EXPECT_EQ(first->generation.load(), 1u);
}

}  // namespace
