#include "platform/thread.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {

namespace detail {
// Set by the backend when it builds the application; until then the first caller's thread counts.
std::thread::id main_thread_id = std::this_thread::get_id();
void set_main_thread() { main_thread_id = std::this_thread::get_id(); }
}  // namespace detail

bool on_main_thread() { return std::this_thread::get_id() == detail::main_thread_id; }

void assert_main_thread(const char* what) {
    // Kept in release builds too: a toolkit call from another thread corrupts its state quietly
    // and crashes later, far from the cause; one comparison per call costs nothing.
    if (!on_main_thread()) {
        std::fprintf(stderr, "%s may only be called on the main thread\n", what);
        std::abort();
    }
}

}  // namespace platform
