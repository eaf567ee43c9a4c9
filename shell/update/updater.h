#pragma once
// The updater: its settings (from the configuration record), the managed state `Pending` that
// carries a found update from the check to the installation, and the steps between them.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/update/manifest.h"
#include "shell/update/minisign.h"
#include "shell/update/version.h"

namespace update {

struct Settings {
    std::vector<std::string> endpoints;  // manifest addresses, tried in order
    std::string pubkey;                  // base64 of a minisign public-key file
    bool require_signed_version = true;  // the trusted comment must name the offered version
    std::vector<std::string> headers;    // extra request headers, "Name: value"
    std::string current_version;
    std::vector<std::string> platform_keys;
    std::filesystem::path executable;  // the file to replace; empty: the running executable
};

// Any thread. The settings of the configuration record.
Settings configured_settings();

// Managed state: the update found by the last check, none at start, and the settings the
// updater is built from.
struct Pending {
    Pending() : Pending(configured_settings()) {}
    explicit Pending(Settings s) : settings(std::move(s)) {}
    const Settings settings;
    std::mutex mutex;
    std::optional<Offer> offer;
};

// Called with the bytes received so far and the total when it is known.
using ProgressCallback =
    std::function<void(std::uint64_t received, std::optional<std::uint64_t> total)>;

class Updater {
  public:
    // Any thread. Fails when the settings cannot make an updater (a key or version that does not
    // read, no manifest address).
    static std::expected<Updater, std::string> build(const Settings& settings);

    // Any thread. The offer of the first manifest that can be fetched; none when the release is
    // not newer or has no package for this platform.
    std::expected<std::optional<Offer>, std::string> check() const;

    // Any thread. The package's bytes; `progress` is called for each chunk.
    std::expected<std::vector<std::uint8_t>, std::string> download(
        const Offer& offer, const ProgressCallback& progress) const;

    // Any thread. The package's signature, against the configured public key.
    std::expected<void, std::string> verify(const Offer& offer,
                                            std::span<const std::uint8_t> package) const;

    // Any thread. Puts the package in place of the executable; gives the executable's path.
    std::expected<std::filesystem::path, std::string> install(
        std::span<const std::uint8_t> package) const;

  private:
    Updater(const Settings& settings, PublicKey key, Version current)
        : settings_(settings), key_(key), current_(std::move(current)) {}
    Settings settings_;
    PublicKey key_;
    Version current_;
};

}  // namespace update
