#pragma once
// The setup hook: runs once when the event loop is ready and before any window
// exists.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app.h"
#include "shell/page_script.h"

namespace shell {

inline constexpr std::string_view kOpenWaitingScript =
    page_script("window.__kxDesktop && window.__kxDesktop.openWaiting()");

// Any thread. Whether a raw command-line path names an experiment document by
// its extension: the text after the last "." of the final name component, valid
// UTF-8, four bytes, "pexa" with ASCII letters folded. A name whose only "." is
// its first character has no extension.
bool is_document_path(std::string_view raw_path);

// Main thread. Starts the MCP server, sets the application menu and its
// listener, opens the window "main" and queues the documents among `file_args`
// for the page. An error ends the start.
std::expected<void, std::string> setup(const platform::AppHandle& app,
                                       std::vector<std::string> file_args);

}  // namespace shell
