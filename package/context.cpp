#include "package/context.h"

namespace package {

namespace generated {
extern const std::span<const std::uint8_t> kIcon;
}

std::span<const std::uint8_t> embedded_icon() { return generated::kIcon; }

AppContext build_context(const AssetStore& assets) {
    AppContext context{app_config(), package_info(), &assets, std::nullopt};
    // A missing or broken icon leaves the windows with the toolkit's default icon.
    if (auto icon = decode_ico(embedded_icon(), kLargeIconSize)) context.icon = std::move(*icon);
    return context;
}

}  // namespace package
