#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace mcp {

inline constexpr std::uint16_t kDefaultPort = 8770;
inline constexpr std::uint16_t kMinPort = 1024;
inline constexpr const char* kAppIdentifier = "com.qendo.vintrelle.desktop";
inline constexpr const char* kSettingsFileName = "mcp.json";
inline constexpr std::size_t kKeyLength = 32;
// The file holds about 70 bytes; anything far larger is not a settings file.
inline constexpr std::size_t kMaxSettingsFile = 64 * 1024;

struct McpSettings {
    std::string key;  // kKeyLength lowercase hex characters once made; empty until then
    std::uint16_t port = kDefaultPort;
    bool enabled = false;

    bool operator==(const McpSettings&) const = default;
};

// APPDATA when set and not empty, else XDG_CONFIG_HOME, else $HOME/.config; then the
// application folder and mcp.json. None when no folder can be named.
std::optional<std::filesystem::path> mcp_settings_path();

// Never fails: every problem with the file gives the defaults of the field concerned. Reads only
// a regular file (no link, FIFO or device) of at most kMaxSettingsFile bytes, and makes the file
// and its folder private when others may read them.
McpSettings load_mcp_settings();

// Parses the file's bytes field by field: a field that is missing, of another type or out of range
// keeps its default, so a damaged file never stops the program (exposed for tests).
McpSettings parse_mcp_settings(std::string_view bytes);

// The compact object with "enabled", "key" and "port" in that order.
std::string serialize_mcp_settings(const McpSettings& settings);

// Writes the file (folder 0700, file 0600: the key is a secret) through a temporary file in the
// folder, flushed and renamed over the old one; "no config folder" when there is no path, else
// the system's error text.
std::expected<void, std::string> save_mcp_settings(const McpSettings& settings);

// 32 lowercase hexadecimal characters from two passes of a randomly keyed SipHash-1-3.
std::string new_mcp_key();

}  // namespace mcp
