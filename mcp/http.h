#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace mcp {

inline constexpr std::size_t kMaxHead = 8 * 1024 * 1024;
inline constexpr std::size_t kMaxBody = 8 * 1024 * 1024;
inline constexpr std::size_t kReadChunk = 16 * 1024;

struct McpRequest {
    std::string method;
    std::string path;  // up to the first "?"
    // Only the headers that the server reads are kept, each trimmed; a repeated one keeps its last
    // value. Every other line is dropped as it is read, so a head of a million header lines holds
    // no more than one of four.
    std::optional<std::string> host;
    std::optional<std::string> origin;
    std::optional<std::string> authorization;
    std::optional<std::string> content_length;
    std::string body;

    // Keeps the value when the name (trimmed, any case) is one of the four above.
    void take_header(std::string_view name, std::string_view value);
};

std::string_view trim_ascii(std::string_view text);

// Splits the head (the bytes before the blank line) into method, path and headers; none when
// the request line has fewer than two words.
std::optional<McpRequest> parse_head(std::string_view head);

// The "content-length" value as a decimal number, a leading "+" allowed; 0 when absent or not a
// number. None when it does not fit 64 bits, which no cap admits.
std::optional<std::uint64_t> content_length(const McpRequest& request);

// Host rule: no header, or a loopback name ("localhost", "127.0.0.1", "[::1]", any case) with or
// without a port. A page of another name that resolves to this machine (DNS rebinding) is refused.
bool host_allowed(const McpRequest& request);

// Origin rule: no header, exactly "null", or a URL whose host is a loopback name.
bool origin_allowed(const McpRequest& request);

// What the client offers after "Bearer " (case-sensitive prefix), trimmed; empty otherwise.
std::string offered_key(const McpRequest& request);

// Compares over the whole length without stopping at the first difference; an empty stored key
// refuses everything.
bool key_matches(std::string_view stored, std::string_view offered);

std::string reason_phrase(int status);

std::string response_head(int status, std::size_t body_length,
                          std::optional<std::string_view> content_type,
                          std::optional<std::pair<std::string_view, std::string_view>> extra);

// The text parsed as one whole JSON value; discarded when anything but white space follows the
// value. A NUL byte anywhere makes it discarded as well: no JSON text holds one, and the parser
// would otherwise take it for the end of the input.
nlohmann::json parse_whole_json(std::string_view text);

// The "id" member of a parsed message, copied; none for a non-object or a message without one.
std::optional<nlohmann::json> rpc_request_id(const nlohmann::json& message);

// The not-ready answer for the posted body: the JSON text of the -32000 error, or none when the
// body has no usable id (the server then answers 202 with nothing).
std::optional<std::string> not_ready_answer(std::string_view body);

// The script that hands one request to the page's answerer, or lets the page report that it has
// none through the reply command.
std::string handoff_script(std::uint64_t request_id, std::string_view body);

std::string wrong_key_text();
std::string not_ready_text();

}  // namespace mcp
