#pragma once
// Which thread is which. The GTK main loop runs on the thread that built the application; every
// method of this layer says in its comment on which thread it may be called.

#include <functional>

namespace platform {

// Any thread. True on the thread that runs (or will run) the event loop: the thread that called
// AppBuilder::build.
bool on_main_thread();

// Ends the process, in every build, when a main-thread-only method is called from another thread.
void assert_main_thread(const char* what);

}  // namespace platform
