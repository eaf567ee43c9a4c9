/*
 * Performs one blocking GET with libcurl and gathers the body in memory, up to the request's
 * max_bytes. http_get lends on_body a Transfer from its own stack; on_body checks status and size,
 * and aborts the transfer by returning an error, leaving a flag that says why. A status outside
 * 200 to 299 comes back as a response with an empty body, while transport failures and oversized
 * answers are errors.
 */
#include "shell/update/http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace update {

namespace {

constexpr long kMaxRedirects = 10;

// The pointers are borrowed from http_get and hold only while curl_easy_perform runs.
struct Transfer {
    CURL* curl = nullptr;
    const HttpRequest* request = nullptr;
    const ChunkCallback* on_chunk = nullptr;
    HttpResponse response;
    bool refused_status = false;
    bool too_large = false;
    bool started = false;
    std::optional<std::uint64_t> total;
};

bool success(long status) { return status >= 200 && status <= 299; }

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    // The headers are complete when the first body bytes arrive, so status and declared length are
    // known here.
    if (!t->started) {
        t->started = true;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &t->response.status);
        curl_off_t declared = -1;
        curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
        // libcurl reports -1 for an unknown length; total then stays empty.
        if (declared >= 0) t->total = static_cast<std::uint64_t>(declared);
    }
    // A failed request's body is of no use; stopping here saves reading it.
    if (!success(t->response.status)) {
        t->refused_status = true;
        return CURL_WRITEFUNC_ERROR;
    }
    // With a limit of 1000, a declared length of 5000 stops at the first chunk. Without one, 900
    // bytes held plus a chunk of 200 stops before the copy; exactly 1000 is accepted.
    if (t->response.body.size() + length > t->request->max_bytes ||
        (t->total && *t->total > t->request->max_bytes)) {
        t->too_large = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->response.body.insert(t->response.body.end(), data, data + length);
    // The callback gets the size of this chunk, not the running sum.
    if (*t->on_chunk) (*t->on_chunk)(length, t->total);
    return length;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

std::expected<HttpResponse, std::string> http_get(const HttpRequest& request,
                                                  const ChunkCallback& on_chunk) {
    // Global initialisation has to happen once, even when several threads make their first request
    // together.
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return std::unexpected("cannot start an HTTP request");
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const std::string& header : request.headers) {
        curl_slist* grown = curl_slist_append(headers.get(), header.c_str());
        // On failure the old list is untouched and still owned by headers.
        if (!grown) return std::unexpected("cannot start an HTTP request");
        (void)headers.release();
        // The append usually returns the same head, so a reset without the release before it would
        // free the list just grown.
        headers.reset(grown);
    }

    Transfer t;
    t.curl = curl.get();
    t.request = &request;
    t.on_chunk = &on_chunk;
    char error[CURL_ERROR_SIZE] = "";
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    // The first option covers the request's URL and the second the redirects, so a redirect to a
    // file: URL fails.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(request.connect_timeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_timeout.count()));
    // Keeps libcurl from using signals for timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // libcurl does not copy the list, so headers must outlive the transfer.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);

    CURLcode code = curl_easy_perform(c);
    // The flags come before the code because an abort in on_body also makes curl_easy_perform
    // fail; testing the code first would turn a 404 with a body into a transport error.
    if (t.too_large)
        return std::unexpected("the answer from " + request.url + " is larger than " +
                               std::to_string(request.max_bytes) + " bytes");
    if (t.refused_status) {
        t.response.body.clear();
        return std::move(t.response);
    }
    // The buffer starts empty and may stay so, in which case the generic text for the code is
    // used.
    if (code != CURLE_OK)
        return std::unexpected(error[0] ? std::string(error) : curl_easy_strerror(code));
    // An answer without a body, such as a 204, never reaches on_body, so the status is read here.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.response.status);
    if (!success(t.response.status)) t.response.body.clear();
    return std::move(t.response);
}

}  // namespace update
