#include "mcp/bridge.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "mcp/http.h"
#include "mcp/posix.h"
#include "mcp/settings.h"
#include "mcp/state.h"
#include "platform/utf8.h"

extern char** environ;

namespace bridge {
namespace {

// Owns one descriptor and closes it on every return path; copying is deleted so that no descriptor
// is closed twice. A negative value is accepted, which lets the result of connect_local go
// straight in before it is tested.
class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

// A blocking socket connected to 127.0.0.1:port within `limit`, or -1.
int connect_local(std::uint16_t port, std::chrono::milliseconds limit) {
    // Non-blocking, so that connect returns at once with EINPROGRESS and the poll below can bound
    // the wait. Close-on-exec keeps the descriptor out of the application that launch_app spawns.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (rc != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    if (rc != 0) {
        pollfd pending{fd, POLLOUT, 0};
        int ready;
        do {
            ready = ::poll(&pending, 1, static_cast<int>(limit.count()));
        } while (ready < 0 && errno == EINTR);
        int error = 0;
        socklen_t length = sizeof error;
        // poll returning only says that the attempt has ended, not that it worked: a refused
        // connection wakes it too, and SO_ERROR tells the two apart. A result of 0 is the timeout.
        if (ready <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
            error != 0) {
            ::close(fd);
            return -1;
        }
    }
    // post_to_app needs a blocking socket: its SO_RCVTIMEO has no effect on a non-blocking one,
    // where recv would fail at once and be reported as a missing answer.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Code points that count as white space at the ends of a line (Unicode White_Space).
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Decodes the code point that starts at `s[i]` (valid UTF-8 assumed) and its length.
std::pair<char32_t, std::size_t> decode_at(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = b(i);
    if (b0 < 0x80) return {b0, 1};
    // The lead byte is tested in rising ranges, so an upper bound is enough in each test. The size
    // checks keep a cut-off sequence from being read past the end; it falls through to U+FFFD with
    // length 1. Example: E2 80 83 gives 2 << 12 | 0 << 6 | 3 = U+2003, length 3.
    if (b0 < 0xE0 && i + 1 < s.size()) return {char32_t((b0 & 0x1F) << 6 | (b(i + 1) & 0x3F)), 2};
    if (b0 < 0xF0 && i + 2 < s.size())
        return {char32_t((b0 & 0x0F) << 12 | (b(i + 1) & 0x3F) << 6 | (b(i + 2) & 0x3F)), 3};
    if (i + 3 < s.size())
        return {char32_t((b0 & 0x07) << 18 | (b(i + 1) & 0x3F) << 12 | (b(i + 2) & 0x3F) << 6 |
                         (b(i + 3) & 0x3F)),
                4};
    return {0xFFFD, 1};
}

void write_line(std::FILE* out, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    // Without the flush an answer could sit in the stdio buffer while relay_lines blocks on the
    // next input line, and the reader would wait for it in vain.
    std::fflush(out);
}

// Each round sleeps, rereads the port and tries a bare connection, so the line itself is posted at
// most once and its outcome is returned whatever it is. With the default 60 s limit there are
// about 120 rounds when probes are refused at once, or about 75 when each uses its full 300 ms
// (60000 / 800). The deadline is tested only between rounds.
PostOutcome wait_for_server(const std::string& line, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kLaunchPoll);
        mcp::McpSettings settings = mcp::load_mcp_settings();
        int probe = connect_local(settings.port, kProbeTimeout);
        if (probe < 0) continue;
        ::close(probe);
        // The new instance may just have made and saved the key.
        settings = mcp::load_mcp_settings();
        return post_to_app(settings.port, settings.key, line);
    }
    return Unreachable{};
}

// Process id of the child still to be reaped, or -1 when there is none.
pid_t launched_pid = -1;

}  // namespace

std::string not_running_text() {
    return std::string(mcp::kProductName) +
           " is not running with its MCP server on: open the app, then its menu «Βοηθοί AI» → "
           "«Διακομιστής MCP…» and switch it on.";
}

// Unreachable comes only from a failed connect, and it is the one outcome that lets relay_lines
// launch the application. Once connected, the result is Answered or Failed.
PostOutcome post_to_app(std::uint16_t port, const std::string& key, std::string_view body) {
    constexpr const char* closed_without_answer = " closed the connection without answering";
    Socket socket(connect_local(port, kConnectTimeout));
    if (socket.fd() < 0) return Unreachable{};
    // The limit applies to each recv call, not to the answer as a whole: every chunk that arrives
    // starts a new wait.
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(kAnswerTimeout.count());
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);

    std::string head = "POST /mcp HTTP/1.1\r\n";
    head += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    head += "Content-Type: application/json\r\n";
    head += "Accept: application/json, text/event-stream\r\n";
    head += "Authorization: Bearer " + key + "\r\n";
    head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // Asking the server to close lets the read loop take the end of the stream as the end of the
    // answer, so the response's own Content-Length is not needed.
    head += "Connection: close\r\n\r\n";
    // The server accepted the connection, so it is running: a write it cuts short (a request it
    // refuses before the body, or one too large) is its answer or a failure, never a reason to
    // start a second application. What it sent before closing is still read.
    bool sent = mcp::send_all(socket.fd(), head) && mcp::send_all(socket.fd(), body);

    std::string received;
    char chunk[16384];
    for (;;) {
        ssize_t n = ::recv(socket.fd(), chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // An error after some bytes have arrived only ends the reading; those bytes are then
            // parsed as the answer. With nothing received, `sent` picks between the two messages.
            if (received.empty()) {
                return Failed{std::string(mcp::kProductName) +
                              (sent ? " did not answer in time" : closed_without_answer)};
            }
            break;
        }
        if (n == 0) break;
        received.append(chunk, static_cast<std::size_t>(n));
    }
    if (!sent && received.empty())
        return Failed{std::string(mcp::kProductName) + closed_without_answer};

    std::string text = platform::lossy_utf8(received);
    auto split = text.find("\r\n\r\n");
    if (split == std::string::npos) return Failed{"bad answer"};
    std::string_view head_text = std::string_view(text).substr(0, split);
    std::string_view answer = mcp::trim_ascii(std::string_view(text).substr(split + 4));

    unsigned status = 0;
    {
        constexpr std::string_view kBlanks = " \t\r\n\v\f";
        std::string_view rest = head_text;
        // Takes the first two words of the status line: "HTTP/1.1 200 OK" gives "HTTP/1.1" and
        // "200". A missing word stays empty, which leaves status at 0.
        std::string_view words[2];
        for (auto& word : words) {
            auto start = rest.find_first_not_of(kBlanks);
            if (start == std::string_view::npos) break;
            rest.remove_prefix(start);
            auto end = rest.find_first_of(kBlanks);
            word = rest.substr(0, end);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        }
        std::string_view digits = words[1];
        // Five digits at most keep an accepted value within unsigned before the 65535 test.
        // Anything else, such as "2x0", leaves status at 0 and is reported as "HTTP 0".
        bool numeric = !digits.empty() && digits.size() <= 5;
        unsigned value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') {
                numeric = false;
                break;
            }
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (numeric && value <= 65535) status = value;
    }

    if (status == 200) return Answered{std::string(answer)};
    if (status == 202) return Answered{std::nullopt};
    return Failed{std::string(mcp::kProductName) + ": HTTP " + std::to_string(status) + " " +
                  std::string(answer)};
}

std::optional<std::string> bridge_error_reply(const nlohmann::json& request,
                                              std::string_view message) {
    if (!request.is_object()) return std::nullopt;
    auto id = request.find("id");
    if (id == request.end() || id->is_null()) return std::nullopt;
    nlohmann::json reply = {{"error", {{"code", -32000}, {"message", std::string(message)}}},
                            {"id", *id},
                            {"jsonrpc", "2.0"}};
    // Compact output keeps the reply on one line, as line breaks inside strings are escaped. The
    // replace handler keeps dump from throwing on invalid UTF-8.
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string trim_line(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::size_t start = 0;
    while (start < line.size()) {
        auto [c, length] = decode_at(line, start);
        if (!is_white_space(c)) break;
        start += length;
    }
    std::size_t end = line.size();
    while (end > start) {
        // Walks back from the last byte over continuation bytes (10xxxxxx) to the lead byte, so a
        // multi-byte blank is cut whole: for a line ending in E2 80 83 it moves from 83 to E2 and
        // drops all three. Stopping at `start` makes an all-blank line come out empty.
        std::size_t begin = end - 1;
        while (begin > start && (static_cast<unsigned char>(line[begin]) & 0xC0) == 0x80) --begin;
        auto [c, length] = decode_at(line, begin);
        if (!is_white_space(c)) break;
        end = begin;
    }
    return std::string(line.substr(start, end - start));
}

std::string not_json_text() {
    return std::string(mcp::kProductName) + " answered with something that is not one JSON message";
}

std::optional<std::string> answer_line(std::string_view body) {
    if (mcp::parse_whole_json(body).is_discarded()) return std::nullopt;
    // In a JSON text, line breaks and carriage returns stand only between tokens (never raw inside
    // a string), where a blank means the same.
    std::string line(body);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return line;
}

bool launch_app() {
    std::string exe(PATH_MAX, '\0');
    ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink adds no terminator and cuts a long path silently, so a completely filled buffer is
    // treated as failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= exe.size()) return false;
    exe.resize(static_cast<std::size_t>(n));

    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        // An inherited KX_MCP is left out so that the child sees one entry; otherwise getenv could
        // find an older value such as KX_MCP=0 first.
        if (std::strncmp(*entry, "KX_MCP=", 7) != 0) variables.emplace_back(*entry);
    }
    variables.emplace_back("KX_MCP=1");
    std::vector<char*> envp;
    // The pointers are taken only after the last emplace_back, since growth of `variables` can
    // move the strings and leave earlier pointers dangling.
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    char* argv[] = {exe.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The child must not share the bridge's standard output, where each line is read as a message,
    // nor take input meant for the bridge.
    for (int stream = 0; stream <= 2; ++stream) {
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
    }
    // The bridge ignores SIGPIPE; the application must start with the default. Its own session
    // keeps it running when the assistant ends the bridge's process group.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, exe.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) return false;
    launched_pid = pid;
    return true;
}

void relay_lines(std::FILE* in, std::FILE* out, const BridgeOptions& options) {
    bool launched = false;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    for (;;) {
        // getline reuses and grows one buffer, freed after the loop. `got` gives the length, so
        // embedded NUL bytes are kept, and `raw` holds only until the next call; trim_line makes
        // the copy that is used further on.
        ssize_t got = ::getline(&buffer, &capacity, in);
        if (got < 0) break;
        std::string_view raw(buffer, static_cast<std::size_t>(got));
        // Invalid UTF-8 ends the relay just as the end of input does, with no reply. trim_line
        // relies on this check, because decode_at assumes valid text.
        if (!platform::is_valid_utf8(raw)) break;
        std::string line = trim_line(raw);
        if (line.empty()) continue;

        auto request = mcp::parse_whole_json(line);
        // Null stands for an unreadable line: bridge_error_reply then finds no object and yields
        // nothing. The line is still posted, so the server judges it.
        if (request.is_discarded()) request = nullptr;

        mcp::McpSettings settings = mcp::load_mcp_settings();
        PostOutcome outcome = post_to_app(settings.port, settings.key, line);
        if (std::holds_alternative<Unreachable>(outcome) && !launched) {
            // Set before the attempt, so a failed launch is not repeated either; later lines that
            // find no server get the not-running reply without a wait. An empty launch function
            // counts as a failed launch.
            launched = true;
            if (options.launch && options.launch()) {
                outcome = wait_for_server(line, options.launch_wait);
            }
        }

        if (auto* answered = std::get_if<Answered>(&outcome)) {
            if (answered->body) {
                if (auto line = answer_line(*answered->body)) {
                    write_line(out, *line);
                } else if (auto reply = bridge_error_reply(request, not_json_text())) {
                    write_line(out, *reply);
                }
            }
        } else {
            std::string message = std::holds_alternative<Unreachable>(outcome)
                                      ? not_running_text()
                                      : std::get<Failed>(outcome).message;
            if (auto reply = bridge_error_reply(request, message)) write_line(out, *reply);
        }

        // The launched application is never waited for; this only keeps a finished one from
        // lingering as a zombie while the bridge runs on.
        if (launched_pid > 0 && ::waitpid(launched_pid, nullptr, WNOHANG) == launched_pid) {
            launched_pid = -1;
        }
    }
    std::free(buffer);
}

int run_bridge() {
    // A client that closes its end must not kill the bridge: writes then simply fail.
    ::signal(SIGPIPE, SIG_IGN);
    // Nothing may reach standard error in this mode, not even from a library.
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    relay_lines(stdin, stdout, BridgeOptions{});
    return 0;
}

}  // namespace bridge
