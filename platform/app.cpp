#include "platform/app.h"

namespace platform {

std::string app_page_url(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string(kPageScheme) + "://" + std::string(kPageAuthority) + "/" + std::string(path);
}

}  // namespace platform
