/*
 * Sets up rival masters, runs them tick by tick and settles attacks on the masters' cores and the
 * heroes' gate. A side's gold, mana and core health sit in Game itself while that side is current
 * and in a parked MasterState otherwise, so code here either picks the right copy or swaps the
 * side in and afterwards restores the former one. Marching units go through march_on_target, which
 * plans with plan_march and strikes with hit_heart. A rival whose core is run down falls in the
 * next rival_upkeep or, when it has no economy, at the blow itself.
 */
#include "economy/rival.h"

#include <algorithm>
#include <string>
#include <utility>

#include "economy/ai/think.h"
#include "game/messages.h"
#include "game/movement.h"
#include "game/particles.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/simple_behaviours.h"
#include "game/start_layout.h"
#include "game/stats.h"
#include "game/world.h"
#include "map/path.h"
#include "map/search.h"

namespace vt {

namespace {

using enum TileKind;

constexpr float HEART_HP = 2000.0f;
constexpr float GIFT_INTERVAL = 60.0f;
constexpr float GIFT_LIMIT = 400.0f;
constexpr float GIFT_NEEDY_GOLD = 300.0f;
constexpr float MARCH_REPATH = 1.5f;
constexpr std::size_t HINT_CORE_ATTACKED = 6;
constexpr std::uint32_t HEART_RED = 0xff4040ffu;
constexpr std::uint32_t WHITE = 0xffffffffu;

bool listed(const std::vector<std::uint8_t>& sides, std::uint8_t side) {
  return std::find(sides.begin(), sides.end(), side) != sides.end();
}

// The team of a side for the heart tests: the masters' own teams, None for the rest.
Side home_team(std::uint8_t side) {
  switch (side) {
    case 0: return Side::Player;
    case 2: return Side::Rival1;
    case 3: return Side::Rival2;
    case 4: return Side::Rival3;
    default: return Side::None;
  }
}

// Takes the low corner of a block three tiles wide and adds half its width: corner (10, 20) gives
// (11.5, 21.5).
std::pair<float, float> core_centre(TilePos core) {
  return {static_cast<float>(core.x) + 1.5f, static_cast<float>(core.y) + 1.5f};
}

Rival* living_rival_of(Game& game, std::uint8_t side) {
  for (Rival& r : game.rivals)
    if (r.side == side && r.alive) return &r;
  return nullptr;
}

// Whether the target side of a march is no longer there to strike.
bool target_gone(const Game& game, std::uint8_t t) {
  if (t != SIDE_HEROES && side_is_out(game, t)) return true;
  if (t == SIDE_HEROES) return !gate_stands(game);
  // A side with an economy is judged by its core health; one without is judged by whether a living
  // Rival entry still stands for it.
  if (const std::optional<float> hp = side_core_hp(game, t)) return *hp <= 0.0f;
  return std::none_of(game.rivals.begin(), game.rivals.end(), [&](const Rival& r) { return r.side == t && r.alive; });
}

// The digging march of heroes and of units whose side has no economy: the digging
// costs, with Water and Lava open to flyers; diagonals only onto open ground.
struct MarchDigRule {
  const Tile* tiles;
  bool flyer;

  bool liquid(const Tile& t) const { return t.k == Water || t.k == Lava; }
  std::uint32_t straight(const SearchStep& s) const {
    const Tile& t = tiles[s.to];
    // Tested before dig_cost, so a flyer pays the open-ground price of 10 over liquid whatever
    // dig_cost says of it.
    if (flyer && liquid(t)) return 10;
    return dig_cost(t);
  }
  std::uint32_t diagonal(const SearchStep& s) const {
    const Tile& t = tiles[s.to];
    const bool open = dig_cost(t) == 10 || (flyer && liquid(t));
    // 14 is about 10 times the square root of two, the longer way across a tile; 0 refuses the
    // step.
    return open ? 14 : 0;
  }
  bool corner(const SearchStep& s) const {
    const Tile& t = tiles[s.to];
    return dig_corner_open(t) || (flyer && liquid(t));
  }
};

// The goal is a tile beside the target's home, not the home itself, so the route ends where
// march_on_target can strike. An empty result makes the marching unit give up its target.
std::optional<Path> plan_march(const Game& game, const Ent& u, std::size_t from, std::uint8_t target) {
  const std::span<const Tile> tiles(game.map.t);
  auto goal = [&](std::size_t i) { return next_to_side_home(tiles, i, target); };
  const bool flyer = is_flyer(u.kind);
  if (!u.hero && side_exists(game, u.side)) return find_march_route(tiles, from, flyer, goal);
  auto dug = dijkstra_search(tiles, from, true, MarchDigRule{tiles.data(), flyer}, goal);
  if (!dug) return std::nullopt;
  return std::move(dug->path);
}

// A partner's gift to every needy side still in the match, up to its treasury room.
void give_partner_gifts(Game& game, const Rival& partner) {
  const std::uint8_t before = game.side;
  for (std::uint8_t side : all_sides(game)) {
    if (side_is_out(game, side)) continue;
    const MasterState* parked = parked_state(game, side);
    // No parked state means the side is the current one, whose gold lies in game.
    const float gold = parked ? parked->gold : game.gold;
    if (!(gold < GIFT_NEEDY_GOLD)) continue;
    swap_in_side(game, side);
    const float treasury = static_cast<float>(game.counts[ROOM_TREASURY]);
    // Both game.gold and the room counts must be the receiver's here, hence the swap above. With
    // no treasury and 250 gold the room is 2000 - 250 = 1750, so the full 400 is given and the
    // side ends at 650.
    const float room = 2000.0f + room_level_factor(game.room_level, ROOM_TREASURY) * treasury * 500.0f - game.gold;
    const float give = std::min(GIFT_LIMIT, std::max(0.0f, room));
    game.gold += give;
    if (give > 0.0f) {
      game.incoming.push_back({give, 0, std::nullopt});
      stat_add(game, STAT_GOLD, give);
    }
    if (give >= 1.0f) {
      post_message(game, "msg.gold_received", {number_arg(give), "@net.side" + std::to_string(partner.side)});
      play_sound(game, 23);
    }
  }
  // The loop leaves the last receiver swapped in; the caller counts on finding its own side
  // current again.
  swap_in_side(game, before);
}

}  // namespace

// Looks through the parked masters alone, so for the current side a caller has to read the fields
// of game instead.
const MasterState* parked_state(const Game& game, std::uint8_t side) {
  for (const MasterState& m : game.masters)
    if (m.side == side) return &m;
  return nullptr;
}

// The same lookup for writers, such as hit_heart lowering core_hp. The pointer leads into
// game.masters, so don't keep it across a change to that list.
MasterState* parked_state(Game& game, std::uint8_t side) {
  for (MasterState& m : game.masters)
    if (m.side == side) return &m;
  return nullptr;
}

// Empty when the side is neither current nor parked, which is not the same as a core at zero:
// target_gone then turns to the Rival entries, while rival_upkeep takes it as fallen.
std::optional<float> side_core_hp(const Game& game, std::uint8_t side) {
  if (game.side == side) return game.core_hp;
  if (const MasterState* m = parked_state(game, side)) return m->core_hp;
  return std::nullopt;
}

bool side_standing(const Game& game, std::uint8_t side) {
  if (side_is_out(game, side)) return false;
  const std::optional<float> hp = side_core_hp(game, side);
  return hp && *hp > 0.0f;
}

bool is_partner(const Game& game, const Rival& rival) {
  return game.all_allied && listed(game.remote_sides, rival.side);
}

void place_rival(Game& game, std::uint8_t side, std::int32_t x, std::int32_t y, std::uint8_t difficulty) {
  // The given tile becomes the middle of the core: (50, 16) puts the corner at (49, 15) and the
  // centre at (50.5, 16.5).
  const std::int32_t cx = x - 1, cy = y - 1;
  clear_start_area(game.map.t, side, cx, cy);
  place_portal(game, side, cx, cy);
  Rival rival;
  rival.side = side;
  rival.core = TilePos{cx, cy};
  rival.difficulty = difficulty;
  game.rivals.push_back(rival);
  init_rival_side(game, side, cx, cy, difficulty, true);
}

void init_rival_side(Game& game, std::uint8_t side, std::int32_t core_x, std::int32_t core_y,
                     std::uint8_t difficulty, bool with_workers) {
  // A side that already has an economy is left as it is, so a repeated call neither resets its
  // gold nor adds Workers.
  if (side_exists(game, side)) return;
  const std::uint8_t before = game.side;
  add_side(game, side, core_x, core_y);
  swap_in_side(game, side);
  // Difficulties above 2 use the last entry read here, index 2. The side has to be swapped in
  // first, or the gold would go to whichever side was current.
  game.gold = RIVAL_START_GOLD[std::min<std::size_t>(difficulty, 2)];
  game.mana = 150.0f;
  recount_rooms(game);
  if (with_workers) {
    // The four Workers stand in the column just left of the core, spread over its height: a core
    // at x 49 puts them at x 48.5.
    const float x = static_cast<float>(core_x) - 0.5f, y = static_cast<float>(core_y);
    for (float dy : {0.3f, 1.0f, 1.7f, 2.4f}) spawn_unit(game, CreatureKind::Worker, false, x, y + dy, 1);
  }
  for (Ent& u : game.ents) {
    if (!u.alive || u.hero || u.side != side) continue;
    u.home.reset();
    u.target.reset();
  }
  swap_in_side(game, before);
}

void rival_upkeep(Game& game) {
  for (std::size_t i = 0; i < game.rivals.size(); ++i) {
    if (!game.rivals[i].alive) continue;
    // A copy, so later steps read the values from the start of this turn; changes that must last
    // are written through game.rivals[i].
    const Rival r = game.rivals[i];
    if (!side_exists(game, r.side)) init_rival_side(game, r.side, r.core.x, r.core.y, r.difficulty, false);
    const float core_hp = side_core_hp(game, r.side).value_or(0.0f);
    if (core_hp <= 0.0f) {
      // Listed as out before rival_defeated runs, and only once. The continue then keeps a fallen
      // rival from giving gifts or thinking.
      if (!side_is_out(game, r.side)) game.out_sides.push_back(r.side);
      rival_defeated(game, i);
      continue;
    }
    game.rivals[i].hp = HEART_HP * (core_hp / HEART_HP);

    if (is_partner(game, r)) {
      Rival& partner = game.rivals[i];
      // Each call takes off 0.02, so an interval of 60 lasts about 3000 calls.
      partner.gift_t -= 0.02f;
      if (partner.gift_t <= 0.0f) {
        partner.gift_t = GIFT_INTERVAL;
        give_partner_gifts(game, partner);
      }
    }

    // rival_think runs with the rival's own side current, and the former side is put back before
    // the next rival's turn.
    const std::uint8_t before = game.side;
    swap_in_side(game, r.side);
    rival_think(game, i);
    swap_in_side(game, before);
  }
}

void rival_defeated(Game& game, std::size_t i) {
  Rival& rival = game.rivals[i];
  const std::uint8_t side = rival.side;
  rival.alive = false;
  rival.hp = 0.0f;
  const auto [x, y] = core_centre(rival.core);
  spawn_effect_particles(game, 1, x, y, WHITE);
  add_effect(game, 1, x, y, x, y, 0.5f, WHITE);
  sound_at(game, 25, x, y);

  // The partner test comes first, since a partner's side number would otherwise choose one of the
  // rival messages.
  const char* key = is_partner(game, rival) ? "msg.partner_out"
                    : side == 2             ? "msg.rival1_out"
                    : side == 3             ? "msg.rival2_out"
                                            : "msg.rival3_out";
  post_message(game, key);

  // The fallen master's creatures leave the world at once: no deaths, no bounties.
  for (Ent& u : game.ents)
    if (u.alive && !u.hero && u.side == side) u.alive = false;

  const auto team = static_cast<Side>(default_team(side));
  // Without this return, unowned tiles would match the team in the loop below and a Core among
  // them would turn to Floor.
  if (team == Side::None) return;
  // Its dig marks go too: no Worker of it is left to dig them, and a mark of another
  // side is ground the other masters leave alone.
  const std::uint8_t code = mark_code(team);
  for (Tile& t : game.map.t) {
    // Marks are cleared by who made them, before the owner test, because they may lie on ground
    // the side doesn't own. Owned rooms lose their owner but keep their kind; only the Core
    // becomes Floor.
    if (t.m && t.mb == code) t.m = false;
    if (t.o != team) continue;
    t.o = Side::None;
    if (t.k == Core) t.k = Floor;
  }
}

bool next_to_side_home(std::span<const Tile> tiles, std::size_t i, std::uint8_t side) {
  if (side != SIDE_HEROES) return core_next_to(tiles, i, home_team(side)).has_value();
  const TileXY p = tile_xy(i);
  for (const Dir d : DIRS4) {
    // tile_at can give null for a neighbour off the map, so the pointer is tested before its kind
    // is read.
    const Tile* t = tile_at(tiles, static_cast<std::int32_t>(p.x) + d.dx, static_cast<std::int32_t>(p.y) + d.dy);
    if (t != nullptr && t->k == Gate) return true;
  }
  return false;
}

// The order matters: a vanished target is dropped first, an existing path is walked to its end,
// and only then does the unit strike or plan. A false return leaves no target set.
bool march_on_target(Game& game, std::size_t unit, float dt) {
  Ent& u = game.ents[unit];
  if (!u.target) return false;
  const std::uint8_t t = *u.target;
  const std::uint8_t own = u.hero ? SIDE_HEROES : u.side;
  if (target_gone(game, t) || t == own) {
    u.target.reset();
    return false;
  }
  const std::size_t here = pos_to_tile(u.x, u.y);
  if (!u.path.empty()) {
    step_along_path(game, unit, dt);
    return true;
  }
  if (next_to_side_home(game.map.t, here, t)) {
    u.working = true;
    if (u.cd <= 0.0f) hit_heart(game, unit, t);
    return true;
  }
  // A path that ran out short of the target isn't planned anew until repath is down to zero, which
  // limits how often the search runs.
  if (u.repath > 0.0f) {
    step_along_path(game, unit, dt);
    return true;
  }
  u.repath = MARCH_REPATH;
  std::optional<Path> route = plan_march(game, u, here, t);
  if (!route) {
    u.target.reset();
    return false;
  }
  set_path(u, *route);
  step_along_path(game, unit, dt);
  return true;
}

// Finds where the side's health is kept: in game for the current side, in its parked state, in the
// gate for the heroes, or in the Rival entry of a side without an economy. The cooldown restarts
// even if none of them matches.
void hit_heart(Game& game, std::size_t unit, std::uint8_t side) {
  Ent& u = game.ents[unit];
  const float damage = unit_damage(u);
  u.cd = unit_kind_info(u.kind).interval;
  const float ux = u.x, uy = u.y;

  std::optional<TilePos> core;
  if (game.side == side) {
    game.core_hp -= damage;
    core = game.map.core;
  } else if (MasterState* m = parked_state(game, side)) {
    m->core_hp -= damage;
    core = m->core;
  } else if (side == SIDE_HEROES) {
    game.gate_hp -= damage;
    game.gate_hit_t = game.time;
    const auto [gx, gy] = core_centre(game.map.gate);
    sound_at(game, 18, gx, gy);
    return;
  } else if (Rival* rival = living_rival_of(game, side)) {
    rival->hp -= damage;
    const auto [cx, cy] = core_centre(rival->core);
    spawn_particles(game, 2, cx, cy, 0.5f, 5, 2.0f, 1.5f, 0.6f, HEART_RED, 0.15f);
    add_effect(game, 2, cx, cy, cx, cy, 0.3f, HEART_RED);
    sound_at(game, 17, cx, cy);
    // The index comes from the pointer's distance to the start of game.rivals, so the pointer must
    // still lead into that list.
    if (rival->hp <= 0.0f) rival_defeated(game, static_cast<std::size_t>(rival - game.rivals.data()));
    return;
  } else {
    return;
  }

  // Only the two branches that set core get this far; the others have returned. The flash sits
  // halfway between attacker and core: x 8.5 and 11.5 give 10.
  const auto [cx, cy] = core_centre(*core);
  const float mx = (ux + cx) * 0.5f, my = (uy + cy) * 0.5f;
  add_effect(game, 2, mx, my, mx, my, 0.3f, HEART_RED);
  // Sounds and hints reach only the local player (the queues drop the others).
  sound_at(game, 17, ux, uy);
  post_hint(game, HINT_CORE_ATTACKED, "hint.core_attacked");
}

}  // namespace vt
