#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace bridge {

inline constexpr std::chrono::seconds kConnectTimeout{2};
inline constexpr std::chrono::seconds kAnswerTimeout{200};
inline constexpr std::chrono::seconds kLaunchWait{60};
inline constexpr std::chrono::milliseconds kLaunchPoll{500};
inline constexpr std::chrono::milliseconds kProbeTimeout{300};

struct Answered {
    std::optional<std::string> body;  // none for HTTP 202
};
struct Unreachable {};
struct Failed {
    std::string message;
};
using PostOutcome = std::variant<Answered, Unreachable, Failed>;

// Posts one JSON-RPC message to the local server and reads its answer.
PostOutcome post_to_app(std::uint16_t port, const std::string& key, std::string_view body);

// The -32000 error for a request with a usable id; none for a notification or an unreadable line.
std::optional<std::string> bridge_error_reply(const nlohmann::json& request,
                                              std::string_view message);

// The line without one trailing "\n", then one "\r", then trimmed of white space at both ends.
std::string trim_line(std::string_view line);

std::string not_running_text();
std::string not_json_text();

// The answer as one output line: none when the body is not exactly one JSON value (nothing but
// white space around it), since the assistant reads every line as one message.
std::optional<std::string> answer_line(std::string_view body);

// Starts the running executable again, with no arguments, KX_MCP=1 added to the environment and
// its standard streams on /dev/null; not waited for. False when it could not be started.
bool launch_app();

struct BridgeOptions {
    std::function<bool()> launch = launch_app;
    std::chrono::milliseconds launch_wait = kLaunchWait;
};

// The loop over `in`, writing answers to `out`; returns when the input ends.
void relay_lines(std::FILE* in, std::FILE* out, const BridgeOptions& options);

// The bridge mode of the executable: relays standard input to the server until the input ends
// and returns the exit code (0).
int run_bridge();

}  // namespace bridge
