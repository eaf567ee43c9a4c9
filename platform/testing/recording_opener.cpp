/*
 * Notes each URL or path it is asked to open and reports success, unless a failure was set up with
 * fail_next(); both kinds of request go through record().
 */
#include "platform/testing/recording_opener.h"

namespace platform::testing {

std::expected<void, std::string> RecordingOpener::record(Entry entry) {
    std::function<void(const Entry&)> listener;
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
        listener = listener_;
        // Takes the error and clears it: after one fail_next(), the first of two requests fails
        // and the second succeeds.
        failure.swap(next_failure_);
    }
    // Called unlocked, so the listener may read entries().
    if (listener) listener(entry);
    if (failure) return std::unexpected(*failure);
    return {};
}

std::expected<void, std::string> RecordingOpener::open_url(const std::string& url) {
    return record({Entry::Kind::url, url});
}

std::expected<void, std::string> RecordingOpener::open_path(const std::filesystem::path& path) {
    return record({Entry::Kind::path, path.string()});
}

std::vector<RecordingOpener::Entry> RecordingOpener::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

void RecordingOpener::fail_next(std::string error) {
    std::lock_guard lock(mutex_);
    next_failure_ = std::move(error);
}

void RecordingOpener::on_record(std::function<void(const Entry&)> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

}  // namespace platform::testing
