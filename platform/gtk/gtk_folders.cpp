/*
 * Looks up the user's documents and home directories through GLib, leaving a field untouched when
 * GLib reports null or an empty string.
 */
#include <glib.h>

#include "platform/folders.h"

namespace platform {

UserFolders user_folders() {
    UserFolders folders;
    if (const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS); docs && *docs)
        folders.documents = std::filesystem::path(docs);
    if (const char* home = g_get_home_dir(); home && *home)
        folders.home = std::filesystem::path(home);
    return folders;
}

}  // namespace platform
