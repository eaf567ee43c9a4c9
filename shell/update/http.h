#pragma once
// One HTTP(S) GET through libcurl: redirects followed, a connect and a total time limit, a bound
// on the body's size, the body handed over chunk by chunk as it arrives.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace update {

struct HttpRequest {
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::chrono::milliseconds connect_timeout{10'000};
    std::chrono::milliseconds total_timeout{30'000};
    std::size_t max_bytes = 0;
};

struct HttpResponse {
    long status = 0;
    std::vector<std::uint8_t> body;  // empty when the status is outside 200 to 299: not read
};

// Called for each received chunk of a successful response, with its length and the response's
// Content-Length when it has one.
using ChunkCallback = std::function<void(std::size_t length, std::optional<std::uint64_t> total)>;

// Any thread. A transport failure (or a body over `max_bytes`) fails with its text; any status
// is a response.
std::expected<HttpResponse, std::string> http_get(const HttpRequest& request,
                                                  const ChunkCallback& on_chunk = {});

}  // namespace update
