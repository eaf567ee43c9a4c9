/*
 * Reduces a stream of chunk sizes to the few moments worth reporting and formats the numbers for
 * the page.
 */
#include "shell/update/progress.h"

namespace update {

namespace {
constexpr std::uint64_t kMiB = 1024 * 1024;
}

bool Progress::add(std::size_t length) {
    received_ += length;
    std::uint64_t mark;
    if (total_) {
        std::uint64_t total = *total_ == 0 ? 1 : *total_;
        // 512 of 1000 bytes gives mark 51; multiplying first keeps the integer division from
        // yielding 0 until the end.
        mark = received_ * 100 / total;
    } else {
        mark = received_ / kMiB;
    }
    if (mark == mark_) return false;
    mark_ = mark;
    return true;
}

std::string progress_arguments(std::uint64_t received, std::optional<std::uint64_t> total) {
    return std::to_string(received) + ", " + (total ? std::to_string(*total) : std::string("null"));
}

}  // namespace update
