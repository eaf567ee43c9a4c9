/*
 * Checks the functions beneath the HTTP endpoint directly, with no socket or thread: parsing a
 * request head, judging its length, origin, host and key, writing a response head, and building
 * the not-ready answer and the script that hands a body to the page. The header checks get their
 * request from with_headers, while the parser tests feed raw bytes to parse_head. Most
 * expectations are exact strings, so a change in header order, JSON key order or script spacing
 * fails here. The last test covers the UTF-8 repair that several others meet indirectly.
 */
#include <gtest/gtest.h>

#include <string>

#include "mcp/http.h"
#include "platform/utf8.h"

namespace {

// Passes the pairs to take_header in the given order, so the checks see fields filled by that
// method without going through parse_head. An empty list leaves each header absent, which is how
// the missing-header cases are made.
mcp::McpRequest with_headers(std::vector<std::pair<std::string, std::string>> headers) {
    mcp::McpRequest request;
    request.method = "POST";
    request.path = "/mcp";
    for (const auto& [name, value] : headers) request.take_header(name, value);
    return request;
}

TEST(McpParseHead, SplitsRequestLineAndKeepsTheHeadersItReads) {
    // One head mixes the awkward forms: blanks around names and values, odd capitals, a line
    // without a colon that is skipped, a repeated Origin whose later value wins, and a last line
    // with no line end.
    auto request = mcp::parse_head(
        "POST /mcp?session=1 HTTP/1.1\r\nHost: x\r\n  Content-Type :  application/json \r\n"
        "no colon here\r\n ORIGIN : first\r\norigin: second\r\nAuthorization:\r\n"
        "content-LENGTH:  12 ");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->path, "/mcp");
    EXPECT_EQ(request->host, "x");
    EXPECT_EQ(request->origin, "second");
    // An empty header is stored as "" and not left absent; an empty optional would compare unequal
    // here.
    EXPECT_EQ(request->authorization, "");
    EXPECT_EQ(request->content_length, "12");

    auto bare = mcp::parse_head("GET / HTTP/1.1\r\nContent-Type: a\r\nX-Other: b");
    ASSERT_TRUE(bare.has_value());
    // Headers other than these four leave no trace in them, so all four optionals must still be
    // empty.
    EXPECT_FALSE(bare->host || bare->origin || bare->authorization || bare->content_length);
}

TEST(McpParseHead, NeedsMethodAndPath) {
    EXPECT_FALSE(mcp::parse_head("POST").has_value());
    EXPECT_FALSE(mcp::parse_head("").has_value());
    // Blanks alone yield no words, and a good header on the next line does not make up for that.
    EXPECT_FALSE(mcp::parse_head("   \r\nHost: x").has_value());
    // The version word is not required: two words are enough.
    auto two_words = mcp::parse_head("GET /");
    ASSERT_TRUE(two_words.has_value());
    EXPECT_EQ(two_words->method, "GET");
    EXPECT_EQ(two_words->path, "/");
}

TEST(McpParseHead, InvalidUtf8IsReplacedNotRefused) {
    auto request = mcp::parse_head("POST /m\xff HTTP/1.1\r\nOrigin: a\xc3\r\n");
    ASSERT_TRUE(request.has_value());
    // The stray byte FF becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(request->path, "/m\xEF\xBF\xBD");
    // C3 opens a two-byte sequence that the line end cuts short, so the lone lead byte is replaced
    // too.
    EXPECT_EQ(request->origin, "a\xEF\xBF\xBD");
}

TEST(McpContentLength, ReadsDecimalWithOptionalPlus) {
    // An expected nullopt means the number does not fit 64 bits. Absent, signed negative or
    // malformed values all count as 0. The 23-digit row is over the 20-digit maximum of a 64-bit
    // integer, while 8388609, one above 8 MiB, is still returned as it stands: no size limit
    // applies at this level.
    struct Case {
        std::optional<std::string> value;
        std::optional<std::uint64_t> expected;
    };
    for (const auto& [value, expected] : std::vector<Case>{
             {std::nullopt, 0},
             {"12", 12},
             {"+12", 12},
             {"8388608", 8388608},
             {"8388609", 8388609},
             {"-5", 0},
             {"abc", 0},
             {"12abc", 0},
             {"", 0},
             {"+", 0},
             {"99999999999999999999999", std::nullopt},
         }) {
        auto request = value ? with_headers({{"content-length", *value}}) : with_headers({});
        EXPECT_EQ(mcp::content_length(request), expected) << value.value_or("(absent)");
    }
}

TEST(McpOrigin, LoopbackHostsAndNullPass) {
    // The word null must match exactly, but host names ignore case, and scheme and port do not
    // matter. The host must match whole, so localhost.example.com fails. In the last row the host
    // ends at the '#', which leaves evil.com; the text after '@' is not part of it.
    struct Case {
        const char* origin;
        bool allowed;
    };
    for (auto [origin, allowed] : {
             Case{"null", true},
             Case{"http://localhost", true},
             Case{"http://LOCALHOST:5173", true},
             Case{"https://127.0.0.1:8443", true},
             Case{"http://[::1]:3000", true},
             Case{"vintrelle://localhost", true},
             Case{"Null", false},
             Case{"", false},
             Case{"localhost", false},
             Case{"http://localhost.example.com", false},
             Case{"http://example.com", false},
             Case{"http://127.0.0.2", false},
             Case{"file:///etc/passwd", false},
             Case{"http://evil.com#@localhost", false},
         }) {
        EXPECT_EQ(mcp::origin_allowed(with_headers({{"origin", origin}})), allowed) << origin;
    }
    // No Origin header at all passes, unlike the empty one in the table.
    EXPECT_TRUE(mcp::origin_allowed(with_headers({})));
}

TEST(McpHost, LoopbackNamesWithOrWithoutAPortPass) {
    // A port is optional, but after a colon it must be there and be all digits, so "localhost:"
    // and "localhost:87x0" fail. An IPv6 host needs its closing bracket.
    struct Case {
        const char* host;
        bool allowed;
    };
    for (auto [host, allowed] : {
             Case{"127.0.0.1", true},
             Case{"127.0.0.1:8770", true},
             Case{"localhost:8770", true},
             Case{"LocalHost", true},
             Case{"[::1]:8770", true},
             Case{"[::1]", true},
             Case{"evil.example:8770", false},
             Case{"vintrelle.localhost:8770", false},
             Case{"127.0.0.1.nip.io:8770", false},
             Case{"localhost:87x0", false},
             Case{"localhost:", false},
             Case{"[::1", false},
             Case{"127.0.0.2", false},
             Case{"", false},
         }) {
        EXPECT_EQ(mcp::host_allowed(with_headers({{"host", host}})), allowed) << host;
    }
    // As with Origin, an absent Host passes while an empty one does not.
    EXPECT_TRUE(mcp::host_allowed(with_headers({})));
}

TEST(McpKey, OfferedAfterExactBearerPrefix) {
    // The prefix is case-sensitive and needs its blank; blanks around the key itself are dropped.
    // Whatever does not fit offers "", which key_matches refuses even against an empty key.
    struct Case {
        std::optional<std::string> header;
        std::string offered;
    };
    for (const auto& [header, offered] : std::vector<Case>{
             {"Bearer abc", "abc"},
             {"Bearer    abc  ", "abc"},
             {"bearer abc", ""},
             {"BEARER abc", ""},
             {"Bearerabc", ""},
             {"Basic abc", ""},
             {std::nullopt, ""},
         }) {
        auto request = header ? with_headers({{"authorization", *header}}) : with_headers({});
        EXPECT_EQ(mcp::offered_key(request), offered) << header.value_or("(absent)");
    }
}

TEST(McpKey, MatchesOnlyTheWholeNonEmptyKey) {
    EXPECT_TRUE(mcp::key_matches("abcd", "abcd"));
    EXPECT_FALSE(mcp::key_matches("abcd", "abce"));
    EXPECT_FALSE(mcp::key_matches("abcd", "xbcd"));
    EXPECT_FALSE(mcp::key_matches("abcd", "abc"));
    EXPECT_FALSE(mcp::key_matches("abcd", "abcde"));
    // Two empty strings are equal but must not match, or a server with no key set would accept
    // requests that carry none.
    EXPECT_FALSE(mcp::key_matches("", ""));
}

TEST(McpResponse, HeadLinesInOrder) {
    // The optional lines follow the three fixed ones, and the blank line ends the head in every
    // case.
    EXPECT_EQ(mcp::response_head(200, 5, "application/json", std::nullopt),
              "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n"
              "Content-Type: application/json\r\n\r\n");
    EXPECT_EQ(mcp::response_head(405, 0, std::nullopt, std::pair{"Allow", "POST"}),
              "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n"
              "Allow: POST\r\n\r\n");
    EXPECT_EQ(mcp::response_head(202, 0, std::nullopt, std::nullopt),
              "HTTP/1.1 202 Accepted\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}

TEST(McpResponse, ReasonPhrases) {
    for (auto [status, reason] :
         std::vector<std::pair<int, const char*>>{{200, "OK"},
                                                  {202, "Accepted"},
                                                  {401, "Unauthorized"},
                                                  {403, "Forbidden"},
                                                  {404, "Not Found"},
                                                  {405, "Method Not Allowed"},
                                                  {500, "Error"},
                                                  {418, "Error"}}) {
        // A status without a phrase of its own, such as 418, gets the same "Error" as 500.
        EXPECT_EQ(mcp::reason_phrase(status), reason);
    }
}

TEST(McpNotReady, CarriesTheRequestIdWithItsType) {
    const std::string message =
        "Vintrelle is not ready (its window is loading, or closed); try again in a moment.";
    // The id is written back as the JSON value it was: 7 stays a number, "a\"b" keeps its escape
    // and 1.5 its fraction.
    EXPECT_EQ(mcp::not_ready_answer(R"({"jsonrpc":"2.0","id":7,"method":"ping"})"),
              R"({"error":{"code":-32000,"message":")" + message + R"("},"id":7,"jsonrpc":"2.0"})");
    EXPECT_EQ(
        mcp::not_ready_answer(R"({"id":"a\"b","method":"x"})"),
        R"({"error":{"code":-32000,"message":")" + message + R"("},"id":"a\"b","jsonrpc":"2.0"})");
    EXPECT_EQ(
        mcp::not_ready_answer(R"({"id":1.5})"),
        R"({"error":{"code":-32000,"message":")" + message + R"("},"id":1.5,"jsonrpc":"2.0"})");
}

TEST(McpNotReady, NoUsableIdGivesNothing) {
    // Covers a missing id, a null id, text that is no JSON, JSON that is no object, and a bad byte
    // outside a string, which no replacement turns into a value.
    for (const char* body :
         {R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
          R"({"id":null,"method":"ping"})", "not json", "", "[1,2]", "7", "{\"id\":\xff}"}) {
        EXPECT_FALSE(mcp::not_ready_answer(body).has_value()) << body;
    }
}

TEST(McpNotReady, BytesAfterTheValueMakeItJsonThatDoesNotParse) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL bytes in the string; a plain literal would end at the
    // first one.
    for (const std::string& body : {"{\"id\":1}\0"s, "{\"id\":1}{\"id\":2}"s, "{\"id\":1} x"s,
                                    "{\"id\":1,\"m\":\"a\0b\"}"s, "\0{\"id\":1}"s}) {
        EXPECT_FALSE(mcp::not_ready_answer(body).has_value()) << body;
    }
    // White space after the value is no part of it.
    EXPECT_TRUE(mcp::not_ready_answer("{\"id\":1} \r\n\t").has_value());
}

TEST(McpNotReady, InvalidUtf8InsideAStringStillFindsTheId) {
    auto answer = mcp::not_ready_answer("{\"id\":3,\"method\":\"\xff\"}");
    ASSERT_TRUE(answer.has_value());
    // The comma in the search text makes sure the whole id is 3, not the start of a longer number.
    EXPECT_NE(answer->find("\"id\":3,"), std::string::npos);
}

TEST(McpHandoff, ScriptCallsThePageOrReportsMissing) {
    // The body is quoted once more as a string literal, so each quote gains a backslash and the
    // two characters \n become \\n, while the apostrophe stays. The request id appears twice, once
    // in each branch.
    EXPECT_EQ(mcp::handoff_script(12, R"({"id":1,"x":"a'b\n"})"),
              "window.__kxMCP ? window.__kxMCP(12, \"{\\\"id\\\":1,\\\"x\\\":\\\"a'b\\\\n\\\"}\")"
              " : window.__KX_IPC__.invoke('mcp_reply', { id: 12, body: null, missing: true })");
}

TEST(McpHandoff, InvalidUtf8InTheBodyIsReplaced) {
    EXPECT_EQ(mcp::handoff_script(1, "{\"m\":\"a\xff\"}"),
              "window.__kxMCP ? window.__kxMCP(1, \"{\\\"m\\\":\\\"a\xEF\xBF\xBD\\\"}\") : "
              "window.__KX_IPC__.invoke('mcp_reply', { id: 1, body: null, missing: true })");
}

TEST(McpUtf8, LossyReplacesEachMaximalBadSequence) {
    EXPECT_EQ(platform::lossy_utf8("a\xffz"), "a\xEF\xBF\xBDz");
    // A truncated three-byte sequence is one replacement, not two.
    EXPECT_EQ(platform::lossy_utf8("\xE2\x82z"), "\xEF\xBF\xBDz");
    // ED A0 80 would encode a surrogate. ED cannot be followed by A0, so no two bytes belong
    // together and each gets its own replacement.
    EXPECT_EQ(platform::lossy_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(platform::lossy_utf8("Θύρα €"), "Θύρα €");
    EXPECT_TRUE(platform::is_valid_utf8("Θύρα 𝄞"));
    // C0 AF is an overlong form of '/', and F4 90 80 80 below would be U+110000, one past the last
    // code point.
    EXPECT_FALSE(platform::is_valid_utf8("\xC0\xAF"));
    EXPECT_FALSE(platform::is_valid_utf8("\xF4\x90\x80\x80"));
}

}  // namespace
