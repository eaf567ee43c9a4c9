#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "mcp/settings.h"

namespace mcp {

// The product's display name, as in the main window's title: it opens every text meant for the
// person behind an assistant.
inline constexpr const char* kProductName = "Vintrelle";
// The product's name in lower case: the server's name in the clients' configuration snippets.
inline constexpr const char* kServerName = "vintrelle";

inline constexpr std::chrono::seconds kReplyTimeout{180};
// The whole head, and then the whole body, must each arrive within this time: a deadline for the
// request rather than for each receive, so a peer that trickles a byte at a time is dropped too.
inline constexpr std::chrono::seconds kReceiveTimeout{15};
// Connections served at once. Well under the 1,024 descriptors a process gets by default, so the
// application's own pages and web processes keep theirs, and above the 256 clients that the
// benchmark runs at once.
inline constexpr std::size_t kMaxConnections = 384;

struct Running {
    bool listening = false;
    bool operator==(const Running&) const = default;
};
struct Failed {
    std::string reason;
    bool operator==(const Failed&) const = default;
};
using ListenStatus = std::variant<Running, Failed>;

// The page's answer to one forwarded request.
struct Answer {
    std::string text;
};
struct NoAnswer {};
struct NotReady {};
using McpReply = std::variant<Answer, NoAnswer, NotReady>;

// One-shot channel for one request's reply. The sender lives in `pending_replies`; the
// receiver stays with the connection thread. Dropping the sender unsent closes the channel.
class ReplySlot {
  public:
    // False when the receiver has stopped waiting.
    bool send(McpReply reply);
    void close_sender();
    void close_receiver();
    // None when the deadline passes or the sender went away without sending.
    std::optional<McpReply> receive_until(std::chrono::steady_clock::time_point deadline);

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::optional<McpReply> reply_;
    bool sender_gone_ = false;
    bool receiver_gone_ = false;
};

class ReplySender {
  public:
    explicit ReplySender(std::shared_ptr<ReplySlot> slot) : slot_(std::move(slot)) {}
    ReplySender(ReplySender&&) noexcept = default;
    ReplySender& operator=(ReplySender&& other) noexcept;
    ReplySender(const ReplySender&) = delete;
    ReplySender& operator=(const ReplySender&) = delete;
    ~ReplySender();

    bool send(McpReply reply);

  private:
    std::shared_ptr<ReplySlot> slot_;
};

// The connections being served, so that their number stays under a cap. At the cap, the one that
// has been reading its head longest with nothing more arrived is shut down to make room (a slow or
// stalled peer, since a correct client sends its request at once); when every connection has a
// head that passed the checks, the new one is refused. One lock, taken alone.
class ConnectionTable {
  public:
    // A ticket for the new connection `fd`, or none when it must be closed at once.
    std::optional<std::uint64_t> admit(int fd, std::size_t cap);
    // The request's head has passed every check: the connection is no longer shut down to make
    // room.
    void head_accepted(std::uint64_t ticket);
    // Called before the connection's descriptor is closed, so that it is never shut down after
    // the number has been reused.
    void release(std::uint64_t ticket);
    std::size_t size();

  private:
    struct Entry {
        int fd;
        bool reading;
    };
    std::mutex mutex_;
    std::map<std::uint64_t, Entry> entries_;  // by ticket, oldest first
    std::uint64_t next_ticket_ = 0;
};

// The one server state of a run. Each lock guards one field and no code holds two at once.
struct McpState {
    explicit McpState(McpSettings settings) : config(std::move(settings)) {}
    McpState(const McpState&) = delete;
    McpState& operator=(const McpState&) = delete;
    // A running listener holds the state itself, so only an ended one can be left here.
    ~McpState() {
        if (listener && listener->joinable()) listener->detach();
    }

    std::mutex status_lock;
    ListenStatus status = Running{false};

    std::mutex listener_lock;
    std::optional<std::thread> listener;

    std::mutex config_lock;
    McpSettings config;

    std::atomic<std::uint64_t> generation{0};

    std::mutex pending_lock;
    std::map<std::uint64_t, ReplySender> pending_replies;

    std::atomic<std::uint64_t> next_id{1};

    // How long a connection waits for the page, for its head and for its body, and how many are
    // served at once; only tests change them.
    std::chrono::milliseconds reply_timeout = kReplyTimeout;
    std::chrono::milliseconds receive_timeout = kReceiveTimeout;
    std::size_t max_connections = kMaxConnections;

    ConnectionTable connections;

    // Held by the settings command from its change of `config` through its save and its apply, so
    // that two changes are saved, and applied, in the order they were made.
    std::mutex configure_lock;

    McpSettings config_copy();
    void set_status(ListenStatus next);
    ListenStatus status_copy();
};

}  // namespace mcp
