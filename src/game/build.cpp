/*
 * Carries out a master's orders on the map: dig marks, rooms, towers, steel, siege engines, wall
 * plans, drawbridges and selling. Orders act for `game.team` or `game.side` and draw on the same
 * `game.gold`. Those given as a rectangle go through `for_rect` tile by tile, each tile checked
 * and paid for on its own, so a drag can be carried out in part. The results are gathered in flags
 * during the drag and reported once after it, by message, hint or sound.
 */
#include "game/build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/check.h"
#include "economy/bridges.h"
#include "game/dig_reach.h"
#include "game/evict.h"
#include "game/messages.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/stats.h"
#include "game/towers.h"
#include "game/world.h"
#include "game/particles.h"
#include "economy/traps.h"

namespace vt {

namespace {

using enum TileKind;

// Place of the forge in `game.counts`, where `build_siege` looks for one.
constexpr std::size_t ROOM_FORGE = 8;
std::pair<float, float> centre(std::size_t i) {
  const auto [x, y] = tile_xy(i);
  return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}

Side team_of(const Game& game) { return static_cast<Side>(game.team); }

// Visits the in-map tiles of a rectangle row by row, left to right.
template <class F>
void for_rect(const Rect& r, F&& f) {
  // A drag may run in any direction, so the corners are sorted here. The rectangle itself is left
  // as it is, because `mark_dig` needs the corner where the drag began. Going from the lowest row
  // upwards in y also settles which tiles are served first when gold runs short.
  const std::int32_t y0 = std::min(r.y0, r.y1), y1 = std::max(r.y0, r.y1);
  const std::int32_t x0 = std::min(r.x0, r.x1), x1 = std::max(r.x0, r.x1);
  for (std::int32_t y = y0; y <= y1; ++y)
    for (std::int32_t x = x0; x <= x1; ++x)
      if (in_map(x, y)) f(tile_index(x, y));
}

void message_refusal(Game& game, const std::string& key) {
  post_message(game, key);
  play_sound(game, REFUSAL_SOUND);
}

// The hint may be held back by its 30-second timer; the refusal sound is not.
void hint_refusal(Game& game, std::size_t slot, const std::string& key) {
  post_hint(game, slot, key);
  play_sound(game, REFUSAL_SOUND);
}

bool markable(const Tile& t) {
  switch (t.k) {
    case Earth: case Gold: case Silver: case Ruby: case Diamond: case Steel: case Tree: return true;
    case Mushroom: return t.f <= 0.0f;
    default: return false;
  }
}

// The way back from a tile to its room number, which `sell_rect` uses to look up the price;
// `ROOM_TILE_KINDS` and `ROOM_COST` must therefore keep the same order.
std::optional<std::size_t> room_index(TileKind kind) {
  for (std::size_t i = 0; i < ROOM_TILE_KINDS.size(); ++i)
    if (ROOM_TILE_KINDS[i] == kind) return i;
  return std::nullopt;
}

bool trap_on(const Game& game, std::size_t tile) {
  return std::any_of(game.traps.begin(), game.traps.end(), [&](const Trap& t) { return t.tile == tile; });
}

// A tile the team can stand on beside tile i (N, E, S, W).
bool borders_own_ground(const Game& game, std::size_t i) {
  const auto [x, y] = tile_xy(i);
  for (const Dir d : DIRS4) {
    // Signed coordinates let the neighbour of an edge tile fall outside the map, where `tile_at`
    // gives null.
    const Tile* n = tile_at(game.map.t, static_cast<std::int32_t>(x) + d.dx, static_cast<std::int32_t>(y) + d.dy);
    if (n != nullptr && n->o == team_of(game) && is_walkable_tile(*n)) return true;
  }
  return false;
}

// Adds up the list prices of the steps a tower has been through: one of level 3 counts its
// building and both upgrades. `sell_rect` refunds half of this.
float tower_paid(const vt::Tower& t) {
  const auto k = static_cast<std::size_t>(t.kind) & 3;
  if (t.level == 0) return 0.0f;
  float paid = TOWER_COSTS.build[k];
  if (t.level >= 2) paid += TOWER_COSTS.to_level2[k];
  if (t.level == 3) paid += TOWER_COSTS.to_level3[k];
  return paid;
}

// Steel belongs to a master when the master owns it, or when it is unowned and
// borders the master's ground (as it had to when it was plated).
bool own_steel(const Game& game, std::size_t i) {
  // `plate_steel` leaves the owner of the tile unchanged, so unowned earth becomes unowned steel;
  // that is why the border has to be looked at as well.
  const Tile& t = game.map.t[i];
  if (t.o == team_of(game)) return true;
  return t.o == Side::None && borders_own_ground(game, i);
}

// Moves every living unit on the tile to the centre of the first walkable neighbour in `DIRS8`
// order, all to the same one. If no neighbour is walkable they stay where they are.
void move_units_off(Game& game, std::size_t tile) {
  const auto [x, y] = tile_xy(tile);
  std::optional<std::size_t> escape;
  for (const Dir d : DIRS8) {
    const std::int32_t nx = static_cast<std::int32_t>(x) + d.dx, ny = static_cast<std::int32_t>(y) + d.dy;
    if (is_walkable(game.map.t, nx, ny)) {
      escape = tile_index(nx, ny);
      break;
    }
  }
  if (!escape) return;
  const auto [ex, ey] = centre(*escape);
  for (Ent& u : game.ents) {
    if (!u.alive || pos_to_tile(u.x, u.y) != tile) continue;
    place_unit(u, game.map, ex, ey);
    // The old path was planned from the place the unit has just left.
    u.path.clear();
  }
}

}  // namespace

float room_tile_cost(const Game& game, std::size_t room) {
  VT_CHECK(room < ROOM_COST.size());
  const float builder = static_cast<float>(game.talents.lv[static_cast<std::size_t>(TalentBranch::Builder)]);
  // Each Builder level takes a tenth off, rounded to whole gold: a tile listed at 150 costs 105 at
  // level 3.
  return std::round(static_cast<float>(ROOM_COST[room]) * (1.0f - 0.1f * builder));
}

namespace {

// Why a tile takes no dig mark, in the order the reasons are told; none for ground
// with nothing to dig (floor, rooms of the marking side or of nobody).
enum class NoDig : std::uint8_t { Rock, Liquid, Foreign, Count };
// In the order of `NoDig`, whose values are used as indices here.
constexpr const char* NO_DIG_KEYS[] = {"msg.dig_rock", "msg.dig_liquid", "msg.dig_foreign"};

// Another side's mark is tested first, so even diggable ground is refused while somebody else has
// it marked. An empty result does not mean the tile can be dug: plain floor gives one too, so
// `mark_dig` still asks `markable`.
std::optional<NoDig> why_no_dig(const Tile& t, Side team, std::uint8_t code) {
  if (t.m && t.mb != code) return NoDig::Foreign;  // another side's mark
  if (markable(t)) return std::nullopt;
  if (t.k == Rock || t.k == Obsidian) return NoDig::Rock;
  if (t.k == Water || t.k == Lava) return NoDig::Liquid;
  if (t.o != Side::None && t.o != team) return NoDig::Foreign;
  return std::nullopt;
}

}  // namespace

void mark_dig(Game& game, const Rect& r) {
  // The first corner decides: a drag that starts on a marked tile unmarks.
  const Tile* first = tile_at(game.map.t, r.x0, r.y0);
  // A drag that starts outside the map has no first tile and counts as unmarking.
  const bool mark = first != nullptr && !first->m;
  const std::uint8_t code = mark_code(team_of(game));
  std::vector<std::size_t> marked;
  std::array<bool, static_cast<std::size_t>(NoDig::Count)> refused{};
  for_rect(r, [&](std::size_t i) {
    Tile& t = game.map.t[i];
    if (const auto why = why_no_dig(t, team_of(game), code)) {
      refused[static_cast<std::size_t>(*why)] = true;
      return;
    }
    if (!markable(t)) return;
    // Only marks new in this drag are collected, so old ones are not reported again as
    // unreachable.
    if (mark && !t.m) marked.push_back(i);
    t.m = mark;
    t.mb = code;
  });
  // The marks themselves are already set for whichever side gave the order; what follows is only
  // talk for the player at the screen.
  if (!mark || game.side != game.local_side) return;
  // A mark refused is said once for the drag, each reason once: otherwise a drag
  // over rock or a neighbour's ground leaves nothing on the map and nothing saying why.
  for (std::size_t k = 0; k < refused.size(); ++k)
    if (refused[k]) post_message(game, NO_DIG_KEYS[k]);
  // The refusal sound is kept for a drag that marked nothing new; if some tiles were marked, the
  // messages are enough.
  if (marked.empty() && std::ranges::find(refused, true) != refused.end()) play_sound(game, REFUSAL_SOUND);
  // New marks no Worker can ever reach are said once, as they are made: otherwise
  // the Workers stand idle beside them with nothing on screen saying why. Only the
  // side at the screen is told, so nobody else pays for the search.
  if (!marked.empty() && !unreachable_dig_marks(game, marked).empty()) post_message(game, "msg.dig_unreachable");
}

void build_room(Game& game, std::size_t room, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  VT_CHECK(room < ROOM_TILE_KINDS.size());
  // Worked out once, so each tile of the drag costs the same.
  const float cost = room_tile_cost(game, room);
  bool short_of_gold = false;
  std::uint32_t built = 0;
  for_rect(Rect{x1, y1, x2, y2}, [&](std::size_t i) {
    Tile& t = game.map.t[i];
    if (t.k != Floor || t.o != team_of(game)) return;
    // With 100 gold and a price of 30, three tiles are built and the fourth is refused. The
    // shortage is reported below even though part of the room stands.
    if (cost > game.gold) {
      short_of_gold = true;
      return;
    }
    game.gold -= cost;
    t.k = ROOM_TILE_KINDS[room];
    // The floor's leftover values are cleared so that the room does not start with them.
    t.f = 0.0f;
    t.b = 0;
    const auto [cx, cy] = centre(i);
    spawn_particles(game, 1, cx, cy, 0.2f, 2, 0.6f, 0.6f, 0.8f, 0xff3c3c78u, 0.15f);
    add_effect(game, 8, cx, cy, cx, cy, 0.5f, 0xff40d0ffu);
    // One sound for the whole drag, at the first tile built.
    if (built++ == 0) sound_at(game, 5, cx, cy);
  });
  if (short_of_gold) {
    message_refusal(game, "msg.no_gold");
  } else if (built == 0) {
    post_hint(game, 7, "hint.build_where");
  }
  // A room refused everywhere leaves the world as it was, its statistics too.
  if (built > 0) stat_add(game, STAT_ROOMS, static_cast<float>(built));
  recount_rooms(game);
}

// On a tile that already has a tower this is an order to upgrade it, and the call ends there;
// otherwise it builds a new one. The ground, the limit on towers, the gold and the rune plan are
// checked in that order before anything is paid.
void build_tower(Game& game, TowerKind kind, std::int32_t x, std::int32_t y) {
  if (!in_map(x, y)) return;
  const std::size_t t = tile_index(x, y);
  const auto k = static_cast<std::size_t>(kind) & 3;
  const auto [cx, cy] = centre(t);
  auto standing = std::find_if(game.towers.begin(), game.towers.end(), [&](const vt::Tower& w) { return w.tile == t; });
  if (standing != game.towers.end()) {
    vt::Tower& w = *standing;
    if (w.hero) {
      hint_refusal(game, 16, "hint.tower_where");
    } else if (w.kind != kind) {
      post_hint(game, 14, "hint.tower_other");
    } else if (w.level >= 3) {
      post_hint(game, 15, "hint.tower_max");
    } else {
      const float cost = w.level == 2 ? TOWER_COSTS.to_level3[k] : TOWER_COSTS.to_level2[k];
      if (cost > game.gold) {
        message_refusal(game, "msg.no_gold");
        return;
      }
      game.gold -= cost;
      // Read before the level goes up, since the gain in hit points below is the difference
      // between the two factors.
      const float before = tower_level_factor(w.level);
      w.level += 1;
      // Adds only what the new level is worth, so damage is not repaired: with a base of 200 and a
      // factor rising from 1 to 1.5, a tower at 120 goes to 220.
      w.hp += TOWER_BASE_HP[k] * (tower_level_factor(w.level) - before);
      add_effect(game, 7, cx, cy, cx, cy, 0.8f, 0xff44ddffu);
      sound_at(game, 20, cx, cy);
      post_message(game, "msg.tower_upgraded", {std::string(TOWER_NAME_KEYS[k]), std::to_string(w.level)});
    }
    return;
  }
  const Tile& tile = game.map.t[t];
  if (tile.k != Floor || tile.o != team_of(game)) {
    hint_refusal(game, 16, "hint.tower_where");
    return;
  }
  if (game.towers.size() >= TOWER_MAX) {
    hint_refusal(game, 16, "hint.dungeon_full");
    return;
  }
  const float cost = TOWER_COSTS.build[k];
  if (cost > game.gold) {
    message_refusal(game, "msg.no_gold");
    return;
  }
  bool final_plan = false;
  // A Rune tower also uses up a plan, the free ones before the final ones. This comes after the
  // gold check, so an order that cannot be paid costs no plan.
  if (kind == TowerKind::Rune) {
    if (game.rune_free > 0) {
      game.rune_free -= 1;
    } else if (game.rune_final > 0) {
      game.rune_final -= 1;
      final_plan = true;
    } else {
      hint_refusal(game, 24, "hint.rune_none");
      return;
    }
  }
  game.gold -= cost;
  game.map.t[t].k = TileKind::Tower;
  vt::Tower w;
  w.id = game.next_id++;
  w.kind = kind;
  w.tile = t;
  w.level = 1;
  w.hp = TOWER_BASE_HP[k];
  w.cd = 1.0f;
  // Remembered for `sell_rect`: a tower built from a final plan gives no plan back.
  w.rune_final = final_plan;
  game.towers.push_back(w);
  stat_add(game, STAT_TOWERS, 1.0f);
  // Creatures standing where the tower now rises are set beside it.
  move_units_off(game, t);
  spawn_particles(game, 1, cx, cy, 0.2f, 2, 0.6f, 0.6f, 0.8f, 0xff3c3c78u, 0.15f);
  add_effect(game, 8, cx, cy, cx, cy, 0.5f, 0xff40d0ffu);
  sound_at(game, 5, cx, cy);
}

// Clears whatever the master owns in the rectangle and pays part of the price back in one sum. For
// each tile the first match decides, in the order trap, tower, steel, room, bridge. Steel is
// looked at before the general test of ownership because it may belong to nobody and still be the
// master's to sell.
void sell_rect(Game& game, const Rect& r) {
  float refund = 0.0f;
  for_rect(r, [&](std::size_t i) {
    Tile& t = game.map.t[i];
    // Traps, doors and towers belong to whoever owns the ground they stand on: a
    // master sells only its own.
    if (trap_on(game, i)) {
      if (t.o == team_of(game)) remove_traps_at(game, i);
      return;
    }
    auto tower = std::find_if(game.towers.begin(), game.towers.end(),
                              [&](const vt::Tower& w) { return w.tile == i && !w.hero; });
    if (tower != game.towers.end()) {
      if (t.o != team_of(game)) return;
      // Everything needed from the tower is read before the erase below, which makes the iterator
      // invalid.
      refund += 0.5f * tower_paid(*tower);
      // In a mission the plan is added to `rune_next`; elsewhere it returns as a final plan. As a
      // tower built from a final plan returns none, outside missions a plan comes back only once.
      if (tower->kind == TowerKind::Rune && !tower->rune_final) {
        if (game.mission) {
          game.rune_next += 1;
          post_message(game, "msg.rune_next");
        } else {
          game.rune_final += 1;
          post_message(game, "msg.rune_back");
        }
      }
      game.towers.erase(tower);
      t.k = Floor;
      return;
    }
    if (t.k == Steel) {
      if (!own_steel(game, i)) return;
      t.k = Earth;
      // The earth stays reinforced, so plating it again costs 40 instead of 80.
      t.rf = true;
      t.h = 12.0f;
      refund += 20.0f;
      return;
    }
    if (t.o != team_of(game)) return;
    if (auto room = room_index(t.k)) {
      t.k = Floor;
      t.f = 0.0f;
      t.b = 0;
      // Half the list price: the Builder discount does not reduce the refund.
      refund += 0.5f * static_cast<float>(ROOM_COST[*room]);
      return;
    }
    float bridge_refund = 0.0f;
    switch (t.k) {
      case Bridge: t.k = Water; bridge_refund = 5.0f; break;
      case LavaBridge: t.k = Lava; bridge_refund = 37.5f; break;
      case Drawbridge:
        // The flag tells what lies under the drawbridge, so it has to be read before `rs` is
        // cleared below.
        if ((t.rs & RS_OVER_LAVA) != 0) {
          t.k = Lava;
          bridge_refund = 75.0f;
        } else {
          t.k = Water;
          bridge_refund = 60.0f;
        }
        break;
      default: return;
    }
    refund += bridge_refund;
    t.o = Side::None;
    t.r = 0;
    t.rs = 0;
    // Done last, when the tile is already water or lava, so that units left on it are dealt with
    // on the new ground.
    evict_units(game, i);
  });
  recount_rooms(game);
  if (refund > 0.0f) {
    // The message names the amount `add_gold` returns, not the refund asked for.
    const float added = add_gold(game, refund);
    play_sound(game, 6);
    post_message(game, "msg.sold", {number_arg(added)});
  }
}

void plate_steel(Game& game, const Rect& r) {
  bool short_of_gold = false;
  std::uint32_t plated = 0;
  for_rect(r, [&](std::size_t i) {
    Tile& t = game.map.t[i];
    // The border test looks for walkable ground of the master's own, so steel can be laid only
    // along the edge of its territory, not deep inside the earth.
    if (t.k != Earth || t.o == Side::Hero || !borders_own_ground(game, i)) return;
    const float cost = t.rf ? 40.0f : 80.0f;
    if (cost > game.gold) {
      short_of_gold = true;
      return;
    }
    game.gold -= cost;
    t.k = Steel;
    // Steel can carry a dig mark as well, so a mark left from the earth would have the new plating
    // dug away again.
    t.m = false;
    t.rf = true;
    t.h = 40.0f;
    const auto [cx, cy] = centre(i);
    spawn_particles(game, 1, cx, cy, 0.3f, 2, 0.8f, 0.6f, 0.7f, 0xff3c3c78u, 0.12f);
    add_effect(game, 8, cx, cy, cx, cy, 0.5f, 0xffd0d0d0u);
    if (plated++ == 0) sound_at(game, 29, cx, cy);
  });
  // Lack of gold is told even when some tiles were plated; the hint about where steel goes appears
  // only when nothing was plated and gold was not the reason.
  if (short_of_gold) {
    message_refusal(game, "msg.no_gold");
  } else if (plated == 0) {
    post_hint(game, 23, "hint.steel_where");
  }
}

void build_siege(Game& game, std::uint8_t which, std::int32_t x, std::int32_t y) {
  // Walkability is asked first, so the tile index is taken only for a place on the map.
  if (!is_walkable(game.map.t, x, y) || game.map.t[tile_index(x, y)].o != team_of(game)) {
    hint_refusal(game, 34, "hint.siege_where");
    return;
  }
  if (game.counts[ROOM_FORGE] == 0) {
    hint_refusal(game, 26, "hint.need_forge");
    return;
  }
  if (world_full(game)) {
    hint_refusal(game, 34, "hint.creature_max");
    return;
  }
  // 0 builds a ram, any other value a catapult.
  const bool ram = which == 0;
  const float gold = ram ? RAM_GOLD : CATAPULT_GOLD, wood = ram ? RAM_WOOD : CATAPULT_WOOD;
  if (gold > game.gold) {
    message_refusal(game, "msg.no_gold");
    return;
  }
  // Allows for tiny rounding errors in the wood store, which builds up in fractions; the
  // subtraction below is held at 0 for the same reason.
  if (wood > game.wood + 0.001f) {
    message_refusal(game, "msg.no_wood");
    return;
  }
  game.wood = std::max(game.wood - wood, 0.0f);
  game.gold -= gold;
  stat_add(game, STAT_SIEGE, 1.0f);
  const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
  if (spawn_unit(game, ram ? CreatureKind::Ram : CreatureKind::Catapult, false, cx, cy, 1) == 0) return;
  // After a successful spawn the new unit is the last in the list. The reference holds only until
  // the list grows again.
  Ent& engine = game.ents.back();
  engine.side = game.side;
  engine.home = home_on_ground(game.map, cx, cy);
  engine.settled = true;
  engine.happy = 1.0f;
  add_effect(game, 8, cx, cy, cx, cy, 0.6f, 0xff40d0ffu);
  sound_at(game, 5, cx, cy);
  post_message(game, "msg.siege_built", {ram ? "@unit.ram" : "@unit.catapult"});
}

// Switches each tile on its own: an existing plan of this side is taken back, and free floor gets
// a new one. One drag can therefore do both.
void plan_walls(Game& game, const Rect& r) {
  bool short_of_gold = false, changed = false, full = false;
  for_rect(r, [&](std::size_t i) {
    auto& plans = game.wall_plans;
    auto plan = std::find(plans.begin(), plans.end(), WallPlan{i, game.side});
    if (plan != plans.end()) {
      *plan = plans.back();  // swap-remove
      plans.pop_back();
      // The full price comes back at once and can pay for tiles later in the same drag: with no
      // gold left, removing one plan pays for the next.
      game.gold += WALL_PLAN_COST;
      changed = true;
      return;
    }
    const Tile& t = game.map.t[i];
    if (t.k != Floor || t.o != team_of(game) || trap_on(game, i)) return;
    if (plans.size() >= WALL_PLAN_MAX) {
      full = true;
      return;
    }
    if (WALL_PLAN_COST > game.gold) {
      short_of_gold = true;
      return;
    }
    game.gold -= WALL_PLAN_COST;
    plans.push_back(WallPlan{i, game.side});
    changed = true;
  });
  // Only one outcome is told, and a shortage of gold comes before everything else, even when some
  // plans changed.
  if (short_of_gold) {
    message_refusal(game, "msg.no_gold");
  } else if (changed) {
    play_sound(game, 24);
  } else if (full) {
    hint_refusal(game, 33, "hint.dungeon_full");
  } else {
    post_hint(game, 33, "hint.wall_where");
  }
}

// Works only on a single tile holding the master's own drawbridge; for anything else it returns
// false and changes nothing. Each call moves the bridge one step round: down, up, automatic, and
// down again.
bool switch_drawbridge(Game& game, const Rect& r) {
  if (r.x0 != r.x1 || r.y0 != r.y1 || !in_map(r.x0, r.y0)) return false;
  const std::size_t i = tile_index(r.x0, r.y0);
  const Tile& t = game.map.t[i];
  if (t.k != Drawbridge || t.o != team_of(game)) return false;
  // Tested first, so the automatic setting decides even if the other bit is set too.
  if ((t.rs & RS_AUTOMATIC) != 0) {
    set_drawbridge(game, i, 0);
    post_message(game, "msg.drawbridge_down");
  } else if ((t.rs & RS_RAISED_OR_LOCKED) != 0) {
    set_drawbridge(game, i, RS_AUTOMATIC);
    post_message(game, "msg.drawbridge_auto");
  } else {
    set_drawbridge(game, i, RS_RAISED_OR_LOCKED);
    post_message(game, "msg.drawbridge_up");
  }
  play_sound(game, 27);
  return true;
}

}  // namespace vt
