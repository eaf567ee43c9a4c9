/*
 * Assembles the application's fixed configuration from constants. app_config joins the list from
 * csp_directives into one policy string and builds the updater settings as JSON, while
 * package_info supplies the descriptive names and the numeric version. Both return fresh values
 * and share no changeable state.
 */
#include "package/config.h"

namespace package {

// The release key pair's public half, in the form minisign writes it (comment line and key line),
// base64-encoded. The secret half signs releases and never enters the repository.
const std::string_view kUpdatePublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRThCODlBM0NDQUZDM0U5QQpSV1NhUHZ6S1BKcTQ2S0"
    "poNlFSdEFNNEF5RWI5RlpCSkZHVHJubmtuK1prTy9DZHp0WkxaRVgzcwo=";

std::string SemVer::text() const {
    // Major 1, minor 4 and patch 0 give "1.4.0", with no prefix or suffix.
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::vector<std::string> csp_directives() {
    // The two font hosts go to different directives: the stylesheet host to style-src, the font
    // file host to font-src. Swapping them would block both.
    const std::string fonts_css(kFontStyleHost);
    const std::string fonts_files(kFontFileHost);
    return {
        "default-src 'self'",
        "script-src 'self' 'unsafe-inline' 'unsafe-eval' 'wasm-unsafe-eval' blob:",
        "style-src 'self' 'unsafe-inline' " + fonts_css,
        "font-src 'self' data: " + fonts_files,
        "img-src 'self' data: blob:",
        "media-src 'self' blob: data:",
        "connect-src 'self' ipc: http://ipc.localhost data: blob:",
        "worker-src 'self' blob:",
        "object-src 'none'",
        "base-uri 'self'",
    };
}

AppConfig app_config() {
    std::string csp;
    for (const auto& directive : csp_directives()) {
        // The separator goes before every directive but the first, so the policy neither starts
        // nor ends with "; ".
        if (!csp.empty()) csp += "; ";
        csp += directive;
    }
    nlohmann::ordered_json updater;
    // The braces make a JSON array with one address; the nested pair given to "windows" below
    // makes an object instead.
    updater["endpoints"] = {std::string(kUpdateServer) + std::string(kUpdatePath)};
    updater["pubkey"] = std::string(kUpdatePublicKey);
    updater["requireSignedVersion"] = true;
    updater["windows"] = {{"installMode", "passive"}};
    return AppConfig{
        .product_name = "Vintrelle",
        .binary_name = "vintrelle",
        .version = std::string(kVersion),
        .identifier = "com.qendo.vintrelle.desktop",
        .frontend_dist = "../dist",
        .icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                  "icons/icon.ico"},
        .csp = std::move(csp),
        .updater = std::move(updater),
    };
}

PackageInfo package_info() {
    return PackageInfo{
        .name = "Vintrelle",
        .version = {kVersionMajor, kVersionMinor, kVersionPatch},
        .authors = "",
        .description = "Nordavel desktop app: the site's page inside a window, offline",
        .package_name = "kx-vintrelle",
    };
}

}  // namespace package
