// How a block looks: the palette category it belongs to, the colour of each category,
// and the body shape every block is drawn with (in the palette, in the script and
// under the pointer while dragged).
#include <algorithm>
#include <array>

#include "editor/blocks_ui.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

struct CategoryColour {
  std::string_view name;
  Color colour;
};
constexpr std::array<CategoryColour, 5> CATEGORY_COLOURS = {{
    {"say", {0.42f, 0.25f, 0.55f, 1.0f}},
    {"units", {0.58f, 0.2f, 0.18f, 1.0f}},
    {"world", {0.3f, 0.42f, 0.2f, 1.0f}},
    {"logic", {0.62f, 0.4f, 0.12f, 1.0f}},
    {"vars", {0.18f, 0.34f, 0.58f, 1.0f}},
}};
constexpr Color MISSION_COLOUR{0.55f, 0.47f, 0.14f, 1.0f};

constexpr Color SHAPE_NOTCH{0.04f, 0.03f, 0.03f, 1.0f};
constexpr Color SHAPE_HIGHLIGHT{0.95f, 0.8f, 0.4f, 1.0f};
constexpr Color SHAPE_MARK{1.0f, 0.84f, 0.25f, 1.0f};

}  // namespace

std::string_view block_category(const Block& block) {
  const std::string_view keyword = block_keyword(block);
  for (const PaletteBlock& row : PALETTE_BLOCKS)
    if (row.keyword == keyword) return row.category;
  return "logic";
}

Color category_colour(std::string_view name) {
  for (const CategoryColour& c : CATEGORY_COLOURS)
    if (c.name == name) return c.colour;
  return MISSION_COLOUR;
}

void draw_block_shape(ScreenRect rect, Color colour, bool highlight, bool mark) {
  const float s = static_cast<float>(ui_scale());
  const auto [x, y, w, h] = rect;
  const auto [r, g, b, a] = colour;
  ui_fill(rect, colour);
  ui_fill({x, y, w, 2.0f}, {std::min(1.3f * r, 1.0f), std::min(1.3f * g, 1.0f), std::min(1.3f * b, 1.0f), a});
  ui_fill({x, y + h - 3.0f, w, 3.0f}, {0.6f * r, 0.6f * g, 0.6f * b, a});
  // The notch and the tab below show how blocks click together; they grow with the scale.
  ui_fill({x + 24.0f * s, y, 18.0f * s, 4.0f * s}, SHAPE_NOTCH);
  ui_fill({x + 24.0f * s, y + h, 18.0f * s, 4.0f * s}, colour);
  if (highlight) ui_outline({x - 1.0f, y - 1.0f, w + 2.0f, h + 2.0f}, 3.0f, SHAPE_HIGHLIGHT);
  if (mark) ui_outline({x - 3.0f, y - 3.0f, w + 6.0f, h + 6.0f}, 2.0f, SHAPE_MARK);
}

}  // namespace vt
