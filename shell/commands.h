#pragma once
// The shell's own page commands. Each reads its arguments in its parameter order (the framework's
// argument texts on failure), then checks the caller's origin, then does its work; nothing happens
// before both pass.

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/ipc.h"
#include "shell/dispatch.h"

namespace shell {

using CommandResult = std::expected<nlohmann::json, std::string>;

// Any thread. check_origin over the calling web view's current URL ("not allowed" when the call
// has no web view or its URL cannot be read).
std::expected<void, std::string> check_caller(const platform::Invoke& call);

// Main thread. Opens an application URL in a new window "page-<n>" (1100 x 820), hands mailto,
// http and https to the system, ignores any other scheme. Null on success.
CommandResult open_page(const platform::Invoke& call);

// Main thread. Asks the calling web view for its own print dialog and returns null at once.
CommandResult print_page(const platform::Invoke& call);

// Main thread. Empties `Opened` and reads each document: a compact array of
// [name, text, ""] or [path, "", error].
CommandResult opened_files(const platform::Invoke& call);

// A task thread. The body of a command that runs as a task on the executor.
CommandResult run_task_command(Command command, const platform::Invoke& call);

// The failure of a command whose work this build does not carry.
std::string not_available_text(std::string_view command);

}  // namespace shell
