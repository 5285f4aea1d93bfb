#pragma once
// The two per-tile light fields baked into the world mesh's vertex colours: the
// ambient light (owned ground, open sky, upgraded rooms, glowing tiles, softened
// over neighbours) and the lava glow (how close a tile is to lava). One value per
// tile, index y * W + x with the map size of MAP_SIZE.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "map/map.h"

namespace vt {

// Base light of an open tile by its owner (Side order).
inline constexpr std::array<float, SIDE_COUNT> AMBIENT_BY_OWNER = {0.0f, 1.0f, 0.6f, 1.0f, 1.0f, 1.0f};

// Position of a kind in ROOM_TILE_KINDS, or -1.
int room_index(TileKind kind);
// The level of the first upgrade entry of the owner's side for that room, or 0.
std::uint8_t room_upgrade_level(const Map& map, TileKind kind, Side owner);

// Lava, lava bridges, obsidian and drawbridges over lava: what glows red.
bool is_lava_tile(const Tile& t);

// The ambient field (reads WEATHER_LIGHT_KEY for open-sky tiles).
std::vector<float> build_ambient_field(const Map& map);
// The lava glow field: a shortest-path search out from every lava tile.
std::vector<float> build_lava_field(const Map& map);

// One cell of a field, the column and row held to the map.
float light_field_a(std::span<const float> ambient, std::uint32_t c, std::uint32_t r);
float light_field_b(std::span<const float> lava, std::uint32_t c, std::uint32_t r);

// Brightness at a world point (x, z) for vertex colours: 0.15 + 0.45 x the field.
float light_sample(std::span<const float> ambient, float x, float z);
// Lava glow at a world point; 0 while no field of this map's size exists.
float lava_light_sample(std::span<const float> lava, float x, float z);

}  // namespace vt
