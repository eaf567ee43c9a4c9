#pragma once
// The page's update commands: a check that stores what it finds in `Pending`, and the
// installation that takes it, downloads, verifies, installs and restarts.

#include "platform/ipc.h"
#include "shell/commands.h"

namespace shell {

// A task thread. [version, notes] of a newer release, or null; an automatic check from a window
// other than "main" is null at once, without a request.
CommandResult update_check(const platform::Invoke& call);

// A task thread. Installs the update found by the last check and restarts the program; returns
// only on failure.
CommandResult update_install(const platform::Invoke& call);

}  // namespace shell
