#pragma once
// The page assets, compressed with Brotli at build time from dist/ and looked up by exact key.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace package {

struct AssetEntry {
    std::string_view key;                      // the path below the page's root, beginning with "/"
    std::span<const std::uint8_t> compressed;  // one Brotli stream
};

class AssetStore {
  public:
    // The table compiled into the executable.
    static const AssetStore& embedded();

    explicit AssetStore(std::span<const AssetEntry> entries) : entries_(entries) {}

    // Any thread. The entry under exactly this key (case-sensitive), or none.
    std::optional<AssetEntry> find(std::string_view key) const;

    // Any thread. The decompressed bytes under this key; none when there is no such key; fails
    // with a text when the stored stream does not decode.
    std::optional<std::expected<std::string, std::string>> get(std::string_view key) const;

    std::span<const AssetEntry> entries() const { return entries_; }

  private:
    std::span<const AssetEntry> entries_;
};

// Any thread. Decodes one Brotli stream.
std::expected<std::string, std::string> brotli_decompress(std::span<const std::uint8_t> data);

// The content type served for a key, by its extension ("text/html; charset=utf-8" for .html).
std::string mime_type_for(std::string_view key);

}  // namespace package
