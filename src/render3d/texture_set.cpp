/*
 * Paints five pictures in memory and uploads each as its own texture; the matching destroy call
 * releases all five.
 */
#include "render3d/texture_set.h"

#include "gfx/cursor_sheet.h"
#include "gfx/icon_atlas.h"
#include "gfx/terrain_atlas.h"
#include "gfx/unit_sheet.h"

namespace vt {

namespace {

Texture upload(const RgbaImage& image) { return create_texture(image.width, image.height, image.pixels); }

}  // namespace

TextureSet make_texture_set() {
  TextureSet set;
  set.terrain_atlas = upload(terrain_atlas());
  set.unit_sheet = upload(unit_sprites());
  set.glyphs = build_font_atlas();
  set.font = upload(set.glyphs.atlas);
  // Only the pixels go, and only after the upload above has been handed them; the glyph tables
  // stay in the set.
  set.glyphs.atlas.pixels = {};
  set.cursor_sheet = upload(paint_cursor_sheet());
  set.icon_atlas = upload(build_icon_atlas());
  return set;
}

void destroy_texture_set(TextureSet& set) {
  destroy_texture(set.terrain_atlas);
  destroy_texture(set.unit_sheet);
  destroy_texture(set.font);
  destroy_texture(set.cursor_sheet);
  destroy_texture(set.icon_atlas);
}

}  // namespace vt
