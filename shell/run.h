#pragma once
// The program's start: the mode switch, the command-line documents, and the GUI start.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/opener.h"
#include "shell/update/updater.h"

namespace shell {

// Managed state: the documents from the command line waiting for the page (raw paths).
struct Opened {
    std::mutex mutex;
    std::vector<std::string> paths;
};

// Any thread. True when an argument (the program path included) equals "--mcp-bridge" exactly.
bool is_bridge_mode(const std::vector<std::string>& args);

// Any thread. The arguments after the program path that name existing files: the path's
// metadata can be read (links followed) and it is not a folder. Unchanged and in order.
std::vector<std::string> collect_file_args(const std::vector<std::string>& args);

// What the GUI start is given besides the arguments: the production main passes the GTK dialogs
// and opener; the test executable passes its doubles and a hook that sees the built application.
struct Services {
    std::shared_ptr<platform::Dialogs> dialogs;
    std::shared_ptr<platform::Opener> opener;
    std::function<void(const platform::AppHandle&)> on_built;  // may be empty
    std::optional<update::Settings> updater;                   // none: the configuration record's
};

// Main thread. The GUI start; ends the process when the event loop ends (exit code of the loop) or
// when the start fails ("the app could not start: " + the error on standard error).
[[noreturn]] void run(std::vector<std::string> args, Services services);

}  // namespace shell
