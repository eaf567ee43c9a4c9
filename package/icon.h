#pragma once
// The default window icon, decoded from the ICO file in the package.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace package {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

// Pure. From 32-bit pixels in blue-green-red-alpha order (rows top to bottom) and the AND mask
// (one bit a pixel, rows padded to 32 bits, top to bottom, 1 = transparent): when every alpha
// byte is 0, alpha becomes 255 where the mask bit is 0 and 0 elsewhere; then blue and red swap.
IconImage icon_pixels_to_rgba(int width, int height, std::span<const std::uint8_t> bgra,
                              std::span<const std::uint8_t> and_mask);

// Pure. Picks the image of an ICO file whose size is nearest to `size` (at least it, else the
// largest) and decodes it. Fails with "monochrome icons are not supported" for an image that is not
// 32-bit, or with a text saying what is malformed.
std::expected<IconImage, std::string> decode_ico(std::span<const std::uint8_t> ico, int size);

// The sizes of the images of an ICO file, in file order.
std::expected<std::vector<int>, std::string> ico_sizes(std::span<const std::uint8_t> ico);

// The ICO file of the package (16, 24, 32, 48, 64 and 256 pixels, 32-bit).
std::span<const std::uint8_t> embedded_icon();

}  // namespace package
