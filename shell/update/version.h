#pragma once
// Semantic versions (major.minor.patch, an optional pre-release, build metadata ignored) and their
// order, by which an offered release is newer than the running one or not.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace update {

struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre;  // dot-separated pre-release identifiers; empty for a release
};

// Any thread. None when the text is not a semantic version.
std::optional<Version> parse_version(std::string_view text);

// Any thread. The precedence order of semantic versions: a pre-release stands below its release.
std::strong_ordering operator<=>(const Version& a, const Version& b);
bool operator==(const Version& a, const Version& b);

}  // namespace update
