/*
 * Converts between PNG bytes in memory and RgbaImage through the stb libraries, whose
 * implementations are compiled here and so must not be defined in a second source file.
 */
#include "platform/png.h"

#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace vt {

std::expected<RgbaImage, std::string> decode_png(std::span<const std::uint8_t> bytes) {
  // stb takes the length as an int, so a larger size would not survive the cast.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::unexpected("image too large");
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb deliver RGBA whatever the file holds; `channels` receives the file's own
  // count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return std::unexpected(std::string(stbi_failure_reason()));
  RgbaImage image{w, h, {}};
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return image;
}

std::vector<std::uint8_t> encode_png(const RgbaImage& image) {
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* sink = static_cast<std::vector<std::uint8_t>*>(context);
        auto* bytes = static_cast<std::uint8_t*>(data);
        // stb hands over encoded bytes through this callback, with `out` as its context.
        sink->insert(sink->end(), bytes, bytes + size);
      },
      &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
  return out;
}

}  // namespace vt
