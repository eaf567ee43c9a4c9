#include "mcp/settings.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "mcp/http.h"
#include "mcp/posix.h"
#include "mcp/siphash.h"

namespace mcp {
namespace {

std::optional<std::string> non_empty_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Creates every missing folder of `dir`, each readable by the user alone.
std::expected<void, std::string> make_private_dirs(const std::filesystem::path& dir) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0) continue;
        int err = errno;
        struct stat st {};
        if (err == EEXIST && ::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        return std::unexpected(errno_text(err == EEXIST ? ENOTDIR : err));
    }
    return {};
}

// The application's own folder: when it is ours and others may read it, it is made ours alone.
// A link in its place is left as it is.
void tighten_folder(const std::filesystem::path& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 077) != 0 &&
        st.st_uid == ::geteuid())
        ::chmod(dir.c_str(), 0700);
}

bool is_key_text(std::string_view key) {
    return key.size() == kKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

std::optional<std::filesystem::path> mcp_settings_path() {
    std::filesystem::path base;
    if (auto appdata = non_empty_env("APPDATA")) {
        base = *appdata;
    } else if (auto xdg = non_empty_env("XDG_CONFIG_HOME")) {
        base = *xdg;
    } else if (auto home = non_empty_env("HOME")) {
        base = std::filesystem::path(*home) / ".config";
    } else {
        return std::nullopt;
    }
    return base / kAppIdentifier / kSettingsFileName;
}

McpSettings parse_mcp_settings(std::string_view bytes) {
    McpSettings settings;
    auto doc = parse_whole_json(bytes);
    if (!doc.is_object()) return settings;
    if (auto it = doc.find("enabled"); it != doc.end() && it->is_boolean()) {
        settings.enabled = it->get<bool>();
    }
    if (auto it = doc.find("port"); it != doc.end()) {
        // A float (8770.0) is no integer here, and a negative one is never in range.
        if (it->is_number_unsigned()) {
            auto port = it->get<std::uint64_t>();
            if (port >= kMinPort && port <= 65535) settings.port = static_cast<std::uint16_t>(port);
        }
    }
    // A key of any other form was not made here (a hand edit, a damaged file): it counts as none,
    // so a proper one is made in its place.
    if (auto it = doc.find("key"); it != doc.end() && it->is_string()) {
        if (is_key_text(it->get_ref<const std::string&>())) settings.key = it->get<std::string>();
    }
    return settings;
}

McpSettings load_mcp_settings() {
    auto path = mcp_settings_path();
    if (!path) return {};
    tighten_folder(path->parent_path());
    // Only a regular file of its own: a link is not followed, and a FIFO or device put in its
    // place neither blocks the open (no writer needed) nor is read at all.
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > kMaxSettingsFile) {
        ::close(fd);
        return {};
    }
    // A file left readable by others (an older build, a copy) keeps the key no longer to itself.
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) ::fchmod(fd, 0600);
    std::string bytes(kMaxSettingsFile + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return {};
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Grown since fstat: still too large.
    if (got > kMaxSettingsFile) return {};
    bytes.resize(got);
    return parse_mcp_settings(bytes);
}

std::string serialize_mcp_settings(const McpSettings& settings) {
    // nlohmann's default object is an ordered map, which gives exactly enabled, key, port.
    nlohmann::json doc = {
        {"enabled", settings.enabled}, {"key", settings.key}, {"port", settings.port}};
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::expected<void, std::string> save_mcp_settings(const McpSettings& settings) {
    auto path = mcp_settings_path();
    if (!path) return std::unexpected(std::string("no config folder"));
    std::filesystem::path dir = path->parent_path();
    if (auto made = make_private_dirs(dir); !made) return made;
    tighten_folder(dir);

    // A reader (the bridge rereads the file for every line) sees the old file or the new one,
    // never a half-written one; and a link in the file's place is replaced, not written through.
    std::string temp = path->string() + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(errno_text(errno));
    auto fail = [&](int err) -> std::expected<void, std::string> {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return std::unexpected(errno_text(err));
    };
    if (::fchmod(fd, 0600) != 0) return fail(errno);
    std::string text = serialize_mcp_settings(settings);
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temp.c_str(), path->c_str()) != 0) return fail(errno);
    // The rename itself reaches the disk with the folder.
    if (int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

namespace {

struct ThreadKeys {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
    bool drawn = false;
};

std::uint64_t random_u64() {
    std::uint64_t value = 0;
    auto* out = reinterpret_cast<unsigned char*>(&value);
    std::size_t done = 0;
    while (done < sizeof value) {
        ssize_t n = ::getrandom(out + done, sizeof value - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Without the system's random source no key can be trusted; nothing can recover.
            std::fprintf(stderr, "the system's random source failed: %s\n", std::strerror(errno));
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    return value;
}

// Each thread draws its keys once; every later hasher on it moves the first word on by one,
// so two hashers of one thread never share a key.
SipHasher13 new_hasher() {
    thread_local ThreadKeys keys;
    if (!keys.drawn) {
        keys.k0 = random_u64();
        keys.k1 = random_u64();
        keys.drawn = true;
    }
    SipHasher13 hasher(keys.k0, keys.k1);
    keys.k0 += 1;
    return hasher;
}

unsigned __int128 nanos_since_epoch() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    return nanos < 0 ? 0 : static_cast<unsigned __int128>(nanos);
}

}  // namespace

std::string new_mcp_key() {
    std::string key;
    for (std::uint64_t pass = 0; pass < 2; ++pass) {
        SipHasher13 hasher = new_hasher();
        hasher.write_u64(pass);
        hasher.write_u128(nanos_since_epoch());
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hasher.finish()));
        key += hex;
    }
    return key;
}

}  // namespace mcp
