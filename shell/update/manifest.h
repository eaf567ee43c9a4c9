#pragma once
// The update manifest: {"version", "notes", "pub_date", "platforms": {key: {"url", "signature"}}},
// and what it offers to this program.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/update/version.h"

namespace update {

// An update found by a check and not yet installed: what is needed to download and install it.
struct Offer {
    std::string version;
    std::string notes;
    std::string url;
    std::string signature;  // the text of the package's minisign signature file
};

// Any thread. This build's platform key ("linux-x86_64" on a 64-bit PC), then its fallbacks.
std::vector<std::string> platform_keys();

// Any thread. The offer of a manifest to a program of version `current` on a platform with these
// keys (first match wins). None when the release is not newer, or carries no package for any of
// the keys; a manifest that cannot be read fails with its text.
std::expected<std::optional<Offer>, std::string> read_manifest(std::string_view text,
                                                               std::span<const std::string> keys,
                                                               const Version& current);

}  // namespace update
