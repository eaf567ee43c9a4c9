/*
 * Tests the bridge in three layers: one HTTP exchange, the helpers for input lines and error
 * replies, and the whole loop from input text to output text. The exchange runs against
 * `CannedServer`, which can send malformed answers and resets; the loop runs mostly against this
 * process's own MCP server, with `Page` in place of the page. In the loop tests the bridge learns
 * port and key from the saved settings alone, so these have to be saved before `relay` is called.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "mcp/bridge.h"
#include "mcp/server.h"
#include "mcp/settings.h"
#include "mcp/state.h"
#include "test_support.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "ffeeddccbbaa99887766554433221100";

// A one-connection server that records what it got and sends a canned answer.
class CannedServer {
  public:
    // `reset`: end the connection with a reset instead of a close, as a failing peer does.
    explicit CannedServer(std::string answer, bool reset = false) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The zeroed address asks for port 0, which lets the system choose a free port; reading
        // the name back tells which one, so tests do not collide on a fixed number.
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(fd_, 4);
        // Started in the constructor's body, when every member exists, also `received_`, which is
        // declared after `thread_`. The socket listens already, so a client can connect before the
        // thread reaches `accept`.
        thread_ = std::thread([this, answer, reset] {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            char buffer[4096];
            // Read the head and the declared body, then answer and close.
            for (;;) {
                auto end = received_.find("\r\n\r\n");
                if (end != std::string::npos) {
                    // Without the header the length counts as 0 and the head alone completes the
                    // request. 16 is the length of "Content-Length: ", and `stoul` stops at the
                    // carriage return behind the digits.
                    auto at = received_.find("Content-Length: ");
                    std::size_t length =
                        at == std::string::npos ? 0 : std::stoul(received_.substr(at + 16));
                    // The 4 is the blank line's "\r\n\r\n". With the head ending at 150 and a
                    // declared length of 2, reading goes on until 156 bytes are in.
                    if (received_.size() >= end + 4 + length) break;
                }
                ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                received_.append(buffer, static_cast<std::size_t>(n));
            }
            ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            if (reset) {
                // Lets the client read what was sent before the reset reaches it.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                // Linger switched on with a time of 0 makes `close` drop the connection with a
                // reset, so the client's next read fails instead of finding a normal end.
                linger abort{1, 0};
                ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            }
            ::close(client);
        });
    }
    // The shutdown comes before the join because it wakes a thread that still waits in `accept`
    // when no client ever came. The descriptor is closed last, when the thread no longer uses it.
    ~CannedServer() {
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }
    // Joins first, because the thread appends to `received_` without a lock; the call therefore
    // blocks until the exchange is over. A second call finds the thread joined and returns the
    // same text.
    std::string received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::string received_;
};

// The request is compared byte for byte, so even a changed header order fails here. Its
// Content-Length of 8 counts `{"id":1}`. The blanks before the answer's object and the line end
// after it must not show up in the returned body.
TEST(BridgePost, SendsTheExactRequestAndReadsA200) {
    CannedServer server("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n  {\"a\":1}\r\n");
    auto outcome = bridge::post_to_app(server.port(), kKey, R"({"id":1})");
    ASSERT_TRUE(std::holds_alternative<bridge::Answered>(outcome));
    EXPECT_EQ(std::get<bridge::Answered>(outcome).body, R"({"a":1})");
    EXPECT_EQ(server.received(),
              "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                  "\r\nContent-Type: application/json\r\nAccept: application/json, "
                  "text/event-stream\r\nAuthorization: Bearer " +
                  kKey + "\r\nContent-Length: 8\r\nConnection: close\r\n\r\n{\"id\":1}");
}

TEST(BridgePost, StatusDecidesTheOutcome) {
    struct Case {
        const char* answer;
        bridge::PostOutcome expected;
    };
    // A 202 is an answer without a body. A status that is no number (`abc`) or is too large
    // (99999) is reported as 0, and a head without its blank line is a bad answer even with status
    // 200. White space at the end of an error text is dropped.
    const Case cases[] = {
        {"HTTP/1.1 202 Accepted\r\nContent-Length: 0\r\n\r\n", bridge::Answered{std::nullopt}},
        {"HTTP/1.1 401 Unauthorized\r\n\r\nVintrelle: wrong or missing key \n",
         bridge::Failed{"Vintrelle: HTTP 401 Vintrelle: wrong or missing key"}},
        {"HTTP/1.1 404 Not Found\r\n\r\nNot found",
         bridge::Failed{"Vintrelle: HTTP 404 Not found"}},
        {"HTTP/1.1 abc OK\r\n\r\nx", bridge::Failed{"Vintrelle: HTTP 0 x"}},
        {"HTTP/1.1 99999 OK\r\n\r\nx", bridge::Failed{"Vintrelle: HTTP 0 x"}},
        {"HTTP/1.1 200 OK\r\nno blank line", bridge::Failed{"bad answer"}},
        {"", bridge::Failed{"bad answer"}},
    };
    for (const auto& [answer, expected] : cases) {
        CannedServer server(answer);
        auto outcome = bridge::post_to_app(server.port(), kKey, "{}");
        // Asserted before the contents are compared: with equal indexes the `std::get` on the
        // expected value below cannot throw.
        ASSERT_EQ(outcome.index(), expected.index()) << answer;
        if (auto* failed = std::get_if<bridge::Failed>(&outcome)) {
            EXPECT_EQ(failed->message, std::get<bridge::Failed>(expected).message) << answer;
        } else {
            EXPECT_EQ(std::get<bridge::Answered>(outcome).body,
                      std::get<bridge::Answered>(expected).body);
        }
    }
}

// The answer is as empty as in the last case of the table above. What changes the message is the
// reset, which makes the read fail where a plain close gives a regular end.
TEST(BridgePost, ReadFailureBeforeAnyByteIsNoAnswerInTime) {
    CannedServer silent("", /*reset=*/true);
    auto outcome = bridge::post_to_app(silent.port(), kKey, "{}");
    ASSERT_TRUE(std::holds_alternative<bridge::Failed>(outcome));
    EXPECT_EQ(std::get<bridge::Failed>(outcome).message, "Vintrelle did not answer in time");
}

// No Content-Length is declared, so the body reaches as far as the connection does. The 8 bytes
// that arrived before the reset count as the whole of it.
TEST(BridgePost, ReadFailureAfterSomeBytesKeepsWhatArrived) {
    CannedServer partial("HTTP/1.1 200 OK\r\n\r\n{\"id\":1}", /*reset=*/true);
    auto outcome = bridge::post_to_app(partial.port(), kKey, "{}");
    ASSERT_TRUE(std::holds_alternative<bridge::Answered>(outcome));
    EXPECT_EQ(std::get<bridge::Answered>(outcome).body, R"({"id":1})");
}

// Kept apart from `Failed` because the loop treats the two differently: the relay tests below
// expect a launch when nobody listens, and none when a server was reached but answered badly.
TEST(BridgePost, NobodyListeningIsUnreachable) {
    auto outcome = bridge::post_to_app(test_support::spare_port(), kKey, "{}");
    EXPECT_TRUE(std::holds_alternative<bridge::Unreachable>(outcome));
}

// The members come out in alphabetical order because nlohmann's default object type sorts its
// keys. A null id counts as no id, and a value that is not an object cannot carry one.
TEST(BridgeReply, OnlyRequestsWithAnIdGetOne) {
    EXPECT_EQ(bridge::bridge_error_reply(nlohmann::json::parse(R"({"id":3,"method":"x"})"), "m"),
              R"({"error":{"code":-32000,"message":"m"},"id":3,"jsonrpc":"2.0"})");
    EXPECT_EQ(bridge::bridge_error_reply(nlohmann::json::parse(R"({"id":"z"})"), "Θ"),
              R"({"error":{"code":-32000,"message":"Θ"},"id":"z","jsonrpc":"2.0"})");
    for (const char* text : {R"({"id":null})", R"({"method":"x"})", "[1]", "null", "5"}) {
        EXPECT_FALSE(bridge::bridge_error_reply(nlohmann::json::parse(text), "m").has_value())
            << text;
    }
}

// White space includes Unicode blanks such as U+00A0 and U+2003, given here as their UTF-8 bytes.
// In `x\r\r\n` the second carriage return goes as well, and a line of nothing but white space
// becomes empty.
TEST(BridgeLine, TrimsOneLineEndAndWhiteSpace) {
    struct Case {
        const char* raw;
        const char* trimmed;
    };
    for (auto [raw, trimmed] : {
             Case{"{\"id\":1}\n", "{\"id\":1}"},
             Case{"{\"id\":1}\r\n", "{\"id\":1}"},
             Case{"  \t{\"a\": \"b\"}  \n", "{\"a\": \"b\"}"},
             Case{"\xC2\xA0{}\xE2\x80\x83\n", "{}"},
             Case{"\n", ""},
             Case{"   \r\n", ""},
             Case{"\r", ""},
             Case{"x\r\r\n", "x"},
             Case{"\xCE\x98", "\xCE\x98"},
         }) {
        EXPECT_EQ(bridge::trim_line(raw), trimmed) << raw;
    }
}

// The whole loop against the real server of this process, with the settings in a temporary
// folder and a page double that answers through the same delivery as the reply command.
class BridgeRelay : public ::testing::Test {
  protected:
    // Takes the place of the main window's page. The counter is atomic because scripts may be
    // evaluated on threads other than the test's.
    class Page : public mcp::McpHost {
      public:
        std::shared_ptr<mcp::McpState> state;
        std::atomic<int> requests{0};
        bool has_main_window() override { return true; }
        // Takes the script apart by its punctuation: the id stands between the first `(` and the
        // first `, `, the body between that comma and the last `) : `. From `f(7, "{}") : ` it
        // gets the id 7 and the body `{}`. The end is searched from the back because the body may
        // itself contain that sequence.
        bool eval_in_main(std::string script, std::function<void()>) override {
            requests++;
            auto open = script.find('(');
            auto comma = script.find(", ");
            std::uint64_t id = std::stoull(script.substr(open + 1, comma - open - 1));
            auto close = script.rfind(") : ");
            auto body = nlohmann::json::parse(script.substr(comma + 2, close - comma - 2))
                            .get<std::string>();
            // A second parse, because the script carries the message as a JSON string literal
            // whose content is JSON text again.
            auto message = nlohmann::json::parse(body);
            // A message without an id is a notification; it still gets a delivery, with `NoAnswer`
            // as its content.
            mcp::McpReply reply = mcp::NoAnswer{};
            if (message.contains("id")) {
                // A pretty-printed answer, so the bridge has line breaks to fold.
                nlohmann::json answer = {
                    {"id", message["id"]}, {"jsonrpc", "2.0"}, {"result", {{"ok", true}}}};
                reply = mcp::Answer{answer.dump(2)};
            }
            // Delivered from a separate thread, so this call returns without waiting for the
            // delivery. The thread is detached and may outlast the caller, hence its own
            // `shared_ptr` to the state.
            std::thread([s = state, id, reply] { mcp::deliver_reply(*s, id, reply); }).detach();
            return true;
        }
    };

    // Points the settings at the temporary folder and saves an enabled server there, but starts
    // none. A test can thus run the bridge while nobody listens on `port_`.
    void SetUp() override {
        root_ = temp_.path();
        ::unsetenv("APPDATA");
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        port_ = test_support::spare_port();
        ASSERT_TRUE(mcp::save_mcp_settings({kKey, port_, true}).has_value());
        page_ = std::make_shared<Page>();
    }
    // `state_` is null in tests that never started a server, and there is nothing to stop then.
    // Otherwise the server is switched off in its configuration, and the lock is released before
    // that change is applied.
    void TearDown() override {
        if (state_) {
            {
                std::lock_guard lock(state_->config_lock);
                state_->config.enabled = false;
            }
            mcp::apply_mcp_settings(page_, state_);
        }
    }
    // The page gets the state before the settings are applied: a request may arrive as soon as the
    // server runs, and `eval_in_main` delivers its reply through that pointer.
    void start_server() {
        state_ = std::make_shared<mcp::McpState>(mcp::load_mcp_settings());
        page_->state = state_;
        mcp::apply_mcp_settings(page_, state_);
    }
    // Runs the loop on the calling thread until it ends, then returns everything it wrote. `input`
    // must not be empty on every C library, so callers pass at least one line.
    std::string relay(const std::string& input, const bridge::BridgeOptions& options) {
        // The stream reads straight from the string's buffer. Opened with "r" it never writes
        // there, which is what makes the `const_cast` acceptable.
        std::FILE* in = ::fmemopen(const_cast<char*>(input.data()), input.size(), "r");
        char* output = nullptr;
        std::size_t length = 0;
        std::FILE* out = ::open_memstream(&output, &length);
        bridge::relay_lines(in, out, options);
        std::fclose(in);
        // Closing flushes the stream and settles `output` and `length`, so the text is copied only
        // afterwards. The buffer then belongs to the caller and has to be freed.
        std::fclose(out);
        std::string text(output, length);
        std::free(output);
        return text;
    }

    test_support::EnvGuard env_{"APPDATA", "XDG_CONFIG_HOME"};
    test_support::TempDir temp_{"mcp-bridge"};
    fs::path root_;
    std::uint16_t port_ = 0;
    std::shared_ptr<mcp::McpState> state_;
    std::shared_ptr<Page> page_;
};

TEST_F(BridgeRelay, RelaysEachLineAndWritesOneLinePerAnswer) {
    start_server();
    int launches = 0;
    bridge::BridgeOptions options{[&] { return ++launches, true; }, 1s};
    std::string out = relay(
        "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\"}\r\n"
        "\n"
        "   \n"
        "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}\n"
        "  {\"jsonrpc\":\"2.0\",\"id\":\"two\",\"method\":\"tools/list\"}  \n",
        options);
    // Each line break of the indented answer becomes one blank and the indentation stays: a break
    // and two spaces before "id" give three blanks, a break and four spaces before "ok" give five.
    EXPECT_EQ(
        out,
        "{   \"id\": 1,   \"jsonrpc\": \"2.0\",   \"result\": {     \"ok\": true   } }\n"
        "{   \"id\": \"two\",   \"jsonrpc\": \"2.0\",   \"result\": {     \"ok\": true   } }\n");
    // Two requests and one notification reach the page; the empty line and the blank one are not
    // sent. The notification adds nothing to the output.
    EXPECT_EQ(page_->requests, 3);
    EXPECT_EQ(launches, 0);
}

TEST_F(BridgeRelay, WrongKeyReachesTheAssistantAsAnError) {
    start_server();
    // The running server has already loaded its settings, so only the bridge picks up the changed
    // key and the two no longer agree.
    ASSERT_TRUE(mcp::save_mcp_settings({"00000000000000000000000000000000", port_, true}));
    std::string out = relay("{\"id\":4,\"method\":\"ping\"}\n{\"method\":\"n\"}\n", {});
    EXPECT_EQ(out,
              "{\"error\":{\"code\":-32000,\"message\":\"Vintrelle: HTTP 401 Vintrelle: wrong or "
              "missing key (Authorization: Bearer …). The app's menu «Βοηθοί AI» shows "
              "it.\"},\"id\":4,\"jsonrpc\":\"2.0\"}\n");
    // The server refuses both messages before they get to the page. The second one has no id, so
    // its refusal leaves no line in the output.
    EXPECT_EQ(page_->requests, 0);
}

TEST_F(BridgeRelay, LaunchesOnceAndWaitsForTheServer) {
    int launches = 0;
    // The "launched application" is this process's server, started late.
    std::thread late;
    // The callback reports success at once although the server appears only 700 ms later, so the
    // bridge has to keep trying within its 10 s for the request to be answered.
    bridge::BridgeOptions options{[&] {
                                      ++launches;
                                      late = std::thread([&] {
                                          std::this_thread::sleep_for(700ms);
                                          start_server();
                                      });
                                      return true;
                                  },
                                  10s};
    std::string out = relay("{\"id\":1,\"method\":\"ping\"}\n", options);
    // Joined before anything is checked, and before `TearDown` reads the `state_` that this thread
    // sets.
    late.join();
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(out,
              "{   \"id\": 1,   \"jsonrpc\": \"2.0\",   \"result\": {     \"ok\": true   } }\n");
}

TEST_F(BridgeRelay, UnreachableAfterOneLaunchAnswersNotRunningAtOnce) {
    int launches = 0;
    bridge::BridgeOptions options{[&] { return ++launches, true; }, 1200ms};
    auto start = std::chrono::steady_clock::now();
    // Four lines but two answers: the text that is not JSON and the notification have no id to
    // answer to. The later request gets the same message as the first, without a second launch.
    std::string out = relay(
        "{\"id\":1,\"method\":\"ping\"}\n"
        "not json at all\n"
        "{\"method\":\"notifications/initialized\"}\n"
        "{\"id\":\"b\",\"method\":\"ping\"}\n",
        options);
    auto took = std::chrono::steady_clock::now() - start;
    const std::string message =
        "Vintrelle is not running with its MCP server on: open the app, then its menu «Βοηθοί AI» "
        "→ «Διακομιστής MCP…» and switch it on.";
    EXPECT_EQ(out, R"({"error":{"code":-32000,"message":")" + message +
                       R"("},"id":1,"jsonrpc":"2.0"})"
                       "\n"
                       R"({"error":{"code":-32000,"message":")" +
                       message +
                       R"("},"id":"b","jsonrpc":"2.0"})"
                       "\n");
    EXPECT_EQ(launches, 1);
    // Only the first line waited for the launched application.
    EXPECT_LT(took, 4s);
}

TEST_F(BridgeRelay, FailedLaunchIsNotWaitedForNorTriedAgain) {
    int launches = 0;
    // The callback reports a failed launch. The 60 s allowed for waiting lie far above the 2 s
    // limit checked below, so a bridge that waited anyway would be noticed.
    bridge::BridgeOptions options{[&] { return ++launches, false; }, 60s};
    auto start = std::chrono::steady_clock::now();
    std::string out = relay("{\"id\":1}\n{\"id\":2}\n", options);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    // The second request is still answered with an error under its own id, though no launch is
    // tried for it.
    EXPECT_NE(out.find("\"id\":2,"), std::string::npos);
}

TEST_F(BridgeRelay, AnAnswerThatIsNotOneJsonValueBecomesTheBridgesOwnError) {
    const std::string not_json =
        R"({"error":{"code":-32000,"message":"Vintrelle answered with something that is not one )"
        R"(JSON message"},"id":5,"jsonrpc":"2.0"})";
    struct Case {
        std::string answer;
        std::string expected;
    };
    // Two values in one body are refused whatever separates them, and so is a bare carriage return
    // inside a string, which JSON does not allow there. The explicit 28 keeps the final zero byte:
    // 19 bytes of head, 8 of object and the zero. In the folded case "\r\n" turns into two blanks,
    // one for each byte.
    const std::vector<Case> cases = {
        {"HTTP/1.1 200 OK\r\n\r\n{\"id\":5}\r{\"id\":6}", not_json},
        {"HTTP/1.1 200 OK\r\n\r\n{\"id\":5}{\"id\":6}", not_json},
        {"HTTP/1.1 200 OK\r\n\r\n{\"id\":5}\n\n{\"id\":6}", not_json},
        {"HTTP/1.1 200 OK\r\n\r\n", not_json},
        {"HTTP/1.1 200 OK\r\n\r\nnot json", not_json},
        {std::string("HTTP/1.1 200 OK\r\n\r\n{\"id\":5}\0", 28), not_json},
        {"HTTP/1.1 200 OK\r\n\r\n{\"id\":5,\"s\":\"a\rb\"}", not_json},
        // Line breaks between the tokens of one value are folded into blanks.
        {"HTTP/1.1 200 OK\r\n\r\n{\r\n\"id\":5,\r\"ok\":true\n}", "{  \"id\":5, \"ok\":true }"},
        {"garbage without a head", R"({"error":{"code":-32000,"message":"bad answer"},"id":5,)"
                                   R"("jsonrpc":"2.0"})"},
    };
    for (const auto& c : cases) {
        // A new server for each case, since one serves a single connection. Saving its port is
        // what directs the bridge to it.
        CannedServer server(c.answer);
        ASSERT_TRUE(mcp::save_mcp_settings({kKey, server.port(), true}).has_value());
        int launches = 0;
        bridge::BridgeOptions options{[&] { return ++launches, true; }, 1s};
        // A notification gets no error line: nothing at all is written for it.
        std::string out = relay("{\"id\":5,\"method\":\"ping\"}\n", options);
        EXPECT_EQ(out, c.expected + "\n") << c.answer;
        // The server was reached, so even an unusable answer must not start the application.
        EXPECT_EQ(launches, 0) << c.answer;
    }
}

TEST_F(BridgeRelay, AServerThatClosesWithoutAnsweringIsNotLaunchedAgain) {
    start_server();
    int launches = 0;
    bridge::BridgeOptions options{[&] { return ++launches, true; }, 1s};
    // Over the server's 8 MiB: it closes the connection without an answer, while the bridge is
    // still writing the body.
    std::string huge =
        "{\"id\":9,\"method\":\"ping\",\"x\":\"" + std::string(9 * 1024 * 1024, 'a') + "\"}\n";
    // The second request shows that the loop goes on after the broken exchange and that the server
    // still takes new connections.
    std::string out = relay(huge + "{\"id\":10,\"method\":\"ping\"}\n", options);
    EXPECT_EQ(launches, 0);
    EXPECT_EQ(out,
              R"({"error":{"code":-32000,"message":"Vintrelle closed the connection without )"
              R"(answering"},"id":9,"jsonrpc":"2.0"})"
              "\n"
              "{   \"id\": 10,   \"jsonrpc\": \"2.0\",   \"result\": {     \"ok\": true   } }\n");
}

// The invalid byte is in the second of three lines. One answer and one request mean that the first
// line was served and that the third, though valid, was never relayed.
TEST_F(BridgeRelay, InputThatIsNotUtf8EndsTheBridge) {
    start_server();
    std::string out = relay("{\"id\":1}\n{\"id\":\"\xff\"}\n{\"id\":3}\n", {});
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_EQ(page_->requests, 1);
}

}  // namespace
