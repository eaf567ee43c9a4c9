/*
 * Runs the server on a spare loopback port and talks to it over plain sockets, comparing whole
 * responses byte for byte. A request goes from roundtrip or a hand-held socket to the server,
 * which passes the body as a script to FakePage; the page answers from another thread through
 * deliver_reply, and the server writes the result and closes. The fixture's state object is shared
 * by test, server and page: tests change its timeouts, connection cap and settings, and read its
 * pending replies, connections and status under the matching locks or atomics. Settings take
 * effect through apply_mcp_settings, so they must be changed before it is called. The last tests
 * check reply delivery alone, with no server.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "mcp/http.h"
#include "mcp/server.h"
#include "mcp/state.h"
#include "test_support.h"

#include <fstream>

using namespace std::chrono_literals;

namespace {

// The fixture's server is set up with this key and post() sends it unless told otherwise. The
// wrong key in the tables differs from it in the last character alone.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
// Must stay equal, byte for byte, to the text the server puts in its not-ready answer.
const std::string kNotReady =
    "Vintrelle is not ready (its window is loading, or closed); try again in a moment.";

// The caller owns the returned descriptor and closes it. A result of -1 means that nobody listens
// on the port, which the tests of moved and disabled listeners rely on.
int connect_to(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
// connection into an error instead of a signal that would end the test process. Errors are dropped
// without a word because several tests expect the server to close while bytes are still on their
// way; they judge by what can be read afterwards.
void send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Everything the server sends until it closes (a reset counts as a close).
std::string read_all(int fd) {
    std::string out;
    char buffer[16384];
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        // The 30 seconds apply to each wait, not to the whole read. A server that hangs thus gives
        // a failed comparison instead of a test that never ends. A closed connection also counts
        // as readable, and recv then returns 0.
        if (::poll(&waiting, 1, 30000) <= 0) break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// Tells two failures apart: "(refused)" means that no listener took the connection, while an empty
// string means that it was accepted and closed without a byte of answer.
std::string roundtrip(std::uint16_t port, std::string_view raw) {
    int fd = connect_to(port);
    if (fd < 0) return "(refused)";
    send_all(fd, raw);
    std::string answer = read_all(fd);
    ::close(fd);
    return answer;
}

// The key header is left out when the key is empty, and Content-Length is always the true size of
// the body. Requests that need a wrong or missing length are therefore written by hand in the
// tests.
std::string post(std::string_view body, std::string_view extra_headers = "",
                 std::string_view target = "/mcp", std::string_view method = "POST",
                 std::string_view key = kKey) {
    std::string raw = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
    // A Host given by the caller replaces the default, so that the request does not carry two. The
    // search is for "Host:" in exactly this spelling.
    if (extra_headers.find("Host:") == std::string_view::npos) raw += "Host: 127.0.0.1\r\n";
    if (!key.empty()) raw += "Authorization: Bearer " + std::string(key) + "\r\n";
    raw += extra_headers;
    raw += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    raw += body;
    return raw;
}

// Builds the expected bytes without calling response_head, in the same order: length, connection,
// type, extra lines. The length counts bytes, which matters for texts with Greek letters.
std::string response(int status, std::string_view reason, std::string_view body,
                     std::string_view type = "", std::string_view extra = "") {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
    if (!type.empty()) out += "Content-Type: " + std::string(type) + "\r\n";
    out += extra;
    out += "\r\n";
    out += body;
    return out;
}

// The id is inserted as raw JSON, so a string id has to be passed with its quotes: 7 for a number,
// "\"s-1\"" for a string.
std::string not_ready_json(const std::string& id) {
    return R"({"error":{"code":-32000,"message":")" + kNotReady + R"("},"id":)" + id +
           R"(,"jsonrpc":"2.0"})";
}

// The page as the server sees it: reads id and body back out of the hand-off script and answers
// through the same delivery the reply command uses.
class FakePage : public mcp::McpHost {
  public:
    // The modes echo, no_answer and not_ready deliver a reply; silent delivers nothing, so the
    // request waits until its timeout; throws reports a script failure through the callback.
    enum class Mode { echo, no_answer, not_ready, silent, throws };

    // The switches are atomic because the test thread sets them while the server's threads read
    // them.
    std::atomic<bool> main_window{true};
    std::atomic<bool> accept_scripts{true};
    std::atomic<Mode> mode{Mode::echo};
    // Weak, so that the page does not keep the state alive. It is locked when a reply is
    // scheduled, and the reply thread then holds its own share until it has delivered.
    std::weak_ptr<mcp::McpState> state;

    bool has_main_window() override { return main_window; }

    // False means that the script was not taken. A script of the wrong shape is counted and still
    // reported as taken; no reply follows, and TearDown fails the test on the count.
    bool eval_in_main(std::string script, std::function<void()> failed_in_page) override {
        if (!accept_scripts) return false;
        // Parsed by hand: the body may be megabytes long, too much for std::regex.
        const std::string head = "window.__kxMCP ? window.__kxMCP(";
        // The id is all digits, so the first ", " must be the one that ends it, whatever the body
        // contains.
        auto comma = script.find(", ");
        if (!script.starts_with(head) || comma == std::string::npos) {
            bad_scripts++;
            return true;
        }
        std::string id_text = script.substr(head.size(), comma - head.size());
        // The fallback branch names the id again. Building the tail from the id just read checks
        // that both mentions agree.
        const std::string tail = ") : window.__KX_IPC__.invoke('mcp_reply', { id: " + id_text +
                                 ", body: null, missing: true })";
        if (id_text.empty() || id_text.find_first_not_of("0123456789") != std::string::npos ||
            !script.ends_with(tail)) {
            bad_scripts++;
            return true;
        }
        std::uint64_t id = std::stoull(id_text);
        // What lies between the comma and the tail is the quoted body. For id 12 the head takes 32
        // characters, the comma stands at 34 and the literal starts at 36. Measuring from the end
        // keeps a body that itself contains parts of the tail from confusing the cut.
        std::string literal = script.substr(comma + 2, script.size() - tail.size() - (comma + 2));
        // Parsing the literal undoes the quoting and gives back the body as the server read it.
        std::string body = nlohmann::json::parse(literal).get<std::string>();
        {
            // The id is recorded before any reply can go out, so a test that has its answer will
            // also find the id. Scripts can arrive from several connections at once, hence the
            // lock.
            std::lock_guard lock(mutex);
            ids.push_back(id);
        }
        if (mode == Mode::throws) {
            // The callback runs on a thread of its own, after this call has returned or while it
            // returns, as a failure inside a real page would be reported later.
            std::thread(failed_in_page).detach();
            return true;
        }
        // The page answers later, on another thread, like mcp_reply on the main loop.
        std::thread([this, id, body, m = mode.load(), s = state.lock()] {
            if (!s) return;
            switch (m) {
                case Mode::echo:
                    mcp::deliver_reply(
                        *s, id, mcp::Answer{R"({"echo":)" + nlohmann::json(body).dump() + "}"});
                    break;
                case Mode::no_answer:
                    mcp::deliver_reply(*s, id, mcp::NoAnswer{});
                    break;
                case Mode::not_ready:
                    mcp::deliver_reply(*s, id, mcp::NotReady{});
                    break;
                // Both end without a delivery: silence is the point of the first, and the second
                // has already returned above.
                case Mode::silent:
                case Mode::throws:
                    break;
            }
        }).detach();
        return true;
    }

    // Returns a copy made under the lock, so that callers can walk through it while further
    // scripts come in.
    std::vector<std::uint64_t> seen_ids() {
        std::lock_guard lock(mutex);
        return ids;
    }

    std::atomic<int> bad_scripts{0};
    std::mutex mutex;
    std::vector<std::uint64_t> ids;
};

// Must produce the same bytes as the echo branch in FakePage: the body as a JSON string inside an
// object.
std::string echo_of(std::string_view body) {
    return R"({"echo":)" + nlohmann::json(std::string(body)).dump() + "}";
}

// Gives each test a fresh state, page and listening server, and stops the listener at the end.
// Tests that change the settings go through reconfigure.
class McpServer : public ::testing::Test {
  protected:
    void SetUp() override {
        port_ = test_support::spare_port();
        state_ = std::make_shared<mcp::McpState>(mcp::McpSettings{kKey, port_, true});
        page_ = std::make_shared<FakePage>();
        // The page must know the state before the server starts, or an early script would find
        // nobody to deliver its reply to.
        page_->state = state_;
        mcp::apply_mcp_settings(page_, state_);
        // The status is read straight after the apply, with no waiting: apply_mcp_settings has to
        // return with the outcome already set. Running{true} stands for listening, Running{false}
        // for switched off.
        ASSERT_EQ(state_->status_copy(), mcp::ListenStatus(mcp::Running{true}));
    }
    void TearDown() override {
        // A malformed hand-off script would otherwise show up merely as a late or missing answer;
        // this names the cause.
        EXPECT_EQ(page_->bad_scripts, 0);
        state_->config_lock.lock();
        state_->config.enabled = false;
        state_->config_lock.unlock();
        mcp::apply_mcp_settings(page_, state_);
    }
    // The change is made under the config lock, and the lock is released before the settings are
    // applied. TearDown keeps the same order.
    void reconfigure(std::function<void(mcp::McpSettings&)> change) {
        {
            std::lock_guard lock(state_->config_lock);
            change(state_->config);
        }
        mcp::apply_mcp_settings(page_, state_);
    }

    std::uint16_t port_ = 0;
    std::shared_ptr<mcp::McpState> state_;
    std::shared_ptr<FakePage> page_;
};

// Request and expected answer are complete byte strings; the name appears in the failure message.
struct Row {
    const char* name;
    std::string request;
    std::string expected;
};

const std::string kPing = R"({"jsonrpc":"2.0","id":7,"method":"ping"})";
const std::string kNote = R"({"jsonrpc":"2.0","method":"notifications/initialized"})";
// Holds letters outside ASCII, which is why its responses are expected with a UTF-8 charset and
// the other plain texts are not.
const std::string kWrongKey =
    "Vintrelle: wrong or missing key (Authorization: Bearer …). The app's menu «Βοηθοί AI» "
    "shows it.";

TEST_F(McpServer, AnswersEveryCheckAsTheTableSays) {
    // Rows that break two rules at once fix the order of the checks: host, origin, path, key,
    // method. A foreign host with a foreign origin gets the host message, a wrong path without a
    // key gets 404, and GET with a wrong key gets 401, not 405. Paths, methods and the word Bearer
    // are case-sensitive.
    std::vector<Row> rows = {
        {"page answers", post(kPing), response(200, "OK", echo_of(kPing), "application/json")},
        {"root path", post(kPing, "", "/"),
         response(200, "OK", echo_of(kPing), "application/json")},
        {"query cut", post(kPing, "", "/mcp?x=1"),
         response(200, "OK", echo_of(kPing), "application/json")},
        {"origin null", post(kPing, "Origin: null\r\n"),
         response(200, "OK", echo_of(kPing), "application/json")},
        {"origin LOCALHOST", post(kPing, "Origin: http://LOCALHOST:5173\r\n"),
         response(200, "OK", echo_of(kPing), "application/json")},
        {"origin ::1", post(kPing, "Origin: http://[::1]:1\r\n"),
         response(200, "OK", echo_of(kPing), "application/json")},
        {"origin foreign before key",
         post(kPing, "Origin: https://example.com\r\n", "/mcp", "POST", "wrong"),
         response(403, "Forbidden", "Forbidden origin", "text/plain")},
        {"origin foreign, wrong path", post(kPing, "Origin: http://evil.test\r\n", "/other"),
         response(403, "Forbidden", "Forbidden origin", "text/plain")},
        {"foreign host before origin",
         post(kPing, "Host: rebound.example:8770\r\nOrigin: https://example.com\r\n"),
         response(403, "Forbidden", "Forbidden host", "text/plain")},
        {"loopback host with port", post(kPing, "Host: localhost:8770\r\n"),
         response(200, "OK", echo_of(kPing), "application/json")},
        {"other path", post(kPing, "", "/other"),
         response(404, "Not Found", "Not found", "text/plain")},
        {"capital path", post(kPing, "", "/MCP"),
         response(404, "Not Found", "Not found", "text/plain")},
        {"path before key", post(kPing, "", "/x", "POST", ""),
         response(404, "Not Found", "Not found", "text/plain")},
        {"wrong key", post(kPing, "", "/mcp", "POST", "0123456789abcdef0123456789abcdee"),
         response(401, "Unauthorized", kWrongKey, "text/plain; charset=utf-8")},
        {"no key", post(kPing, "", "/mcp", "POST", ""),
         response(401, "Unauthorized", kWrongKey, "text/plain; charset=utf-8")},
        {"lower-case bearer",
         post(kPing, std::string("Authorization: bearer ") + kKey + "\r\n", "/mcp", "POST", ""),
         response(401, "Unauthorized", kWrongKey, "text/plain; charset=utf-8")},
        {"blanks after Bearer",
         post(kPing, std::string("Authorization: Bearer    ") + kKey + "  \r\n", "/mcp", "POST",
              ""),
         response(200, "OK", echo_of(kPing), "application/json")},
        {"GET wrong key", post("", "", "/mcp", "GET", "nope"),
         response(401, "Unauthorized", kWrongKey, "text/plain; charset=utf-8")},
        {"GET right key", post("", "", "/mcp", "GET"),
         response(405, "Method Not Allowed", "", "", "Allow: POST\r\n")},
        {"lower-case post", post(kPing, "", "/mcp", "post"),
         response(405, "Method Not Allowed", "", "", "Allow: POST\r\n")},
    };
    for (const auto& row : rows) {
        // Each row uses a new connection, since the server closes after one answer.
        EXPECT_EQ(roundtrip(port_, row.request), row.expected) << row.name;
    }
}

TEST_F(McpServer, PageRepliesOtherThanAnAnswer) {
    // A message without an answer still gets an HTTP response, 202 with an empty body.
    page_->mode = FakePage::Mode::no_answer;
    EXPECT_EQ(roundtrip(port_, post(kNote)), response(202, "Accepted", ""));

    page_->mode = FakePage::Mode::not_ready;
    EXPECT_EQ(roundtrip(port_, post(kPing)),
              response(200, "OK", not_ready_json("7"), "application/json"));
    EXPECT_EQ(roundtrip(port_, post(R"({"id":"s-1","method":"ping"})")),
              response(200, "OK", not_ready_json("\"s-1\""), "application/json"));
    // Not-ready needs an id to refer to. A notification, a null id and text that is not JSON have
    // none, so they get 202 like a message that expects no answer.
    EXPECT_EQ(roundtrip(port_, post(kNote)), response(202, "Accepted", ""));
    EXPECT_EQ(roundtrip(port_, post(R"({"id":null,"method":"ping"})")),
              response(202, "Accepted", ""));
    EXPECT_EQ(roundtrip(port_, post("not json")), response(202, "Accepted", ""));
}

TEST_F(McpServer, WithoutMainWindowAnswersNotReadyAndTakesNoId) {
    page_->main_window = false;
    EXPECT_EQ(roundtrip(port_, post(kPing)),
              response(200, "OK", not_ready_json("7"), "application/json"));
    EXPECT_EQ(roundtrip(port_, post(kNote)), response(202, "Accepted", ""));
    // Bytes after the value make it JSON that does not parse, which has no id to answer.
    EXPECT_EQ(roundtrip(port_, post(std::string("{\"id\":1}\0", 9))),
              response(202, "Accepted", ""));
    EXPECT_EQ(roundtrip(port_, post(R"({"id":1}{"id":2})")), response(202, "Accepted", ""));
    // The counter still stands at its first value, so none of the four requests above took an id.
    EXPECT_EQ(state_->next_id.load(), 1u);

    // Now the window exists but the script is not taken. The client sees the same answer, and the
    // reply that was registered must be gone again, or such entries would pile up.
    page_->main_window = true;
    page_->accept_scripts = false;
    EXPECT_EQ(roundtrip(port_, post(kPing)),
              response(200, "OK", not_ready_json("7"), "application/json"));
    std::lock_guard lock(state_->pending_lock);
    EXPECT_TRUE(state_->pending_replies.empty());
}

TEST_F(McpServer, EmptyStoredKeyRefusesEverything) {
    // With no stored key nothing matches: not a missing header, not a Bearer with nothing after
    // it, and not the key that worked before.
    reconfigure([](mcp::McpSettings& s) { s.key = ""; });
    for (const std::string& request :
         {post(kPing, "", "/mcp", "POST", ""),
          post(kPing, "Authorization: Bearer \r\n", "/mcp", "POST", ""), post(kPing),
          post("", "", "/mcp", "GET", "")}) {
        EXPECT_EQ(roundtrip(port_, request),
                  response(401, "Unauthorized", kWrongKey, "text/plain; charset=utf-8"));
    }
}

TEST_F(McpServer, RequestIdsStartAtOneAndGrowAcrossConnections) {
    // Sent one after another, so the order of ids is fixed here; with the parallel clients below
    // it is not.
    for (int i = 0; i < 3; ++i) roundtrip(port_, post(kPing));
    EXPECT_EQ(page_->seen_ids(), (std::vector<std::uint64_t>{1, 2, 3}));

    std::vector<std::thread> clients;
    for (int i = 0; i < 20; ++i) clients.emplace_back([&] { roundtrip(port_, post(kPing)); });
    for (auto& client : clients) client.join();
    auto ids = page_->seen_ids();
    // 3 requests and then 20 make 23. That many distinct ids with 1 as the smallest and 23 as the
    // largest leaves no room for a gap or a repeat.
    std::set<std::uint64_t> unique(ids.begin(), ids.end());
    EXPECT_EQ(ids.size(), 23u);
    EXPECT_EQ(unique.size(), 23u);
    EXPECT_EQ(*unique.begin(), 1u);
    EXPECT_EQ(*unique.rbegin(), 23u);
}

TEST_F(McpServer, ConcurrentClientsEachGetTheirOwnAnswer) {
    constexpr int kClients = 64;
    // Sized before the threads start, so each one writes to its own element and the vector never
    // moves under them.
    std::vector<std::string> answers(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            answers[i] = roundtrip(port_, post(R"({"jsonrpc":"2.0","id":)" + std::to_string(i) +
                                               R"(,"method":"tools/call"})"));
        });
    }
    for (auto& client : clients) client.join();
    for (int i = 0; i < kClients; ++i) {
        std::string body =
            R"({"jsonrpc":"2.0","id":)" + std::to_string(i) + R"(,"method":"tools/call"})";
        // The echo carries the client's own id, so an answer delivered to the wrong connection
        // shows up as a mismatch.
        EXPECT_EQ(answers[i], response(200, "OK", echo_of(body), "application/json")) << i;
    }
}

TEST_F(McpServer, BodyIsCutToContentLength) {
    // Eight bytes are sent but four are declared, so "abcdefgh" is read as "abcd". The plus sign
    // is accepted.
    std::string raw = "POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + std::string(kKey) +
                      "\r\nContent-Length: +4\r\n\r\nabcdefgh";
    EXPECT_EQ(roundtrip(port_, raw), response(200, "OK", echo_of("abcd"), "application/json"));

    // No Content-Length means an empty body. The bytes after the head are not read as one, and the
    // page still gets the request.
    std::string without =
        "POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + std::string(kKey) + "\r\n\r\nignored";
    EXPECT_EQ(roundtrip(port_, without), response(200, "OK", echo_of(""), "application/json"));

    // A body that comes in pieces is waited for.
    int fd = connect_to(port_);
    send_all(fd, "POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + std::string(kKey) +
                     "\r\nContent-Length: 6\r\n\r\nabc");
    // The pause lets the server read the first three bytes on their own, before the rest arrives.
    std::this_thread::sleep_for(100ms);
    send_all(fd, "def");
    EXPECT_EQ(read_all(fd), response(200, "OK", echo_of("abcdef"), "application/json"));
    ::close(fd);
}

TEST_F(McpServer, UnreadableRequestsAreClosedWithoutAnswer) {
    // Without a method and a path there is no request to answer, so the connection closes with no
    // status line at all.
    EXPECT_EQ(roundtrip(port_, "POST\r\n\r\n"), "");
    EXPECT_EQ(roundtrip(port_, "\r\n\r\n"), "");
    // One byte above 8 MiB. The request carries no key either, yet it gets no 401: an unacceptable
    // length closes the connection before the key is judged.
    std::string too_long = "POST /mcp HTTP/1.1\r\nContent-Length: 8388609\r\n\r\n";
    EXPECT_EQ(roundtrip(port_, too_long), "");
    std::string overflow = "POST /mcp HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n";
    EXPECT_EQ(roundtrip(port_, overflow), "");

    // The peer closing before the whole body came.
    int fd = connect_to(port_);
    // Three of ten bytes, then an end of sending. Closing the sending side alone keeps the socket
    // open for reading, so an answer would still be seen here.
    send_all(fd, "POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + std::string(kKey) +
                     "\r\nContent-Length: 10\r\n\r\nabc");
    ::shutdown(fd, SHUT_WR);
    EXPECT_EQ(read_all(fd), "");
    ::close(fd);
}

TEST_F(McpServer, BodyOfExactlyEightMebibytesIsRead) {
    // The size is what counts here: a busy machine or a sanitizer build must not meet the deadline.
    state_->receive_timeout = 120s;
    // 8388608 bytes, the largest body accepted. The head comes on top of that, so the limit is on
    // the body alone and not on the whole request.
    std::string body(8 * 1024 * 1024, 'x');
    page_->mode = FakePage::Mode::no_answer;
    EXPECT_EQ(roundtrip(port_, post(body)), response(202, "Accepted", ""));
    EXPECT_EQ(page_->seen_ids().size(), 1u);
}

TEST_F(McpServer, HeadAboveEightMebibytesIsClosed) {
    int fd = connect_to(port_);
    // The filler lines are never followed by a blank line, so the server can stop reading only
    // because of the size, which goes one chunk past 8 MiB.
    std::string chunk = "X-Filler: " + std::string(64 * 1024, 'a') + "\r\n";
    std::string head = "POST /mcp HTTP/1.1\r\n";
    while (head.size() <= 8 * 1024 * 1024 + 64 * 1024) head += chunk;
    // Sending needs its own thread: the server may stop reading at any point, and a send blocked
    // on a full buffer would keep this thread from noticing the close.
    std::thread writer([&] { send_all(fd, head); });
    EXPECT_EQ(read_all(fd), "");
    ::shutdown(fd, SHUT_RDWR);
    // The shutdown above makes a blocked send fail, so the writer can end. The descriptor is
    // closed only after the join, or the number could be reused while the writer still holds it.
    writer.join();
    ::close(fd);
    EXPECT_TRUE(page_->seen_ids().empty());
}

TEST_F(McpServer, AnswerThatComesTooLateIsDropped) {
    // Short, so the test need not sit through the normal wait. The silent page never replies, and
    // the timeout itself turns into a not-ready answer.
    state_->reply_timeout = 300ms;
    page_->mode = FakePage::Mode::silent;
    EXPECT_EQ(roundtrip(port_, post(kPing)),
              response(200, "OK", not_ready_json("7"), "application/json"));
    {
        // Giving up must also remove the entry, or requests without a reply would stay in the map
        // for good.
        std::lock_guard lock(state_->pending_lock);
        EXPECT_TRUE(state_->pending_replies.empty());
    }
    // The late reply finds nobody and changes nothing.
    mcp::deliver_reply(*state_, page_->seen_ids().at(0), mcp::Answer{"{}"});
    // Taken again only now, because deliver_reply works on the same map.
    std::lock_guard lock(state_->pending_lock);
    EXPECT_TRUE(state_->pending_replies.empty());
}

TEST_F(McpServer, ScriptThatFailsInThePageIsNotReadyAtOnce) {
    // This mode delivers no reply, so the failure callback is what must end each wait. As
    // elsewhere, a notification then gets 202 in place of the not-ready answer.
    page_->mode = FakePage::Mode::throws;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(roundtrip(port_, post(kPing)),
              response(200, "OK", not_ready_json("7"), "application/json"));
    EXPECT_EQ(roundtrip(port_, post(kNote)), response(202, "Accepted", ""));
    // The bound covers both requests together.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // Unlike a missing window, a script that fails in the page has already used up an id.
    EXPECT_EQ(page_->seen_ids().size(), 2u);
}

// Reads until the server has sent one whole answer (head and Content-Length bytes) or `limit`
// passes; what arrived.
std::string read_answer(int fd, std::chrono::milliseconds limit) {
    std::string out;
    // One deadline for the whole answer. The time left is worked out anew before each wait, so
    // data that drips in does not extend it.
    auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[16384];
    for (;;) {
        // The head ends at the blank line. The body starts 4 bytes on, and the number starts 16
        // after the beginning of "Content-Length: ". With the blank line at 90 and a length of 5,
        // the answer is whole at 99 bytes. Requiring the header to lie before the blank line keeps
        // a body that mentions it from being read as one.
        auto split = out.find("\r\n\r\n");
        if (split != std::string::npos) {
            auto at = out.find("Content-Length: ");
            if (at != std::string::npos && at < split &&
                out.size() >= split + 4 + std::stoul(out.substr(at + 16)))
                return out;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            return out;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return out;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// Sends `prefix`, then feeds `bytes` one at a time, `gap` apart, until the server closes; how long
// it kept the connection, or none when the server answered or was still reading after `limit`.
std::optional<std::chrono::milliseconds> trickle_until_closed(std::uint16_t port,
                                                              const std::string& prefix,
                                                              const std::string& bytes,
                                                              std::chrono::milliseconds gap,
                                                              std::chrono::milliseconds limit) {
    int fd = connect_to(port);
    send_all(fd, prefix);
    auto start = std::chrono::steady_clock::now();
    std::optional<std::chrono::milliseconds> kept;
    // Keeps going after the bytes run out, so a server that waits on in silence is also watched
    // until the limit.
    for (std::size_t i = 0; std::chrono::steady_clock::now() - start < limit; ++i) {
        if (i < bytes.size()) send_all(fd, std::string_view(bytes).substr(i, 1));
        pollfd waiting{fd, POLLIN, 0};
        // The poll doubles as the gap between two bytes: it lasts the full gap while nothing
        // happens and returns at once when the server closes or answers.
        if (::poll(&waiting, 1, static_cast<int>(gap.count())) > 0) {
            char c;
            // A byte that can be read means an answer, not a close. In that case the result stays
            // empty, and the caller's check for a value fails.
            if (::recv(fd, &c, 1, 0) <= 0)
                kept = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start);
            break;
        }
    }
    ::close(fd);
    return kept;
}

TEST_F(McpServer, HeadAndBodyEachHaveOneDeadlineNotOnePerReceive) {
    state_->receive_timeout = 400ms;
    // A peer that keeps sending a byte now and then never lets a per-receive limit pass.
    std::string head = "POST /mcp HTTP/1.1\r\nX-Slow: " + std::string(200, 'a');
    auto kept = trickle_until_closed(port_, "", head, 40ms, 3s);
    ASSERT_TRUE(kept.has_value()) << "the trickling peer was still served after 3 s";
    // Not earlier than the deadline, and with a second to spare above it for a slow machine.
    EXPECT_GE(*kept, 400ms);
    EXPECT_LT(*kept, 1400ms);

    std::string body_first = "POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + std::string(kKey) +
                             "\r\nContent-Length: 500\r\n\r\n";
    // Here the head is complete and valid, so what is measured is the wait for the body: 500 bytes
    // at this pace would need 20 seconds.
    auto body_kept = trickle_until_closed(port_, body_first, std::string(500, 'x'), 40ms, 3s);
    ASSERT_TRUE(body_kept.has_value()) << "the trickling body was still read after 3 s";
    EXPECT_LT(*body_kept, 1400ms);
    // An unfinished request must not reach the page.
    EXPECT_TRUE(page_->seen_ids().empty());

    // Silence is dropped at the same deadline.
    int fd = connect_to(port_);
    auto start = std::chrono::steady_clock::now();
    send_all(fd, "POST /mcp HTTP/1.1\r\nContent-Le");
    EXPECT_EQ(read_all(fd), "");
    auto waited = std::chrono::steady_clock::now() - start;
    ::close(fd);
    EXPECT_GE(waited, 400ms);
    EXPECT_LT(waited, 1400ms);
}

TEST_F(McpServer, RefusedRequestIsAnsweredFromItsHeadWithoutItsBody) {
    // A wrong key and a missing key must look the same to the client.
    for (const auto& [key, expected] : std::vector<std::pair<std::string, std::string>>{
             {"0123456789abcdef0123456789abcdee",
              response(401, "Unauthorized", kWrongKey, "text/plain; charset=utf-8")},
             {"", response(401, "Unauthorized", kWrongKey, "text/plain; charset=utf-8")}}) {
        int fd = connect_to(port_);
        std::string head = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!key.empty()) head += "Authorization: Bearer " + key + "\r\n";
        // The largest length still accepted, so the refusal comes from the key and not from the
        // size.
        head += "Content-Length: 8388608\r\n\r\n";
        send_all(fd, head);
        // Not one byte of the declared 8 MiB is sent: the answer must come anyway, and at once.
        EXPECT_EQ(read_answer(fd, 2s), expected) << key;
        ::close(fd);
    }
    int fd = connect_to(port_);
    // Without a key as well, so the path decides first, as in the table of checks.
    send_all(fd, "GET /elsewhere HTTP/1.1\r\nContent-Length: 8388608\r\n\r\n");
    EXPECT_EQ(read_answer(fd, 2s), response(404, "Not Found", "Not found", "text/plain"));
    ::close(fd);
    EXPECT_TRUE(page_->seen_ids().empty());

    // A client that sends its body at once still reads the answer whole.
    std::string body(2 * 1024 * 1024, 'x');
    // The whole body is written before anything is read. Closing a TCP socket with unread input
    // can reset the connection and lose an answer already sent, so the server has to deal with the
    // bytes it does not want before it lets go.
    EXPECT_EQ(roundtrip(port_, post(body, "", "/mcp", "POST", "wrong")),
              response(401, "Unauthorized", kWrongKey, "text/plain; charset=utf-8"));
}

// True when the server closed `fd` within `limit`.
bool closed_within(int fd, std::chrono::milliseconds limit) {
    // A closed connection polls as readable and then yields no data. A limit of 0 asks about this
    // very moment. If there is data, one byte of it is consumed and the answer is false.
    pollfd waiting{fd, POLLIN, 0};
    char c;
    return ::poll(&waiting, 1, static_cast<int>(limit.count())) > 0 && ::recv(fd, &c, 1, 0) <= 0;
}

TEST_F(McpServer, StalledConnectionsAboveTheCapLeaveRoomForAValidRequest) {
    // Small enough to fill by hand; nine connections are opened against it.
    state_->max_connections = 8;
    std::vector<int> slow;
    for (std::size_t i = 0; i < state_->max_connections + 1; ++i) {
        int fd = connect_to(port_);
        send_all(fd, "POST /mcp HTTP/1.1\r\nX-Slow: ");
        // Waits up to 400 ms for the server to register this connection before opening the next.
        // The target is capped at 8, since the count cannot be relied on to reach nine.
        slow.push_back(fd);
        // In order, so that the oldest is known.
        for (int k = 0; k < 200 && state_->connections.size() < std::min(i + 1, std::size_t{8});
             ++k)
            std::this_thread::sleep_for(2ms);
    }
    // The one over the cap makes room by closing the one that has waited longest.
    EXPECT_TRUE(closed_within(slow[0], 1s));
    // Exactly one was dropped: the other eight are still open.
    for (std::size_t i = 1; i < slow.size(); ++i) EXPECT_FALSE(closed_within(slow[i], 0ms)) << i;

    auto start = std::chrono::steady_clock::now();
    // The full house holds only stalled heads, so this request displaces the next oldest, slow[1],
    // and is served at once.
    EXPECT_EQ(roundtrip(port_, post(kPing)),
              response(200, "OK", echo_of(kPing), "application/json"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(closed_within(slow[1], 1s));
    EXPECT_LE(state_->connections.size(), state_->max_connections);
    for (int fd : slow) ::close(fd);
}

TEST_F(McpServer, WhenEveryConnectionWaitsForThePageANewOneIsClosedAtOnce) {
    // The same situation, but with the four places taken by complete requests that wait for the
    // page.
    state_->max_connections = 4;
    state_->reply_timeout = 1s;
    page_->mode = FakePage::Mode::silent;
    std::vector<int> waiting;
    for (int i = 0; i < 4; ++i) {
        int fd = connect_to(port_);
        send_all(fd, post(kPing));
        waiting.push_back(fd);
    }
    // Up to a second for all four to arrive at the page; until then they could still be taken for
    // connections that are merely being read.
    for (int i = 0; i < 200 && page_->seen_ids().size() < 4; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(page_->seen_ids().size(), 4u);
    auto start = std::chrono::steady_clock::now();
    // Empty and not "(refused)": the connection is accepted and then closed, because none of those
    // in place may be given up for it.
    EXPECT_EQ(roundtrip(port_, post(kPing)), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(page_->seen_ids().size(), 4u);
    // The four that wait are not the ones dropped: each still gets its not-ready answer.
    for (int fd : waiting) {
        EXPECT_EQ(read_all(fd), response(200, "OK", not_ready_json("7"), "application/json"));
        ::close(fd);
    }
}

// Resident and peak resident memory of this process, in bytes.
std::pair<std::size_t, std::size_t> resident_now_and_peak() {
    // The kernel gives these figures in kB, hence the factor 1024. Both labels are six characters
    // long, and stoul skips the blanks after them. Where the file is missing, both results are 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    std::size_t now = 0, peak = 0;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) now = std::stoul(line.substr(6)) * 1024;
        if (line.starts_with("VmHWM:")) peak = std::stoul(line.substr(6)) * 1024;
    }
    return {now, peak};
}

// Writing 5 sets the recorded peak back to the present resident size. Without it, an earlier
// test's peak would count towards the figure measured next.
void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A sanitizer's allocator holds freed blocks back on purpose, and shadows every byte with more.
#ifdef VINTRELLE_SANITIZED
#define SKIP_MEMORY_FIGURES_UNDER_SANITIZERS() \
    GTEST_SKIP() << "memory figures mean nothing under a sanitizer's allocator"
#else
// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which
// must be the test itself. The empty form is still a statement, so the semicolon after it fits.
#define SKIP_MEMORY_FIGURES_UNDER_SANITIZERS() (void)0
#endif

TEST_F(McpServer, AHeadOfAMillionHeaderLinesCostsLittleMoreThanItsBytes) {
    SKIP_MEMORY_FIGURES_UNDER_SANITIZERS();
    std::string head = "POST /mcp HTTP/1.1\r\nAuthorization: Bearer " + std::string(kKey) + "\r\n";
    // Each name is new, so a map of the headers would keep every line.
    for (int i = 0; head.size() < 8 * 1024 * 1024 - 16; ++i) head += std::to_string(i) + ":\r\n";
    // The loop stops adding once 16 bytes or fewer are left. Its last lines take 9 bytes, so with
    // this blank line the head is at most 8388602 bytes and stays under the 8 MiB limit.
    head += "\r\n";
    page_->mode = FakePage::Mode::no_answer;
    reset_peak_resident();
    // Taken after the head has been built, so the test's own copy of it is part of the starting
    // figure.
    auto [before, unused] = resident_now_and_peak();
    // The head declares no length, so the request is complete with its blank line and goes to the
    // page with an empty body.
    EXPECT_EQ(roundtrip(port_, head), response(202, "Accepted", ""));
    auto [after, peak] = resident_now_and_peak();
    // The head's own bytes and their buffer's growth; a structure per line would cost far more.
    EXPECT_LT(peak - before, 40u * 1024 * 1024) << "peak " << peak << ", before " << before;
}

TEST_F(McpServer, MemoryOfLargeRequestsIsGivenBack) {
    SKIP_MEMORY_FIGURES_UNDER_SANITIZERS();
    page_->mode = FakePage::Mode::no_answer;
    std::string body(2 * 1024 * 1024, 'x');
    // One request first: the heaps of the process settle into what it needs anyway.
    EXPECT_EQ(roundtrip(port_, post(body)), response(202, "Accepted", ""));
    // The baseline includes the warm-up request and the body string kept by this test.
    auto [before, unused] = resident_now_and_peak();

    // All of them held by the server at once, as a silent page would hold them.
    page_->mode = FakePage::Mode::silent;
    // Long enough for all requests to be held together until the test releases them itself.
    state_->reply_timeout = 10s;
    constexpr int kRequests = 32;
    std::vector<int> fds;
    for (int i = 0; i < kRequests; ++i) {
        fds.push_back(connect_to(port_));
        // The server has to take in each 2 MiB body before the page is called, so the 32 requests
        // together hold at least 64 MiB.
        send_all(fds.back(), post(body));
    }
    for (int i = 0; i < 1000 && page_->seen_ids().size() < kRequests + 1u; ++i)
        std::this_thread::sleep_for(10ms);
    // 32 held requests and the one from the warm-up.
    ASSERT_EQ(page_->seen_ids().size(), kRequests + 1u);
    auto [held, unused2] = resident_now_and_peak();
    auto ids = page_->seen_ids();
    // Starts at 1 because the first id belongs to the warm-up request, which has long been
    // answered.
    for (std::size_t i = 1; i < ids.size(); ++i)
        mcp::deliver_reply(*state_, ids[i], mcp::NoAnswer{});
    for (int fd : fds) {
        EXPECT_EQ(read_all(fd), response(202, "Accepted", ""));
        ::close(fd);
    }
    // The last connection thread may still be closing when its answer arrives.
    for (int i = 0; i < 200 && state_->connections.size() > 0; ++i)
        std::this_thread::sleep_for(5ms);
    // An empty connection list does not yet mean that the last threads have ended and freed what
    // they held.
    std::this_thread::sleep_for(100ms);
    auto [after, unused3] = resident_now_and_peak();
    // Half of the 64 MiB of bodies. Without this check the next one could pass simply because
    // nothing had been held.
    EXPECT_GT(held, before + 32u * 1024 * 1024) << "the requests were never held";
    // A tenth above the baseline is allowed for ordinary heap noise; a single leaked body would be
    // harder to see than all 32.
    EXPECT_LT(after, before + before / 10)
        << "before " << before << ", held " << held << ", after " << after;
}

TEST_F(McpServer, QuickAppliesLeaveOneListener) {
    mcp::apply_mcp_settings(page_, state_);
    mcp::apply_mcp_settings(page_, state_);
    EXPECT_EQ(state_->status_copy(), mcp::ListenStatus(mcp::Running{true}));
    // One apply in SetUp and two here make three; each apply raises the generation by one.
    EXPECT_EQ(state_->generation.load(), 3u);
    EXPECT_EQ(roundtrip(port_, post(kPing)),
              response(200, "OK", echo_of(kPing), "application/json"));

    // Moving to another port must leave nothing behind on the old one.
    std::uint16_t other = test_support::spare_port();
    // The new port must serve and the old one refuse, both as soon as the apply has returned.
    reconfigure([&](mcp::McpSettings& s) { s.port = other; });
    EXPECT_EQ(roundtrip(other, post(kPing)),
              response(200, "OK", echo_of(kPing), "application/json"));
    EXPECT_EQ(roundtrip(port_, post(kPing)), "(refused)");

    reconfigure([](mcp::McpSettings& s) { s.enabled = false; });
    // Switched off is a regular state of its own, distinct from Failed.
    EXPECT_EQ(state_->status_copy(), mcp::ListenStatus(mcp::Running{false}));
    EXPECT_EQ(roundtrip(other, post(kPing)), "(refused)");
    port_ = other;
}

TEST_F(McpServer, ConcurrentAppliesEndAndLeaveTheStatusOfTheListenerThatIsThere) {
    // Several applies at once (quick changes in the settings dialog): all must end, and the
    // status left behind must tell whether a client gets through.
    std::vector<std::string> wrong;
    for (int round = 0; round < 40 && wrong.empty(); ++round) {
        // Counter and latch are shared pointers because the detached threads may outlive this
        // round, and even the test, if an apply gets stuck.
        auto ended = std::make_shared<std::atomic<int>>(0);
        constexpr int kApplies = 8;
        auto start = std::make_shared<std::latch>(kApplies);
        for (int i = 0; i < kApplies; ++i) {
            // Detached, so that an apply that never ends fails the test instead of hanging it.
            std::thread([page = page_, state = state_, ended, start] {
                // The latch lets go when all eight have arrived, so the applies start as close
                // together as possible.
                start->arrive_and_wait();
                mcp::apply_mcp_settings(page, state);
                ++*ended;
            }).detach();
        }
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (*ended < kApplies && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        if (*ended < kApplies) {
            wrong.push_back("round " + std::to_string(round) + ": an apply never ended");
            break;
        }
        // Either outcome is accepted as long as the status and the client's experience agree. The
        // address may be briefly unavailable during the race, but a status that says otherwise
        // than the socket is an error.
        bool listening = state_->status_copy() == mcp::ListenStatus(mcp::Running{true});
        bool served = roundtrip(port_, post(kPing)) != "(refused)";
        if (listening != served)
            wrong.push_back("round " + std::to_string(round) +
                            (listening ? ": listening, nobody answers" : ": failed, yet served"));
        // Back to one listener before the next round.
        mcp::apply_mcp_settings(page_, state_);
        ASSERT_EQ(state_->status_copy(), mcp::ListenStatus(mcp::Running{true}));
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    // _Exit ends the process without running TearDown or any destructor, so the failure is
    // reported by the exit code and not lost in a hang.
    if (!wrong.empty() && wrong.back().ends_with("never ended")) {
        // The stuck apply holds the listener lock: the fixture's own apply would wait for it.
        std::_Exit(1);
    }
}

TEST_F(McpServer, PortInUseIsAStatusNotACrash) {
    // Another server on a port: this one must report it in Greek, as the dialog shows it.
    auto second = std::make_shared<mcp::McpState>(mcp::McpSettings{kKey, port_, true});
    mcp::apply_mcp_settings(page_, second);
    EXPECT_EQ(second->status_copy(),
              mcp::ListenStatus(mcp::Failed{"Η θύρα " + std::to_string(port_) +
                                            " χρησιμοποιείται ήδη (από άλλη εφαρμογή;)"}));
    // A failed start leaves no listener behind, so a later apply begins from nothing.
    EXPECT_FALSE(second->listener.has_value());
    // The first one still serves.
    EXPECT_EQ(roundtrip(port_, post(kPing)),
              response(200, "OK", echo_of(kPing), "application/json"));
}

TEST(McpReplyDelivery, UnknownIdIsIgnored) {
    // A bare state without a server: delivery needs only the map of pending replies.
    mcp::McpState state(mcp::McpSettings{});
    mcp::deliver_reply(state, 42, mcp::Answer{"{}"});
    EXPECT_TRUE(state.pending_replies.empty());
}

TEST(McpReplyDelivery, ReachesTheWaitingReceiverOnce) {
    mcp::McpState state(mcp::McpSettings{});
    auto slot = std::make_shared<mcp::ReplySlot>();
    // The sender goes into the map as the server would put it there, and the test keeps the slot
    // as the receiving end.
    state.pending_replies.emplace(5, mcp::ReplySender(slot));
    mcp::deliver_reply(state, 5, mcp::Answer{"first"});
    mcp::deliver_reply(state, 5, mcp::Answer{"second"});
    // The first delivery takes the entry out of the map, so the second finds no one and cannot
    // overwrite the stored reply.
    auto reply = slot->receive_until(std::chrono::steady_clock::now() + 1s);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(std::get<mcp::Answer>(*reply).text, "first");
}

TEST(McpReplyDelivery, DroppedSenderClosesTheChannel) {
    // The sender below is destroyed without sending. The receiver must then learn that nothing
    // will come, and not wait out its time.
    auto slot = std::make_shared<mcp::ReplySlot>();
    { mcp::ReplySender sender(slot); }
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(slot->receive_until(start + 10s).has_value());
    // Far below the 10 seconds allowed, so it was the closed channel and not the deadline that
    // ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
