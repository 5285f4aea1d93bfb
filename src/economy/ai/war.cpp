// The think step at war: defending its own ground, following an ally's flag, and
// attacking the nearest weaker master.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "economy/ai/course.h"
#include "economy/ai/view.h"
#include "economy/bridges.h"
#include "economy/rival.h"
#include "game/hand_spells.h"
#include "game/records.h"
#include "game/rules.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/stats.h"
#include "game/units.h"
#include "map/path.h"

namespace vt::ai {

namespace {

constexpr std::size_t TOOL_LIGHTNING = 9, TOOL_HEAL = 10;

// Attacks that take a core take one to two minutes. One that has not taken it in
// three has stalled in the foe's tunnels: the army and the foe's newest creatures wear
// each other down there for the rest of the match, and neither master grows (a siege
// held a master at 2 to 8 creatures, its ground shrinking, from 20 minutes to 30).
constexpr float ATTACK_STALLS_AFTER = 180.0f;
constexpr float STALLED_ATTACK_MARGIN = 1.25f;
// An army sent straight at the foe went as each creature answered the flag: strung out
// through the one-tile tunnels, it met the foe's army gathered at its door one creature
// at a time and lost 43 to 7. It gathers first at the edge of its own ground on the
// way, and marches once most of it stands there, or after MUSTER_SECONDS.
constexpr float MUSTER_SECONDS = 45.0f;
constexpr float MUSTER_REACH = 4.0f;
constexpr float MUSTERED_SHARE = 0.8f;

float warlock_factor(const Game& game) {
  return 1.0f - 0.06f * static_cast<float>(game.talents.lv[static_cast<std::size_t>(TalentBranch::Warlock)]);
}

// A hand spell's tool: only what the side has learnt counts (an unknown id is free).
bool spell_known(const Game& game, std::size_t tool) { return tool >= game.known.size() || game.known[tool]; }

std::optional<TilePos> core_of(const Game& game, std::uint8_t side) {
  if (game.side == side) return game.map.core;
  if (const MasterState* m = parked_state(game, side)) return m->core;
  return std::nullopt;
}

// The side an attack goes for: the nearest standing master that is no ally.
std::optional<std::uint8_t> nearest_foe(const View& v) {
  const Game& game = v.game;
  std::optional<std::uint8_t> target;
  std::int64_t nearest = 0;
  for (std::uint8_t side : all_sides(game)) {
    if (side == v.rival.side || !side_standing(game, side) || are_allies(game, v.rival.side, side)) continue;
    const TilePos core = *core_of(game, side);
    const std::int64_t d = std::abs(std::int64_t{core.x} - v.rival.core.x) + std::abs(std::int64_t{core.y} - v.rival.core.y);
    if (!target || d < nearest) {
      target = side;
      nearest = d;
    }
  }
  return target;
}

// Where an attack on `target` goes, two tiles out from its core, and the walk there
// from the own door; none when no walk leads there.
std::optional<std::pair<std::size_t, Path>> attack_way(const View& v, std::uint8_t target) {
  const TilePos core = *core_of(v.game, target);
  std::optional<std::size_t> goal;
  for (const Dir d : DIRS8) {
    const std::int32_t x = core.x + 1 + 2 * d.dx, y = core.y + 1 + 2 * d.dy;
    if (walkable(v, x, y)) {
      goal = tile_index(x, y);
      break;
    }
  }
  const std::optional<std::size_t> start = door_tile(v);
  if (!goal || !start) return std::nullopt;
  std::optional<Path> path = find_path(v.game.map.t, *start, *goal, false);
  if (!path) return std::nullopt;
  return std::pair{*goal, std::move(*path)};
}

// The last own tile on the walk to the foe, where the army gathers before it marches.
std::size_t muster_tile(const View& v, const Path& path, std::size_t goal) {
  std::size_t muster = goal;
  for (std::size_t i : path) {
    if (!own(v, v.game.map.t[i])) break;
    muster = i;
  }
  return muster;
}

// Whether the army has gathered at the muster tile: most of the creatures fit to answer
// the flag stand within MUSTER_REACH of it.
bool mustered(const Game& game, std::size_t muster) {
  const Point at = centre_of_tile(muster);
  std::size_t fit = 0, there = 0;
  for (const Ent& u : game.ents) {
    if (!u.alive || u.held || !is_own_creature(u) || !answers_rally(u)) continue;
    ++fit;
    if ((u.x - at.x) * (u.x - at.x) + (u.y - at.y) * (u.y - at.y) <= MUSTER_REACH * MUSTER_REACH) ++there;
  }
  return fit > 0 && static_cast<float>(there) >= MUSTERED_SHARE * static_cast<float>(fit);
}

// The intruder nearest the foes' middle (mx, my), the first of a tie; with
// `off_bridges`, only of those that do not stand on a wooden bridge. The defence plants
// its flag at the first and strikes with Lightning at the second: the bolt sets the
// bridge under it alight, and every bridge on the own ground is the master's. Striking
// raiders as they crossed, a master burnt the one bridge to a pocket of its ground where
// its army stood, and the army, cut off, walked home through a foe's dungeon and lost
// 26 of 46 creatures on the way.
std::optional<std::size_t> nearest_intruder(const Game& game, std::span<const std::size_t> intruders, float mx,
                                            float my, bool off_bridges) {
  std::optional<std::size_t> best;
  float best_d = 0.0f;
  for (const std::size_t k : intruders) {
    const Ent& u = game.ents[k];
    if (off_bridges) {
      const Tile* t = tile_at(game.map.t, static_cast<std::int32_t>(u.x), static_cast<std::int32_t>(u.y));
      if (t == nullptr || flammable(*t)) continue;
    }
    const float d = (u.x - mx) * (u.x - mx) + (u.y - my) * (u.y - my);
    if (!best || d < best_d) {
      best = k;
      best_d = d;
    }
  }
  return best;
}

}  // namespace

bool defend(View& v) {
  Game& game = v.game;
  std::vector<std::size_t> intruders;
  for (std::size_t k = 0; k < game.ents.size(); ++k) {
    const Ent& u = game.ents[k];
    if (!u.alive || u.held || u.chained || u.captive != 0) continue;
    const std::uint8_t side = u.hero ? SIDE_HEROES : u.side;
    if (side == game.side || are_allies(game, game.side, side)) continue;
    const Tile* t = tile_at(game.map.t, static_cast<std::int32_t>(u.x), static_cast<std::int32_t>(u.y));
    if (t != nullptr && own(v, *t)) intruders.push_back(k);
  }
  if (intruders.empty()) {
    if (v.rival.defending) {
      v.rival.defending = false;
      game.flag.reset();
    }
    return false;
  }

  float mx = 0.0f, my = 0.0f;
  for (std::size_t k : intruders) {
    mx += game.ents[k].x;
    my += game.ents[k].y;
  }
  mx /= static_cast<float>(intruders.size());
  my /= static_cast<float>(intruders.size());
  const std::size_t p = *nearest_intruder(game, intruders, mx, my, false);
  const float px = game.ents[p].x, py = game.ents[p].y;
  // An attack broken off to defend leaves nothing to make up when the army is still as
  // strong as it set out. One that has bled was beaten back, whatever called it home:
  // the foe's creatures that broke it follow it onto the own ground, and a master that
  // forgot the beating sent each new army after the last.
  if (v.rival.attacking && !(side_strength(game, v.rival.side) < v.rival.army0)) v.rival.army0 = 0.0f;
  v.rival.attacking = false;
  v.rival.defending = true;
  const std::size_t tile = pos_to_tile(px, py);
  if (is_walkable_tile(game.map.t[tile]) && game.flag != tile) game.flag = tile;

  // The spells leave the mana for the Workers (`mana_spells_leave`): a raid that takes
  // every Worker would otherwise leave the master waiting a minute to summon the next.
  const float kept = mana_spells_leave(game);
  if (game.mana >= 50.0f * warlock_factor(game) + kept && spell_known(game, TOOL_LIGHTNING))
    if (const std::optional<std::size_t> bolt = nearest_intruder(game, intruders, mx, my, true))
      cast_lightning(game, game.ents[*bolt].x, game.ents[*bolt].y);
  for (const Ent& u : game.ents) {
    if (!u.alive || !is_own_creature(u) || !(u.hp < 0.5f * u.max_hp)) continue;
    if (!((u.x - px) * (u.x - px) + (u.y - py) * (u.y - py) < 36.0f)) continue;
    if (game.mana >= 60.0f * warlock_factor(game) + kept && spell_known(game, TOOL_HEAL))
      cast_heal(game, u.x, u.y);
    break;
  }
  return true;
}

void follow_ally_flag(View& v) {
  Game& game = v.game;
  for (std::uint8_t side : all_sides(game)) {
    if (side == v.rival.side || side_is_out(game, side) || !are_allies(game, v.rival.side, side)) continue;
    const MasterState* m = parked_state(game, side);
    if (m != nullptr && m->flag) {
      game.flag = m->flag;
      // Where the flag stands beyond the own ground's reach (in a fort sealed in
      // rock, past the ally's walls), the army would wander at home for good.
      tunnel_to_flag(v, *m->flag, m->core);
    } else {
      game.flag.reset();
    }
    return;
  }
  game.flag.reset();
}

void keep_or_end_attack(View& v, float strength) {
  Game& game = v.game;
  bool goal = false;
  if (game.flag) {
    const TileXY f = tile_xy(*game.flag);
    for (std::uint8_t side : all_sides(game)) {
      if (side == v.rival.side || !side_standing(game, side)) continue;
      const TilePos core = *core_of(game, side);
      if (std::abs(static_cast<std::int64_t>(core.x) + 1 - f.x) <= 4 &&
          std::abs(static_cast<std::int64_t>(core.y) + 1 - f.y) <= 4)
        goal = true;
    }
  }
  // An army gathering on its own ground marches once it has gathered; the way is sought
  // afresh, to the nearest foe's core of now.
  const bool gathering = !goal && game.flag && own(v, game.map.t[*game.flag]);
  const bool beaten = v.rival.army0 * 0.45f > strength;
  if (gathering && !beaten) {
    if (!mustered(game, *game.flag) && game.time - v.rival.attack_since <= MUSTER_SECONDS) return;
    const std::optional<std::uint8_t> target = nearest_foe(v);
    if (const auto way = target ? attack_way(v, *target) : std::nullopt) {
      game.flag = way->first;
      v.rival.attack_since = game.time;
      return;
    }
  }
  const bool stalled = game.time - v.rival.attack_since > ATTACK_STALLS_AFTER;
  if (!goal || beaten || stalled) {
    v.rival.attacking = false;
    game.flag.reset();
    // An attack whose goal is gone (the core it went for fell) leaves nothing to
    // learn; one beaten back, on the march or while it gathered, keeps the strength it
    // set out with (`beaten_back`). One that stalled was held by the foe at the
    // strength it has now: the next must outgrow that by a margin, or it would set out
    // at the next think and stall again.
    if (!goal && !(gathering && beaten)) {
      v.rival.army0 = 0.0f;
    } else if (stalled) {
      v.rival.army0 = std::max(v.rival.army0, strength) * STALLED_ATTACK_MARGIN;
    }
  }
}

bool beaten_back(const Rival& rival, float strength) { return !rival.attacking && strength < rival.army0; }

void start_attack(View& v, float strength) {
  Game& game = v.game;
  const std::size_t creatures = count_creatures(game);
  if (game.time < v.table.attack_time || creatures <= 3) return;
  // A master that cannot pay its next round of wages keeps its army at home: sent out
  // so, armies were lost at the foe's door, and their masters, left without gold or
  // creatures, were overrun and stood still for the rest of the match.
  if (game.gold < wage_bill(game)) return;
  // The foe that beat an army back beats a smaller one too: sent again and again,
  // the army would bleed away while the dungeon stood still.
  if (beaten_back(v.rival, strength)) return;
  const std::optional<std::uint8_t> target = nearest_foe(v);
  // No side to go for: the rival neither attacks nor tunnels.
  if (!target) return;
  // The margin is asked of the army that would go (`marching_strength`): one of 43
  // that outweighed its foe by the margin marched with 31, met the foe at home as
  // strong as it, and was beaten back at less than half its strength.
  if (side_strength(game, *target) * v.table.strength_margin > marching_strength(game, v.rival.side)) return;

  if (const auto way = attack_way(v, *target)) {
    game.flag = muster_tile(v, way->second, way->first);
    v.rival.attacking = true;
    v.rival.army0 = strength;
    v.rival.attack_since = game.time;
    if (*target == game.local_side) {
      const char* key = v.rival.side == 2 ? "msg.rival1_attack" : v.rival.side == 3 ? "msg.rival2_attack"
                                                                                     : "msg.rival3_attack";
      post_local_message(game, key, {std::to_string(creatures)}, 15);
    }
    return;
  }
  const bool tunnel_blocked =
      std::any_of(game.map.t.begin(), game.map.t.end(), [](const Tile& t) { return t.m && t.rf; });
  if (tunnel_blocked) return;
  find_rival_route(game.map.t, v.c, static_cast<Side>(default_team(*target)), *core_of(game, *target), v.team,
                   territory_reach(game));
}

}  // namespace vt::ai
