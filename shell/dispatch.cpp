/*
 * Routes a page call by name: match_command finds the row in kCommands, and the row's task flag
 * decides between run_now on the calling thread and a task on the executor. Either way the result
 * goes to the page through the call's resolver. A new command needs an enum value, a row at the
 * same position and a case in the switch that fits its flag.
 */
#include "shell/dispatch.h"

#include <array>
#include <memory>
#include <utility>

#include "mcp/commands.h"
#include "platform/executor.h"
#include "shell/commands.h"
#include "shell/origins.h"

namespace shell {

namespace {

struct Entry {
    std::string_view name;
    Command command;
    bool task;
};

constexpr std::array<Entry, 11> kCommands{{
    {"pdf_page", Command::pdf_page, true},
    {"open_page", Command::open_page, false},
    {"save_file", Command::save_file, true},
    {"open_file", Command::open_file, true},
    {"mcp_reply", Command::mcp_reply, false},
    {"print_page", Command::print_page, false},
    {"opened_files", Command::opened_files, false},
    {"mcp_settings", Command::mcp_settings, false},
    {"update_check", Command::update_check, true},
    {"mcp_configure", Command::mcp_configure, true},
    {"update_install", Command::update_install, true},
}};

// Indexes the table by the enum's value, so the rows must stay in the order of Command: save_file
// has the value 2 and is the third row. Reordering only one of them would give commands the wrong
// name and the wrong thread.
const Entry& entry(Command command) { return kCommands[static_cast<std::size_t>(command)]; }

CommandResult run_now(Command command, const platform::Invoke& call) {
    switch (command) {
        case Command::open_page:
            return open_page(call);
        case Command::print_page:
            return print_page(call);
        case Command::opened_files:
            return opened_files(call);
        case Command::mcp_settings:
            return mcp::mcp_settings(call, check_origin);
        case Command::mcp_reply:
            return mcp::mcp_reply(call, check_origin);
        // Reached when a row is marked as no task but has no case above; the page then gets a
        // failure instead of no answer.
        default:
            return std::unexpected(not_available_text(call.command));
    }
}

}  // namespace

std::optional<Command> match_command(std::string_view name) {
    for (const Entry& e : kCommands)
        if (e.name == name) return e.command;
    return std::nullopt;
}

std::string_view command_name(Command command) { return entry(command).name; }

bool runs_as_task(Command command) { return entry(command).task; }

bool dispatch_command(platform::Invoke& call) {
    auto command = match_command(call.command);
    if (!command) return false;
    if (!runs_as_task(*command)) {
        call.resolver.answer(run_now(*command, call));
        return true;
    }
    // The task can outlive this function, so the call moves to the heap. Ownership is shared, not
    // handed over, because the rejection below still needs the resolver when spawn refuses the
    // task. From here on `call` is moved-from and must not be read.
    auto owned = std::make_shared<platform::Invoke>(std::move(call));
    Command which = *command;
    bool handed = platform::Executor::global().spawn([owned, which] {
        if (which == Command::mcp_configure)
            owned->resolver.answer(
                mcp::mcp_configure(*owned, check_origin, mcp::executor_blocking_pool()));
        else
            owned->resolver.answer(run_task_command(which, *owned));
    });
    if (!handed) owned->resolver.reject("the task executor has stopped");
    return true;
}

}  // namespace shell
