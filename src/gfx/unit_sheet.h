#pragma once
// The unit sprite sheet: one 12-pixel column per unit kind, painted from 10 x 10
// letter templates. Each column holds 25 row pairs (5 facings x 5 rank tiers); a
// pair is the coloured 12 x 12 sprite with its white hit-flash silhouette below.
#include <array>
#include <string_view>

#include "game/units.h"
#include "platform/png.h"

namespace vt {

inline constexpr int UNIT_SHEET_KINDS = CREATURE_KIND_COUNT;
inline constexpr int UNIT_SHEET_CELL = 12;
inline constexpr int UNIT_SHEET_FACINGS = 5;
inline constexpr int UNIT_SHEET_TIERS = 5;
inline constexpr int UNIT_SHEET_WIDTH = UNIT_SHEET_CELL * UNIT_SHEET_KINDS;                          // 372
inline constexpr int UNIT_SHEET_HEIGHT = 2 * UNIT_SHEET_CELL * UNIT_SHEET_FACINGS * UNIT_SHEET_TIERS;  // 600

// Column k of the sheet is the unit kind whose CreatureKind value is k.

// One 10 x 10 template as rows of characters.
using UnitTemplate = std::array<std::array<char, 10>, 10>;

// The template of unit kind `kind` (0..30) as stored, before any facing change.
UnitTemplate unit_template(int kind);

// Squeezes a template by one column: the middle column of the occupied span is
// removed, everything left of it moves one place right and column 0 becomes empty.
void center_template(UnitTemplate& t);

// The template seen from `facing` (0 front, 1 front three-quarter, 2 side, 3 back
// three-quarter, 4 back), with eyes moved, erased or covered as the view needs.
UnitTemplate facing_template(int kind, int facing);

// Top-left pixel of the colour cell of (kind, facing, tier); the flash cell is 12 rows below.
inline constexpr int unit_cell_x(int kind) { return UNIT_SHEET_CELL * kind; }
inline constexpr int unit_cell_y(int facing, int tier) {
  return 2 * UNIT_SHEET_CELL * (facing * UNIT_SHEET_TIERS + tier);
}

// Paints the whole 372 x 600 sheet. The start-up turns it into the texture UNIT_SHEET.
RgbaImage unit_sprites();

}  // namespace vt
