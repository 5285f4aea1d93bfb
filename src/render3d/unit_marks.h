#pragma once
// Who a unit belongs to and how strong it is, on the ground and over its head: a
// shadow disc and a coloured ring under every shown unit, and a spinning halo
// over veterans of level 9 and up. Also the fog rule for units, which the
// billboards share: the player's own units show on any explored tile, everyone
// else's only where the player sees now.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "game/units.h"
#include "platform/batch.h"

namespace vt {

struct Map;
struct Tile;

// A per-kind value with one default and a few exceptions.
using KindTable = std::array<float, CREATURE_KIND_COUNT>;
struct KindValue {
  std::initializer_list<CreatureKind> kinds;
  float value;
};
constexpr KindTable kind_table(float fallback, std::initializer_list<KindValue> rows) {
  KindTable t{};
  t.fill(fallback);
  for (const KindValue& row : rows)
    for (CreatureKind k : row.kinds) t[static_cast<std::size_t>(k)] = row.value;
  return t;
}

inline constexpr KindTable RING_RADIUS = [] {
  using enum CreatureKind;
  return kind_table(0.24f, {{{Ogre, Paladin, Jailer, Chainbreaker, Giant}, 0.32f}});
}();

// Height of the halo over a unit's feet.
inline constexpr KindTable HALO_HEIGHT = [] {
  using enum CreatureKind;
  return kind_table(0.6944f, {{{Ogre, Paladin, Jailer, Gargoyle}, 0.896f}, {{Chainbreaker, Wyrm, Giant}, 1.12f}});
}();

// How high the flyers hover.
inline constexpr KindTable HOVER_HEIGHT = [] {
  using enum CreatureKind;
  return kind_table(0.0f, {{{Bat, Gargoyle, Owl, Wyrm, Fairy}, 0.45f}});
}();

inline float kind_value(const KindTable& table, CreatureKind kind) { return table[static_cast<std::size_t>(kind)]; }

// The colours of the rival masters' sides 2, 3 and 4 (rings, portals, markers).
inline constexpr std::array<Color, 3> SIDE_RING_COLOURS = {{
    {0.3f, 0.95f, 0.4f, 1.0f},
    {0.35f, 0.55f, 1.0f, 1.0f},
    {1.0f, 0.85f, 0.25f, 1.0f},
}};

// Marks on a bridge deck lie this much higher (0 off bridges and off the map).
float floor_lift(const Tile* tile);
// The tile at the truncated world point (x, z), or null off the map.
const Tile* tile_under(const Map& map, float x, float z);

// The fog rule of units, on the simulated position.
bool unit_shown(const Map& map, const Ent& unit);

// The ring's colour: captive grey, heroes gold (guarding) or pale blue, the
// rivals' side colours, else gold for guards and red.
Color ring_colour(const Ent& unit);

// Whether a unit wears the veteran halo (fog is not asked).
bool has_halo(const Ent& unit);

}  // namespace vt
