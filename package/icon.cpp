/*
 * Reads an ICO file held in memory and turns one of its images into top-down RGBA pixels.
 * directory checks the file header and every entry's bounds first, so decode_ico and ico_sizes
 * work only on entries that lie inside the file. decode_ico then picks an image, checks its bitmap
 * header, turns its rows the right way up and leaves alpha and colour order to
 * icon_pixels_to_rgba. Malformed input comes back as an error text.
 */
#include "package/icon.h"

#include <algorithm>
#include <cstring>

namespace package {

namespace {

// Little-endian read without a bounds check: the caller must know that four bytes exist at `at`.
// The top byte is widened to unsigned before its shift, as 0x80 << 24 does not fit an int.
std::uint32_t u32(std::span<const std::uint8_t> d, std::size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}
std::uint16_t u16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

struct DirEntry {
    int size;
    std::uint32_t bytes;
    std::uint32_t offset;
};

std::expected<std::vector<DirEntry>, std::string> directory(std::span<const std::uint8_t> ico) {
    if (ico.size() < 6 || u16(ico, 0) != 0 || u16(ico, 2) != 1)
        return std::unexpected(std::string("not an icon file"));
    std::size_t count = u16(ico, 4);
    if (count == 0) return std::unexpected(std::string("the icon file holds no image"));
    // Six header bytes plus 16 for each entry: two images need at least 38 bytes. On success the
    // list is never empty, which decode_ico relies on when it dereferences `best`.
    if (ico.size() < 6 + 16 * count)
        return std::unexpected(std::string("the icon directory is cut short"));
    std::vector<DirEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        auto e = 6 + 16 * i;
        // The width is stored in one byte, so 0 stands for 256.
        int w = ico[e] == 0 ? 256 : ico[e];
        DirEntry entry{w, u32(ico, e + 8), u32(ico, e + 12)};
        // Added in 64 bits: in 32, an offset of 0xFFFFFFF0 plus 32 bytes would wrap to 16 and
        // pass.
        if (static_cast<std::uint64_t>(entry.offset) + entry.bytes > ico.size())
            return std::unexpected(std::string("an icon image lies outside the file"));
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

IconImage icon_pixels_to_rgba(int width, int height, std::span<const std::uint8_t> bgra,
                              std::span<const std::uint8_t> and_mask) {
    IconImage image{width, height, std::vector<std::uint8_t>(bgra.begin(), bgra.end())};
    auto& px = image.rgba;
    bool no_alpha = true;
    for (std::size_t i = 3; i < px.size(); i += 4)
        if (px[i] != 0) {
            no_alpha = false;
            break;
        }
    // A single non-zero alpha byte means the image carries its own alpha, and the mask is then
    // ignored.
    if (no_alpha) {
        std::size_t mask_row = (static_cast<std::size_t>(width) + 31) / 32 * 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit: x = 10 is byte 1 of its row, bit 0x20.
                // Pixels beyond the end of a short mask count as opaque.
                std::size_t byte = y * mask_row + x / 8;
                bool transparent =
                    byte < and_mask.size() && (and_mask[byte] & (0x80 >> (x % 8))) != 0;
                px[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = transparent ? 0 : 255;
            }
    }
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) std::swap(px[i], px[i + 2]);
    return image;
}

std::expected<std::vector<int>, std::string> ico_sizes(std::span<const std::uint8_t> ico) {
    auto entries = directory(ico);
    if (!entries) return std::unexpected(entries.error());
    std::vector<int> sizes;
    for (const auto& e : *entries) sizes.push_back(e.size);
    return sizes;
}

std::expected<IconImage, std::string> decode_ico(std::span<const std::uint8_t> ico, int size) {
    auto entries = directory(ico);
    if (!entries) return std::unexpected(entries.error());
    // The smallest image at least as large as asked for, else the largest.
    const DirEntry* best = nullptr;
    for (const auto& e : *entries) {
        bool fits = e.size >= size;
        if (!best) {
            best = &e;
            continue;
        }
        bool best_fits = best->size >= size;
        // With sizes 16, 24, 32, 48, 64 and 256, asking for 40 climbs to 32, switches to 48 and
        // stays there; asking for 300 ends at 256. Equal sizes keep the earlier entry.
        if ((fits && (!best_fits || e.size < best->size)) ||
            (!fits && !best_fits && e.size > best->size))
            best = &e;
    }
    auto data = ico.subspan(best->offset, best->bytes);
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    // Tested before the bitmap header, since these four bytes read as a header length far above 40
    // and would pass that check.
    if (data.size() >= 4 && std::memcmp(data.data(), kPng, 4) == 0)
        return std::unexpected(std::string("PNG images inside icon files are not supported"));
    if (data.size() < 40 || u32(data, 0) < 40)
        return std::unexpected(std::string("an icon image has no bitmap header"));
    std::uint32_t header = u32(data, 0);
    auto width = static_cast<std::int32_t>(u32(data, 4));
    auto height2 = static_cast<std::int32_t>(u32(data, 8));
    auto bits = u16(data, 14);
    if (bits != 32) return std::unexpected(std::string("monochrome icons are not supported"));
    if (width <= 0 || height2 <= 0 || width > 1024 || height2 / 2 > 1024)
        return std::unexpected(std::string("an icon image has a size out of range"));
    // The stored height counts the colour rows and the mask rows together, so a 32-row image says
    // 64.
    int height = height2 / 2;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::size_t mask_row = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    // A 32 by 32 image with a 40-byte header needs 40 + 4096 + 128 = 4264 bytes. The row copies
    // below rely on this check to stay inside the data.
    std::size_t need = header + row * height + mask_row * height;
    if (data.size() < need) return std::unexpected(std::string("an icon image is cut short"));
    // The file stores rows bottom-up; the pure conversion takes them top-down.
    std::vector<std::uint8_t> pixels(row * height), mask(mask_row * height);
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + y * row, data.data() + header + (height - 1 - y) * row, row);
        std::memcpy(mask.data() + y * mask_row,
                    data.data() + header + row * height + (height - 1 - y) * mask_row, mask_row);
    }
    return icon_pixels_to_rgba(width, height, pixels, mask);
}

}  // namespace package
