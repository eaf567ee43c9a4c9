#pragma once
// Test support of the GTK backend: drive a window's real menu widgets and accelerators as a user
// would. Only the test executable uses these.

#include <expected>
#include <string>

#include "platform/window.h"

namespace platform::gtk {

// Main thread. Activates the menu item with that id in the window's menu bar.
std::expected<void, std::string> activate_menu_item(Window& window, const std::string& id);

// Main thread. Sends the key press of an accelerator text ("CmdOrCtrl+O", "F1") to the window,
// through the toolkit's own event dispatch.
std::expected<void, std::string> press_accelerator(Window& window, const std::string& accelerator);

}  // namespace platform::gtk
