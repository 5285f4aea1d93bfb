/*
 * Counts up a side's ground, rooms and units and reads its gold and mana, then formats the result
 * as text. It only reads the game and swaps no side in, so the current side's values come from
 * game and the others' from their parked state.
 */
#include "economy/side_tally.h"

#include <algorithm>

#include "base/num.h"
#include "economy/rival.h"
#include "game/sides.h"
#include "game/world.h"

namespace vt {

SideTally tally_side(const Game& game, std::uint8_t side) {
  SideTally tally;
  std::uint8_t team = default_team(side);
  if (game.side == side) {
    team = game.team;
  } else if (const MasterState* m = parked_state(game, side)) {
    // A parked state may name an owner of its own; otherwise the side's default team decides which
    // tiles count.
    team = m->owner.value_or(team);
  }
  for (const Tile& t : game.map.t) {
    if (static_cast<std::uint8_t>(t.o) != team) continue;
    ++tally.tiles;
    if (std::find(ROOM_TILE_KINDS.begin(), ROOM_TILE_KINDS.end(), t.k) != ROOM_TILE_KINDS.end()) ++tally.rooms;
  }
  for (const Ent& u : game.ents) {
    // Traders are left out altogether, so they count neither as creatures nor as Workers.
    if (!u.alive || u.hero || u.chained || u.side != side || u.kind == CreatureKind::Trader) continue;
    ++(u.kind == CreatureKind::Worker ? tally.workers : tally.creatures);
  }
  if (game.side == side) {
    tally.gold = game.gold;
    tally.mana = game.mana;
  } else if (const MasterState* m = parked_state(game, side)) {
    // A side neither current nor parked keeps the zeros for gold and mana.
    tally.gold = m->gold;
    tally.mana = m->mana;
  }
  return tally;
}

std::string side_line(std::uint8_t side, const SideTally& t) {
  return "side " + std::to_string(side) + ": tiles " + std::to_string(t.tiles) + " rooms " +
         std::to_string(t.rooms) + " creatures " + std::to_string(t.creatures) + " workers " +
         std::to_string(t.workers) + " gold " + std::to_string(sat_cast<std::int64_t>(t.gold)) + " mana " +
         std::to_string(sat_cast<std::int64_t>(t.mana));
}

std::string side_lines(const Game& game) {
  std::string out;
  for (std::uint8_t side : all_sides(game)) out += side_line(side, tally_side(game, side)) + "\n";
  return out;
}

}  // namespace vt
