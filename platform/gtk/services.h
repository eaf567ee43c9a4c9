#pragma once
// The GTK implementations of the dialog and opener services (GtkFileChooserNative,
// GtkMessageDialog, g_app_info_launch_default_for_uri). This header names no GTK type.

#include <memory>

#include "platform/dialogs.h"
#include "platform/opener.h"

namespace platform::gtk {

// Any thread. The dialogs post to the event loop of the application built on this process.
std::shared_ptr<Dialogs> make_dialogs();
std::shared_ptr<Opener> make_opener();

}  // namespace platform::gtk
