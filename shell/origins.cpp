#include "shell/origins.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/ascii.h"

namespace shell {

namespace {

bool is_special(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
           scheme == "ftp" || scheme == "file";
}

// The scheme of an absolute URL: an ASCII letter, then letters, digits, "+", "-" or ".", then ":".
std::optional<std::size_t> scheme_end(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    for (std::size_t i = 1; i < text.size(); ++i) {
        unsigned char c = text[i];
        if (c == ':') return i;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return std::nullopt;
}

std::string curl_error_text(CURLUcode code) {
    std::string text = curl_url_strerror(code);
    if (!text.empty()) text[0] = platform::ascii_lower(text[0]);
    return text;
}

struct CurlUrlFree {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};

std::optional<std::string> get_part(CURLU* h, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(h, part, &value, flags) != CURLUE_OK || !value) return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
}

}  // namespace

std::expected<Url, std::string> parse_url(std::string_view input) {
    // As browsers do, leading and trailing blanks and control characters are no part of the URL.
    while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20)
        input.remove_prefix(1);
    while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20)
        input.remove_suffix(1);
    auto colon = scheme_end(input);
    if (!colon) return std::unexpected(std::string("relative URL without a base"));
    std::string scheme = platform::ascii_lower(input.substr(0, *colon));
    std::string_view rest = input.substr(*colon + 1);

    bool authority = rest.starts_with("//");
    if (is_special(scheme)) {
        // Browsers read any run of slashes (or backslashes) after a special scheme as "//".
        std::size_t slashes = 0;
        while (slashes < rest.size() && (rest[slashes] == '/' || rest[slashes] == '\\')) ++slashes;
        rest.remove_prefix(slashes);
        authority = true;
        if (scheme == "file") {
            Url url{scheme, std::nullopt, "file:///" + std::string(rest)};
            return url;
        }
    } else if (authority) {
        rest.remove_prefix(2);
    }
    if (!authority) {
        // An opaque URL (mailto:, data:, blob:, about:): it has no host.
        return Url{scheme, std::nullopt, scheme + ":" + std::string(rest)};
    }

    std::unique_ptr<CURLU, CurlUrlFree> h(curl_url());
    if (!h) return std::unexpected(std::string("out of memory"));
    std::string text = scheme + "://" + std::string(rest);
    auto code = curl_url_set(h.get(), CURLUPART_URL, text.c_str(),
                             CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE);
    if (code != CURLUE_OK) return std::unexpected(curl_error_text(code));
    std::optional<std::string> host = get_part(h.get(), CURLUPART_HOST);
    if (host) {
        *host = platform::ascii_lower(*host);
        curl_url_set(h.get(), CURLUPART_HOST, host->c_str(), 0);
    } else if (is_special(scheme)) {
        return std::unexpected(std::string("empty host"));
    }
    auto serialised = get_part(h.get(), CURLUPART_URL, CURLU_NO_DEFAULT_PORT);
    if (!serialised) return std::unexpected(std::string("the URL cannot be written"));
    return Url{scheme, host, *serialised};
}

bool is_app_origin(const Url& url) {
    // Only the origin that really serves the application's pages. The command channel is a
    // message handler of the web view, not an address; and nothing of ours is served over http or
    // https, where every *.localhost name reaches whatever program listens on this machine. Nor
    // does any page of ours live at a data:, blob: or about: address, which any page can make.
    static const std::string kPagePrefix = platform::app_page_url("");
    return url.scheme == platform::kPageScheme && url.host == platform::kPageAuthority &&
           url.text.starts_with(kPagePrefix);
}

bool is_app_origin(std::string_view url_text) {
    auto url = parse_url(url_text);
    return url && is_app_origin(*url);
}

std::expected<void, std::string> check_origin(const std::optional<std::string>& current_url) {
    if (current_url && is_app_origin(*current_url)) return {};
    return std::unexpected(std::string("not allowed"));
}

bool allow_navigation(platform::App& app, const std::string& url_text) {
    auto url = parse_url(url_text);
    if (!url) return false;
    if (is_app_origin(*url)) return true;
    if (url->scheme == "mailto" || url->scheme == "https" || url->scheme == "http") {
        (void)app.opener().open_url(url_text);
    }
    return false;
}

}  // namespace shell
