#include "game/sim_cheats.h"

#include <optional>

#include "economy/rival.h"
#include "game/death.h"
#include "game/prisoners.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/towers.h"
#include "game/world.h"

namespace vt {

namespace {

// Blows on one heart before giving up: a heart that survives this many is one the
// cheat cannot break (a unit without damage), and the run goes on without it.
constexpr int MAX_HEART_BLOWS = 100000;

// The claim job's last step on every tile of `kind` a Worker could claim, wherever
// it lies (a vault's gold counts for Loot whether heroes held it or nobody did).
void claim_all(Game& game, TileKind kind) {
  const Side ours = static_cast<Side>(game.team);
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    if (game.map.t[i].k != kind || !claimable(game, i)) continue;
    capture_claimed_tile(game, i);
    game.map.t[i].o = ours;
  }
}

void kill_heroes(Game& game) {
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    Ent& u = game.ents[i];
    if (!u.alive || !u.hero || u.captive != 0) continue;
    u.hp = 0.0f;
    kill_unit(game, i);
  }
}

void raze_towers(Game& game) {
  for (std::size_t i = game.towers.size(); i-- > 0;)
    if (game.towers[i].hero) destroy_tower(game, i);
}

// The unit whose blows the cheat strikes: the first living unit of the current side.
std::optional<std::size_t> striker(const Game& game) {
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    if (u.alive && !u.hero && u.side == game.side && !u.chained) return i;
  }
  return std::nullopt;
}

bool heart_stands(const Game& game, std::uint8_t side) {
  if (const MasterState* parked = parked_state(game, side)) return parked->core_hp > 0.0f;
  for (const Rival& r : game.rivals)
    if (r.side == side && r.alive) return true;
  return false;
}

void break_rivals(Game& game) {
  std::vector<std::uint8_t> sides;
  for (const Rival& r : game.rivals)
    if (r.alive) sides.push_back(r.side);
  for (std::uint8_t side : sides) {
    for (int blow = 0; blow < MAX_HEART_BLOWS && heart_stands(game, side); ++blow) {
      // Picked afresh: a fallen rival's units leave the list.
      const std::optional<std::size_t> unit = striker(game);
      if (!unit) return;
      hit_heart(game, *unit, side);
    }
  }
}

void break_gate(Game& game) {
  for (int blow = 0; blow < MAX_HEART_BLOWS && game.gate_hp > 0.0f; ++blow) {
    const std::optional<std::size_t> unit = striker(game);
    if (!unit) return;
    hit_heart(game, *unit, SIDE_HEROES);
  }
}

void free_chained(Game& game) {
  const Side ours = static_cast<Side>(game.team);
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    if (!u.alive || !u.chained) continue;
    // The side's ground reaches the creature, and the freeing rule does the rest.
    game.map.t[pos_to_tile(u.x, u.y)].o = ours;
    chained_step(game, i, 0.0f);
  }
}

}  // namespace

std::expected<void, std::string> parse_cheat_verb(std::span<const std::string> words, ScriptLine& line) {
  if (words.size() < 3) return std::unexpected("a name is missing");
  const std::string& name = words[2];
  if (name == "claim") {
    if (words.size() != 4) return std::unexpected("claim needs a tile kind");
    const std::optional<TileKind> kind = tile_kind_from_name(words[3]);
    if (!kind || (*kind != TileKind::Shard && *kind != TileKind::Treasury && *kind != TileKind::ManaSpring))
      return std::unexpected("claim takes Shard, Treasury or ManaSpring, not \"" + words[3] + "\"");
    line.setup = [kind = *kind](Game& game) { claim_all(game, kind); };
    return {};
  }
  if (words.size() != 3) return std::unexpected(name + " takes no arguments");
  if (name == "kill-heroes") {
    line.setup = kill_heroes;
  } else if (name == "raze-towers") {
    line.setup = raze_towers;
  } else if (name == "break-gate") {
    line.setup = break_gate;
  } else if (name == "break-rivals") {
    line.setup = break_rivals;
  } else if (name == "free") {
    line.setup = free_chained;
  } else if (name == "wave") {
    line.setup = [](Game& game) { game.wave_timer = 0.0f; };
  } else {
    return std::unexpected("unknown name \"" + name + "\"");
  }
  return {};
}

}  // namespace vt
