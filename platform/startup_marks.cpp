#include "platform/startup_marks.h"

#include <chrono>
#include <mutex>

namespace platform::startup {

namespace {

// A start serves a few dozen assets; what comes after the first page is of no interest here.
constexpr std::size_t kMaxMarks = 256;
constexpr std::size_t kMaxNameLength = 200;

std::mutex& marks_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Mark>& recorded() {
    static std::vector<Mark> list;
    return list;
}

void record(std::string_view name, double at, double duration) {
    std::lock_guard lock(marks_mutex());
    auto& list = recorded();
    if (list.size() < kMaxMarks)
        list.push_back({std::string(name.substr(0, kMaxNameLength)), at, duration});
}

}  // namespace

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

void mark(std::string_view name) { record(name, now_ms(), 0); }

void mark_span(std::string_view name, double began_ms) {
    record(name, began_ms, now_ms() - began_ms);
}

std::vector<Mark> marks() {
    std::lock_guard lock(marks_mutex());
    return recorded();
}

}  // namespace platform::startup
