#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mcp/state.h"

namespace mcp {

inline constexpr int kListenBacklog = 128;
inline constexpr std::chrono::milliseconds kAcceptPause{40};

// What the server needs of the application: the window "main" and script evaluation in it.
// Both may be called from any thread.
class McpHost {
  public:
    virtual ~McpHost() = default;
    virtual bool has_main_window() = 0;
    // Posts the script to the event loop for "main"; false when it could not be handed over.
    // `failed_in_page` is called later, on any thread, when the page could not run the script.
    virtual bool eval_in_main(std::string script, std::function<void()> failed_in_page) = 0;
};

// Brings the server in line with `state->config`: stops the running listener (waiting for it),
// then starts a new one when enabled. The outcome is left in `state->status`.
void apply_mcp_settings(std::shared_ptr<McpHost> host, std::shared_ptr<McpState> state);

// Serves one accepted connection, admitted to `state->connections` under `ticket`, then releases
// and closes it; runs on a thread of its own.
void handle_mcp_connection(std::shared_ptr<McpHost> host, std::shared_ptr<McpState> state, int fd,
                           std::uint64_t ticket);

// Writes the head, then the body; write failures are ignored (the peer may be gone).
void write_http_response(
    int fd, int status, std::string_view body,
    std::optional<std::string_view> content_type = std::nullopt,
    std::optional<std::pair<std::string_view, std::string_view>> extra = std::nullopt);

// Hands a page answer to the request waiting under `id`; an id nobody waits for is ignored.
void deliver_reply(McpState& state, std::uint64_t id, McpReply reply);

std::string port_in_use_text(std::uint16_t port);

}  // namespace mcp
