/*
 * Picks the folder where a dialog starts and loads a document whole into memory, bounded in size
 * and checked as UTF-8. System failures come back as error texts, not as exceptions from the file
 * calls.
 */
#include "shell/files.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/utf8.h"

namespace shell {

std::optional<std::filesystem::path> default_folder(const platform::UserFolders& folders) {
    std::error_code ec;
    // With an error_code the test does not throw; a folder that cannot be examined counts as
    // absent and the home folder is next.
    if (folders.documents && std::filesystem::is_directory(*folders.documents, ec))
        return folders.documents;
    if (folders.home) return folders.home;
    return std::nullopt;
}

std::optional<std::filesystem::path> default_folder() {
    return default_folder(platform::user_folders());
}

std::string document_too_large_text() {
    return "the file is larger than " + std::to_string(kMaxDocumentBytes / (1024 * 1024)) +
           " MiB, too large for a document";
}

std::expected<std::pair<std::string, std::string>, std::string> read_text_file(
    const std::filesystem::path& path) {
    std::string name = "file";
    auto last = path.filename().native();
    if (!last.empty() && last != "." && last != ".." && platform::is_valid_utf8(last)) name = last;

    std::error_code ec;
    // Opening a directory as a stream can succeed on some systems and fail only at the read, so it
    // is ruled out first.
    if (std::filesystem::is_directory(path, ec))
        return std::unexpected(std::string(std::strerror(EISDIR)));
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(std::string(std::strerror(errno ? errno : ENOENT)));
    // Read at most one byte past the limit: enough to know a file is too large, whatever its
    // size claims (a growing file, a device).
    std::string bytes;
    char chunk[64 * 1024];
    // A file of exactly 16 MiB fills 256 chunks, and "<=" allows one more read to see whether
    // anything follows. The last, partly filled chunk sets the fail state but still has a count
    // above 0, so it is kept.
    while (bytes.size() <= kMaxDocumentBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Reaching the end sets the fail state too, so only bad() marks a real read error.
    if (in.bad()) return std::unexpected(std::string(std::strerror(errno ? errno : EIO)));
    if (bytes.size() > kMaxDocumentBytes) return std::unexpected(document_too_large_text());
    if (!platform::is_valid_utf8(bytes))
        return std::unexpected(std::string("stream did not contain valid UTF-8"));
    return std::pair{std::move(name), std::move(bytes)};
}

}  // namespace shell
