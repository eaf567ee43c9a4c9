/*
 * Turns the manifest's JSON text into an offer, no offer, or an error text. read_manifest checks
 * the top-level members first, then compares versions, and only for a newer release looks up the
 * platform entry. text_member does the type checks for both levels, so its messages name the
 * member and, inside an entry, the platform key.
 */
#include "shell/update/manifest.h"

#include <nlohmann/json.hpp>

namespace update {

namespace {

using nlohmann::json;

// A JSON null counts as a missing member: an error when required, otherwise an empty string. A
// required member that is present but empty passes. `where` is appended to the message, as in "no
// url for linux".
std::expected<std::string, std::string> text_member(const json& object, const char* key,
                                                    const std::string& where, bool required) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required)
            return std::unexpected("the update manifest has no " + std::string(key) + where);
        return std::string();
    }
    if (!it->is_string())
        return std::unexpected("the update manifest's " + std::string(key) + where +
                               " is not a text");
    return it->get<std::string>();
}

}  // namespace

std::vector<std::string> platform_keys() {
#if defined(__x86_64__)
    return {"linux-x86_64", "linux"};
#elif defined(__aarch64__)
    return {"linux-aarch64", "linux"};
#elif defined(__i386__)
    return {"linux-i686", "linux"};
#else
    return {"linux"};
#endif
}

std::expected<std::optional<Offer>, std::string> read_manifest(std::string_view text,
                                                               std::span<const std::string> keys,
                                                               const Version& current) {
    // The false argument turns off exceptions, so malformed text yields a discarded value to test
    // for.
    json manifest = json::parse(text, nullptr, false);
    if (manifest.is_discarded()) return std::unexpected("the update manifest is not valid JSON");
    if (!manifest.is_object()) return std::unexpected("the update manifest is not a JSON object");

    auto version = text_member(manifest, "version", "", true);
    if (!version) return std::unexpected(version.error());
    auto parsed = parse_version(*version);
    if (!parsed)
        return std::unexpected("the update manifest's version is not a semantic version: " +
                               *version);
    auto notes = text_member(manifest, "notes", "", false);
    if (!notes) return std::unexpected(notes.error());
    // The date is checked for its type only and does not reach the offer.
    if (auto date = text_member(manifest, "pub_date", "", false); !date)
        return std::unexpected(date.error());
    auto platforms = manifest.find("platforms");
    if (platforms == manifest.end() || !platforms->is_object())
        return std::unexpected("the update manifest has no platforms");

    // An equal version gives no offer either. As this comes after the checks above, a broken
    // manifest is reported even when its release is old, but platform entries are examined only
    // for newer releases.
    if (*parsed <= current) return std::optional<Offer>();

    // Key order decides: with "linux-x86_64" and "linux" both present, the first is used. Once a
    // key matches, a faulty entry is an error and the later keys are not tried.
    for (const std::string& key : keys) {
        auto entry = platforms->find(key);
        if (entry == platforms->end()) continue;
        const std::string where = " for " + key;
        if (!entry->is_object())
            return std::unexpected("the update manifest's entry" + where + " is not an object");
        auto url = text_member(*entry, "url", where, true);
        if (!url) return std::unexpected(url.error());
        auto signature = text_member(*entry, "signature", where, true);
        if (!signature) return std::unexpected(signature.error());
        return std::optional<Offer>(Offer{*version, *notes, *url, *signature});
    }
    return std::optional<Offer>();
}

}  // namespace update
