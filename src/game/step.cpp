/*
 * Advances the match in fixed ticks: frame time becomes whole ticks, waiting commands are applied
 * once before them, and each tick runs the economies and the world, or the demo battle instead.
 * Afterwards each side's gold total is matched with the gold lying on its team's Treasury tiles,
 * and scripts run. Much of this works on whichever side is swapped into the game, so the loops
 * swap sides in turn and the local side must be back before a sample is taken or control returns.
 */
#include "game/step.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/num.h"
#include "campaign/demo.h"
#include "game/combat.h"
#include "game/commands.h"
#include "game/economy.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/towers.h"
#include "game/unit_update.h"
#include "game/visuals.h"
#include "game/world.h"
#include "game/world_tick.h"
#include "map/tile_scan.h"
#include "script/mscript.h"
#include "economy/spells.h"
#include "economy/traps.h"

namespace vt {

namespace {

constexpr float SAMPLE_INTERVAL = 10.0f;
// At one sample per 10 of game time, 720 samples cover 7,200 before the first thinning.
constexpr std::size_t SAMPLE_LIMIT = 720;

void swap_local_back(Game& game) {
  if (game.side != game.local_side) swap_in_side(game, game.local_side);
}

// A side's farm factor grows the Farm tiles of its team; the first side (in side
// order) with the tile's team decides.
void grow_farms(Game& game) {
  std::vector<std::pair<std::uint8_t, float>> teams;
  for (std::uint8_t side : all_sides(game)) {
    // The swapped-in side keeps its room levels in the game itself; the others' lie in their
    // MasterState.
    const std::vector<std::uint8_t>* levels = &game.room_level;
    if (side != game.side) {
      for (const MasterState& m : game.masters)
        if (m.side == side) levels = &m.room_level;
    }
    teams.push_back({default_team(side), room_level_factor(*levels, ROOM_FARM)});
  }
  std::vector<Tile>& tiles = game.map.t;
  for_noted_tiles(
      std::span(tiles), [](const Tile& tile) { return tile.k == TileKind::Farm; },
      [&](std::size_t i) {
        Tile& tile = tiles[i];
        float factor = 1.0f;
        for (const auto& [team, f] : teams) {
          if (team == static_cast<std::uint8_t>(tile.o)) {
            factor = f;
            break;
          }
        }
        // At factor 1 a tile gains about 0.0011 a tick, so growing from 0 to the cap of 3 takes
        // about 2,700 ticks.
        tile.f = std::min(tile.f + factor * 0.02f / 18.0f, 3.0f);
      });
}

// One census of the rooms serves every side's economy step of the tick.
void run_economies(Game& game) {
  // Counted before any side acts, so what one side's economy changes does not alter the counts a
  // later side gets in the same tick.
  const RoomCensus census = count_rooms_by_team(game.map.t);
  for (std::uint8_t side : all_sides(game)) {
    if (side_is_out(game, side)) continue;
    swap_in_side(game, side);
    run_economy(game, census);
  }
}

bool unit_on_tile(const Game& game, std::uint64_t tile) {
  return std::any_of(game.ents.begin(), game.ents.end(),
                     [&](const Ent& u) { return u.alive && pos_to_tile(u.x, u.y) == tile; });
}

bool trap_on_tile(const Game& game, std::uint64_t tile) {
  return std::any_of(game.traps.begin(), game.traps.end(), [&](const Trap& t) { return t.tile == tile; });
}

bool tower_on_tile(const Game& game, std::uint64_t tile) {
  return std::any_of(game.towers.begin(), game.towers.end(), [&](const Tower& t) { return t.tile == tile; });
}

// One tick of the demo battle. Spells, spawns and rebuilding are decided first from the state
// after the units, towers and traps have moved, then carried out in a fixed order: spawn, traps,
// spell, towers. A unit spawned here is therefore no spell target yet, but can already block a
// building tile.
void demo_tick(Game& game) {
  DemoBattle& demo = *game.demo;
  game.time += TICK;
  game.mana = 400.0f;
  game.core_hp = 2000.0f;

  update_units(game);
  update_towers(game);
  for (Trap& t : game.traps) {
    t.cd -= TICK;
    t.fired += TICK;
  }
  update_traps(game);

  std::vector<std::size_t> trap_queue;
  for (std::size_t i = 0; i < demo.trap_slots.size(); ++i) {
    DemoTrapSlot& slot = demo.trap_slots[i];
    if (trap_on_tile(game, slot.tile)) {
      slot.idle = 0.0f;
    } else if ((slot.idle += TICK) >= 25.0f) {
      // The wait restarts on queueing, not on building: a slot whose tile is occupied when its
      // turn comes waits another 25 before it is tried again.
      slot.idle = 0.0f;
      trap_queue.push_back(i);
    }
  }

  std::optional<std::pair<SpellKind, std::pair<float, float>>> spell;
  demo.spell_t -= TICK;
  if (demo.spell_t <= 0.0f) {
    demo.spell_t = 9.0f + 6.0f * rand_float(demo.seed);
    std::vector<std::pair<float, float>> heroes, creatures;
    for (const Ent& u : game.ents) {
      if (!u.alive) continue;
      if (u.hero && u.captive == 0) heroes.push_back({u.x, u.y});
      if (!u.hero && u.side == 0) creatures.push_back({u.x, u.y});
    }
    // The spell is chosen from the state half-way through the generator step.
    std::uint32_t mid = 0;
    xorshift32_mid(demo.seed, mid);
    const std::uint32_t choice = mid & 3u;
    constexpr SpellKind spells[] = {SpellKind::Quake, SpellKind::Plague, SpellKind::Haste, SpellKind::Stoneskin};
    // Quake and Plague (0 and 1) go to a hero who is not captive, Haste and Stoneskin (2 and 3) to
    // a creature of side 0. With no target the spell is dropped, yet its timer has already been
    // reset.
    const auto& targets = choice < 2 ? heroes : creatures;
    if (!targets.empty()) spell = {{spells[choice], targets[rand_index(demo.seed, static_cast<std::uint32_t>(targets.size()))]}};
  }

  std::optional<bool> spawn_creature;
  demo.spawn_t -= TICK;
  if (demo.spawn_t <= 0.0f) {
    demo.spawn_t = 1.0f;
    const auto [creatures, creature_strength] = group_strength(game.ents, false);
    const auto [knights, knight_strength] = group_strength(game.ents, true);
    // The weaker group is reinforced, a tie going to the creatures, with at most 9 on each side.
    // With 5 creatures of strength 40 against 6 knights of 50 a creature comes; with 9 creatures a
    // knight comes even if the knights are stronger; at 9 each nobody does.
    if (creatures < 9 && (knights > 8 || creature_strength <= knight_strength)) {
      spawn_creature = true;
    } else if (knights < 9) {
      spawn_creature = false;
    }
  }

  std::vector<std::size_t> tower_queue;
  for (std::size_t i = 0; i < demo.tower_slots.size(); ++i) {
    DemoTowerSlot& slot = demo.tower_slots[i];
    std::uint64_t tile = tile_index(slot.x, slot.y);
    if (tower_on_tile(game, tile)) {
      slot.idle = 0.0f;
    } else if ((slot.idle += TICK) >= 25.0f) {
      slot.idle = 0.0f;
      tower_queue.push_back(i);
    }
  }

  if (spawn_creature) demo_spawn(game, *spawn_creature);

  for (std::size_t i : trap_queue) {
    const DemoTrapSlot& slot = demo.trap_slots[i];
    // Looked at again because the spawn above, or a trap just built from this queue, may have
    // taken the tile.
    if (unit_on_tile(game, slot.tile) || trap_on_tile(game, slot.tile)) continue;
    demo_build_trap(game, slot.tile, slot.kind);
  }

  if (spell) {
    game.mana = 400.0f;
    cast_spell(game, spell->first, spell->second.first, spell->second.second);
  }

  for (std::size_t i : tower_queue) {
    const DemoTowerSlot& slot = demo.tower_slots[i];
    if (unit_on_tile(game, tile_index(slot.x, slot.y))) continue;
    demo_place_tower(game, slot.x, slot.y, slot.kind, slot.side);
  }

  // step_game runs the demo only while the state is STATE_PLAYING, so an outcome reached during
  // the tick must be undone or the battle would stop.
  game.state = STATE_PLAYING;
  game.messages.clear();
}

void take_sample(Game& game) {
  game.stats.sample_t -= TICK;
  if (game.stats.sample_t > 0.0f) return;
  game.stats.sample_t = SAMPLE_INTERVAL;
  // Decided before the push: the 721st sample triggers the thinning, and keeping the even indices
  // 0 to 720 leaves 361, with both the first and the newest among them. Older samples then lie
  // farther apart than new ones, so read the time stored in each instead of assuming even spacing.
  bool thin = game.stats.samples.size() >= SAMPLE_LIMIT;
  auto creatures = static_cast<std::uint16_t>(std::min<std::size_t>(count_own_creatures(game.ents), 65535));
  game.stats.samples.push_back({game.time, game.gold, creatures, army_strength(game)});
  if (thin) {
    std::vector<StatSample> kept;
    kept.reserve(game.stats.samples.size() / 2 + 1);
    for (std::size_t i = 0; i < game.stats.samples.size(); i += 2) kept.push_back(game.stats.samples[i]);
    game.stats.samples = std::move(kept);
  }
}

// Income with a tile fills the treasury nearest to it first (squared distance of
// whole tile coordinates; equal distances keep index order).
std::vector<std::uint64_t> candidates_near(const std::vector<std::uint64_t>& treasury, std::uint64_t tile) {
  auto [tx, ty] = tile_xy(tile);
  auto dist = [&](std::uint64_t i) {
    auto [x, y] = tile_xy(i);
    std::int32_t dx = static_cast<std::int32_t>(x) - static_cast<std::int32_t>(tx);
    std::int32_t dy = static_cast<std::int32_t>(y) - static_cast<std::int32_t>(ty);
    return dx * dx + dy * dy;
  };
  // Sorts a copy, since the caller goes on using the index order for income without a tile.
  std::vector<std::uint64_t> sorted = treasury;
  std::stable_sort(sorted.begin(), sorted.end(), [&](std::uint64_t a, std::uint64_t b) { return dist(a) < dist(b); });
  return sorted;
}

// How a tile qualifies for income. SameSource tops up tiles that already hold gold of that source,
// Empty opens new ones, and EmptyOrSameSource does both in one pass so that distance alone sets
// the order; it passes over tiles holding 500 or more.
enum class FillRule { SameSource, Empty, EmptyOrSameSource };

bool rule_takes(FillRule rule, const Tile& tile, std::uint8_t source) {
  switch (rule) {
    case FillRule::SameSource: return tile.g > 0 && tile.rs == source;
    case FillRule::Empty: return tile.g < 1;
    case FillRule::EmptyOrSameSource: return tile.g < 1 || (tile.g <= 499 && tile.rs == source);
  }
  return false;
}

// Puts whole gold pieces on the tiles in the order given and leaves in `amount` what found no
// place. With 120.7 to place and room for 50 on the first tile, 70.7 goes on to the next; a last
// 0.7 stays with the caller, as less than one piece is never laid down.
void fill_pass(Game& game, const std::vector<std::uint64_t>& candidates, FillRule rule, std::uint8_t source,
               float& amount) {
  for (std::uint64_t i : candidates) {
    if (amount <= 0.5f) return;
    Tile& tile = game.map.t[i];
    if (!rule_takes(rule, tile, source)) continue;
    // In 64 bits: a saved tile may hold any amount, even far below zero.
    const std::int64_t room = std::int64_t{TREASURY_TILE_CAP} - tile.g;
    float put = std::floor(std::min(amount, static_cast<float>(room)));
    if (put >= 1.0f) {
      // The room limits the sum a second time as an integer, because its float form may have been
      // rounded up.
      tile.g = static_cast<std::int32_t>(tile.g + std::min(sat_cast<std::int64_t>(put), room));
      tile.rs = source;
      amount -= put;
    }
  }
}

// Gold may lie on Treasury tiles and in ore veins only; the pass that lists the
// Treasury tiles sweeps it from everywhere else.
constexpr KindSet GOLD_HOLDING_KINDS = ORE_KINDS | kind_bit(TileKind::Treasury);

// The Treasury tiles of every team, in index order. Gold lying on other tiles that
// cannot hold it is swept away on the way.
std::vector<std::uint64_t> list_treasuries(Game& game) {
  std::vector<std::uint64_t> treasuries;
  std::vector<Tile>& tiles = game.map.t;
  for_noted_tiles(
      std::span(tiles), [](const Tile& tile) { return (tile.k == TileKind::Treasury) | (tile.g != 0); },
      [&](std::size_t i) {
        Tile& tile = tiles[i];
        if (tile.k == TileKind::Treasury) {
          treasuries.push_back(i);
        } else if (!kind_in(GOLD_HOLDING_KINDS, tile.k)) {
          tile.g = 0;
          tile.rs = 0;
        }
      });
  return treasuries;
}

// place_treasury_gold over the Treasury tiles listed for all teams. The current side
// keeps those of its team; the gold on them is counted now, after any side placed
// before it with the same team.
void place_side_gold(Game& game, const std::vector<std::uint64_t>& treasuries) {
  std::vector<std::uint64_t> treasury;
  std::int64_t stored = 0;
  for (std::uint64_t i : treasuries) {
    const Tile& tile = game.map.t[i];
    if (static_cast<std::uint8_t>(tile.o) != game.team) continue;
    treasury.push_back(i);
    stored += tile.g;
  }
  // Gold the tiles and the reserve do not account for: 1,000 gold with 600 stored and 100 in
  // reserve leaves 300 to place, a negative value means gold was spent. Differences up to 0.5 are
  // let be, since tiles hold whole pieces.
  float d = game.gold - (static_cast<float>(stored) + game.reserve);
  // Emptied whatever the difference is, so income of this tick cannot be placed again in the next.
  std::vector<Income> incoming = std::exchange(game.incoming, {});

  if (d < -0.5f) {
    // The tiles hold too much: take the excess from randomly chosen tiles.
    float left = -d;
    do {
      std::vector<std::uint64_t> holding;
      for (std::uint64_t i : treasury)
        if (game.map.t[i].g > 0) holding.push_back(i);
      if (holding.empty()) break;
      Tile& tile = game.map.t[holding[rand_index(game.rng, static_cast<std::uint32_t>(holding.size()))]];
      // Rounded up so that each round takes at least one piece and the loop ends: an excess of
      // 30.4 takes 31 from a tile that has them.
      std::int32_t take = std::min(sat_cast<std::int32_t>(std::ceil(left)), tile.g);
      tile.g -= take;
      left -= static_cast<float>(take);
    } while (left > 0.5f);
    // Only what the emptied tiles could not cover comes out of the reserve.
    game.reserve = std::max(game.reserve - std::max(left, 0.0f), 0.0f);
  } else if (d > 0.5f) {
    float sum = 0.0f;
    for (const Income& income : incoming) sum += income.amount;
    // A gain no income explains is placed last, with source 0 and no tile.
    if (d > sum) incoming.push_back({d - sum, 0, std::nullopt});
    float budget = d;
    for (const Income& income : incoming) {
      // When part of the income was spent at once, the earlier entries go first: with 300 to
      // place, incomes of 200 and 150 put down 200 and 100.
      float amount = std::min(income.amount, budget);
      budget -= amount;
      if (income.tile) {
        fill_pass(game, candidates_near(treasury, *income.tile), FillRule::EmptyOrSameSource, income.source, amount);
      } else {
        fill_pass(game, treasury, FillRule::SameSource, income.source, amount);
        fill_pass(game, treasury, FillRule::Empty, income.source, amount);
      }
      // What did not fit counts as stored from now on, so this function does not try it on the
      // tiles again later.
      if (amount > 0.0f) game.reserve += amount;
    }
  }
}

}  // namespace

void place_treasury_gold(Game& game) { place_side_gold(game, list_treasuries(game)); }

void apply_command(Game& game, Command command) {
  if (!side_exists(game, command.side) || side_is_out(game, command.side)) return;
  // May change the command's act in place, so it has to come before the act is carried out.
  if (!clip_to_map(command.act)) return;
  swap_in_side(game, command.side);
  do_command(game, command);
  command_feedback(game, command.act, command.side);
  swap_local_back(game);
}

// Commands take effect once, ahead of the ticks, even with `ticks` at 0 or the game paused. The
// tick counter, the gold placement and the scripts go on during a pause; the economies, the world
// and the samples do not.
void step_game(Game& game, std::vector<Command> commands, std::uint32_t ticks) {
  for (Command& command : commands) apply_command(game, std::move(command));

  for (std::uint32_t n = 0; n < ticks; ++n) {
    game.tick += 1;
    if (game.state == STATE_PLAYING && !game.paused) {
      if (!game.demo) {
        game.time += TICK;
        grow_farms(game);
        run_economies(game);
        world_tick(game);
      } else {
        demo_tick(game);
      }
    }
    // Listed after the world has moved, since rooms may have changed in this tick, and shared by
    // all sides because placing gold changes no tile's kind.
    const std::vector<std::uint64_t> treasuries = list_treasuries(game);
    for (std::uint8_t side : all_sides(game)) {
      swap_in_side(game, side);
      place_side_gold(game, treasuries);
    }
    if (game.script) {
      // Scripts start with the player's side swapped in, whichever side is local.
      if (game.side != SIDE_PLAYER) swap_in_side(game, SIDE_PLAYER);
      run_scripts(game);
    }
    swap_local_back(game);
    if (!game.demo && game.state == STATE_PLAYING) take_sample(game);
  }
}

void update_game(Game& game, float dt) {
  std::vector<Command> commands;
  std::uint32_t ticks = 0;
  if (game.lockstep == LOCKSTEP_LOCAL) {
    // The cap drops the time of a very long frame instead of running a burst of ticks; a remainder
    // shorter than a tick stays for the next frame.
    game.accumulator = std::min(game.accumulator + dt, MAX_ACCUMULATED);
    while (game.accumulator >= TICK) {
      game.accumulator -= TICK;
      ++ticks;
    }
    // Taken even when no tick is due, so orders need not wait for one. Outside LOCKSTEP_LOCAL this
    // function adds no ticks and leaves the pending commands where they are.
    commands = std::exchange(game.pending, {});
  }
  step_game(game, std::move(commands), ticks);
  std::erase_if(game.popups, [&](const Popup& p) { return p.until <= game.tick; });
  animate_visuals(game, dt);
}

}  // namespace vt
