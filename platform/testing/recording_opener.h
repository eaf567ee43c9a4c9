#pragma once
// An opener that opens nothing and records every request.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/opener.h"

namespace platform::testing {

class RecordingOpener : public Opener {
  public:
    struct Entry {
        enum class Kind { url, path } kind;
        std::string target;
    };

    // Any thread.
    std::expected<void, std::string> open_url(const std::string& url) override;
    std::expected<void, std::string> open_path(const std::filesystem::path& path) override;

    // Any thread.
    std::vector<Entry> entries() const;
    // The next request fails with this text (and is still recorded).
    void fail_next(std::string error);
    // Called after each recorded request (the test app appends it to its record file).
    void on_record(std::function<void(const Entry&)> listener);

  private:
    std::expected<void, std::string> record(Entry entry);
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::optional<std::string> next_failure_;
    std::function<void(const Entry&)> listener_;
};

}  // namespace platform::testing
