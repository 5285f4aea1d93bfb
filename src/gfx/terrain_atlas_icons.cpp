// Tool-bar icons of the terrain atlas drawn by rules: the trap and spell icons
// (one painter per kind, so a new kind is one table entry) and the fixed icons of
// steel, orders, Freeze, wall and siege engines.
#include <cmath>
#include <cstdlib>

#include "base/check.h"
#include "base/num.h"
#include "gfx/terrain_atlas.h"

namespace vt {
namespace {

using Pixel = std::optional<Rgba8>;

constexpr Rgba8 opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }

// Squared distance from pixel (8, 8), which leaves eight pixels on the left and seven on the
// right. Comparing squares avoids a root in most icons.
int r2_from_centre(int x, int y) { return (x - 8) * (x - 8) + (y - 8) * (y - 8); }

// The four lines of a snowflake: both diagonals and the two centre lines.
bool on_snowflake(int x, int y) {
  const bool line = x == y || x + y == 16 || x == 8 || y == 8;
  // The limit of 6 keeps the arms within pixels 2 to 14.
  return line && std::abs(x - 8) <= 6 && std::abs(y - 8) <= 6;
}

bool in_door(int x, int y) { return x >= 3 && x <= 12 && y >= 2; }

Pixel trap_icon_spikes(int x, int y) {
  if (y >= 12) return opaque(90, 90, 100);  // base plate
  if (x < 2 || x > 13 || y < 3 || y > 11) return std::nullopt;
  const int k = x % 4;
  // t is the first four-row band in which a column appears.
  const int t = k == 2 ? 0 : (k == 0 ? 2 : 1);  // tall spikes, side spikes, stubs
  // Rows 3-6 are band 0, rows 7-10 band 1 and row 11 band 2. Columns 2, 6 and 10 therefore start
  // at row 3, odd columns at row 7, and the others show only in row 11.
  if ((y - 3) / 4 < t) return std::nullopt;
  return k == 2 ? opaque(230, 230, 240) : opaque(160, 160, 175);
}

Pixel trap_icon_poison(int x, int y) {
  // The cloud is the union of three discs, two of radius 4 and one of radius 3 above them.
  const bool in_cloud = (x - 5) * (x - 5) + (y - 9) * (y - 9) <= 16 || (x - 10) * (x - 10) + (y - 8) * (y - 8) <= 16 ||
                        (x - 8) * (x - 8) + (y - 5) * (y - 5) <= 9;
  if (!in_cloud) return std::nullopt;
  return (x + y) % 5 == 0 ? opaque(200, 255, 140) : opaque(110, 200, 70);
}

// The flame widens downwards by integer division: at row 14, d is 13, so it reaches 4 pixels
// either side of column 8 and its bright core 2. The core begins at row 7.
Pixel trap_icon_fire(int x, int y) {
  if (y < 1 || y > 14) return std::nullopt;
  const int d = y - 1;
  const int a = std::abs(x - 8);
  if (a > d / 3) return std::nullopt;
  if (y > 6 && a <= d / 6) return opaque(255, 230, 120);
  return opaque(255, 120, 30);
}

Pixel trap_icon_roller(int x, int y) {
  const int r2 = r2_from_centre(x, y);
  // The stone is tested before the ground line, so at (8, 14), where the two meet, the stone's rim
  // wins.
  if (r2 <= 36) return (r2 > 28 || (x + y) % 6 == 0) ? opaque(80, 76, 72) : opaque(140, 132, 124);
  if (y == 14 && x <= 14) return opaque(90, 70, 50);  // ground line
  return std::nullopt;
}

Pixel trap_icon_alarm(int x, int y) {
  // The bell flares from 2 pixels either side at row 2 to 5 at row 11, with the left half lit and
  // the right half in shade.
  if (y >= 2 && y <= 11 && std::abs(x - 8) <= y / 3 + 2) return x < 8 ? opaque(255, 220, 90) : opaque(200, 160, 50);
  if ((y == 12 || y == 13) && std::abs(x - 8) <= 1) return opaque(140, 100, 40);  // clapper
  return std::nullopt;
}

Pixel trap_icon_mine(int x, int y) {
  const float r = std::sqrt(static_cast<float>(r2_from_centre(x, y)));
  const bool ring = r >= 5.0f && r < 6.5f;
  const bool vertical = std::abs(x - 8) <= 1 && y >= 3 && y <= 12;
  const bool horizontal = y == 8 && x >= 5 && x <= 11;
  if (ring || vertical || horizontal) return opaque(90, 200, 255);
  return std::nullopt;
}

Pixel trap_icon_frost(int x, int y) {
  if (!on_snowflake(x, y)) return std::nullopt;
  // The white core is a diamond, since the two distances are added, but only its pixels on the
  // snowflake lines are drawn.
  if (std::abs(x - 8) + std::abs(y - 8) < 3) return opaque(255, 255, 255);
  return opaque(150, 220, 255);
}

Pixel trap_icon_wood_door(int x, int y) {
  if (!in_door(x, y)) return std::nullopt;
  // Joints are tested before the iron bands, so the bands are broken at columns 3, 6, 9 and 12.
  if (x % 3 == 0) return opaque(80, 50, 28);  // plank joints
  if (y == 5 || y == 11) return opaque(70, 70, 76);  // iron bands
  return opaque(130, 86, 48);
}

Pixel trap_icon_iron_door(int x, int y) {
  if (!in_door(x, y)) return std::nullopt;
  if ((x == 4 || x == 11) && y % 3 == 0) return opaque(200, 200, 210);  // rivets
  if (y == 7) return opaque(60, 60, 66);
  return opaque(110, 112, 122);
}

Pixel trap_icon_magic_door(int x, int y) {
  if (!in_door(x, y)) return std::nullopt;
  // The frame has a top and two sides; the bottom stays open.
  if (y == 2 || x == 3 || x == 12) return opaque(70, 40, 100);  // frame
  if ((x == 8 && y >= 5 && y <= 11) || (y == 8 && x >= 6 && x <= 10)) return opaque(240, 160, 255);
  return opaque(110, 60, 160);
}

Pixel spell_icon_eye(int x, int y) {
  // Stretching the vertical distance by 1.8 flattens the circles into an eye: it spans 6 pixels
  // either side of the centre but only 3 above and below.
  const float dy = static_cast<float>(y - 8) * 1.8f;
  const float dx = static_cast<float>(x - 8);
  const float r = std::sqrt(dx * dx + dy * dy);
  if (r < 2.5f) return opaque(40, 10, 60);
  if (r < 4.5f) return opaque(200, 120, 255);
  if (r < 7.0f) return opaque(235, 225, 245);
  return std::nullopt;
}

Pixel spell_icon_cave_in(int x, int y) {
  if (y <= 8) {
    // Stones come before the ceiling colour, so they also show within the ceiling rows.
    if ((x + 2 * y) % 9 == 0) return opaque(140, 110, 80);  // falling stones
    if (y <= 2) return opaque(70, 60, 56);  // ceiling
    return std::nullopt;
  }
  if ((x + 3 * y) % 5 == 0) return std::nullopt;
  return opaque(110, 80, 56);  // rubble
}

// A lightning bolt of two slanted strokes, each three pixels wide and moving one column left every
// two rows. The upper one runs from column 12 to 9, the lower from 6 to 3, and the bar in row 8
// joins them.
Pixel spell_icon_haste(int x, int y) {
  const bool upper = y <= 7 && std::abs(x + y / 2 - 12) <= 1;
  const bool lower = y >= 8 && std::abs(x + (y - 8) / 2 - 6) <= 1;
  const bool middle = y == 8 && x >= 5 && x <= 11;
  if (upper || lower || middle) return opaque(255, 230, 90);
  if ((y == 4 || y == 11) && x <= 3) return opaque(255, 200, 80);  // speed lines
  return std::nullopt;
}

Pixel spell_icon_stoneskin(int x, int y) {
  // The last condition cuts the lower corners into a shield: row 13 keeps only columns 6 to 10.
  if (x < 3 || x > 12 || y < 2 || y > 13 || y + std::abs(x - 8) > 15) return std::nullopt;
  return (x + y) % 4 == 0 ? opaque(110, 110, 104) : opaque(170, 168, 160);
}

Pixel spell_icon_gold_rain(int x, int y) {
  // Coins are two pixels wide with a one-pixel gap, and each group of three columns starts one row
  // lower than the one before, repeating after four groups.
  if (x % 3 != 2 && y % 4 == (x / 3) % 4) return opaque(255, 210, 60);
  return std::nullopt;
}

Pixel spell_icon_invisible(int x, int y) {
  const bool head = (x - 8) * (x - 8) + (y - 7) * (y - 7) <= 20;
  const bool body = y >= 11 && std::abs(x - 8) <= 4;
  // Dropping every second pixel in a chequered pattern makes the figure look see-through.
  if ((x + y) % 2 == 0 && (head || body)) return opaque(200, 220, 255);
  return std::nullopt;
}

Pixel spell_icon_plague(int x, int y) {
  const int r2 = r2_from_centre(x, y);
  // Squared distances 2 to 4 match neither this ring nor the centre spot, which leaves a clear gap
  // between them.
  if (r2 > 4 && r2 <= 25) return opaque(140, 210, 60);
  const bool spot = r2 <= 1 || (x - 3) * (x - 3) + (y - 4) * (y - 4) <= 1 ||
                    (x - 13) * (x - 13) + (y - 12) * (y - 12) <= 1;
  if (spot) return opaque(90, 150, 40);
  return std::nullopt;
}

Pixel spell_icon_quake(int x, int y) {
  // Pixel{...} is needed because a bare colour and std::nullopt have no common type for the
  // conditional operator.
  if (y <= 5) return (y + 5 * x) % 7 == 0 ? Pixel{opaque(170, 140, 100)} : std::nullopt;  // dust
  if (y == 6) return std::nullopt;
  if (y <= 9) return (x + y) % 4 != 0 ? Pixel{opaque(140, 110, 80)} : std::nullopt;  // ground
  if (x == 8) return opaque(60, 40, 30);  // the crack
  if ((x + y) % 3 == 0) return opaque(100, 76, 56);
  return std::nullopt;
}

Pixel steel_icon(int x, int y) {
  if (x < 2 || x > 13 || y < 3 || y > 12) return std::nullopt;
  if (x == 2 || x == 13 || y == 3 || y == 12) return opaque(60, 64, 76);
  if ((x == 4 || x == 11) && (y == 5 || y == 10)) return opaque(220, 224, 235);
  return opaque(130, 136, 150);
}

Pixel attack_order_icon(int x, int y) {
  if (x < 2 || x > 13 || y < 2 || y > 13) return std::nullopt;
  // The blades use x + y == 15 rather than 16, so they cross between pixels 7 and 8, the middle of
  // the 2 to 13 box.
  if (x == y || x + y == 15) return opaque(240, 240, 250);  // crossed blades
  if (std::abs(x - y) == 1 || std::abs(x + y - 15) == 1) return opaque(170, 170, 185);
  return std::nullopt;
}

Pixel guard_order_icon(int x, int y) {
  if (y < 2 || y > 14) return std::nullopt;
  // The sides are straight down to row 8 and then close in by one pixel a row: 3 and 13 at row 9,
  // meeting at column 8 in row 14.
  const int left = y <= 8 ? 2 : y - 6;
  const int right = y <= 8 ? 14 : 22 - y;
  if (x < left || x > right) return std::nullopt;
  if (x == left || x == right || x == 8 || y == 2 || y == 6) return opaque(220, 190, 80);
  return opaque(150, 30, 36);
}

Pixel freeze_icon(int x, int y) {
  if (!on_snowflake(x, y)) return std::nullopt;
  if (std::abs(x - 8) <= 1 && std::abs(y - 8) <= 1) return opaque(240, 250, 255);
  return opaque(150, 210, 255);
}

Pixel wall_icon(int x, int y) {
  static constexpr int FUNNEL_HALF_WIDTH[6] = {-1, 4, 3, 2, 1, 1};  // rows 0..5
  // The row test must stay in front of the table lookup, because y goes up to 15 and the table has
  // six entries.
  if (y >= 1 && y <= 5 && std::abs(x - 8) <= FUNNEL_HALF_WIDTH[y]) return opaque(200, 140, 255);
  if (y < 6 || y > 14 || x < 3 || x > 12) return std::nullopt;
  // Three courses of three rows each, the last row being mortar. Odd courses shift by 3, so
  // upright joints fall at columns 6 and 12, then 3 and 9, then 6 and 12 again.
  const int k = (y - 6) / 3;
  const int r = (y - 6) % 3;
  if (r == 2 || euclid_mod(x - 3 * (k % 2), 6) == 0) return opaque(60, 40, 30);  // mortar
  return opaque(150, 100, 70);
}

Pixel ram_icon(int x, int y) {
  if (y >= 3 && y <= 5 && x >= 1 && x <= 13) return (x + y) % 2 == 0 ? Pixel{opaque(92, 58, 32)} : std::nullopt;
  if (y >= 7 && y <= 9) {
    if (x >= 1 && x <= 3) return opaque(170, 175, 190);  // head
    if (x >= 4 && x <= 13) return opaque(140, 92, 52);
    return std::nullopt;
  }
  if (y == 10 && x >= 3 && x <= 12) return opaque(92, 58, 32);
  if (y >= 11 && y <= 13 && ((x >= 3 && x <= 5) || (x >= 10 && x <= 12))) return opaque(30, 24, 26);
  return std::nullopt;
}

Pixel catapult_icon(int x, int y) {
  if (y >= 2 && y <= 4 && x >= 11 && x <= 13) return opaque(150, 152, 140);  // stone
  // The arm runs from (10, 4) down to (3, 11). It is tested before the frame, so its foot stays
  // visible on row 11.
  if (y >= 4 && y <= 11 && x + y == 14) return opaque(140, 92, 52);  // arm
  if (y == 11 && x >= 2 && x <= 13) return opaque(92, 58, 32);
  if (y >= 12 && ((x >= 3 && x <= 5) || (x >= 10 && x <= 12))) return opaque(30, 24, 26);
  return std::nullopt;
}

}  // namespace

// The position is the kind number, so reordering entries swaps icons. These ten fill cells 148 to
// 157; an eleventh would land on 158, the first spell icon.
const std::array<IconPixelFn, 10> TRAP_ICON_PIXELS = {
    trap_icon_spikes, trap_icon_poison, trap_icon_fire, trap_icon_roller,    trap_icon_alarm,
    trap_icon_mine,   trap_icon_frost,  trap_icon_wood_door, trap_icon_iron_door, trap_icon_magic_door,
};

// Covers kinds 0 to 7 only. A ninth entry would be sent by spell_icon_cell to the Freeze cell,
// which is painted separately below.
const std::array<IconPixelFn, 8> SPELL_ICON_PIXELS = {
    spell_icon_eye,       spell_icon_cave_in,   spell_icon_haste,  spell_icon_stoneskin,
    spell_icon_gold_rain, spell_icon_invisible, spell_icon_plague, spell_icon_quake,
};

void paint_tool_icons(RgbaImage& atlas) {
  // Cells come from the same functions the tool bar can use for lookup, so painting and lookup
  // cannot drift apart.
  for (std::size_t k = 0; k < TRAP_ICON_PIXELS.size(); ++k) {
    paint_cell(atlas, trap_icon_cell(static_cast<int>(k)), TRAP_ICON_PIXELS[k]);
  }
  for (std::size_t k = 0; k < SPELL_ICON_PIXELS.size(); ++k) {
    paint_cell(atlas, spell_icon_cell(static_cast<int>(k)), SPELL_ICON_PIXELS[k]);
  }
  paint_cell(atlas, atlas_cell::STEEL, steel_icon);
  paint_cell(atlas, atlas_cell::ORDER_ATTACK, attack_order_icon);
  paint_cell(atlas, atlas_cell::ORDER_GUARD, guard_order_icon);
  paint_cell(atlas, atlas_cell::FREEZE, freeze_icon);
  paint_cell(atlas, atlas_cell::WALL, wall_icon);
  paint_cell(atlas, atlas_cell::SIEGE_RAM, ram_icon);
  paint_cell(atlas, atlas_cell::SIEGE_CATAPULT, catapult_icon);
}

int room_icon_cell(int room_kind) {
  // Treasury, Lair, Farm, Training, Library, Torture, Temple, Aerie, Forge, Prison,
  // Graveyard, GuardPost, Arena; every later kind shows the Altar floor.
  static constexpr int CELLS[] = {24, 28, 32, 36, 40, 76, 84, 126, 144, 166, 170, 174, 178};
  // Only negative kinds are refused; there is no upper limit because large ones fall back to cell
  // 182.
  VT_CHECK(room_kind >= 0);
  return room_kind < static_cast<int>(std::size(CELLS)) ? CELLS[room_kind] : 182;
}

// The fourth tower's cell does not follow the other three, hence a table. The check must come
// before the lookup, as there is no fallback.
int tower_icon_cell(int tower_kind) {
  static constexpr int CELLS[] = {81, 82, 83, 143};
  VT_CHECK(tower_kind >= 0 && tower_kind < static_cast<int>(std::size(CELLS)));
  return CELLS[tower_kind];
}

int trap_icon_cell(int trap_kind) {
  // The limit follows the size of the painter table, so a kind without a painter is refused.
  VT_CHECK(trap_kind >= 0 && trap_kind < static_cast<int>(TRAP_ICON_PIXELS.size()));
  return 148 + trap_kind;
}

int spell_icon_cell(int spell_kind) {
  constexpr int FREEZE_KIND = 8;
  VT_CHECK(spell_kind >= 0 && spell_kind <= FREEZE_KIND);
  // Kinds 0 to 7 map to 158-165. Kind 8 would give 166, the first Prison floor cell, so it is
  // redirected.
  return spell_kind == FREEZE_KIND ? atlas_cell::FREEZE : 158 + spell_kind;
}

}  // namespace vt
