#pragma once
// Small pieces shared by the map generators: the draw helpers on an xorshift32
// state, rounding, and the tile edits that several steps repeat.
#include <cmath>
#include <cstdint>

#include "base/num.h"
#include "game/rng.h"
#include "map/map.h"

namespace vt::gen {

inline std::uint32_t draw(std::uint32_t& state) { return xorshift32(state); }
inline float unit(std::uint32_t& state) { return rand_float(state); }

// The integer nearest to x, halves away from zero, saturating.
inline std::int32_t nearest(float x) { return sat_cast<std::int32_t>(std::round(x)); }

inline std::int64_t sq(std::int64_t v) { return v * v; }

// Open ground without an owner, gold or marks: what digging leaves behind.
inline void make_floor(Tile& t) {
  t.k = TileKind::Floor;
  t.o = Side::None;
  t.g = 0;
}

inline void clear_marks(Tile& t) {
  t.m = false;
  t.mb = 0;
  t.rf = false;
}

// Plain unmarked earth of nobody's: a ford opened through water, lava or rock.
inline void make_ford(Tile& t) {
  t.k = TileKind::Earth;
  t.o = Side::None;
  clear_marks(t);
  t.rs = 0;
  t.f = 0.0f;
  t.h = 6.0f;
  t.g = 0;
}

// Places that later generation steps keep their distance from.
inline constexpr KindSet LANDMARK_KINDS =
    kind_bit(TileKind::Treasury) | kind_bit(TileKind::Core) | kind_bit(TileKind::Portal) | kind_bit(TileKind::Gate) |
    kind_bit(TileKind::Tower) | kind_bit(TileKind::Bridge) | kind_bit(TileKind::LavaBridge) |
    kind_bit(TileKind::Shard) | kind_bit(TileKind::ManaSpring) | kind_bit(TileKind::RuneChest);

// Earth and the ore kinds: the ground a digger can open.
inline bool is_earth_or_ore(TileKind k) { return k == TileKind::Earth || kind_in(ORE_KINDS, k); }

}  // namespace vt::gen
