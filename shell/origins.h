#pragma once
// What counts as the application's own origin, the caller check of every command, and the
// navigation policy of every window.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app.h"

namespace shell {

// A URL parsed as an absolute URL (libcurl's parser, browser-like): scheme in lower case, host
// when the URL has one (lower case), and the serialised text.
struct Url {
    std::string scheme;
    std::optional<std::string> host;
    std::string text;
};

// Any thread. Fails with "relative URL without a base" for a text with no scheme, or with the
// parser's text.
std::expected<Url, std::string> parse_url(std::string_view text);

// Any thread. True only for the pages of the application, "vintrelle://localhost/<path>".
bool is_app_origin(const Url& url);
// Any thread. A text that does not parse is no app origin.
bool is_app_origin(std::string_view url_text);

// Any thread. The calling web view's current URL, none when it could not be read. Fails with
// "not allowed".
std::expected<void, std::string> check_origin(const std::optional<std::string>& current_url);

// Main thread (the navigation policy). App origins navigate; mailto, http and https go to the
// opener (its failure ignored) and the window stays; anything else is refused.
bool allow_navigation(platform::App& app, const std::string& url);

}  // namespace shell
