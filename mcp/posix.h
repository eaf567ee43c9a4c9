#pragma once
// Small POSIX helpers shared inside this module (server, bridge, settings). Any thread.

#include <sys/socket.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

namespace mcp {

// The system's text for an errno value.
inline std::string errno_text(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Writes all of `bytes`, retrying after signals; false when the peer is gone or the write fails.
// A closed peer never raises SIGPIPE.
inline bool send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace mcp
