#pragma once
// The application's own configuration: names, version, identifier, content security policy,
// updater settings, package information, and the settings that are constants in one place.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "package/identity.h"

namespace package {

// Settings (addresses and keys that the maker may change).
inline constexpr std::string_view kUpdateServer = "https://updates.qendo.gr";
inline constexpr std::string_view kUpdatePath = "/vintrelle/update.json";
inline constexpr std::string_view kDownloadServer = "https://downloads.qendo.gr";
// Where a user takes a release by hand (the update card offers it when an installation fails).
inline constexpr std::string_view kDownloadPage = "https://downloads.qendo.gr/vintrelle";
inline constexpr std::string_view kMakerWebAddress = "qendo.gr";
inline constexpr std::string_view kMakerName = "Qendo";
inline constexpr std::string_view kFontStyleHost = "https://fonts.googleapis.com";
inline constexpr std::string_view kFontFileHost = "https://fonts.gstatic.com";
// The label of the laboratory page's window: the menu, the start-up and the MCP server's hand-off
// all address the page in it.
inline constexpr std::string_view kMainWindowLabel = "main";
// A minisign public-key file (comment line and key line), base64.
extern const std::string_view kUpdatePublicKey;

struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string text() const;
};

struct AppConfig {
    std::string product_name;
    std::string binary_name;
    std::string version;
    std::string identifier;
    std::string frontend_dist;
    std::vector<std::string> icons;
    std::string csp;
    nlohmann::ordered_json updater;  // {"endpoints", "pubkey", "requireSignedVersion", "windows"}
};

struct PackageInfo {
    std::string name;
    SemVer version;
    std::string authors;
    std::string description;
    std::string package_name;
};

// Any thread.
AppConfig app_config();
PackageInfo package_info();

// The ten directives of the content security policy, in order.
std::vector<std::string> csp_directives();

}  // namespace package
