/*
 * Reads minisign's text formats and checks packages against a public key. Both key and signature
 * lines are base64 of a two-byte algorithm mark, an eight-byte key id and the payload, so fixed
 * offsets 2 and 10 recur below. verify_signature goes from cheap checks to costly ones: layout,
 * algorithm, key id, the signature over the data, and last the one over the comment. Its result is
 * the comment text, which is returned only when both signatures hold.
 */
#include "shell/update/minisign.h"

#include <sodium.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace update {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";
// Algorithm mark, key id and Ed25519 public key: 42 bytes once decoded.
constexpr std::size_t kKeyLineBytes = 2 + 8 + 32;
// The same header followed by a 64-byte Ed25519 signature: 74 bytes.
constexpr std::size_t kSignatureLineBytes = 2 + 8 + 64;
// A signature file is four short lines; anything much longer is not one.
constexpr std::size_t kMaxSignatureText = 16 * 1024;

void init_sodium() {
    // Idempotent and thread-safe; fails only when the system has no randomness, which
    // verification does not need.
    (void)sodium_init();
}

std::optional<std::vector<std::uint8_t>> from_base64(std::string_view text) {
    // Empty text is empty bytes; libsodium may not be handed the null pointers of empty buffers.
    if (text.empty()) return std::vector<std::uint8_t>{};
    // Base64 decodes to fewer bytes than it has characters, so the text's size is enough room; the
    // real length is cut to afterwards.
    std::vector<std::uint8_t> bytes(text.size());
    std::size_t length = 0;
    // No characters are set to be ignored and no end pointer is passed, so a space or leftover
    // text makes the whole decoding fail.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// The results are views into `text`, which must outlive them. A final newline adds no empty line,
// but blank lines inside are kept: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace

std::string key_id_text(const std::array<std::uint8_t, 8>& id) {
    std::uint64_t value = 0;
    // Starts at the last byte because the id is little-endian: bytes 01 02 followed by six zeros
    // give 0x201, printed as "201".
    for (std::size_t i = id.size(); i-- > 0;) value = (value << 8) | id[i];
    // Sixteen hexadecimal digits for 64 bits, plus the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%" PRIX64, value);
    return text;
}

std::expected<PublicKey, std::string> parse_public_key(std::string_view text) {
    std::string_view key_line;
    // Blank lines and untrusted comments are skipped wherever they stand, which is why a key line
    // alone works as well as a whole file. A second remaining line is refused, as it would be
    // unclear which key is meant.
    for (std::string_view line : lines(text)) {
        if (line.empty() || line.starts_with(kUntrusted)) continue;
        if (!key_line.empty()) return std::unexpected("the public key has more than one key line");
        key_line = line;
    }
    auto bytes = from_base64(key_line);
    if (key_line.empty() || !bytes || bytes->size() != kKeyLineBytes)
        return std::unexpected("the public key is not a minisign public key");
    if ((*bytes)[0] != 'E' || (*bytes)[1] != 'd')
        return std::unexpected("the public key is not an Ed25519 minisign key");
    PublicKey key;
    std::memcpy(key.id.data(), bytes->data() + 2, key.id.size());
    std::memcpy(key.key.data(), bytes->data() + 10, key.key.size());
    return key;
}

std::expected<PublicKey, std::string> decode_public_key(std::string_view base64) {
    auto file = from_base64(base64);
    if (!file) return std::unexpected("the public key setting is not base64");
    return parse_public_key(
        std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}

std::expected<std::string, std::string> verify_signature(std::span<const std::uint8_t> data,
                                                         std::string_view signature,
                                                         const PublicKey& key) {
    init_sodium();
    const std::string not_a_signature = "the signature is not a minisign signature";
    if (signature.size() > kMaxSignatureText) return std::unexpected(not_a_signature);
    // Extra blank lines at the end are tolerated; elsewhere they shift the four expected lines and
    // the text is refused.
    auto all = lines(signature);
    while (!all.empty() && all.back().empty()) all.pop_back();
    if (all.size() != 4 || !all[0].starts_with(kUntrusted) || !all[2].starts_with(kTrusted))
        return std::unexpected(not_a_signature);

    auto sig = from_base64(all[1]);
    if (!sig || sig->size() != kSignatureLineBytes) return std::unexpected(not_a_signature);
    // The second letter's case decides what was signed: "ED" means the hash of the data, "Ed" the
    // data itself. Public keys carry "Ed" in both cases.
    bool prehashed;
    if ((*sig)[0] == 'E' && (*sig)[1] == 'D')
        prehashed = true;
    else if ((*sig)[0] == 'E' && (*sig)[1] == 'd')
        prehashed = false;
    else
        return std::unexpected("the signature's algorithm is not one minisign uses");

    std::array<std::uint8_t, 8> id;
    std::memcpy(id.data(), sig->data() + 2, id.size());
    // Comparing ids first lets the message name both keys, where a failed signature check could
    // not tell a wrong key from altered data.
    if (id != key.id)
        return std::unexpected("the package was signed with another key (" + key_id_text(id) +
                               ", expected " + key_id_text(key.id) + ")");

    const std::uint8_t* ed = sig->data() + 10;
    int bad;
    if (prehashed) {
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash;
        // The full 64-byte output without a key is BLAKE2b-512; another length would give a
        // different hash, not a shortened one.
        crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
        bad = crypto_sign_verify_detached(ed, hash.data(), hash.size(), key.key.data());
    } else {
        bad = crypto_sign_verify_detached(ed, data.data(), data.size(), key.key.data());
    }
    if (bad != 0) return std::unexpected("the package's signature does not verify");

    // The prefix was checked with the layout, so this offset lies within the line.
    std::string_view comment = all[2].substr(kTrusted.size());
    auto global = from_base64(all[3]);
    if (!global || global->size() != crypto_sign_BYTES)
        return std::unexpected("the signature's trusted comment does not verify");
    // The global signature covers the 64 signature bytes, then the comment without its prefix: a
    // 20-character comment makes 84 bytes. This binds the comment to this very signature, so one
    // taken from another package fails.
    std::vector<std::uint8_t> signed_part(ed, ed + crypto_sign_BYTES);
    signed_part.insert(signed_part.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global->data(), signed_part.data(), signed_part.size(),
                                    key.key.data()) != 0)
        return std::unexpected("the signature's trusted comment does not verify");
    return std::string(comment);
}

}  // namespace update
