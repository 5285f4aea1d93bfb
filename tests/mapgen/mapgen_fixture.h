#pragma once
// Helpers for the map generator tests: hand-built worlds, tile counts and a hash of
// a whole map that changes with any change to the generators' draw order.
#include <cstdint>
#include <cstring>
#include <functional>

#include "../map/map_fixture.h"
#include "base/hash.h"
#include "game/world.h"

namespace vt::testing {

// FNV-1a over every stored field of every tile, then the fixed places. It starts
// from 1469598103934665603, the usual offset basis short of its last digit: that
// is what the golden hashes were taken with.
inline std::uint64_t map_hash(const Map& map) {
  Fnv1a64 h{1469598103934665603ull};
  auto mix = [&h](std::uint64_t v) { h.u64(v); };
  for (const Tile& t : map.t) {
    std::uint32_t hp = 0, f = 0;
    std::memcpy(&hp, &t.h, 4);
    std::memcpy(&f, &t.f, 4);
    mix(static_cast<std::uint64_t>(t.k) | static_cast<std::uint64_t>(t.o) << 8 | std::uint64_t{t.v} << 16 |
        std::uint64_t{t.rs} << 24 | std::uint64_t{t.rf} << 32 | std::uint64_t{t.m} << 33);
    mix(static_cast<std::uint32_t>(t.g) | std::uint64_t{hp} << 32);
    mix(f);
  }
  auto mix_pos = [&](TilePos p) { mix(static_cast<std::uint32_t>(p.x) | std::uint64_t{static_cast<std::uint32_t>(p.y)} << 32); };
  mix_pos(map.core);
  mix_pos(map.gate);
  for (TilePos p : map.portals) mix_pos(p);
  for (TilePos p : map.treasures) mix_pos(p);
  for (std::uint8_t s : map.sky) mix(s);
  return h.h;
}

inline std::size_t count_tiles(const Map& map, const std::function<bool(const Tile&)>& test) {
  std::size_t n = 0;
  for (const Tile& t : map.t) n += test(t) ? 1 : 0;
  return n;
}

inline std::size_t count_kind(const Map& map, TileKind kind) {
  return count_tiles(map, [kind](const Tile& t) { return t.k == kind; });
}

// A world of the given size: earth inside a two-tile rock border and the player's
// core with its claimed square at (11, core_y); no units.
inline Game earth_world(std::int32_t w, std::int32_t h, std::int32_t core_y) {
  set_map_size(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h));
  Game game;
  game.map.w = static_cast<std::uint64_t>(w);
  game.map.h = static_cast<std::uint64_t>(h);
  game.map.t.assign(static_cast<std::size_t>(w * h), Tile{.h = 6.0f});
  for (std::int32_t y = 2; y < h - 2; ++y)
    for (std::int32_t x = 2; x < w - 2; ++x) game.map.t[tile_index(x, y)].k = TileKind::Earth;
  for (std::int32_t y = core_y - 3; y <= core_y + 5; ++y)
    for (std::int32_t x = 8; x <= 16; ++x) {
      Tile& t = game.map.t[tile_index(x, y)];
      t.k = (x >= 11 && x <= 13 && y >= core_y && y <= core_y + 2) ? TileKind::Core : TileKind::Floor;
      t.o = Side::Player;
    }
  game.map.core = {11, core_y};
  return game;
}

// Fills the rectangle with one kind (owner None).
inline void fill(Map& map, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, TileKind kind) {
  for (std::int32_t y = y0; y <= y1; ++y)
    for (std::int32_t x = x0; x <= x1; ++x) {
      Tile& t = map.t[tile_index(x, y)];
      t.k = kind;
      t.o = Side::None;
    }
}

}  // namespace vt::testing
