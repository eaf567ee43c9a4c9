/*
 * Drives an update through check, download, verify and install, each a separate call that the
 * caller makes in that order. The Offer from check carries the address and signature the next two
 * steps need, and the downloaded bytes go to verify and then to install. An Updater holds its own
 * copy of the settings with the key and version already parsed, and its steps do not change it.
 * Errors travel as text through std::expected.
 */
#include "shell/update/updater.h"

#include <chrono>
#include <string_view>

#include "package/config.h"
#include "shell/update/http.h"
#include "shell/update/install.h"
#include "shell/update/progress.h"

namespace update {

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kMaxManifest = 1024 * 1024;
constexpr std::size_t kMaxPackage = 512 * 1024 * 1024;
constexpr std::chrono::milliseconds kConnectTimeout = 10s;
constexpr std::chrono::milliseconds kManifestTimeout = 30s;
// A school's slow line still brings a package of some tens of MiB well within this.
constexpr std::chrono::milliseconds kDownloadTimeout = 30min;

// Looks for the version as a whole word bounded by blanks or the ends of the comment.
// "version:1.2" is therefore not found in "version:1.2.3", nor in "subversion:1.2".
bool names_version(std::string_view comment, std::string_view version) {
    const std::string token = "version:" + std::string(version);
    std::size_t at = 0;
    while ((at = comment.find(token, at)) != std::string_view::npos) {
        bool starts = at == 0 || comment[at - 1] == ' ' || comment[at - 1] == '\t';
        std::size_t end = at + token.size();
        bool ends = end == comment.size() || comment[end] == ' ' || comment[end] == '\t';
        if (starts && ends) return true;
        // A hit inside a longer word does not end the search; a proper one may follow.
        at = end;
    }
    return false;
}

}  // namespace

// headers and executable keep their empty defaults, so install falls back to the running program.
Settings configured_settings() {
    const auto config = package::app_config();
    Settings settings;
    for (const auto& endpoint : config.updater.at("endpoints"))
        settings.endpoints.push_back(endpoint.get<std::string>());
    settings.pubkey = config.updater.at("pubkey").get<std::string>();
    settings.require_signed_version = config.updater.at("requireSignedVersion").get<bool>();
    settings.current_version = config.version;
    settings.platform_keys = platform_keys();
    return settings;
}

// The constructor is private, so an Updater exists only with at least one endpoint, a decoded key
// and a parsed version; check relies on this.
std::expected<Updater, std::string> Updater::build(const Settings& settings) {
    if (settings.endpoints.empty()) return std::unexpected("no update address is configured");
    auto key = decode_public_key(settings.pubkey);
    if (!key) return std::unexpected("the updater's " + key.error());
    auto current = parse_version(settings.current_version);
    if (!current)
        return std::unexpected("this program's version is not a semantic version: " +
                               settings.current_version);
    return Updater(settings, *key, *current);
}

std::expected<std::optional<Offer>, std::string> Updater::check() const {
    // Keeps the latest failure only. The list of endpoints is not empty, so the loop has set it
    // whenever the end is reached.
    std::string failure;
    for (const std::string& endpoint : settings_.endpoints) {
        HttpRequest request{endpoint, settings_.headers, kConnectTimeout, kManifestTimeout,
                            kMaxManifest};
        request.headers.push_back("Accept: application/json");
        auto response = http_get(request);
        if (!response) {
            failure = response.error();
            continue;
        }
        if (response->status < 200 || response->status > 299) {
            failure =
                "Update check request failed with status: " + std::to_string(response->status);
            continue;
        }
        std::string_view text(reinterpret_cast<const char*>(response->body.data()),
                              response->body.size());
        // The first successful response settles the outcome: a manifest that cannot be read is
        // returned as an error, and later endpoints are not asked.
        return read_manifest(text, settings_.platform_keys, current_);
    }
    return std::unexpected(failure);
}

std::expected<std::vector<std::uint8_t>, std::string> Updater::download(
    const Offer& offer, const ProgressCallback& progress) const {
    HttpRequest request{offer.url, settings_.headers, kConnectTimeout, kDownloadTimeout,
                        kMaxPackage};
    request.headers.push_back("Accept: application/octet-stream");
    // Created at the first chunk because the total becomes known only with the response.
    std::optional<Progress> marks;
    auto response = http_get(request, [&](std::size_t length, std::optional<std::uint64_t> total) {
        if (!marks) marks.emplace(total);
        // add comes first in the condition so that bytes are counted even without a callback. The
        // callback itself runs only when the mark changes.
        if (marks->add(length) && progress) progress(marks->received(), marks->total());
    });
    if (!response) return std::unexpected(response.error());
    if (response->status < 200 || response->status > 299)
        return std::unexpected("Download request failed with status: " +
                               std::to_string(response->status));
    return std::move(response->body);
}

// install writes whatever bytes it is given, so this has to succeed on the same bytes beforehand.
std::expected<void, std::string> Updater::verify(const Offer& offer,
                                                 std::span<const std::uint8_t> package) const {
    auto comment = verify_signature(package, offer.signature, key_);
    if (!comment) return std::unexpected("the update was not installed: " + comment.error());
    // The offer's version comes from the manifest, which is not itself covered by this signature.
    // The verified comment ties the package to it: an offer of 1.3.0 needs the word
    // "version:1.3.0", spelled exactly as in the manifest.
    if (settings_.require_signed_version && !names_version(*comment, offer.version))
        return std::unexpected("the update was not installed: its signature is not for version " +
                               offer.version);
    return {};
}

std::expected<std::filesystem::path, std::string> Updater::install(
    std::span<const std::uint8_t> package) const {
    std::filesystem::path target = settings_.executable;
    if (target.empty()) {
        // The path is read before the replacement, since /proc/self/exe afterwards refers to the
        // replaced, deleted file. Returning it spares the caller from asking again for the
        // restart.
        auto running = running_executable();
        if (!running) return std::unexpected(running.error());
        target = *running;
    }
    if (auto replaced = replace_file(target, package); !replaced)
        return std::unexpected(replaced.error());
    return target;
}

}  // namespace update
