#pragma once
// PNG decoding to 8-bit RGBA.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace vt {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, 4 bytes per pixel: r, g, b, a
};

std::expected<RgbaImage, std::string> decode_png(std::span<const std::uint8_t> bytes);

// Encodes RGBA pixels as PNG bytes (developer tools and test screenshots).
std::vector<std::uint8_t> encode_png(const RgbaImage& image);

}  // namespace vt
