/*
 * Drives creatures toward a rally flag or attack tile and lets them batter the heroes' gate on the
 * way. toggle_flag sets or clears the flag and frees idle creatures. follow_flag then moves one
 * unit by one step, trying in turn an enemy heart near the tile, the gate and the tile itself.
 * Blows go through strike_gate, which lowers the gate's hit points and calls up defender groups as
 * they pass each quarter mark. The gate stage, the flag and the record of unreachable targets
 * already told live in the world record.
 */
#include "game/siege.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/num.h"
#include "economy/rival.h"
#include "game/messages.h"
#include "game/movement.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/simrun.h"
#include "game/wave_clock.h"
#include "game/waves.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

namespace {

using enum CreatureKind;

// Strength of each defender group by the stage being raised.
constexpr std::array<float, 3> STAGE_FACTOR = {0.5f, 0.65f, 0.85f};
// The Paladin is not in this table; raise_gate_defenders passes it separately, for the third stage
// only.
constexpr std::array<KindWeight, 4> DEFENDER_WEIGHTS = {{
    {Knight, 4},
    {Archer, 3},
    {Priest, 2},
    {Dwarf, 1},
}};
// The smallest budget of a defender group.
constexpr float MIN_DEFENDER_BUDGET = 110.95183f;
// Kept squared so that it compares directly with dist2, which returns a squared distance.
constexpr float RALLY_REACH2 = 64.0f;  // 8 tiles from the flag

// Decides both whether a blow at the gate needs clear sight and which effect strike_gate draws.
bool ranged(CreatureKind kind) { return unit_kind_info(kind).range > 1.5f; }

// Sight from a unit to a point: samples along the line must not lie on sight-
// blocking ground (samples off the map do not block).
bool sight_clear(const Game& game, float x0, float y0, float x1, float y1) {
  // Takes about four samples per tile, both end points excluded: a distance of 3 gives 12 samples,
  // at 1/13 to 12/13 of the way. Below a quarter tile there are none and sight is clear.
  const float d = std::sqrt(dist2(x0, y0, x1, y1));
  const auto n = sat_cast<std::int32_t>(4.0f * d);
  for (std::int32_t i = 1; i <= n; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(n + 1);
    const auto tx = sat_cast<std::int32_t>(x0 + (x1 - x0) * f), ty = sat_cast<std::int32_t>(y0 + (y1 - y0) * f);
    if (in_map(tx, ty) && kind_in(SIGHT_BLOCKING_KINDS, game.map.t[tile_index(tx, ty)].k)) return false;
  }
  return true;
}

// The corner is the top-left tile of a 3 x 3 block, so (10, 10) gives (11.5, 11.5).
std::pair<float, float> centre_of(TilePos corner) {
  return {static_cast<float>(corner.x) + 1.5f, static_cast<float>(corner.y) + 1.5f};
}

// An enemy heart within 8 tiles of the flag: a rival's first, then a master's.
std::optional<std::uint8_t> threat_near(const Game& game, std::uint8_t own, float fx, float fy) {
  // Returns the first match in list order, not the nearest. The unit's own side is skipped too,
  // since are_allies holds for equal sides.
  for (const Rival& r : game.rivals) {
    if (!r.alive || are_allies(game, own, r.side)) continue;
    const auto [cx, cy] = centre_of(r.core);
    if (dist2(cx, cy, fx, fy) <= RALLY_REACH2) return r.side;
  }
  for (std::uint8_t side : all_sides(game)) {
    if (side == own || side_is_out(game, side) || are_allies(game, own, side)) continue;
    // `map.core` belongs to the current side only; for any other side the core comes from its
    // parked state.
    TilePos core = game.map.core;
    if (side != game.side)
      for (const MasterState& m : game.masters)
        if (m.side == side) core = m.core;
    const auto [cx, cy] = centre_of(core);
    if (dist2(cx, cy, fx, fy) <= RALLY_REACH2) return side;
  }
  return std::nullopt;
}

// The path goes with the job, since follow_flag would otherwise keep walking along a leftover one.
void release(Ent& u) {
  u.job = Job::none();
  u.path.clear();
}

constexpr std::size_t UNREACHABLE_HINT_SLOT = 11;

// A rally flag or attack mark that no way leads to is named and told once: the
// creatures try it again every few seconds while it stands, and a line each time
// would bury the feed. It is told again once that flag or mark is set anew.
void tell_unreachable(Game& game, bool mark, std::uint64_t tile) {
  std::vector<std::uint64_t>& told = game.marks_unreachable_told;
  if (mark ? std::ranges::find(told, tile) != told.end() : game.flag_unreachable_told) return;
  if (!hint_due(game, UNREACHABLE_HINT_SLOT)) return;  // told when the slot's pause is over
  post_hint(game, UNREACHABLE_HINT_SLOT, mark ? "hint.mark_unreachable" : "hint.flag_unreachable");
  if (!mark) {
    game.flag_unreachable_told = true;
    return;
  }
  // Entries whose mark no longer stands are dropped, so the list does not grow with every mark
  // ever set.
  std::erase_if(told, [&](std::uint64_t t) { return std::ranges::find(game.attack_marks, t) == game.attack_marks.end(); });
  told.push_back(tile);
}

// A flag set, or moved, is a new cause.
void forget_flag_told(Game& game) {
  // Another side's new flag leaves the local side's told state as it is.
  if (game.side == game.local_side) game.flag_unreachable_told = false;
}

}  // namespace

// Using the flag's own tile removes it; another walkable tile moves it. Ground that cannot be
// walked on is refused and an existing flag stays where it was.
void toggle_flag(Game& game, std::int32_t x, std::int32_t y) {
  if (!in_map(x, y)) return;
  const std::size_t t = tile_index(x, y);
  if (game.flag == t) {
    game.flag.reset();
    post_message(game, "msg.flag_removed");
    play_sound(game, 27);
    for (Ent& u : game.ents)
      if (u.alive && is_own_creature(u) && u.job.kind == JobKind::Rally) release(u);
    return;
  }
  if (!is_walkable_tile(game.map.t[t])) {
    post_hint(game, 12, "hint.flag_ground");
    play_sound(game, 28);
    return;
  }
  game.flag = t;
  forget_flag_told(game);
  sound_at(game, 24, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
  post_message(game, "msg.flag_set");
  std::vector<std::uint32_t> marks;
  for (Ent& u : game.ents) {
    // Only creatures with no job or one that can be interrupted are freed. Those already rallying
    // are included so that they drop the path to the old flag. Held creatures and all other jobs
    // are left alone.
    if (!u.alive || u.held || !is_own_creature(u)) continue;
    const JobKind k = u.job.kind;
    if (k != JobKind::None && k != JobKind::Wander && k != JobKind::Train && k != JobKind::Study &&
        k != JobKind::Rally)
      continue;
    // A tile's `r` holds the unit id plus one, with 0 for none, so unit 0 is looked up as 1.
    marks.push_back(u.id + 1);
    release(u);
  }
  // Sorted for the binary search, which lets a single pass over the map clear the tiles of all
  // freed units.
  std::sort(marks.begin(), marks.end());
  for (Tile& tile : game.map.t)
    if (tile.r != 0 && std::binary_search(marks.begin(), marks.end(), tile.r)) tile.r = 0;
}

// Expects a valid index into `ents` and runs for one unit per call. The order of the checks is the
// order of priority, and each branch that acts returns.
void follow_flag(Game& game, std::size_t unit, std::size_t flag_tile, float dt) {
  {
    Ent& u = game.ents[unit];
    // A unit below 30 percent of its hit points, 60 of 200 for example, or one too tired or
    // hungry, gives up the job before it looks for a fight.
    if (u.hp < 0.3f * u.max_hp || u.energy < 0.1f || u.hunger > 2.2f) return release(u);
  }
  const TileXY ft = tile_xy(flag_tile);
  const float fx = static_cast<float>(ft.x) + 0.5f, fy = static_cast<float>(ft.y) + 0.5f;
  {
    Ent& u = game.ents[unit];
    // The reference to the unit is confined to this block and taken anew below, because
    // march_on_target works on the whole world. If that call returns false, the unit carries on
    // with the gate or the flag.
    if (auto threat = threat_near(game, u.hero ? SIDE_HEROES : u.side, fx, fy)) {
      u.target = *threat;
      if (march_on_target(game, unit, dt)) return;
    }
  }
  Ent& u = game.ents[unit];
  const auto [gx, gy] = centre_of(game.map.gate);
  std::size_t goal = flag_tile;
  float arrive = 1.5f, ax = fx, ay = fy;
  // Only a gate that stands in this world is battered: a world without one keeps
  // the gate's corner at (0, 0) and full hit points.
  if (gate_active(game) && game.gate_hp > 0.0f && dist2(gx, gy, fx, fy) <= RALLY_REACH2) {
    const float range = unit_kind_info(u.kind).range;
    // A range of 5 strikes from up to 6.6 tiles, while the walk below ends at 6.2, so a unit that
    // has arrived is within reach. Ranged units also need clear sight.
    if (std::sqrt(dist2(u.x, u.y, gx, gy)) <= 1.6f + range && (!ranged(u.kind) || sight_clear(game, u.x, u.y, gx, gy))) {
      u.path.clear();
      u.face = u.x <= gx ? 1.0f : -1.0f;
      u.working = true;
      if (u.cd <= 0.0f) strike_gate(game, unit);
      return;
    }
    goal = pos_to_tile(gx, gy);
    arrive = range + 1.2f;
    ax = gx, ay = gy;
  }
  // Standing close is enough only once the path is used up; a unit with steps left keeps walking.
  if (u.path.empty() && dist2(u.x, u.y, ax, ay) <= arrive * arrive) return;
  // The path is reused while `repath` is above zero, which spares a search on every step.
  if (!u.path.empty() && u.repath > 0.0f) {
    step_along_path(game, unit, dt);
    return;
  }
  u.repath = 1.5f;
  const std::size_t here = pos_to_tile(u.x, u.y);
  auto path = is_flyer(u.kind) ? find_fly_path(game.map.t, here, goal) : find_walk_path(game.map.t, here, goal);
  if (!path) {
    // A March job means the tile is an attack mark, any other job the rally flag. The unit then
    // wanders off instead of searching again at once.
    tell_unreachable(game, u.job.kind == JobKind::March, flag_tile);
    u.job = Job::of(JobKind::Wander);
    u.timer = 3.0f;
    return;
  }
  set_path(u, *path);
  step_along_path(game, unit, dt);
}

// Sets the cooldown itself, but the caller must check that it has run out. Damage varies with one
// random draw: a draw of 0.5 gives exactly unit_damage.
void strike_gate(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  u.cd = unit_kind_info(u.kind).interval;
  const float damage = unit_damage(u) * (0.85f + 0.3f * rand_float(game.rng));
  game.gate_hp -= damage;
  game.gate_hit_t = game.time;
  u.xp += 0.3f * damage;
  const auto [gx, gy] = centre_of(game.map.gate);
  if (ranged(u.kind)) {
    add_effect(game, 0, u.x, u.y, gx, gy, 0.3f, u.kind == Mage ? 0xffff44ccu : 0xff70b0d0u);
  } else {
    const float mx = (u.x + gx) * 0.5f, my = (u.y + gy) * 0.5f;
    spawn_particles(game, 2, mx, my, 0.4f, 5, 1.2f, 1.0f, 0.4f, 0xffffffffu, 0.05f);
    add_effect(game, 2, mx, my, mx, my, 0.3f, 0xffffffffu);
  }
  sound_at(game, 18, gx, gy);
  post_hint(game, 10, "hint.gate_attack");
  // Outside a mission defenders always come; in a mission only when it asks for them.
  if (!game.mission || game.mission->gate_defenders) raise_gate_defenders(game);
}

// The limits belong to the higher stage: exactly half gives 2, 60 percent gives 1. Hit points
// below zero give 3.
std::uint32_t gate_stage_for(float gate_hp) {
  const float ratio = gate_hp / GATE_FULL_HP;
  if (ratio <= 0.25f) return 3;
  if (ratio <= 0.5f) return 2;
  if (ratio <= 0.75f) return 1;
  return 0;
}

// A blow that takes the gate from 80 to 40 percent raises two groups, one per stage passed. The
// stage only goes up here, so no group is raised twice. The target is at most 3, which keeps the
// index into STAGE_FACTOR within its three entries.
void raise_gate_defenders(Game& game) {
  const std::uint32_t target = gate_stage_for(game.gate_hp);
  while (game.gate_stage < target) {
    const std::uint32_t s = game.gate_stage;
    game.gate_stage = s + 1;
    const float u = rand_float(game.rng);
    // With a draw of 0.5 at the first stage, an army strength of 1000 gives 500, while 100 gives
    // 50 and is lifted to the minimum.
    const float budget = std::max((0.9f + 0.2f * u) * STAGE_FACTOR[s] * army_strength(game), MIN_DEFENDER_BUDGET);
    const WaveList group = compose_wave(game, budget, s + game.wave / 3 + 3, DEFENDER_WEIGHTS,
                                        s == 2 ? std::optional(Paladin) : std::nullopt, 3);
    spawn_wave(game, group, true);
    play_sound(game, 19);
    // The count in the boss message leaves the Paladin out.
    if (s == 2) post_message(game, "msg.gate_boss", {std::to_string(group.size() - 1)});
    else post_message(game, "msg.gate_defenders", {std::to_string(group.size())});
  }
}

// Needs exactly four words, the last two whole numbers. On an error `line` is left untouched.
std::expected<void, std::string> parse_flag_verb(std::span<const std::string> words, ScriptLine& line) {
  std::int32_t x = 0, y = 0;
  if (words.size() != 4 || !sim_int(words[2], x) || !sim_int(words[3], y)) return std::unexpected("want X Y");
  line.act = act::Flag{x, y};
  return {};
}

}  // namespace vt
