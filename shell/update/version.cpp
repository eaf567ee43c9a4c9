/*
 * Parses semantic versions strictly and orders them by that standard's precedence rules.
 * parse_version cuts off the build part, then the pre-release part, and requires exactly three
 * numbers in what remains. The comparison relies on this checking: pre-release identifiers stay as
 * text, and numeric ones can be compared by length because parsing refused leading zeros.
 */
#include "shell/update/version.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace update {

namespace {

// Empty text is not a number, although all_of alone would accept it.
bool all_digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A numeric part: digits only, no leading zero (except "0" itself), fits 64 bits.
std::optional<std::uint64_t> number(std::string_view s) {
    if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Catches overflow: 18446744073709551616 is all digits but one too large for 64 bits.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

bool identifier_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

std::vector<std::string_view> split_dots(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Gives at least one part, and empty parts are kept so that callers can refuse them: "1..2"
    // yields "1", "" and "2".
    while (true) {
        std::size_t dot = s.find('.', start);
        parts.push_back(s.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

// The flag is set for pre-release parts only: "1.0.0-01" is refused, while "1.0.0+01" is accepted.
bool valid_identifiers(std::string_view s, bool numeric_without_leading_zero) {
    for (std::string_view id : split_dots(s)) {
        if (id.empty() || !std::all_of(id.begin(), id.end(), identifier_char)) return false;
        if (numeric_without_leading_zero && all_digits(id) && id.size() > 1 && id[0] == '0')
            return false;
    }
    return true;
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
    std::string_view core = text;
    // The plus is sought before the dash because a build part may contain dashes: in "1.0.0+a-b"
    // there is no pre-release. The build part is checked and then dropped, so it does not affect
    // comparisons.
    if (std::size_t plus = core.find('+'); plus != std::string_view::npos) {
        if (!valid_identifiers(core.substr(plus + 1), false)) return std::nullopt;
        core = core.substr(0, plus);
    }
    std::string_view pre;
    bool has_pre = false;
    // Only the first dash separates; "1.0.0-a-b" has the single identifier "a-b". A trailing dash
    // with nothing after it fails the identifier check.
    if (std::size_t dash = core.find('-'); dash != std::string_view::npos) {
        pre = core.substr(dash + 1);
        core = core.substr(0, dash);
        has_pre = true;
        if (!valid_identifiers(pre, true)) return std::nullopt;
    }
    auto parts = split_dots(core);
    if (parts.size() != 3) return std::nullopt;
    auto major = number(parts[0]), minor = number(parts[1]), patch = number(parts[2]);
    if (!major || !minor || !patch) return std::nullopt;
    Version v{*major, *minor, *patch, {}};
    if (has_pre)
        for (std::string_view id : split_dots(pre)) v.pre.emplace_back(id);
    return v;
}

std::strong_ordering operator<=>(const Version& a, const Version& b) {
    // The numbers compare as integers from left to right, so 1.10.0 is above 1.9.0.
    if (auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch);
        c != 0)
        return c;
    // A release outranks every pre-release of it.
    if (a.pre.empty() != b.pre.empty())
        return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    // The first differing identifier decides. Numeric ones are compared without conversion, so
    // they may exceed 64 bits: rc.9 is below rc.10 because "9" is shorter.
    for (std::size_t i = 0; i < a.pre.size() && i < b.pre.size(); ++i) {
        const std::string& x = a.pre[i];
        const std::string& y = b.pre[i];
        bool xn = all_digits(x), yn = all_digits(y);
        if (xn && yn) {
            // Equal-length digit strings without leading zeros order as their numbers.
            if (auto c = x.size() <=> y.size(); c != 0) return c;
            if (auto c = x <=> y; c != 0) return c;
        } else if (xn != yn) {
            // A numeric identifier ranks below one with letters or dashes: 1.0.0-1 comes before
            // 1.0.0-alpha.
            return xn ? std::strong_ordering::less : std::strong_ordering::greater;
        } else if (auto c = x <=> y; c != 0) {
            return c;
        }
    }
    // All shared identifiers are equal here, so the longer list wins: alpha is below alpha.1. Two
    // releases, both with empty lists, come out equal.
    return a.pre.size() <=> b.pre.size();
}

// Defined through the ordering so the two cannot disagree; a custom <=> does not supply == by
// itself.
bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }

}  // namespace update
