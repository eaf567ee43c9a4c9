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

void assert_main_thread([[maybe_unused]] const char* what) {
#ifndef NDEBUG
    if (!on_main_thread()) {
        std::fprintf(stderr, "%s may only be called on the main thread\n", what);
        std::abort();
    }
#endif
}

}  // namespace platform
