#pragma once
// The terrain atlas: every ground, wall and decoration texture of the dungeon and
// the 16-pixel tool-bar icons, painted in code into one 256 x 224 RGBA image of
// 16 x 16 cells (cell c at pixel (16 * (c % 16), 16 * (c / 16))). Painting is pure
// and deterministic; turning the bytes into a texture is the drawing layer's job.
#include <array>
#include <optional>

#include "gfx/atlas_paint.h"

namespace vt {

// Paints the whole atlas. Cells no recipe covers stay transparent black.
RgbaImage terrain_atlas();

// The steps of terrain_atlas, each writing its own cells only.
void paint_ground_cells(RgbaImage& atlas);  // tile floors and walls among cells 0-111
void paint_sprite_cells(RgbaImage& atlas);  // bark, overlay, sprites and icons among 56-193
void paint_later_cells(RgbaImage& atlas);   // ores, later rooms, outdoor ground and props, 115-219
void paint_tool_icons(RgbaImage& atlas);    // trap, spell, steel, order, wall and siege icons

// A tool icon painter: a colour for pixel (x, y), or nothing (transparent).
using IconPixelFn = std::optional<Rgba8> (*)(int x, int y);

// One painter per trap or door kind, in kind order; entry k paints cell 148 + k.
extern const std::array<IconPixelFn, 10> TRAP_ICON_PIXELS;
// One painter for each of the first eight spells; entry k paints cell 158 + k.
extern const std::array<IconPixelFn, 8> SPELL_ICON_PIXELS;

// Atlas cells of the tool-bar icons whose tools have a kind number.
int room_icon_cell(int room_kind);    // first floor cell of the room; kinds past Arena share Altar's
int tower_icon_cell(int tower_kind);  // Arrow, Cannon, Magic, Rune
int trap_icon_cell(int trap_kind);
int spell_icon_cell(int spell_kind);  // Freeze (8) has its own cell away from the others

namespace atlas_cell {
constexpr int DIG = 65;
constexpr int HAND = 66;
constexpr int SELL = 67;
constexpr int FLAG = 68;
constexpr int LIGHTNING = 69;
constexpr int HEAL = 70;
constexpr int SUMMON = 71;
constexpr int BRIDGE = 114;
constexpr int STEEL = 134;
constexpr int ORDER_ATTACK = 186;
constexpr int ORDER_GUARD = 187;
constexpr int DRAWBRIDGE = 193;
constexpr int FREEZE = 194;
constexpr int WALL = 208;
constexpr int SIEGE_RAM = 209;
constexpr int SIEGE_CATAPULT = 210;
}  // namespace atlas_cell

}  // namespace vt
