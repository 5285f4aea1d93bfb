#include "game/world_tick.h"

#include <algorithm>
#include <array>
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
constexpr std::int32_t DANGER_REACH = 2;
// Wild beasts and colony dwarves fall upon a foe near their home and chase it until
// it is 8 tiles away: their whole home ground is dangerous, wherever they stand.
constexpr std::int32_t HOME_GUARD_REACH = 8;
// The mask's bit for that ground (the masters' bits are their side numbers, 0 to 4).
constexpr std::uint8_t WILD_HOME_BIT = 0x80;
// Heroes fall upon a foe within 6.5 tiles, a garrison's within 8: the ground around
// any hero is marked for the rival masters with a bit of its own (side 6's, the wild
// side, which never claims).
constexpr std::int32_t HERO_SIGHT_REACH = 8;
constexpr std::uint8_t HERO_NEAR_BIT = 0x40;

// The lowest side in play: the world-wide rules run with it swapped in.
std::uint8_t base_side(const Game& game) {
  const std::vector<std::uint8_t> sides = all_sides(game);
  return sides.empty() ? game.local_side : sides.front();
}

// Bit s is set when a unit of `side` is hostile to master side s. Heroes are
// everybody's foes; with all masters allied only heroes and wild creatures are.
std::uint8_t hostility_bits(const Game& game, const Ent& u) {
  std::uint8_t bits = 0;
  for (std::uint8_t s : MASTER_SIDES) {
    bool hostile = false;
    if (u.hero) {
      hostile = true;
    } else if (u.side == s) {
      hostile = false;
    } else if (game.all_allied && u.side >= 2 && u.side <= 4) {
      hostile = false;
    } else {
      hostile = !are_allies(game, s, u.side);
    }
    if (hostile) bits |= static_cast<std::uint8_t>(1u << s);
  }
  return bits;
}

// The square clipped to the map once, then filled row by row: every unit stamps
// one each tick.
void stamp_danger(std::vector<std::uint8_t>& mask, std::int32_t x, std::int32_t y, std::int32_t reach,
                  std::uint8_t bits) {
  const auto w = static_cast<std::int64_t>(MAP_SIZE.w), h = static_cast<std::int64_t>(MAP_SIZE.h);
  const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{x} - reach, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + reach, w - 1);
  const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{y} - reach, 0);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + reach, h - 1);
  if (x0 > x1 || y0 > y1 || static_cast<std::uint64_t>(w * h) > mask.size()) return;
  for (std::int64_t ty = y0; ty <= y1; ++ty) {
    std::uint8_t* row = mask.data() + ty * w;
    for (std::int64_t tx = x0; tx <= x1; ++tx) row[tx] |= bits;
  }
}

// Marks every tile within two tiles of a unit hostile to side s with bit s, so a
// master's workers do not claim ground under its enemies' noses, and the ground
// wild beasts guard around their homes with WILD_HOME_BIT.
void build_danger_mask(Game& game) {
  std::vector<std::uint8_t>& mask = game.reserved;
  if (mask.size() != game.map.t.size()) {
    mask.assign(game.map.t.size(), 0);
  } else {
    std::fill(mask.begin(), mask.end(), 0);
  }
  // Hostility depends only on the hero flag and the side: worked out once per tick.
  std::array<std::int16_t, 256> by_side;
  by_side.fill(-1);
  std::vector<std::pair<std::int32_t, std::int32_t>> homes;
  // Only a rival master's claims look at the heroes' ground.
  const bool rivals = std::any_of(game.rivals.begin(), game.rivals.end(), [](const Rival& r) { return r.alive; });
  for (const Ent& u : game.ents) {
    if (!u.alive || u.held || u.captive != 0) continue;
    std::uint8_t bits = 0;
    if (u.hero) {
      bits = hostility_bits(game, u);
    } else {
      std::int16_t& known = by_side[u.side];
      if (known < 0) known = hostility_bits(game, u);
      bits = static_cast<std::uint8_t>(known);
    }
    if (bits == 0) continue;
    const std::int32_t x = sat_cast<std::int32_t>(u.x), y = sat_cast<std::int32_t>(u.y);
    stamp_danger(mask, x, y, DANGER_REACH, bits);
    if (u.hero && rivals && !u.chained) stamp_danger(mask, x, y, HERO_SIGHT_REACH, HERO_NEAR_BIT);
    if (u.hero || u.side != SIDE_WILD || !u.home) continue;
    const std::pair<std::int32_t, std::int32_t> home{sat_cast<std::int32_t>(u.home->first),
                                                     sat_cast<std::int32_t>(u.home->second)};
    if (std::find(homes.begin(), homes.end(), home) != homes.end()) continue;  // a den's beasts share it
    homes.push_back(home);
    stamp_danger(mask, home.first, home.second, HOME_GUARD_REACH, WILD_HOME_BIT);
  }
}

void age_reveals(Game& game) {
  for (auto& reveal : game.reveals) reveal[2] -= TICK;
  std::erase_if(game.reveals, [](const std::array<float, 3>& reveal) { return !(reveal[2] > 0.0f); });
}

}  // namespace

bool danger_near(const Game& game, std::size_t tile, std::uint8_t side) {
  return side < 7 && tile < game.reserved.size() && (game.reserved[tile] & (1u << side)) != 0;
}

bool wild_home_near(const Game& game, std::size_t tile) {
  return tile < game.reserved.size() && (game.reserved[tile] & WILD_HOME_BIT) != 0;
}

bool hero_near(const Game& game, std::size_t tile) {
  return tile < game.reserved.size() && (game.reserved[tile] & HERO_NEAR_BIT) != 0;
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
