#include "shell/files.h"

#include <glib.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace shell {

namespace {

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF); NUL is a character.
bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> default_folder() {
    if (const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) {
        std::error_code ec;
        if (std::filesystem::is_directory(docs, ec)) return std::filesystem::path(docs);
    }
    if (const char* home = g_get_home_dir(); home && *home) return std::filesystem::path(home);
    return std::nullopt;
}

std::expected<std::pair<std::string, std::string>, std::string> read_text_file(
    const std::filesystem::path& path) {
    std::string name = "file";
    auto last = path.filename().native();
    if (!last.empty() && last != "." && last != ".." && valid_utf8(last)) name = last;

    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return std::unexpected(std::string(std::strerror(EISDIR)));
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(std::string(std::strerror(errno ? errno : ENOENT)));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::unexpected(std::string(std::strerror(errno ? errno : EIO)));
    std::string bytes = std::move(text).str();
    if (!valid_utf8(bytes))
        return std::unexpected(std::string("stream did not contain valid UTF-8"));
    return std::pair{std::move(name), std::move(bytes)};
}

}  // namespace shell
