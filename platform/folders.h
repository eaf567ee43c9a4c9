#pragma once
// The user's folders as the desktop names them.

#include <filesystem>
#include <optional>

namespace platform {

struct UserFolders {
    std::optional<std::filesystem::path> documents;  // none when the desktop names none
    std::optional<std::filesystem::path> home;       // none when the system names none
};

// Any thread. What the system names now; whether those folders exist is not checked. Provided by
// the backend.
UserFolders user_folders();

}  // namespace platform
