#include "shell/files.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/utf8.h"

namespace shell {

std::optional<std::filesystem::path> default_folder(const platform::UserFolders& folders) {
    std::error_code ec;
    if (folders.documents && std::filesystem::is_directory(*folders.documents, ec))
        return folders.documents;
    if (folders.home) return folders.home;
    return std::nullopt;
}

std::optional<std::filesystem::path> default_folder() {
    return default_folder(platform::user_folders());
}

std::expected<std::pair<std::string, std::string>, std::string> read_text_file(
    const std::filesystem::path& path) {
    std::string name = "file";
    auto last = path.filename().native();
    if (!last.empty() && last != "." && last != ".." && platform::is_valid_utf8(last)) name = last;

    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return std::unexpected(std::string(std::strerror(EISDIR)));
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(std::string(std::strerror(errno ? errno : ENOENT)));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::unexpected(std::string(std::strerror(errno ? errno : EIO)));
    std::string bytes = std::move(text).str();
    if (!platform::is_valid_utf8(bytes))
        return std::unexpected(std::string("stream did not contain valid UTF-8"));
    return std::pair{std::move(name), std::move(bytes)};
}

}  // namespace shell
