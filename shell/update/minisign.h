#pragma once
// minisign's public-key and signature files, and the check of a signature with libsodium:
// Ed25519 over the file's BLAKE2b-512 hash ("ED", what minisign makes by default) or over the
// file itself (the legacy "Ed"), then the global signature over the signature and its trusted
// comment.

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace update {

struct PublicKey {
    std::array<std::uint8_t, 8> id{};
    std::array<std::uint8_t, 32> key{};
};

// Any thread. Reads a public-key file (its comment line and its key line) or its key line alone.
std::expected<PublicKey, std::string> parse_public_key(std::string_view text);

// Any thread. Reads the base64 form of a public-key file, as the configuration record holds it.
std::expected<PublicKey, std::string> decode_public_key(std::string_view base64);

// Any thread. Checks `data` against the text of a minisign signature file; gives the verified
// trusted comment (the text after "trusted comment: ").
std::expected<std::string, std::string> verify_signature(std::span<const std::uint8_t> data,
                                                         std::string_view signature,
                                                         const PublicKey& key);

// Any thread. The key id as minisign prints it (the little-endian number in upper-case
// hexadecimal, without leading zeros).
std::string key_id_text(const std::array<std::uint8_t, 8>& id);

}  // namespace update
