/*
 * Answers economy, goal and strength questions by scanning the units, towers, masters and rivals
 * of a Game. Room figures come in two stages: a census of the map is copied into game.counts and
 * game.springs, and the treasury, bed and spring queries read those copies, so a changed map shows
 * in them only after a recount. The strength queries share one filter and one sum over units, and
 * the choice of a wave's target builds on them. Apart from the two functions that store counts,
 * nothing here changes the game.
 */
#include "game/rules.h"

#include <algorithm>
#include <cmath>

#include "game/sides.h"
#include "game/towers.h"
#include "game/units.h"
#include "game/world.h"
#include "map/tile_scan.h"

namespace vt {

namespace {


bool attacking_hero(const Ent& u) { return u.alive && u.hero && u.captive == 0; }

}  // namespace

float room_level_factor(const std::vector<std::uint8_t>& levels, std::size_t room) {
  if (levels.size() <= room || levels[room] == 0) return 1.0f;
  return 1.0f + 0.25f * static_cast<float>(levels[room] - 1);
}

// With 4 tiles at level 3 the factor is 1.5, so the limit is 4 x 500 x 1.5 + 2000 = 5000; holding
// 4200 gold leaves 800.
float treasury_room(const Game& game) {
  const float f = room_level_factor(game.room_level, ROOM_TREASURY);
  return std::max(static_cast<float>(game.counts[ROOM_TREASURY]) * 500.0f * f + 2000.0f - game.gold, 0.0f);
}

RoomCensus count_rooms_by_team(const std::vector<Tile>& tiles) {
  // One lookup per tile kind: the room index + 1, 0 for other kinds; springs are
  // noted too, so the scan skips the blocks of plain ground.
  static constexpr std::uint8_t SPRING_SLOT = 0xff;
  static constexpr auto slots = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t i = 0; i < ROOM_TILE_KINDS.size(); ++i)
      t[static_cast<std::uint8_t>(ROOM_TILE_KINDS[i])] = static_cast<std::uint8_t>(i + 1);
    t[static_cast<std::uint8_t>(TileKind::ManaSpring)] = SPRING_SLOT;
    return t;
  }();
  RoomCensus census{};
  for_noted_tiles(
      std::span(tiles), [](const Tile& tile) { return slots[static_cast<std::uint8_t>(tile.k)] != 0; },
      [&](std::size_t i) {
        const Tile& tile = tiles[i];
        const auto team = static_cast<std::uint8_t>(tile.o);
        // The owner code indexes the census, so a tile with a code past its end is left out.
        if (team >= census.size()) return;
        TeamRooms& rooms = census[team];
        const std::uint8_t slot = slots[static_cast<std::uint8_t>(tile.k)];
        // Slots are one higher than the room index, so slot 3 adds to counts[2]; the spring mark
        // must be tested first, as it is no room index.
        if (slot == SPRING_SLOT) ++rooms.springs;
        else ++rooms.counts[slot - 1];
      });
  return census;
}

void take_room_counts(Game& game, const RoomCensus& census) {
  if (game.team < census.size()) {
    game.counts = census[game.team].counts;
    game.springs = census[game.team].springs;
  } else {
    game.counts.fill(0);
    game.springs = 0;
  }
}

void recount_rooms(Game& game) { take_room_counts(game, count_rooms_by_team(game.map.t)); }

// A wage of 100 at level 3 comes to 120, and talent 3 at level 2 cuts that to 105.6. The training
// bill is added after the cut, so the talent does not lower it.
float wage_bill(const Game& game) {
  float sum = 0.0f;
  for (const Ent& u : game.ents)
    if (u.alive && is_own_creature(u))
      sum += static_cast<float>(unit_kind_info(u.kind).wage) * (1.0f + 0.1f * static_cast<float>(u.level - 1));
  return sum * (1.0f - 0.06f * static_cast<float>(game.talents.lv[3])) + game.training_bill;
}

// Flyers fill aerie tiles and the others lair tiles. With 40 creatures, 10 of them flyers, 35 lair
// and 12 aerie tiles leave 5 + 2 = 7 beds. The sums are signed so that an overfull room gives 0
// instead of wrapping.
std::uint64_t free_beds(const Game& game) {
  std::int64_t c = 0, fl = 0;
  for (const Ent& u : game.ents) {
    if (!u.alive || !is_own_creature(u)) continue;
    ++c;
    if (is_flyer(u.kind)) ++fl;
  }
  std::int64_t room = std::max<std::int64_t>(100 - c, 0);
  std::int64_t lair = std::max<std::int64_t>(static_cast<std::int64_t>(game.counts[ROOM_LAIR]) - (c - fl), 0);
  std::int64_t aerie = std::max<std::int64_t>(static_cast<std::int64_t>(game.counts[ROOM_AERIE]) - fl, 0);
  return static_cast<std::uint64_t>(std::min(room, lair) + std::min(room, aerie));
}

bool survive_waits_for(const Ent& u) { return attacking_hero(u) && !u.guard && u.patrol.empty(); }

bool goal_met(const Game& game, GoalKind kind, std::uint32_t n) {
  switch (kind) {
    // The number comes from the mission, not from n; without a mission the goal counts as met.
    case GoalKind::Shards: return !game.mission || game.shards_taken >= game.mission->shards;
    case GoalKind::Heart: return game.gate_hp <= 0.0f;
    case GoalKind::KillAll:
      // An empty field is not enough while the mission still has heroes due. Guards and patrols
      // count here, unlike under Survive.
      return !(game.mission && game.mission->heroes_due) &&
             std::none_of(game.ents.begin(), game.ents.end(), attacking_hero);
    case GoalKind::Loot: return game.loot >= static_cast<float>(n);
    case GoalKind::Towers:
      return std::none_of(game.towers.begin(), game.towers.end(), [](const Tower& t) { return t.hero; });
    case GoalKind::Survive:
      return game.wave >= n && std::none_of(game.ents.begin(), game.ents.end(), survive_waits_for);
    case GoalKind::Rivals:
      return std::none_of(game.rivals.begin(), game.rivals.end(), [](const Rival& r) { return r.alive; });
    case GoalKind::Springs: return game.springs >= n;
    case GoalKind::Freed: return game.freed >= n;
  }
  return false;
}

namespace {

bool fights_for(const Ent& u, std::uint8_t side) {
  return u.alive && !u.hero && !u.chained && u.kind != CreatureKind::Worker && u.side == side;
}

void add_fighter(const Ent& u, float& dps, float& hp) {
  const UnitKindInfo& info = unit_kind_info(u.kind);
  // Damage per second grows by 0.12 a level, so level 6 gives a factor of 1.6; gear above 3 counts
  // as 3.
  dps += (1.0f + 0.12f * static_cast<float>(u.level - 1)) * info.damage * GEAR_FACTOR[std::min<std::size_t>(u.gear, 3)] /
         info.interval;
  // Full hit points are used, so wounds do not lower the strength.
  hp += u.max_hp;
}

}  // namespace

float side_strength(const Game& game, std::uint8_t side) {
  float dps = 0.0f, hp = 0.0f;
  for (const Ent& u : game.ents)
    if (fights_for(u, side)) add_fighter(u, dps, hp);
  const std::uint8_t team = default_team(side);
  for (const Tower& t : game.towers) {
    // A tower belongs to whoever owns its tile; the index is checked before the tile is read.
    if (t.hero || t.tile >= game.map.t.size() || static_cast<std::uint8_t>(game.map.t[t.tile].o) != team) continue;
    dps += tower_damage(t.kind, t.level) * 0.5f / TOWER_RELOAD[static_cast<std::size_t>(t.kind) & 3];
    hp += tower_full_hp(t.kind, t.level) * 0.5f;
  }
  // The root keeps the scale linear: 40 damage and 1000 hit points give 200, and doubling both
  // gives 400.
  return std::sqrt(dps * hp);
}

float army_strength(const Game& game) { return side_strength(game, game.side); }

float marching_strength(const Game& game, std::uint8_t side) {
  float dps = 0.0f, hp = 0.0f;
  for (const Ent& u : game.ents)
    if (fights_for(u, side) && !u.held && answers_rally(u)) add_fighter(u, dps, hp);
  return std::sqrt(dps * hp);
}

std::uint8_t wave_target(const Game& game) {
  std::vector<std::uint8_t> candidates;
  if (!side_is_out(game, game.side) && game.core_hp > 0.0f) candidates.push_back(game.side);
  for (const MasterState& m : game.masters)
    if (!side_is_out(game, m.side) && m.core_hp > 0.0f) candidates.push_back(m.side);
  for (const Rival& r : game.rivals)
    if (r.alive) candidates.push_back(r.side);
  if (candidates.empty()) return game.side;
  // Sorted by side number, so that with the strict comparison below a tie goes to the lowest side.
  std::sort(candidates.begin(), candidates.end());

  auto gold_of = [&](std::uint8_t side) {
    if (side == game.side) return game.gold;
    for (const MasterState& m : game.masters)
      if (m.side == side) return m.gold;
    // A rival has no gold counted here and is judged by strength alone.
    return 0.0f;
  };
  std::uint8_t best = candidates[0];
  float best_score = -1.0f;
  for (std::uint8_t side : candidates) {
    // Strength 200 with 1000 gold scores 250 and beats strength 240 with none.
    float score = side_strength(game, side) + 0.05f * gold_of(side);
    if (score > best_score) best = side, best_score = score;
  }
  return best;
}

}  // namespace vt
