#pragma once
// The download's progress marks: the page hears of a chunk only when the whole percentage (or,
// without a known size, the whole number of MiB) received changes.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace update {

class Progress {
  public:
    // `total`: the response's Content-Length, when it has one.
    explicit Progress(std::optional<std::uint64_t> total) : total_(total) {}

    // Any thread (one download at a time). Counts a received chunk; true when the page should be
    // told (the first chunk always is).
    bool add(std::size_t length);

    std::uint64_t received() const { return received_; }
    std::optional<std::uint64_t> total() const { return total_; }

  private:
    std::optional<std::uint64_t> total_;
    std::uint64_t received_ = 0;
    std::uint64_t mark_ = std::numeric_limits<std::uint64_t>::max();
};

// Any thread. The arguments of the page's progress call: the bytes received and the total, or null
// when the size is not known ("512, 1000", "3, null").
std::string progress_arguments(std::uint64_t received, std::optional<std::uint64_t> total);

}  // namespace update
