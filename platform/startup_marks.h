#pragma once
// Milestones of the program's start, on the wall clock (milliseconds since the epoch, the clock a
// page's performance.timeOrigin and a launcher's spawn time are on), so that a benchmark can say
// where the time from exec to the page goes. Recording one costs a lock and a push; the list is
// bounded, so a long session that keeps serving assets does not grow it.

#include <string>
#include <string_view>
#include <vector>

namespace platform::startup {

struct Mark {
    std::string name;
    double at_ms;        // when it happened (or began)
    double duration_ms;  // how long it took; 0 for a moment
};

// Any thread. Records a moment.
void mark(std::string_view name);

// Any thread. Records a span that began at `began_ms` (from now_ms()) and ends now.
void mark_span(std::string_view name, double began_ms);

// Any thread. The wall clock in milliseconds since the epoch.
double now_ms();

// Any thread. The marks recorded so far, in the order they were recorded.
std::vector<Mark> marks();

}  // namespace platform::startup
