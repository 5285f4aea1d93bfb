#pragma once
// The textures painted at start-up and held for the life of the process. Made in
// this order: terrain atlas, unit sheet, font, cursor sheet, icon atlas; all
// sampled without filtering.
#include "gfx/font_atlas.h"
#include "platform/gl_texture.h"

namespace vt {

struct TextureSet {
  Texture terrain_atlas;  // 256 x 224, cells of 16 px
  Texture unit_sheet;     // 372 x 600, one column per unit kind
  Texture font;           // the font atlas, 576 x 384
  Texture cursor_sheet;   // 80 x 16, five hand cursors
  Texture icon_atlas;     // 256 x 128, the achievement icons
  BitmapFont glyphs;      // presence tables of the font (its atlas pixels are dropped once uploaded)
};

// Paints every picture and uploads it; needs the window's context.
TextureSet make_texture_set();
void destroy_texture_set(TextureSet& set);

}  // namespace vt
