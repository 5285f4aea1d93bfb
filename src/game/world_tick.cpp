#include "game/world_tick.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "base/num.h"
#include "game/colonies.h"
#include "game/fallen.h"
#include "game/match_end.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/towers.h"
#include "game/unit_update.h"
#include "game/wave_clock.h"
#include "game/world.h"
#include "map/fog.h"
#include "economy/bridges.h"
#include "economy/events.h"
#include "economy/rival.h"
#include "economy/rogues.h"
#include "economy/traders.h"
#include "economy/weather.h"
#include "economy/wood.h"

namespace vt {

namespace {

constexpr std::array<std::uint8_t, 4> MASTER_SIDES = {0, 2, 3, 4};
// Claims of a foe's ground stop within two tiles of any unit hostile to the claimer.
constexpr std::int32_t DANGER_REACH = 2;
// How far from a foe a Worker is safe: creatures and heroes fall upon a foe they see
// within 6.5 to 8 tiles.
constexpr std::int32_t GUARD_REACH = 8;
// Wild beasts and colony dwarves fall upon a foe within 7 tiles of their home and chase
// it until it is 8 tiles from there, wherever they stand: their whole home ground is
// guarded, and nothing beyond it. Guarded as a square about the beast, a portal whose
// far corner lay out of every beast's reach was never claimed, and a master with no
// creature to clear the beast stood without one for good.
constexpr float HOME_LEASH = 8.0f;
// A side's guarded-ground bit sits this far above its danger bit.
constexpr std::uint32_t GUARDED_SHIFT = 8;

// The lowest side in play: the world-wide rules run with it swapped in.
std::uint8_t base_side(const Game& game) {
  const std::vector<std::uint8_t> sides = all_sides(game);
  return sides.empty() ? game.local_side : sides.front();
}

// Bit s is set when a unit (or tower) of `side` is hostile to master side s. Heroes
// are everybody's foes; with all masters allied only heroes and wild creatures are.
std::uint8_t hostility_bits(const Game& game, bool hero, std::uint8_t side) {
  std::uint8_t bits = 0;
  for (std::uint8_t s : MASTER_SIDES) {
    bool hostile = false;
    if (hero) {
      hostile = true;
    } else if (side == s) {
      hostile = false;
    } else if (game.all_allied && side >= 2 && side <= 4) {
      hostile = false;
    } else {
      hostile = !are_allies(game, s, side);
    }
    if (hostile) bits |= static_cast<std::uint8_t>(1u << s);
  }
  return bits;
}

// ORs `bits` into the n words from `row`, eight bytes at a time: a square's row is 17
// words, and word by word it cost a crowd at the cap more than its units' turns.
template <class Word>
void or_run(Word* row, std::int64_t n, Word bits) {
  constexpr std::int64_t PER = sizeof(std::uint64_t) / sizeof(Word);
  std::uint64_t wide = 0;
  for (std::int64_t k = 0; k < PER; ++k) wide |= std::uint64_t{bits} << (8 * sizeof(Word) * static_cast<std::uint64_t>(k));
  std::int64_t i = 0;
  for (; i + PER <= n; i += PER) {
    std::uint64_t chunk;
    std::memcpy(&chunk, row + i, sizeof chunk);
    chunk |= wide;
    std::memcpy(row + i, &chunk, sizeof chunk);
  }
  for (; i < n; ++i) row[i] = static_cast<Word>(row[i] | bits);
}

// The square clipped to the map once, then filled row by row: every unit stamps
// one each tick.
template <class Word>
void stamp_square(std::vector<Word>& mask, std::int32_t x, std::int32_t y, std::int32_t reach, Word bits) {
  const auto w = static_cast<std::int64_t>(MAP_SIZE.w), h = static_cast<std::int64_t>(MAP_SIZE.h);
  const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{x} - reach, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + reach, w - 1);
  const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{y} - reach, 0);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + reach, h - 1);
  if (x0 > x1 || y0 > y1 || static_cast<std::uint64_t>(w * h) > mask.size()) return;
  for (std::int64_t ty = y0; ty <= y1; ++ty) or_run(mask.data() + ty * w + x0, x1 - x0 + 1, bits);
}

// The squares a whole crowd stamps, gathered by the tile each unit stands on first:
// the units of a tile stamp once, with all their bits. A clump of the world's whole
// crowd on a few tiles so stamps a few squares, not thousands; a mask is the OR of its
// squares, so it comes out the same. Each tile holds two sets of bits: `near` stamped
// over a small square, `far` over a wide one.
template <class Word>
class GatheredSquares {
 public:
  GatheredSquares() {
    if (bits_.size() != static_cast<std::size_t>(MAP_SIZE.w) * MAP_SIZE.h) bits_.assign(std::size_t{MAP_SIZE.w} * MAP_SIZE.h, {});
  }
  void add(std::int32_t x, std::int32_t y, Word near, Word far) {
    if (!in_map(x, y)) {
      off_map_.push_back({x, y, {near, far}});  // only a broken record stands there
      return;
    }
    std::pair<Word, Word>& at = bits_[tile_index(x, y)];
    if (at.first == 0 && at.second == 0) tiles_.push_back(tile_index(x, y));
    at.first = static_cast<Word>(at.first | near);
    at.second = static_cast<Word>(at.second | far);
  }
  // Stamps every gathered square into `mask` and forgets them.
  void stamp(std::vector<Word>& mask, std::int32_t near_reach, std::int32_t far_reach) {
    const auto both = [&](std::int32_t x, std::int32_t y, std::pair<Word, Word> b) {
      if (b.first != 0) stamp_square(mask, x, y, near_reach, b.first);
      if (b.second != 0) stamp_square(mask, x, y, far_reach, b.second);
    };
    for (const std::size_t t : tiles_) {
      const TileXY p = tile_xy(t);
      both(static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y), bits_[t]);
      bits_[t] = {};
    }
    for (const auto& [x, y, b] : off_map_) both(x, y, b);
    tiles_.clear();
    off_map_.clear();
  }

 private:
  struct OffMap {
    std::int32_t x, y;
    std::pair<Word, Word> bits;
  };
  static thread_local std::vector<std::pair<Word, Word>> bits_;  // by tile; all clear between uses
  static thread_local std::vector<std::size_t> tiles_;
  static thread_local std::vector<OffMap> off_map_;
};
template <class Word>
thread_local std::vector<std::pair<Word, Word>> GatheredSquares<Word>::bits_;
template <class Word>
thread_local std::vector<std::size_t> GatheredSquares<Word>::tiles_;
template <class Word>
thread_local std::vector<typename GatheredSquares<Word>::OffMap> GatheredSquares<Word>::off_map_;

// The tiles whose centres lie within `range` of the point (px, py): a tower's range
// about its tile's centre, a den's leash about its home, wherever in its tile that is.
void stamp_disc(std::vector<std::uint16_t>& mask, float px, float py, float range, std::uint16_t bits) {
  if (!(range > 0.0f)) return;
  const std::int64_t cx = sat_cast<std::int32_t>(px), cy = sat_cast<std::int32_t>(py);
  const auto w = static_cast<std::int64_t>(MAP_SIZE.w), h = static_cast<std::int64_t>(MAP_SIZE.h);
  const std::int64_t reach = std::int64_t{sat_cast<std::int32_t>(range)} + 1;
  if (static_cast<std::uint64_t>(w * h) > mask.size()) return;
  // Clipped to the map first: a tower read from a file may claim any range.
  for (std::int64_t y = std::max<std::int64_t>(cy - reach, 0); y <= std::min(cy + reach, h - 1); ++y)
    for (std::int64_t x = std::max<std::int64_t>(cx - reach, 0); x <= std::min(cx + reach, w - 1); ++x) {
      const float dx = static_cast<float>(x) + 0.5f - px, dy = static_cast<float>(y) + 0.5f - py;
      if (dx * dx + dy * dy <= range * range) mask[static_cast<std::size_t>(y * w + x)] |= bits;
    }
}

// Hostility depends only on the hero flag and the side: worked out once per side
// and tick (-1: not yet).
using HostilityBySide = std::array<std::int16_t, 256>;
std::uint8_t unit_hostility(const Game& game, const Ent& u, HostilityBySide& by_side) {
  if (u.hero) return hostility_bits(game, true, SIDE_HEROES);
  std::int16_t& known = by_side[u.side];
  if (known < 0) known = hostility_bits(game, false, u.side);
  return static_cast<std::uint8_t>(known);
}

std::uint16_t guarded_bits(std::uint8_t bits) { return static_cast<std::uint16_t>(bits << GUARDED_SHIFT); }

}  // namespace

void fill_danger_mask(const Game& game, std::vector<std::uint16_t>& mask, DenGround dens) {
  if (mask.size() != game.map.t.size()) {
    mask.assign(game.map.t.size(), 0);
  } else {
    std::fill(mask.begin(), mask.end(), 0);
  }
  HostilityBySide by_side;
  by_side.fill(-1);
  std::vector<std::pair<std::int32_t, std::int32_t>> homes;
  GatheredSquares<std::uint16_t> squares;
  for (const Ent& u : game.ents) {
    if (!u.alive || u.held || u.captive != 0) continue;
    const std::uint8_t bits = unit_hostility(game, u, by_side);
    if (bits == 0) continue;
    const std::int32_t x = sat_cast<std::int32_t>(u.x), y = sat_cast<std::int32_t>(u.y);
    // Workers and traders fight nobody, and a chained unit fights nobody yet: they
    // only keep claims off the ground right beside them.
    const bool fights = !u.chained && (u.hero || (u.kind != CreatureKind::Worker && u.kind != CreatureKind::Trader));
    // A den's beast (one whose home a file put off the map is guarded as any foe).
    const bool keeps_home = !u.hero && u.side == SIDE_WILD && u.home &&
                            in_map(sat_cast<std::int32_t>(u.home->first), sat_cast<std::int32_t>(u.home->second));
    const bool guards = fights && (!keeps_home || dens == DenGround::Wide);
    squares.add(x, y, bits, guards ? guarded_bits(bits) : std::uint16_t{0});
    if (!keeps_home) continue;
    const std::pair<std::int32_t, std::int32_t> home{sat_cast<std::int32_t>(u.home->first),
                                                     sat_cast<std::int32_t>(u.home->second)};
    if (std::find(homes.begin(), homes.end(), home) != homes.end()) continue;  // a den's beasts share it
    homes.push_back(home);
    if (dens == DenGround::Wide) {
      stamp_square(mask, home.first, home.second, GUARD_REACH, guarded_bits(bits));
    } else {
      stamp_disc(mask, u.home->first, u.home->second, HOME_LEASH, guarded_bits(bits));
    }
  }
  squares.stamp(mask, DANGER_REACH, GUARD_REACH);
  for (const Tower& t : game.towers) {
    if (t.tile >= game.map.t.size()) continue;
    const std::uint8_t side = tower_side(game, t);
    const std::uint8_t bits = hostility_bits(game, t.hero || side == SIDE_HEROES, side);
    const TileXY c = tile_xy(t.tile);
    if (bits != 0)
      stamp_disc(mask, static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f, tower_range(t.kind, t.level),
                 guarded_bits(bits));
  }
}

namespace {

// Foes that come after a Worker wherever it walks. Heroes at a post or on a patrol
// round, wild beasts and colony dwarves keep to their ground, and towers stand.
bool roams(const Ent& u) {
  if (!u.alive || u.held || u.captive != 0 || u.chained) return false;
  if (u.hero) return !u.guard && u.patrol.empty();
  return u.side != SIDE_WILD && u.kind != CreatureKind::Worker && u.kind != CreatureKind::Trader;
}

void fill_hunted_ground(const Game& game, std::vector<std::uint8_t>& hunted) {
  hunted.assign(game.map.t.size(), 0);
  HostilityBySide by_side;
  by_side.fill(-1);
  GatheredSquares<std::uint8_t> squares;
  for (const Ent& u : game.ents) {
    if (!roams(u)) continue;
    const std::uint8_t bits = unit_hostility(game, u, by_side);
    if (bits == 0) continue;
    squares.add(sat_cast<std::int32_t>(u.x), sat_cast<std::int32_t>(u.y), 0, bits);
  }
  squares.stamp(hunted, 0, GUARD_REACH);
}

}  // namespace

void build_danger_mask(Game& game) {
  fill_danger_mask(game, game.danger);
  fill_hunted_ground(game, game.hunted);
}

namespace {

void age_reveals(Game& game) {
  for (auto& reveal : game.reveals) reveal[2] -= TICK;
  std::erase_if(game.reveals, [](const std::array<float, 3>& reveal) { return !(reveal[2] > 0.0f); });
}

}  // namespace

bool danger_near(const Game& game, std::size_t tile, std::uint8_t side) {
  return side < 5 && tile < game.danger.size() && (game.danger[tile] & (1u << side)) != 0;
}

bool guarded_near(std::span<const std::uint16_t> mask, std::size_t tile, std::uint8_t side) {
  return side < 5 && tile < mask.size() && (mask[tile] & (1u << (side + GUARDED_SHIFT))) != 0;
}

bool guarded_near(const Game& game, std::size_t tile, std::uint8_t side) {
  return guarded_near(std::span<const std::uint16_t>(game.danger), tile, side);
}

KeepOff hunted_ground_of(const Game& game, std::uint8_t side) {
  if (side >= 5) return {};
  return KeepOff{game.hunted, static_cast<std::uint8_t>(1u << side)};
}

// The world's rules in their fixed order: later steps see what earlier ones changed
// in the same tick, and the gameplay draws happen in this order.
void world_tick(Game& game) {
  const std::uint8_t local = game.local_side;
  const std::uint8_t base = base_side(game);
  swap_in_side(game, base);
  if (waves_enabled(game)) wave_step(game);
  gate_step(game);
  build_danger_mask(game);
  update_units(game);
  swap_in_side(game, base);
  if (!game.snares.empty()) snares_tick(game);
  update_towers(game);
  age_reveals(game);
  graves_tick(game);
  rival_upkeep(game);  // each rival thinks with its own side current, then the base side is back
  colonies_tick(game);
  weather_tick(game);   // only under open sky
  bridges_tick(game);
  wood_tick(game);
  if (game.happenings) events_tick(game);
  traders_tick(game);   // only in local play of a running match
  if (game.lockstep != LOCKSTEP_LOCAL) masters_out(game);
  swap_in_side(game, local);
  match_end_tests(game);
  update_vision(game, TICK);
}

}  // namespace vt
