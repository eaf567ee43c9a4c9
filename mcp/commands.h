#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "mcp/server.h"
#include "mcp/state.h"
#include "platform/app.h"
#include "platform/ipc.h"

namespace mcp {

// The shell's caller-origin check (shell::check_origin fits), passed in so that this module does
// not depend on the dispatcher: it gets the calling web view's current URL (none when it cannot
// be read) and fails with "not allowed" for a foreign caller.
using OriginCheck =
    std::function<std::expected<void, std::string>(const std::optional<std::string>& url)>;

// Runs a job on the executor's blocking pool and waits for it; the failure text when the job
// cannot complete.
using BlockingRunner = std::function<std::expected<void, std::string>(std::function<void()> job)>;

// The blocking pool of the process's one executor.
BlockingRunner executor_blocking_pool();

// The server's view of the application: window "main" and script evaluation there.
std::shared_ptr<McpHost> make_app_host(platform::AppHandle app);

// The registered state, or "no MCP server".
std::expected<std::shared_ptr<McpState>, std::string> mcp_state(const platform::AppHandle& app);

// McpStatus with its members in the order enabled, error, exe, key, listening, name, port.
nlohmann::json mcp_status_json(McpState& state);

// The running executable's path with characters that cannot be shown replaced; empty when unknown.
std::string executable_path_text();

void apply_mcp_settings(const platform::AppHandle& app, std::shared_ptr<McpState> state);

// The three page commands. Each reads its arguments, runs the origin check and does its work;
// the result or failure text is for the call's resolver.
std::expected<nlohmann::json, std::string> mcp_settings(const platform::Invoke& call,
                                                        const OriginCheck& check_origin);
// Runs on a task of the executor (it waits for the apply on the blocking pool).
std::expected<nlohmann::json, std::string> mcp_configure(const platform::Invoke& call,
                                                         const OriginCheck& check_origin,
                                                         const BlockingRunner& run_blocking);
std::expected<nlohmann::json, std::string> mcp_reply(const platform::Invoke& call,
                                                     const OriginCheck& check_origin);

// Steps of the setup hook: load the settings, make and save a key when none is stored, the
// KX_MCP override for this run, register the state and apply it (on the calling thread).
void setup_mcp(const platform::AppHandle& app);

// The override: KX_MCP set to exactly "1".
bool mcp_forced_on();

}  // namespace mcp
