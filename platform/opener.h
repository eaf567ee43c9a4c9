#pragma once
// The opener service: URLs and files handed to the system's default handler.

#include <expected>
#include <filesystem>
#include <string>

namespace platform {

class Opener {
  public:
    virtual ~Opener() = default;

    // Any thread. Hands the URL text (mailto:, http:, https:, ...) to the default handler.
    virtual std::expected<void, std::string> open_url(const std::string& url) = 0;

    // Any thread. Opens the file with the default program for its type.
    virtual std::expected<void, std::string> open_path(const std::filesystem::path& path) = 0;
};

}  // namespace platform
