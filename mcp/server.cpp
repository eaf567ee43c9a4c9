#include "mcp/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "mcp/http.h"
#include "mcp/posix.h"

namespace mcp {
namespace {

struct ListenerClosure {
    std::shared_ptr<McpHost> host;
    std::shared_ptr<McpState> state;
    int fd;
    std::uint64_t generation;
};

using Clock = std::chrono::steady_clock;

// What a connection holds above which its memory is handed back to the system once it ends.
constexpr std::size_t kTrimAbove = 1024 * 1024;
// After an answer given before the body was read, the rest of what the client sends is read and
// dropped for at most this long, so that closing does not reset the connection under the answer.
constexpr std::chrono::seconds kLingerTime{1};

// Waits until `fd` is readable or `deadline` passes; false on the deadline or a failure.
bool wait_readable(int fd, Clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{fd, POLLIN, 0};
        int ready =
            ::poll(&waiting, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0;
    }
}

// Receives up to one chunk more into `buffer` before `deadline`; false on a failure, the deadline
// or the peer closing.
bool receive_more(int fd, std::string& buffer, Clock::time_point deadline) {
    for (;;) {
        if (!wait_readable(fd, deadline)) return false;
        std::size_t old = buffer.size();
        buffer.resize(old + kReadChunk);
        ssize_t n = ::recv(fd, buffer.data() + old, kReadChunk, MSG_DONTWAIT);
        if (n > 0) {
            buffer.resize(old + static_cast<std::size_t>(n));
            return true;
        }
        buffer.resize(old);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        return false;
    }
}

// Reads and drops what the peer still sends, until it closes, `limit` bytes or the linger time.
void drain(int fd, std::size_t limit) {
    auto deadline = Clock::now() + kLingerTime;
    char scratch[4096];
    std::size_t dropped = 0;
    while (dropped < limit && wait_readable(fd, deadline)) {
        ssize_t n = ::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) return;
        if (n > 0) dropped += static_cast<std::size_t>(n);
    }
}

// Reads the head into `buffer`; the offset of its blank line, or none when the head cannot be read
// (the connection is then closed without an answer).
std::optional<std::size_t> read_head(int fd, std::string& buffer, Clock::time_point deadline) {
    std::size_t searched = 0;
    for (;;) {
        if (buffer.size() >= 4) {
            // Only the new bytes (and the three before them) can complete the blank line.
            std::size_t from = searched >= 3 ? searched - 3 : 0;
            std::size_t head_end = buffer.find("\r\n\r\n", from);
            if (head_end != std::string::npos) return head_end;
            searched = buffer.size();
            if (buffer.size() > kMaxHead) return std::nullopt;
        }
        if (!receive_more(fd, buffer, deadline)) return std::nullopt;
    }
}

struct Refusal {
    int status;
    std::string_view body;
    std::optional<std::string_view> content_type;
    std::optional<std::pair<std::string_view, std::string_view>> extra;
};

// The checks that need only the head, in the order their answers rank; none when all pass.
std::optional<Refusal> refusal_for(const McpRequest& request, McpState& state) {
    if (!host_allowed(request)) return Refusal{403, "Forbidden host", "text/plain", std::nullopt};
    if (!origin_allowed(request))
        return Refusal{403, "Forbidden origin", "text/plain", std::nullopt};
    if (request.path != "/" && request.path != "/mcp")
        return Refusal{404, "Not found", "text/plain", std::nullopt};
    if (!key_matches(state.config_copy().key, offered_key(request))) {
        // Never destroyed: connection threads are detached and may still be sending it while
        // the process exits and runs the destructors of statics.
        static const std::string& text = *new std::string(wrong_key_text());
        return Refusal{401, text, "text/plain; charset=utf-8", std::nullopt};
    }
    if (request.method != "POST") return Refusal{405, "", std::nullopt, std::pair{"Allow", "POST"}};
    return std::nullopt;
}

// Large blocks go straight back to the system when freed. Without this, glibc raises its
// threshold for that after the first large block is freed, and every later request's megabytes
// stay in the heaps of the threads that served them.
void pin_mmap_threshold() {
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] { ::mallopt(M_MMAP_THRESHOLD, 128 * 1024); });
#endif
}

// Hands the free pages of every heap back to the system (the smaller pieces of a large request).
void give_back_free_memory() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

void close_connection(int fd) {
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

void answer_not_ready(int fd, const std::string& body) {
    if (auto answer = not_ready_answer(body)) {
        write_http_response(fd, 200, *answer, "application/json");
    } else {
        write_http_response(fd, 202, "");
    }
}

// Serves one request; `held` is set to the most bytes that its buffer took.
void serve(McpHost& host, const std::shared_ptr<McpState>& shared, int fd, std::uint64_t ticket,
           std::size_t& held) {
    McpState& state = *shared;
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    std::string buffer;
    auto head_end = read_head(fd, buffer, Clock::now() + state.receive_timeout);
    held = buffer.capacity();
    if (!head_end) return;
    auto request = parse_head(std::string_view(buffer).substr(0, *head_end));
    if (!request) return;
    auto length = content_length(*request);
    if (!length || *length > kMaxBody) return;

    // Who asks, and for what, is known from the head: a refused request never has its body read.
    if (auto refusal = refusal_for(*request, state)) {
        buffer = std::string();
        write_http_response(fd, refusal->status, refusal->body, refusal->content_type,
                            refusal->extra);
        ::shutdown(fd, SHUT_WR);
        drain(fd, kMaxBody + kReadChunk);
        return;
    }

    // A client with the key is no stalled stranger: it is not shut down to make room, while its
    // body has a deadline of its own.
    state.connections.head_accepted(ticket);
    buffer.erase(0, *head_end + 4);
    auto body_deadline = Clock::now() + state.receive_timeout;
    while (buffer.size() < *length) {
        if (!receive_more(fd, buffer, body_deadline)) return;
    }
    held = std::max(held, buffer.capacity());
    buffer.resize(static_cast<std::size_t>(*length));
    request->body = std::move(buffer);

    if (!host.has_main_window()) {
        answer_not_ready(fd, request->body);
        return;
    }

    std::uint64_t id = state.next_id.fetch_add(1);
    auto slot = std::make_shared<ReplySlot>();
    {
        std::lock_guard lock(state.pending_lock);
        state.pending_replies.insert_or_assign(id, ReplySender(slot));
    }
    // A script that throws in the page (one still loading has no invoke function yet) can never
    // answer; saying not-ready at once beats holding the client for the whole wait.
    std::weak_ptr<McpState> weak = shared;
    auto failed_in_page = [weak, id] {
        if (auto alive = weak.lock()) deliver_reply(*alive, id, NotReady{});
    };
    if (!host.eval_in_main(handoff_script(id, request->body), failed_in_page)) {
        std::lock_guard lock(state.pending_lock);
        state.pending_replies.erase(id);
    } else {
        auto reply = slot->receive_until(std::chrono::steady_clock::now() + state.reply_timeout);
        {
            std::lock_guard lock(state.pending_lock);
            state.pending_replies.erase(id);
        }
        if (reply) {
            if (auto* answer = std::get_if<Answer>(&*reply)) {
                write_http_response(fd, 200, answer->text, "application/json");
                return;
            }
            if (std::holds_alternative<NoAnswer>(*reply)) {
                write_http_response(fd, 202, "");
                return;
            }
        }
    }
    answer_not_ready(fd, request->body);
}

void run_mcp_listener(ListenerClosure closure) {
    McpState& state = *closure.state;
    while (state.generation.load() == closure.generation) {
        sockaddr_storage peer{};
        socklen_t peer_length = sizeof peer;
        int fd =
            ::accept4(closure.fd, reinterpret_cast<sockaddr*>(&peer), &peer_length, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // With nobody waiting the pause ends early when a connection comes in, so a
                // client is not held up, while a newer apply is still noticed within one pause.
                pollfd waiting{closure.fd, POLLIN, 0};
                ::poll(&waiting, 1, static_cast<int>(kAcceptPause.count()));
            } else {
                // A real failure (out of descriptors, say) would wake poll at once: pause fully.
                std::this_thread::sleep_for(kAcceptPause);
            }
            continue;
        }
        if (peer.ss_family != AF_INET && peer.ss_family != AF_INET6) {
            ::close(fd);
            std::this_thread::sleep_for(kAcceptPause);
            continue;
        }
        auto ticket = state.connections.admit(fd, state.max_connections);
        if (!ticket) {
            // Every connection has its request and waits for the page: no room for another.
            ::close(fd);
            continue;
        }
        try {
            std::thread(handle_mcp_connection, closure.host, closure.state, fd, *ticket).detach();
        } catch (const std::system_error&) {
            // Out of threads for now: this client is dropped, the server goes on.
            state.connections.release(*ticket);
            ::close(fd);
            std::this_thread::sleep_for(kAcceptPause);
        }
    }
    ::close(closure.fd);
}

// An apply that a newer one overtook (it waits for this one's lock) must not leave its outcome in
// the status, or the status could say "failed" while the newer listener serves (or the reverse).
// The generation is read under the status lock, so only the newest apply's outcome stays.
bool set_status_if_current(McpState& state, std::uint64_t generation, ListenStatus next) {
    std::lock_guard lock(state.status_lock);
    if (state.generation.load() != generation) return false;
    state.status = std::move(next);
    return true;
}

}  // namespace

std::string port_in_use_text(std::uint16_t port) {
    return "Η θύρα " + std::to_string(port) + " χρησιμοποιείται ήδη (από άλλη εφαρμογή;)";
}

void write_http_response(int fd, int status, std::string_view body,
                         std::optional<std::string_view> content_type,
                         std::optional<std::pair<std::string_view, std::string_view>> extra) {
    send_all(fd, response_head(status, body.size(), content_type, extra));
    send_all(fd, body);
}

void handle_mcp_connection(std::shared_ptr<McpHost> host, std::shared_ptr<McpState> state, int fd,
                           std::uint64_t ticket) {
    std::size_t held = 0;
    serve(*host, state, fd, ticket, held);
    state->connections.release(ticket);
    close_connection(fd);
    if (held > kTrimAbove) give_back_free_memory();
}

void deliver_reply(McpState& state, std::uint64_t id, McpReply reply) {
    std::lock_guard lock(state.pending_lock);
    auto found = state.pending_replies.find(id);
    if (found == state.pending_replies.end()) return;
    ReplySender sender = std::move(found->second);
    state.pending_replies.erase(found);
    sender.send(std::move(reply));
}

void apply_mcp_settings(std::shared_ptr<McpHost> host, std::shared_ptr<McpState> state) {
    std::uint64_t generation = state->generation.fetch_add(1) + 1;

    // Held to the end: an apply that started earlier has stored its listener (or given up) before
    // this one looks, so it never holds the port that this one is about to bind.
    std::lock_guard lock(state->listener_lock);
    // Overtaken before getting here: a newer apply brings the server in line.
    if (state->generation.load() != generation) return;
    {
        std::optional<std::thread> old = std::move(state->listener);
        state->listener.reset();
        if (old && old->joinable()) old->join();
    }

    McpSettings config = state->config_copy();
    if (!config.enabled) {
        set_status_if_current(*state, generation, Running{false});
        return;
    }

    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        set_status_if_current(*state, generation, Failed{errno_text(errno)});
        return;
    }
    // Lets a restart bind while old connections linger in TIME_WAIT; Linux still refuses a port
    // that another socket listens on, so a second instance sees the port in use.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(config.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, kListenBacklog) != 0) {
        int err = errno;
        ::close(fd);
        set_status_if_current(
            *state, generation,
            Failed{err == EADDRINUSE ? port_in_use_text(config.port) : errno_text(err)});
        return;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        set_status_if_current(*state, generation, Failed{errno_text(errno)});
        ::close(fd);
        return;
    }

    pin_mmap_threshold();
    if (!set_status_if_current(*state, generation, Running{true})) {
        // Overtaken: the newer apply owns the port and the status.
        ::close(fd);
        return;
    }

    std::thread listener;
    try {
        listener = std::thread(run_mcp_listener, ListenerClosure{host, state, fd, generation});
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "the MCP listener could not start: %s\n", e.what());
        std::abort();
    }

    state->listener = std::move(listener);
}

}  // namespace mcp
