#include "mcp/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// Receives up to one chunk more into `buffer`; false on a failure, the time limit or the peer
// closing.
bool receive_more(int fd, std::string& buffer) {
    std::size_t old = buffer.size();
    buffer.resize(old + kReadChunk);
    for (;;) {
        ssize_t n = ::recv(fd, buffer.data() + old, kReadChunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            buffer.resize(old);
            return false;
        }
        buffer.resize(old + static_cast<std::size_t>(n));
        return true;
    }
}

// Reads the head and the body; none when the request cannot be read (the connection is then
// closed without an answer).
std::optional<McpRequest> read_request(int fd) {
    std::string buffer;
    std::size_t searched = 0;
    std::size_t head_end = std::string::npos;
    for (;;) {
        if (buffer.size() >= 4) {
            // Only the new bytes (and the three before them) can complete the blank line.
            std::size_t from = searched >= 3 ? searched - 3 : 0;
            head_end = buffer.find("\r\n\r\n", from);
            if (head_end != std::string::npos) break;
            searched = buffer.size();
            if (buffer.size() > kMaxHead) return std::nullopt;
        }
        if (!receive_more(fd, buffer)) return std::nullopt;
    }

    auto request = parse_head(std::string_view(buffer).substr(0, head_end));
    if (!request) return std::nullopt;
    auto length = content_length(*request);
    if (!length || *length > kMaxBody) return std::nullopt;

    buffer.erase(0, head_end + 4);
    while (buffer.size() < *length) {
        if (!receive_more(fd, buffer)) return std::nullopt;
    }
    buffer.resize(static_cast<std::size_t>(*length));
    request->body = std::move(buffer);
    return request;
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

void serve(McpHost& host, const std::shared_ptr<McpState>& shared, int fd) {
    McpState& state = *shared;
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(kReceiveTimeout.count());
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);

    auto request = read_request(fd);
    if (!request) return;

    if (!origin_allowed(*request)) {
        write_http_response(fd, 403, "Forbidden origin", "text/plain");
        return;
    }
    if (request->path != "/" && request->path != "/mcp") {
        write_http_response(fd, 404, "Not found", "text/plain");
        return;
    }
    std::string stored_key = state.config_copy().key;
    if (!key_matches(stored_key, offered_key(*request))) {
        write_http_response(fd, 401, wrong_key_text(), "text/plain; charset=utf-8");
        return;
    }
    if (request->method != "POST") {
        write_http_response(fd, 405, "", std::nullopt, std::pair{"Allow", "POST"});
        return;
    }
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
        try {
            std::thread(handle_mcp_connection, closure.host, closure.state, fd).detach();
        } catch (const std::system_error&) {
            // Out of threads for now: this client is dropped, the server goes on.
            ::close(fd);
            std::this_thread::sleep_for(kAcceptPause);
        }
    }
    ::close(closure.fd);
}

// Applies are not serialised: one that a newer apply overtook must not leave its outcome in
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

void handle_mcp_connection(std::shared_ptr<McpHost> host, std::shared_ptr<McpState> state, int fd) {
    serve(*host, state, fd);
    close_connection(fd);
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

    {
        std::lock_guard lock(state->listener_lock);
        // Overtaken before getting here: a newer apply brings the server in line, and the handle
        // stored now may be that apply's listener, which would never end for this one to join.
        // While this apply is the newest, a stored handle is always an older listener's.
        if (state->generation.load() != generation) return;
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

    std::lock_guard lock(state->listener_lock);
    if (state->listener && state->listener->joinable()) {
        // Another apply got in between; its listener sees the newer generation and ends alone.
        state->listener->detach();
    }
    state->listener = std::move(listener);
}

}  // namespace mcp
