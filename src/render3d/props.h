#pragma once
// Props: the furniture of the dungeon's rooms (chests, training gear, shelves,
// torture devices, altars, beds and nests, prison bars), the grave markers and the
// chains of chained units. Nothing of it is stored: every frame `draw_props`
// walks the visible tiles and rebuilds every piece from the world record as
// axis-aligned solid cubes and camera-facing line quads, so a prop is a pure
// function of the tiles, fog, units, graves, the camera and the clock.
//
// Facts a reader needs:
// - Tile (x, y) spans world x in [x, x + 1] and z in [y, y + 1]; its floor centre is
//   (x + 0.5, 0, y + 0.5). Sizes are full extents; cubes never rotate, only their
//   centres move.
// - One hash per tile (`prop_tile_hash`) varies the models; the room-activity pass
//   uses the same hash, so effects line up with the furniture.
// - Rooms of the player are drawn at shade 0.85, everyone else's at 0.55.
// - Every cube and line goes through `prop_cube` / `prop_line`, which apply the
//   grow-in scale of a bed being made (`PROP_HIGHLIGHT`).
// - Which tiles carry which model is the table in props.cpp; the models are in
//   room_furniture.cpp (tiles with state), fixed_furniture.cpp (the rest, graves
//   and chains) and bed_models.cpp.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/units.h"
#include "map/map.h"
#include "platform/batch.h"
#include "render3d/cam.h"

namespace vt {

struct Game;

// ---------------------------------------------------------------------------
// The grow-in transform

// Scales every prop position about `pivot` and every size and width by `scale`.
struct PropHighlight {
  bool present = false;  // empty: the identity
  glm::vec3 pivot{0.0f};
  float scale = 1.0f;
};

// Set only around one bed model being made; empty at every other time.
extern thread_local PropHighlight PROP_HIGHLIGHT;
// This thread's cell, empty on its first use.
PropHighlight& init_prop_highlight();

glm::vec3 prop_transform_point(glm::vec3 p);
// One solid cube (centre, full size) and one line quad, through PROP_HIGHLIGHT.
void prop_cube(glm::vec3 centre, glm::vec3 size, Color colour);
void prop_line(glm::vec3 a, glm::vec3 b, float width, Color colour);

// ---------------------------------------------------------------------------
// Per-frame lookups

struct BedOwner {
  CreatureKind kind = CreatureKind::Worker;
  float progress = 0.0f;  // 0 nothing built, 1 whole
};

struct PropUsage {
  std::unordered_set<std::uint64_t> busy_tiles;    // training, studying, praying or forging at them
  std::unordered_set<std::uint64_t> captive_tiles;  // under units locked in a cell
  std::unordered_map<std::uint32_t, BedOwner> bed_owners;  // key: the owner's id + 1, as a bed tile's `b`
};

PropUsage prop_usage_maps(const std::vector<Ent>& units);
// Whether tile (x, y) or one of its eight neighbours is in the set (tile indices
// of a map `w` tiles wide): a desk or device beside a working unit is in use.
bool near_any(const std::unordered_set<std::uint64_t>& tiles, std::int32_t x, std::int32_t y, std::uint64_t w);

// Inclusive tile bounds; empty when x0 > x1 or y0 > y1.
struct TileRect {
  std::int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x0 > x1 || y0 > y1; }
  bool contains(std::int64_t x, std::int64_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The square of trunc(1.1 zoom) + 2 tiles to each side of the control point,
// clamped to MAP_SIZE.
TileRect visible_tile_rect(const Cam& cam);
// That square grown to hold every tile a prop standing on it could show in a
// window of this size (logical units): at a low pitch the view reaches far
// beyond the square along its direction. Clamped to MAP_SIZE.
TileRect visible_tile_rect(const Cam& cam, glm::vec2 window);

// The rectangle above is axis-aligned and the view is turned, so at the widest
// zooms up to half of its tiles lie off the screen; the tile walks of the props
// and the room activity ask this test per tile and hand the driver nothing that
// cannot show. It is generous: a tile passes when a column around it, reaching
// TILE_VIEW_MARGIN tiles beyond each side and from the floor to TILE_VIEW_TOP,
// touches the window, which holds every model and flame that stands on it.
inline constexpr float TILE_VIEW_MARGIN = 1.5f;
inline constexpr float TILE_VIEW_TOP = 2.0f;
struct TileView {
  glm::vec4 row_x{0.0f}, row_y{0.0f};  // the matrix rows that give clip x and y
  bool affine = false;  // an orthographic view (clip w = 1); otherwise every tile passes
};
TileView make_tile_view(const Cam& cam, glm::vec2 window);
bool tile_in_view(const TileView& view, std::int32_t x, std::int32_t y);

// ---------------------------------------------------------------------------
// Tiles

// hash_noise of the tile coordinates with the fixed seed term 0x47EBE5CB.
std::uint32_t prop_tile_hash(std::uint32_t x, std::uint32_t y);
// 0.85 for rooms of the player, 0.55 for everyone else's and for unowned tiles.
float prop_owner_shade(Side owner);

// The models a tile can carry.
enum class PropModel : std::uint8_t {
  None, Chest, Bed, Dummy, Rack, Target, Bookshelf, Lectern, Wheel, IronMaiden, Brazier, PrisonBars,
  TempleAltar, CandleStand, GreatAltar, SpringRim, RuneChest, Anvil, Hearth, Headstone, WeaponStand,
  ArenaPost, Perch,
};

// Which model tile (x, y) of `tile`'s kind carries, h being its hash. A Lair or
// Aerie bed counts only when its owner is in `usage`.
PropModel prop_model_for(const Tile& tile, std::uint32_t x, std::uint32_t y, std::uint32_t h,
                         const PropUsage& usage);

// ---------------------------------------------------------------------------
// Drawing

// All props of one frame: the furniture of the shown tiles in the rectangle,
// then the grave markers and the chains in it (no fog test for those two).
void draw_props(const Game& game, const Cam& cam, float time, glm::vec2 window);

// The bed or nest of a creature kind on the tile whose floor centre is `pos`.
void draw_prop_models(CreatureKind kind, glm::vec3 pos, std::uint32_t hash, float shade);
// The same at a build progress: nothing at 0 or less, whole at 1, else swelling
// from its floor point with a small wobble.
void draw_growing_prop(CreatureKind kind, glm::vec3 pos, std::uint32_t hash, float shade, float progress);
// The grow-in scale at progress c in (0, 1).
float prop_growth_scale(float c);

}  // namespace vt
