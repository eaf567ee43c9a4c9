#pragma once
// The one handler of all page commands: matches the name and runs the command on the main thread
// or hands it to the task executor.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ipc.h"

namespace shell {

enum class Command : std::uint8_t {
    pdf_page,
    open_page,
    save_file,
    open_file,
    mcp_reply,
    print_page,
    opened_files,
    mcp_settings,
    update_check,
    mcp_configure,
    update_install,
};

// Any thread. The command with exactly this name (byte for byte), none otherwise. Allocates
// nothing.
std::optional<Command> match_command(std::string_view name);

// Any thread. The command's name as the page calls it.
std::string_view command_name(Command command);

// Any thread. True for the commands that run as tasks on the executor.
bool runs_as_task(Command command);

// Main thread. True when the call is one of the shell's commands: it is then answered through its
// resolver, at once or when its task ends. False for any other name: nothing runs and the
// framework rejects the call with its not-found text.
bool dispatch_command(platform::Invoke& call);

}  // namespace shell
