#pragma once
// The application context, built once before the event loop starts.

#include <optional>

#include "package/assets.h"
#include "package/config.h"
#include "package/icon.h"

namespace package {

struct AppContext {
    AppConfig config;
    PackageInfo package;
    const AssetStore* assets = nullptr;
    std::optional<IconImage> icon;  // none when the icon cannot be decoded
};

// The large-icon size that the window icon is decoded at.
inline constexpr int kLargeIconSize = 32;

// Any thread (the start runs it on a thread of its own).
AppContext build_context(const AssetStore& assets);

}  // namespace package
