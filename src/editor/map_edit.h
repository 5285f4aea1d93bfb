#pragma once
// The map editor's record and the operations that change the painted world or the
// mission's zones: the brush, painting a tile, placing and removing objects, zones,
// and undo and redo by whole-world JSON snapshots.
//
// The world's map is the one in use (MAP_SIZE) while it is edited. The outermost ring
// of the map is never touched by a brush, and a 3 x 3 place (core, portal, gate) or a
// fortress is refused where it would not lie whole inside the map.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "campaign/campaign_doc.h"
#include "game/world.h"
#include "render3d/cam.h"

namespace vt {

// The side panel's tool categories, in panel order (stored as one byte).
enum class MapToolCategory : std::uint8_t { Terrain, Rooms, Places, Units, Towers, Traps, Forts, Zones, Erase };
inline constexpr std::size_t MAP_TOOL_CATEGORIES = 9;
inline constexpr std::array<std::string_view, MAP_TOOL_CATEGORIES> MAP_TOOL_CATEGORY_NAMES = {
    "Terrain", "Rooms", "Places", "Units", "Towers", "Traps", "Forts", "Zones", "Erase"};

using EditTile = std::pair<std::int32_t, std::int32_t>;  // (x, y)

struct MapEdit {
  Game game;
  std::vector<std::string> undo;  // oldest first
  std::vector<std::string> redo;  // most recent last
  std::string zone_name;
  Cam camera;
  std::uint64_t item = 1;
  std::uint64_t owner = 0;      // index into OWNER_CHOICES
  std::uint64_t side = 2;       // index into SIDE_CHOICES
  std::uint64_t unit_kind = 14;  // index into SCRIPT_KIND_NAMES: Knight
  std::uint64_t selected_zone = 0;
  std::uint64_t zone_shape = 0;   // index into ZONE_SHAPES
  std::uint64_t zone_scroll = 0;  // all bits set: scroll to the selected zone
  std::optional<EditTile> drag_start;
  std::optional<std::pair<float, float>> view_drag;
  std::uint32_t level = 3;
  std::uint32_t brush = 1;
  bool rect = false;
  bool fill = false;
  bool painted = false;
  bool zone_erase = false;
  MapToolCategory category = MapToolCategory::Terrain;
  std::uint8_t mirror = 0;  // bit 0 left/right, bit 1 top/bottom
};

// ---- palettes and tables, one row per entry in panel order ----
struct TerrainEntry {
  std::string_view name;
  TileKind kind;
  bool owned;
  bool reinforced;
  bool sky;
};
inline constexpr std::array<TerrainEntry, 17> TERRAIN_PALETTE = {{
    {"floor", TileKind::Floor, true, false, false},
    {"earth", TileKind::Earth, false, false, false},
    {"reinforced", TileKind::Earth, true, true, false},
    {"rock", TileKind::Rock, false, false, false},
    {"water", TileKind::Water, false, false, false},
    {"lava", TileKind::Lava, false, false, false},
    {"bridge", TileKind::Bridge, true, false, false},
    {"lavabridge", TileKind::LavaBridge, true, false, false},
    {"gold", TileKind::Gold, false, false, false},
    {"silver", TileKind::Silver, false, false, false},
    {"ruby", TileKind::Ruby, false, false, false},
    {"diamond", TileKind::Diamond, false, false, false},
    {"steel", TileKind::Steel, false, false, false},
    {"mushroom", TileKind::Mushroom, false, false, false},
    {"grove", TileKind::Grove, false, false, false},
    {"grass", TileKind::Floor, true, false, true},
    {"tree", TileKind::Tree, false, false, true},
}};
inline constexpr std::array<std::string_view, 7> PLACE_PALETTE = {"core", "portal", "gate", "spring",
                                                                   "shard", "chest", "chained"};
inline constexpr std::array<std::string_view, 4> TOWER_PALETTE = {"arrow", "cannon", "magic", "rune"};
inline constexpr std::array<std::string_view, 10> TRAP_PALETTE = {
    "spikes", "poison", "fire", "roller", "alarm", "mine", "frost", "wooddoor", "irondoor", "magicdoor"};
inline constexpr std::array<Side, 6> OWNER_CHOICES = {Side::Player, Side::Hero,   Side::Rival1,
                                                      Side::Rival2, Side::Rival3, Side::None};
inline constexpr std::array<std::int32_t, 6> SIDE_CHOICES = {-1, 0, 1, 2, 3, 4};
inline constexpr std::array<std::string_view, 4> ZONE_SHAPES = {"rect", "circle", "tiles", "line"};
inline constexpr std::array<float, 4> TOWER_BASE_HP = {300.0f, 450.0f, 300.0f, 1400.0f};
inline constexpr std::array<float, 3> TOWER_LEVEL_FACTOR = {1.0f, 1.4f, 1.9f};
inline constexpr float TRAP_HP = 150.0f;
inline constexpr std::array<float, 3> DOOR_HP = {400.0f, 1100.0f, 1600.0f};  // WoodDoor, IronDoor, MagicDoor
// The kinds that rooms, towers and the core's clearing treat as solid ground.
inline constexpr KindSet EDIT_SOLID_SET = kind_bit(TileKind::Rock) | kind_bit(TileKind::Earth) |
                                          kind_bit(TileKind::Gold) | kind_bit(TileKind::Water) |
                                          kind_bit(TileKind::Lava) | kind_bit(TileKind::Silver) |
                                          kind_bit(TileKind::Ruby) | kind_bit(TileKind::Diamond) |
                                          kind_bit(TileKind::Steel);
// Gold left in a freshly painted vein; 0 for every other kind.
std::int32_t ore_amount(TileKind kind);

// Undo snapshots above this many bytes in all drop their oldest (the newest stays).
inline constexpr std::size_t UNDO_BYTES = 50331648;
inline constexpr std::size_t FILL_LIMIT = 20000;

// The editor on a world: its map in use, rooms recounted, dead units dropped, fog
// lists emptied, the camera over the core.
MapEdit open_map_edit(Game game);
void undo_map(MapEdit& m);
void redo_map(MapEdit& m);
// The snapshot a stroke begins with; empties redo and keeps the list under UNDO_BYTES.
void push_undo(MapEdit& m);

// The tiles a stroke at (x, y) touches: the brush square (or the drag rectangle in
// rectangle mode), mirrored, inside the ring, sorted by x then y, no duplicates.
std::vector<EditTile> brush_tiles(const MapEdit& m, std::int32_t x, std::int32_t y);
void paint_tile(MapEdit& m, std::int32_t x, std::int32_t y);
// A four-way flood fill over tiles like the pressed one, painting with the brush.
void fill_area(MapEdit& m, std::int32_t x, std::int32_t y);
void place_at(MapEdit& m, std::int32_t x, std::int32_t y);
void remove_objects_at(Game& game, std::size_t i);

void add_zone(MapEdit& m, MissionDoc& mission, std::int32_t sx, std::int32_t sy, std::int32_t x, std::int32_t y);
void erase_zone_tiles(MapEdit& m, std::vector<ZoneDoc>& zones, std::int32_t x, std::int32_t y);

}  // namespace vt
