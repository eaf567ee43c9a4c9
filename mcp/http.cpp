/*
 * Does the text work of the MCP server's HTTP side, without touching a socket or shared state.
 * parse_head fills an McpRequest through take_header, and the checks on length, host, origin and
 * key then read its optional fields, where an empty field means that the header was not sent. The
 * response head, the script that hands a body to the page and the answer for a page that is not
 * ready are built here as strings. trim_ascii and parse_whole_json also serve the bridge, so a
 * change to them affects both ends.
 */
#include "mcp/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "mcp/state.h"
#include "platform/ascii.h"
#include "platform/utf8.h"

namespace mcp {
namespace {

std::optional<std::string> url_host(const std::string& text) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url) return std::nullopt;
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    char* host = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || host == nullptr)
        return std::nullopt;
    // The host string is allocated by libcurl, so it is copied and then released with curl_free;
    // the unique_ptr covers only the URL handle.
    std::string result(host);
    curl_free(host);
    return result;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return platform::ascii_lower(x) == platform::ascii_lower(y);
           });
}

}  // namespace

// Returns a view into the argument, so the text behind it must outlive the result. Inner blanks
// stay: " a b " has first 1 and last 3 and gives the 3 characters "a b". Text of blanks alone
// gives an empty view.
std::string_view trim_ascii(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Keeps the four headers that the checks read and drops the others. A repeated header overwrites
// the earlier value.
void McpRequest::take_header(std::string_view raw_name, std::string_view raw_value) {
    std::string_view name = trim_ascii(raw_name);
    std::optional<std::string>* field = nullptr;
    if (equals_ignoring_case(name, "host")) {
        field = &host;
    } else if (equals_ignoring_case(name, "origin")) {
        field = &origin;
    } else if (equals_ignoring_case(name, "authorization")) {
        field = &authorization;
    } else if (equals_ignoring_case(name, "content-length")) {
        field = &content_length;
    } else {
        return;
    }
    // Replacing invalid UTF-8 never touches ASCII bytes, so cutting the raw line at ":" and blanks
    // first gives what cutting the replaced head would.
    *field = platform::lossy_utf8(trim_ascii(raw_value));
}

std::optional<McpRequest> parse_head(std::string_view head) {
    std::string_view rest = head;
    // Cuts the next line off `rest`. A last line without "\r\n" is taken whole and leaves `rest`
    // empty, which ends the header loop.
    auto next_line = [&rest]() {
        auto end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        return line;
    };

    std::string_view request_line = next_line();
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    auto word = [&](std::string_view& s) -> std::optional<std::string_view> {
        auto start = s.find_first_not_of(kBlanks);
        if (start == std::string_view::npos) return std::nullopt;
        s.remove_prefix(start);
        auto end = s.find_first_of(kBlanks);
        std::string_view w = s.substr(0, end);
        s.remove_prefix(end == std::string_view::npos ? s.size() : end);
        return w;
    };
    auto method = word(request_line);
    auto target = word(request_line);
    // Two words are enough; the HTTP version is not looked at.
    if (!method || !target) return std::nullopt;

    McpRequest request;
    request.method = platform::lossy_utf8(*method);
    // The query is cut off: "POST /mcp?x=1 HTTP/1.1" gives the path "/mcp". Without a "?" find
    // returns npos and the whole target is kept.
    request.path = platform::lossy_utf8(target->substr(0, target->find('?')));
    while (!rest.empty()) {
        std::string_view line = next_line();
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        request.take_header(line.substr(0, colon), line.substr(colon + 1));
    }
    return request;
}

// No value is returned only for a number too large for 64 bits, such as 18446744073709551616. A
// missing or malformed header counts as 0, so callers can tell "too large" from "no body".
std::optional<std::uint64_t> content_length(const McpRequest& request) {
    const auto& value = request.content_length;
    if (!value) return 0;
    std::string_view digits = *value;
    // from_chars accepts no plus sign, so one is removed by hand: "+12" gives 12, while "++12" and
    // "12a" fail the digit test and give 0.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    std::uint64_t length = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    if (err == std::errc::result_out_of_range) return std::nullopt;
    if (err != std::errc() || end != digits.data() + digits.size()) return 0;
    return length;
}

bool host_allowed(const McpRequest& request) {
    if (!request.host) return true;
    std::string_view value = *request.host;
    std::string_view name = value;
    // A bracketed IPv6 address has colons of its own, so it is cut at "]" instead of the first
    // colon: "[::1]:8080" splits into "[::1]" and ":8080". In both branches `value` is left with
    // what follows the name.
    if (value.starts_with('[')) {
        auto close = value.find(']');
        if (close == std::string_view::npos) return false;
        name = value.substr(0, close + 1);
        value.remove_prefix(close + 1);
    } else {
        auto colon = value.find(':');
        name = value.substr(0, colon);
        value.remove_prefix(colon == std::string_view::npos ? value.size() : colon);
    }
    if (!value.empty()) {
        // Whatever follows the name is a port: a colon and digits.
        if (value.front() != ':' || value.size() == 1 ||
            !std::all_of(value.begin() + 1, value.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            return false;
    }
    // The whole name is compared, so "LOCALHOST" passes and "localhost.example" does not. The port
    // is checked for its form alone.
    std::string lower = platform::ascii_lower(name);
    return lower == "localhost" || lower == "127.0.0.1" || lower == "[::1]";
}

bool origin_allowed(const McpRequest& request) {
    const auto& origin = request.origin;
    if (!origin || *origin == "null") return true;
    auto host = url_host(*origin);
    if (!host) return false;
    std::string lower = platform::ascii_lower(*host);
    // Both spellings of the IPv6 loopback are listed, so the result does not depend on whether
    // url_host returns it with brackets.
    return lower == "localhost" || lower == "127.0.0.1" || lower == "[::1]" || lower == "::1";
}

// An empty result stands for a missing header or another scheme, and key_matches refuses it for
// any stored key. The prefix is matched with its case, so "bearer " is not accepted.
std::string offered_key(const McpRequest& request) {
    constexpr std::string_view kPrefix = "Bearer ";
    const auto& value = request.authorization;
    if (!value || !value->starts_with(kPrefix)) return {};
    return std::string(trim_ascii(std::string_view(*value).substr(kPrefix.size())));
}

// Equal sizes are required first, which keeps offered[i] in range, and an empty stored key matches
// nothing. The loop then collects the differing bits of all positions: 'a' against 'c' leaves 2,
// and later equal characters cannot clear it.
bool key_matches(std::string_view stored, std::string_view offered) {
    if (stored.empty() || stored.size() != offered.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        difference |= static_cast<unsigned char>(stored[i] ^ offered[i]);
    }
    // Keeps the compiler from turning the loop into an early-exit comparison.
    volatile unsigned char settled = difference;
    return settled == 0;
}

std::string reason_phrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 202:
            return "Accepted";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        default:
            return "Error";
    }
}

// The caller must send exactly body_length bytes after this head. The content type and the extra
// header are written as they stand, so they must not contain line breaks.
std::string response_head(int status, std::size_t body_length,
                          std::optional<std::string_view> content_type,
                          std::optional<std::pair<std::string_view, std::string_view>> extra) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason_phrase(status) + "\r\n";
    head += "Content-Length: " + std::to_string(body_length) + "\r\n";
    head += "Connection: close\r\n";
    if (content_type) head += "Content-Type: " + std::string(*content_type) + "\r\n";
    if (extra) head += std::string(extra->first) + ": " + std::string(extra->second) + "\r\n";
    head += "\r\n";
    return head;
}

nlohmann::json parse_whole_json(std::string_view text) {
    // The parser takes a NUL byte as the end of its input, so text after one would go unread and
    // the value would wrongly pass as whole. Other trailing text, as in "{} {}", makes parse
    // return a discarded value by itself.
    if (text.find('\0') != std::string_view::npos)
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

std::optional<nlohmann::json> rpc_request_id(const nlohmann::json& message) {
    if (!message.is_object()) return std::nullopt;
    auto found = message.find("id");
    if (found == message.end()) return std::nullopt;
    // An explicit null id comes back as a JSON null, distinct from no id at all; not_ready_answer
    // treats both as a message that gets no answer.
    return *found;
}

std::optional<std::string> not_ready_answer(std::string_view body) {
    auto message = parse_whole_json(platform::lossy_utf8(body));
    if (message.is_discarded()) return std::nullopt;
    auto id = rpc_request_id(message);
    if (!id || id->is_null()) return std::nullopt;
    nlohmann::json answer = {{"error", {{"code", -32000}, {"message", not_ready_text()}}},
                             {"id", *id},
                             {"jsonrpc", "2.0"}};
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string handoff_script(std::uint64_t request_id, std::string_view body) {
    // The page reads the body as the not-ready answer does, invalid UTF-8 replaced; valid text
    // always writes as a JSON string literal.
    std::string literal = nlohmann::json(platform::lossy_utf8(body)).dump();
    std::string id = std::to_string(request_id);
    // The script picks the path inside the page: with a handler there, the id and body go to it;
    // otherwise it calls mcp_reply itself with missing true, so the waiting request is told at
    // once that the page is not ready.
    return "window.__kxMCP ? window.__kxMCP(" + id + ", " + literal +
           ") : window.__KX_IPC__.invoke('mcp_reply', { id: " + id +
           ", body: null, missing: true })";
}

std::string wrong_key_text() {
    return std::string(kProductName) +
           ": wrong or missing key (Authorization: Bearer …). The app's menu «Βοηθοί AI» shows it.";
}

std::string not_ready_text() {
    return std::string(kProductName) +
           " is not ready (its window is loading, or closed); try again in a moment.";
}

}  // namespace mcp
