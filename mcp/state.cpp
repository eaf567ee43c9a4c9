/*
 * Hands each reply from its sender to the waiting connection thread and caps how many connections
 * are served. A ReplySender closes its ReplySlot when it is destroyed or overwritten, so a
 * receiver learns early that no reply will come. A connection takes a ticket from admit, reports
 * through head_accepted and leaves through release. The copying methods of McpState hold one lock
 * just long enough to copy, so callers work on a snapshot.
 */
#include "mcp/state.h"

#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>

namespace mcp {

bool ReplySlot::send(McpReply reply) {
    std::lock_guard lock(mutex_);
    // The first reply wins: a second send, or one after either end has closed, returns false and
    // changes nothing.
    if (receiver_gone_ || reply_ || sender_gone_) return false;
    reply_ = std::move(reply);
    ready_.notify_all();
    return true;
}

void ReplySlot::close_sender() {
    std::lock_guard lock(mutex_);
    sender_gone_ = true;
    ready_.notify_all();
}

void ReplySlot::close_receiver() {
    std::lock_guard lock(mutex_);
    // No notify here: the wait in receive_until does not depend on this flag.
    receiver_gone_ = true;
}

std::optional<McpReply> ReplySlot::receive_until(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so a reply sent earlier is returned at once, even
    // when the deadline has passed.
    ready_.wait_until(lock, deadline, [&] { return reply_.has_value() || sender_gone_; });
    receiver_gone_ = true;
    return std::move(reply_);
}

ReplySender& ReplySender::operator=(ReplySender&& other) noexcept {
    if (this != &other) {
        if (slot_) slot_->close_sender();
        slot_ = std::move(other.slot_);
    }
    return *this;
}

ReplySender::~ReplySender() {
    if (slot_) slot_->close_sender();
}

bool ReplySender::send(McpReply reply) { return slot_ && slot_->send(std::move(reply)); }

std::optional<std::uint64_t> ConnectionTable::admit(int fd, std::size_t cap) {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= cap) {
        // A connection whose bytes wait unread in the system is one whose thread has not run yet
        // (a busy machine), not a stalled peer: the oldest idle one goes first.
        auto idle = [](const auto& entry) {
            int pending = 0;
            return entry.second.reading &&
                   (::ioctl(entry.second.fd, FIONREAD, &pending) != 0 || pending == 0);
        };
        auto oldest = std::find_if(entries_.begin(), entries_.end(), idle);
        if (oldest == entries_.end())
            oldest = std::find_if(entries_.begin(), entries_.end(),
                                  [](const auto& entry) { return entry.second.reading; });
        if (oldest == entries_.end()) return std::nullopt;
        // Its thread wakes with the peer gone and closes the descriptor itself.
        ::shutdown(oldest->second.fd, SHUT_RDWR);
        // Erased under the same lock as the shutdown, so the evicted connection's later
        // head_accepted or release finds no entry and does nothing.
        entries_.erase(oldest);
    }
    std::uint64_t ticket = next_ticket_++;
    entries_.emplace(ticket, Entry{fd, true});
    return ticket;
}

void ConnectionTable::head_accepted(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    if (auto found = entries_.find(ticket); found != entries_.end()) found->second.reading = false;
}

void ConnectionTable::release(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    entries_.erase(ticket);
}

std::size_t ConnectionTable::size() {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

McpSettings McpState::config_copy() {
    std::lock_guard lock(config_lock);
    return config;
}

void McpState::set_status(ListenStatus next) {
    std::lock_guard lock(status_lock);
    status = std::move(next);
}

ListenStatus McpState::status_copy() {
    std::lock_guard lock(status_lock);
    return status;
}

}  // namespace mcp
