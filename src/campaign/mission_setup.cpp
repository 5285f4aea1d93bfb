/*
 * Builds a mission's world from its MissionSpec in layers: generated map, rivers, forts,
 * clearings, cells, rivals, then dwarves, wilds and surface, and last the mission state and
 * starting creatures. Places in the record are fractions, which are turned into tiles against the
 * size of the map actually made. The clearing and cell stamps share one test that spares the
 * border, owned ground and landmarks, so they have to follow whatever they must not overwrite.
 * Random parts take seeds derived from the mission's seed, which lets the same record give the
 * same layout.
 */
#include "campaign/mission_setup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "base/num.h"
#include "campaign/builtin_campaign.h"
#include "campaign/tool_unlock.h"
#include "economy/rival.h"
#include "game/messages.h"
#include "game/rng.h"
#include "game/start_layout.h"
#include "game/torches.h"
#include "map/fog.h"
#include "mapgen/dwarves.h"
#include "mapgen/hero_way.h"
#include "mapgen/mapgen.h"
#include "mapgen/surface.h"
#include "mapgen/wilds.h"

namespace vt {

namespace {

// Counts and sizes of the records fit the layouts' signed fields; a huge value saturates.
std::int32_t to_i32(std::uint64_t v) { return static_cast<std::int32_t>(std::min<std::uint64_t>(v, INT32_MAX)); }
std::int32_t narrow_i32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Clamps without std::clamp's precondition: on a map too small for the range the
// lower bound wins, so a placement stays inside the border instead of misbehaving.
std::int32_t clamp_low_wins(std::int32_t v, std::int32_t lo, std::int32_t hi) { return std::max(lo, std::min(v, hi)); }

// A fraction of a map side as a tile coordinate, truncated toward zero.
std::int32_t frac_to_tile(float frac, std::uint64_t side) {
  return sat_cast<std::int32_t>(frac * static_cast<float>(side));
}

// Landmarks that the mission stamps never overwrite.
bool is_landmark(TileKind k) {
  return k == TileKind::Core || k == TileKind::Portal || k == TileKind::Gate || k == TileKind::Tower ||
         k == TileKind::Shard;
}

// The stamps leave the two-tile border alone and touch only ground nobody owns.
bool stampable(const Tile& t, std::int32_t x, std::int32_t y, std::uint64_t width, std::uint64_t height) {
  // On a map 64 wide this allows x from 2 to 61. Adding 2 to the coordinate, rather than taking it
  // from the width, avoids unsigned wrap-around on a tiny map.
  return x >= 2 && y >= 2 && static_cast<std::uint64_t>(x) + 2 < width && static_cast<std::uint64_t>(y) + 2 < height &&
         t.o == Side::None && !is_landmark(t.k);
}

// Tile (x, y) of a W-wide grid, or null outside it (or past a short tile list).
Tile* grid_tile(std::vector<Tile>& tiles, std::int32_t x, std::int32_t y, std::uint64_t width, std::uint64_t height) {
  if (x < 0 || y < 0 || static_cast<std::uint64_t>(x) >= width || static_cast<std::uint64_t>(y) >= height) return nullptr;
  const std::uint64_t i = static_cast<std::uint64_t>(y) * width + static_cast<std::uint64_t>(x);
  return i < tiles.size() ? &tiles[i] : nullptr;
}

// Callers lay four treasuries for one hoard, so each takes a quarter and the remainder is dropped:
// 1003 gold becomes four times 250.
void make_treasury(Tile& t, std::uint32_t gold, std::uint8_t origin) {
  t.k = TileKind::Treasury;
  t.g = to_i32(gold / 4);
  t.rs = origin;
}

// A treasury's gold origin as drawn for a clearing's hoard.
std::uint8_t hoard_origin(std::uint32_t& state) {
  // One draw decides: below 0.15 gives 3, up to 0.4 gives 2, up to 0.6 gives 1 and the rest 0.
  const float u = rand_float(state);
  if (u < 0.15f) return 3;
  if (u < 0.4f) return 2;
  if (u < 0.6f) return 1;
  return 0;
}

// One creature waiting for a place on the ring. Start units and carried ones share this form;
// start units have no xp.
struct StartEntry {
  std::uint32_t level = 1;
  CreatureKind kind = CreatureKind::Worker;
  float xp = 0.0f;
};

// The start units, then the carried creatures, on a ring around the core.
void spawn_start_ring(Game& game, const std::vector<StartEntry>& entries) {
  const float cx = static_cast<float>(game.map.core.x) + 1.5f;
  const float cy = static_cast<float>(game.map.core.y) + 1.5f;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // The angle is in radians and depends only on the place in the list. Seven entries go about
    // once round; the eighth, at 6.3, lands just past the first.
    const float a = 0.9f * static_cast<float>(k);
    const StartEntry& e = entries[k];
    const std::uint32_t id =
        spawn_unit(game, e.kind, false, cx + 3.2f * std::cos(a), cy + 3.2f * std::sin(a), std::max(e.level, 1u));
    // spawn_unit hands back only an id, so the unit is looked up to receive its xp. An entry whose
    // unit is not found is passed over.
    if (Ent* unit = find_unit(game, id)) {
      unit->xp = e.xp;
      unit->happy = 1.0f;
    }
  }
}

}  // namespace

// Turns the fractions and counts of a fort record into the tile layout that build_fortress takes,
// without touching the map.
FortLayout fort_layout(const FortSpec& fort, std::uint64_t width, std::uint64_t height) {
  static constexpr CreatureKind GUARD_CYCLE[] = {CreatureKind::Knight, CreatureKind::Archer, CreatureKind::Knight,
                                                 CreatureKind::Priest, CreatureKind::Dwarf,  CreatureKind::Archer,
                                                 CreatureKind::Knight};
  const auto level = to_i32(fort.level);
  FortLayout layout;
  layout.w = to_i32(fort.width);
  layout.h = to_i32(fort.height);
  // The captain goes first in the garrison and has a level of his own; the guards after him share
  // the fort's level.
  if (fort.captain != NO_CREATURE) {
    layout.garrison.emplace_back(static_cast<CreatureKind>(fort.captain),
                                 to_i32(fort.captain_level));
  }
  // The cycle repeats after seven guards, so a garrison of 9 ends with another knight and archer.
  for (std::uint32_t k = 0; k < fort.garrison; ++k) layout.garrison.emplace_back(GUARD_CYCLE[k % 7], level);
  for (std::uint32_t i = 0; i < fort.patrols; ++i) {
    // Each patrol is a pair: a knight or, for every second patrol, an archer, followed by a
    // knight.
    layout.patrols.push_back({{i % 2 == 0 ? CreatureKind::Knight : CreatureKind::Archer, level},
                              {CreatureKind::Knight, level}});
  }
  // Signed 64-bit sides let the upper limit go negative when a fort is larger than the map, where
  // unsigned values would wrap to a huge one. The lower bound of 3 then wins.
  const auto w = static_cast<std::int64_t>(width), h = static_cast<std::int64_t>(height);
  const auto max_x = narrow_i32(w - layout.w - 3);
  const auto max_y = narrow_i32(h - layout.h - 3);
  // The fraction marks the fort's centre, and half its size is taken off to get the corner. A fort
  // 17 wide at 0.75 of 96 tiles gives 72 - 8 = 64, under the limit of 96 - 17 - 3 = 76.
  layout.x = clamp_low_wins(frac_to_tile(fort.x, width) - layout.w / 2, 3, max_x);
  layout.y = clamp_low_wins(frac_to_tile(fort.y, height) - layout.h / 2, 3, max_y);
  layout.gates = fort.entrances;
  layout.towers = fort.towers;
  layout.tower_level = fort.tower_level;
  layout.vaults = fort.vaults;
  layout.vault_gold = to_i32(fort.vault_gold);
  layout.shard = fort.shards > 0;
  layout.hero_gate = fort.gate;
  return layout;
}

// Stamps a round floor with a ring of water or lava about four tiles wide, then puts the spring
// and the hoard on top.
void carve_clearing(std::vector<Tile>& tiles, const ClearingSpec& clearing, std::uint64_t width, std::uint64_t height,
                    std::uint32_t seed) {
  const std::int32_t cx = frac_to_tile(clearing.x, width), cy = frac_to_tile(clearing.y, height);
  // The cap bounds the loops below, which visit a square of side 2r + 9 even where it lies off the
  // map.
  const auto r = static_cast<std::int32_t>(std::min<std::uint32_t>(clearing.radius, 1024));
  const float rf = static_cast<float>(r);
  for (std::int32_t y = cy - r - 4; y <= cy + r + 4; ++y) {
    for (std::int32_t x = cx - r - 4; x <= cx + r + 4; ++x) {
      Tile* t = grid_tile(tiles, x, y, width, height);
      if (t == nullptr || !stampable(*t, x, y, width, height)) continue;
      const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
      const float d = std::sqrt(dx * dx + dy * dy);
      // With radius 5 the floor reaches to distance 5.4 and the ring to 9.4. The extra 0.4 rounds
      // off the tips that a whole-number limit would leave on the axes.
      if (d > rf + 4.4f) continue;
      t->g = 0;
      t->m = false;
      t->mb = 0;
      t->rf = false;
      t->k = d <= rf + 0.4f ? TileKind::Floor : (clearing.lava ? TileKind::Lava : TileKind::Water);
    }
  }
  // Spring and hoard come after the disc, which would otherwise turn them back into floor.
  if (clearing.spring) {
    if (Tile* t = grid_tile(tiles, cx, cy, width, height)) t->k = TileKind::ManaSpring;
  }
  if (clearing.gold >= 1) {
    // Setting the low bit keeps the state from being zero, a value an xorshift generator never
    // leaves.
    std::uint32_t state = seed | 1u;
    const std::pair<std::int32_t, std::int32_t> spots[] = {{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
    for (const auto& [x, y] : spots) {
      // Drawn before the bounds check, so a spot off the map still uses up its draw and the others
      // keep their origins.
      const std::uint8_t origin = hoard_origin(state);
      if (Tile* t = grid_tile(tiles, x, y, width, height)) make_treasury(*t, clearing.gold, origin);
    }
  }
}

// Stamps a 7 x 7 block with a 5 x 5 floor inside a wall of earth, then adds the optional gold and
// one chained creature.
void build_cell(Game& game, const CellSpec& cell, std::uint64_t width, std::uint64_t height) {
  const std::int32_t cx = frac_to_tile(cell.x, width), cy = frac_to_tile(cell.y, height);
  std::vector<Tile>& tiles = game.map.t;
  for (std::int32_t y = cy - 3; y <= cy + 3; ++y) {
    for (std::int32_t x = cx - 3; x <= cx + 3; ++x) {
      Tile* t = grid_tile(tiles, x, y, width, height);
      if (t == nullptr || !stampable(*t, x, y, width, height)) continue;
      // Offsets of -2 to 2 both ways are floor; an offset of 3 either way is wall.
      t->k = std::abs(x - cx) < 3 && std::abs(y - cy) < 3 ? TileKind::Floor : TileKind::Earth;
      t->m = false;
      t->mb = 0;
      t->rf = false;
      t->h = 6.0f;
      t->g = 0;
    }
  }
  if (cell.gold > 0) {
    // The corners of the inner floor, which leave the centre free for the captive.
    const std::pair<std::int32_t, std::int32_t> spots[] = {
        {cx - 2, cy - 2}, {cx + 2, cy - 2}, {cx - 2, cy + 2}, {cx + 2, cy + 2}};
    for (const auto& [x, y] : spots) {
      if (Tile* t = grid_tile(tiles, x, y, width, height)) make_treasury(*t, cell.gold, 2);
    }
  }
  // A centre off the map has no cell to chain anyone in.
  if (cell.kind != NO_CREATURE && grid_tile(tiles, cx, cy, width, height) != nullptr) {
    const std::uint32_t id = spawn_unit(game, static_cast<CreatureKind>(cell.kind), false,
                                        static_cast<float>(cx) + 0.5f, static_cast<float>(cy) + 0.5f, cell.level);
    if (Ent* unit = find_unit(game, id)) unit->chained = true;
  }
}

Game setup_mission(const MissionSpec& spec, std::uint64_t index, const std::optional<Carry>& carry, bool match) {
  const std::uint32_t seed = spec.seed;
  MapGenOptions options;
  options.portal_count = static_cast<std::uint32_t>(std::min<std::uint64_t>(spec.portals, UINT32_MAX));
  options.cave_count = static_cast<std::uint32_t>(std::min<std::uint64_t>(spec.treasures, UINT32_MAX));
  options.hero_gate = spec.gate;
  Map map = generate_map(seed, static_cast<std::size_t>(spec.width), static_cast<std::size_t>(spec.height), options);
  // Everything below is placed on the map the generator made, which may differ from
  // the asked size: a record asking for a size outside 64..256 would otherwise stamp beyond the tiles.
  const std::uint64_t width = map.w, height = map.h;

  Game game = new_game(std::move(map), seed);
  game.gold = spec.gold;

  for (std::size_t i = 0; i < spec.rivers.size(); ++i) {
    // The index goes into the seed so that two rivers of one mission differ. Unsigned arithmetic
    // may wrap here without harm, as it does for the clearings.
    carve_river(game.map, spec.rivers[i], seed * 31u + 977u * static_cast<std::uint32_t>(i));
  }
  std::uint32_t shard_total = 0;
  for (const FortSpec& fort : spec.forts) {
    build_fortress(game, fort_layout(fort, width, height));
    shard_total += fort.shards;
  }
  // Clearings and cells follow the forts so that stampable can see the owners and landmarks those
  // left on the map.
  for (std::size_t i = 0; i < spec.clearings.size(); ++i) {
    carve_clearing(game.map.t, spec.clearings[i], width, height, seed + 131u * static_cast<std::uint32_t>(i));
  }
  for (const CellSpec& cell : spec.cells) build_cell(game, cell, width, height);
  if (!match) {
    const auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    for (const RivalSpec& rival : spec.rivals) {
      // Rivals keep 10 tiles from the map's edges: 0.82 of 64 is tile 52, within the limit of 54.
      place_rival(game, rival.side, clamp_low_wins(frac_to_tile(rival.x, width), 10, w - 10),
                  clamp_low_wins(frac_to_tile(rival.y, height), 10, h - 10), rival.difficulty);
    }
  }
  place_dwarf_colonies(game, seed);
  generate_wilds(game, seed, false);
  if (spec.surface > 0.0f) {
    // The last argument grows with the map's height: 3 at 64 tiles, 6 at 256.
    generate_surface(game, seed, spec.surface, static_cast<std::uint32_t>(height / 64 + 2));
  }
  // The map has a heart if the generator was asked for a gate or if any fort holds one.
  const bool heart = spec.gate || std::ranges::any_of(spec.forts, [](const FortSpec& f) { return f.gate; });
  // Heroes leave a gate or the waves' corner for the core: they find a way to dig.
  if (heart || spec.waves) open_way_from_gate(game);
  unlock_tools(game, UNLOCK_MISSION, index);
  reset_fog(game);

  // Hit points and switch are set together, and start_doc_mission reads both to tell whether the
  // map has a gate.
  if (!heart) game.gate_hp = 0.0f;
  game.gate_on = heart;
  garrison_forts(game);
  refresh_torches(game);

  MissionState mission;
  for (const Goal& goal : spec.goals) {
    // A match placed no rivals above, so their goal is dropped as well.
    if (!(match && goal.kind == GoalKind::Rivals)) mission.goals.push_back(goal);
  }
  mission.tools.resize(TOOL_UNLOCK_MISSION.size());
  // A tool is open once the mission index reaches its entry in the table, so mission 0 gets just
  // the tools whose entry is 0.
  for (std::size_t i = 0; i < TOOL_UNLOCK_MISSION.size(); ++i) mission.tools[i] = index >= TOOL_UNLOCK_MISSION[i];
  mission.index = index;
  mission.wave_limit = spec.wave_limit;
  mission.time_limit = spec.time_limit;
  mission.shards = shard_total;
  mission.waves = spec.waves;
  mission.gate_defenders = spec.gate_defenders;
  mission.heart = heart;
  game.mission = std::move(mission);
  game.wave_timer = spec.first_wave;

  std::vector<StartEntry> start;
  for (const UnitSpec& u : spec.units) start.push_back({u.level, u.kind, 0.0f});
  if (carry) {
    for (const CarriedCreature& c : carry->creatures) start.push_back({c.level, c.kind, c.xp});
    // Carried gold and runes add to what the mission grants, while the carried talents replace the
    // new game's.
    game.gold += carry->gold;
    game.rune_free += carry->rune_free;
    game.rune_final += carry->rune_final;
    game.talents = carry->talents;
  }
  // Called once with the joined list, so carried creatures continue the ring: after three start
  // units the first of them takes the fourth place.
  spawn_start_ring(game, start);

  post_message(game, "msg.mission_start", {"@camp." + spec.id + ".title"});
  return game;
}

Game start_builtin_mission(std::uint64_t position, const std::optional<Carry>& carry, bool match) {
  std::vector<MissionSpec> missions = builtin_missions();
  // Only the choice of record is limited to the last mission. The position itself is passed on
  // unchanged as the index that sets tool unlocks and is kept in the mission state.
  const std::size_t at = static_cast<std::size_t>(std::min<std::uint64_t>(position, BUILTIN_MISSION_COUNT - 1));
  return setup_mission(missions[at], position, carry, match);
}

}  // namespace vt
