#pragma once
// Shared routines of the file commands.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/folders.h"

namespace shell {

// Any thread. The Documents folder when the system names one and it is a folder, else the home
// folder when the system names one, else none.
std::optional<std::filesystem::path> default_folder(const platform::UserFolders& folders);
// The same for the folders the system names now.
std::optional<std::filesystem::path> default_folder();

// The largest document the shell reads. A lesson's experiment is a few hundred kilobytes; a file
// far larger is not one, and reading it whole would hold its size in memory several times over.
inline constexpr std::size_t kMaxDocumentBytes = 16 * 1024 * 1024;

// The failure text for a file above kMaxDocumentBytes.
std::string document_too_large_text();

// Any thread. (name, text): the name is the path's last component when it has one that is valid
// UTF-8, else "file"; the text the whole file as UTF-8. Fails with the system's error text, or
// "stream did not contain valid UTF-8", or document_too_large_text() above kMaxDocumentBytes.
std::expected<std::pair<std::string, std::string>, std::string> read_text_file(
    const std::filesystem::path& path);

}  // namespace shell
