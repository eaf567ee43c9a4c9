#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mcp {

// Streaming SipHash with C compression and D finalisation rounds (SipHash-1-3 for the access
// key; SipHash-2-4 only lets the tests check the construction against the published vectors).
template <int C, int D>
class SipHasher {
  public:
    SipHasher(std::uint64_t k0, std::uint64_t k1)
        : v0_(k0 ^ 0x736f6d6570736575ULL),
          v1_(k1 ^ 0x646f72616e646f6dULL),
          v2_(k0 ^ 0x6c7967656e657261ULL),
          v3_(k1 ^ 0x7465646279746573ULL) {}

    void write(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) {
            tail_ |= static_cast<std::uint64_t>(b) << (8 * (length_ % 8));
            ++length_;
            if (length_ % 8 == 0) {
                compress(tail_);
                tail_ = 0;
            }
        }
    }

    // Integers are fed as their little-endian bytes, so that the hash of a number is the same on
    // every machine.
    void write_u64(std::uint64_t value) {
        std::uint8_t bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
        write(bytes);
    }

    void write_u128(unsigned __int128 value) {
        write_u64(static_cast<std::uint64_t>(value));
        write_u64(static_cast<std::uint64_t>(value >> 64));
    }

    std::uint64_t finish() const {
        SipHasher copy = *this;
        std::uint64_t last = copy.tail_ | (static_cast<std::uint64_t>(copy.length_ & 0xff) << 56);
        copy.compress(last);
        copy.v2_ ^= 0xff;
        for (int i = 0; i < D; ++i) copy.round();
        return copy.v0_ ^ copy.v1_ ^ copy.v2_ ^ copy.v3_;
    }

  private:
    static std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

    void round() {
        v0_ += v1_;
        v1_ = rotl(v1_, 13);
        v1_ ^= v0_;
        v0_ = rotl(v0_, 32);
        v2_ += v3_;
        v3_ = rotl(v3_, 16);
        v3_ ^= v2_;
        v0_ += v3_;
        v3_ = rotl(v3_, 21);
        v3_ ^= v0_;
        v2_ += v1_;
        v1_ = rotl(v1_, 17);
        v1_ ^= v2_;
        v2_ = rotl(v2_, 32);
    }

    void compress(std::uint64_t m) {
        v3_ ^= m;
        for (int i = 0; i < C; ++i) round();
        v0_ ^= m;
    }

    std::uint64_t v0_, v1_, v2_, v3_;
    std::uint64_t tail_ = 0;
    std::size_t length_ = 0;
};

using SipHasher13 = SipHasher<1, 3>;
using SipHasher24 = SipHasher<2, 4>;

}  // namespace mcp
