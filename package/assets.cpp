/*
 * Looks up compressed page assets by key, unpacks them on request and names their content type.
 * AssetStore::get joins a binary search in find with brotli_decompress; nothing is cached, so each
 * call decodes the stream again. The store holds a view of its entries, so the table must outlive
 * it.
 */
#include "package/assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>

namespace package {

namespace generated {
extern const AssetEntry kAssets[];
extern const std::size_t kAssetCount;
}  // namespace generated

const AssetStore& AssetStore::embedded() {
    static const AssetStore store(std::span(generated::kAssets, generated::kAssetCount));
    return store;
}

std::optional<AssetEntry> AssetStore::find(std::string_view key) const {
    // The embed tool writes the table sorted by key.
    auto it = std::ranges::lower_bound(entries_, key, {}, &AssetEntry::key);
    // lower_bound gives the first key not less than the one sought, which may be a different key
    // or the end, so both are ruled out.
    if (it == entries_.end() || it->key != key) return std::nullopt;
    return *it;
}

std::optional<std::expected<std::string, std::string>> AssetStore::get(std::string_view key) const {
    auto entry = find(key);
    // The outer optional says whether the key exists and the inner expected whether its stream
    // decoded, so callers can tell a missing asset from a damaged one.
    if (!entry) return std::nullopt;
    return brotli_decompress(entry->compressed);
}

std::expected<std::string, std::string> brotli_decompress(std::span<const std::uint8_t> data) {
    auto* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state) return std::unexpected(std::string("out of memory"));
    std::string out;
    std::array<std::uint8_t, 64 * 1024> buffer;
    const std::uint8_t* next_in = data.data();
    std::size_t available_in = data.size();
    BrotliDecoderResult result;
    // Each pass refills the 64 KiB buffer from its start; a 150 KiB asset therefore needs at least
    // three passes. All the input is offered at the outset, so a request for more input means
    // truncation and ends the loop.
    do {
        std::uint8_t* next_out = buffer.data();
        std::size_t available_out = buffer.size();
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                               &next_out, nullptr);
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    // The error text is taken before the decoder is destroyed, because the error code is read from
    // it.
    std::string error;
    if (result == BROTLI_DECODER_RESULT_ERROR)
        error = BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state));
    else if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT)
        error = "the compressed stream ends early";
    else if (available_in != 0)
        error = "bytes after the end of the compressed stream";
    BrotliDecoderDestroyInstance(state);
    if (!error.empty()) return std::unexpected(error);
    return out;
}

std::string mime_type_for(std::string_view key) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".pdf", "application/pdf"},
        {".txt", "text/plain; charset=utf-8"},
        {".wasm", "application/wasm"},
    };
    auto slash = key.rfind('/');
    auto dot = key.rfind('.');
    // A dot counts only after the last slash: "/v1.2/data" has no extension, while "/app.min.js"
    // gives ".js". The comparison is case-sensitive, so ".PNG" falls through to the default type.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        auto ext = key.substr(dot);
        for (auto [e, type] : kTypes)
            if (e == ext) return std::string(type);
    }
    return "application/octet-stream";
}

}  // namespace package
