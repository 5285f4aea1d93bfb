/*
 * Creates, refills, filters and deletes RGBA textures through OpenGL. A Texture is a plain handle
 * that the caller keeps and finally passes to destroy_texture. Calls that alter or delete an
 * existing texture first run flush_drawing, so queued shapes that use it are drawn before it
 * changes.
 */
#include "platform/gl_texture.h"

#include <epoxy/gl.h>

#include "base/check.h"
#include "platform/draw.h"

namespace vt {

Texture create_texture(int width, int height, std::span<const std::uint8_t> rgba) {
  VT_CHECK(width > 0 && height > 0);
  // Casting width first makes the product a std::size_t, so large sizes don't overflow int. A 2 by
  // 3 texture needs 24 bytes; an empty span allocates storage with undefined pixels.
  VT_CHECK(rgba.empty() || rgba.size() == static_cast<std::size_t>(width) * height * 4);
  Texture t{0, width, height};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Only level 0 is uploaded, and GL's default minifying filter needs mipmaps, so without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.empty() ? nullptr : rgba.data());
  return t;
}

void update_texture(const Texture& texture, std::span<const std::uint8_t> rgba) {
  VT_CHECK(rgba.size() == static_cast<std::size_t>(texture.width) * texture.height * 4);
  flush_drawing();
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  rgba.data());
}

void set_texture_filter(const Texture& texture, TextureFilter filter) {
  flush_drawing();
  GLint mode = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
}

void destroy_texture(Texture& texture) {
  if (texture.id == 0) return;
  flush_drawing();
  glDeleteTextures(1, &texture.id);
  // Zeroing the id makes a second call return early; other copies of the handle keep the deleted
  // name.
  texture = {};
}

}  // namespace vt
