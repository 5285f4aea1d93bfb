#pragma once
// Textures made from RGBA bytes, sampled without filtering (pixel art stays sharp).
#include <cstdint>
#include <span>

namespace vt {

struct Texture {
  std::uint32_t id = 0;  // GL texture name
  int width = 0;
  int height = 0;
};

// `rgba` holds width * height * 4 bytes, row by row from the top.
Texture create_texture(int width, int height, std::span<const std::uint8_t> rgba);
// Replaces all pixels in place (same size). Drawing queued before still sees the old pixels.
void update_texture(const Texture& texture, std::span<const std::uint8_t> rgba);
void destroy_texture(Texture& texture);

// Textures start unfiltered; a picture that is shrunk to fit the window can ask
// for linear filtering instead (never mipmapped).
enum class TextureFilter : std::uint8_t { Nearest, Linear };
void set_texture_filter(const Texture& texture, TextureFilter filter);

}  // namespace vt
