/*
 * Turns a mission of a campaign document into a playable world and picks the missions that can
 * serve as matches. spec_from_doc translates random-map settings into the record that
 * setup_mission builds from; start_doc_mission uses a stored map instead when its text parses.
 * Either world then gets a fresh MissionState, timer, gold and scripts, so both sources leave in
 * the same shape. Goals are filtered against the finished world, which is why rival masters have
 * to be gone before that happens.
 */
#include "campaign/doc_mission.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/num.h"
#include "campaign/campaign_texts.h"
#include "campaign/coop_campaign.h"
#include "campaign/mission_setup.h"
#include "game/messages.h"
#include "economy/research.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/sides.h"
#include "mapgen/mapgen.h"
#include "savegame/game_json.h"

namespace vt {

namespace {

// Larger counts in a document are cut to these limits. The place tables below are sized by them
// and indexed without a further check, so a higher limit needs more table entries.
constexpr std::uint8_t MAX_DOC_RIVERS = 3, MAX_DOC_LAVA = 2, MAX_DOC_FORTS = 3, MAX_DOC_RIVALS = 2;

// A centre as fractions of the map's width and height, not tiles: 0.75 on a map 96 wide is tile
// 72.
struct FortPlace {
  float x, y;
};
constexpr FortPlace DOC_FORT_PLACES[MAX_DOC_FORTS] = {{0.80f, 0.50f}, {0.75f, 0.20f}, {0.75f, 0.80f}};
constexpr FortPlace DOC_RIVAL_PLACES[MAX_DOC_RIVALS] = {{0.82f, 0.22f}, {0.82f, 0.78f}};

std::uint64_t generator_side(std::uint64_t side) { return std::clamp<std::uint64_t>(side, MIN_GEN_SIDE, MAX_GEN_SIDE); }

// A match on a stored map is fought between the players alone: every rival master
// leaves with its economy, creatures and ground, and its cores crumble to floor.
void remove_rival_masters(Game& game) {
  for (const Rival& rival : game.rivals) {
    const std::uint8_t side = rival.side;
    std::uint8_t team = default_team(side);
    const auto parked = std::ranges::find_if(game.masters, [&](const MasterState& m) { return m.side == side; });
    if (parked != game.masters.end()) {
      // The parked master's own owner, if it has one, beats the side's default team. It has to be
      // read before the erase, which invalidates the iterator.
      if (parked->owner) team = *parked->owner;
      game.masters.erase(parked);
    }
    // Heroes stay even if they carry the same side number.
    std::erase_if(game.ents, [&](const Ent& e) { return !e.hero && e.side == side; });
    const auto owner = static_cast<Side>(team);
    // Without this skip the loop below would match unowned ground and turn every ownerless core
    // into floor.
    if (owner == Side::None) continue;
    for (Tile& t : game.map.t) {
      if (t.o != owner) continue;
      t.o = Side::None;
      if (t.k == TileKind::Core) t.k = TileKind::Floor;
    }
  }
  game.rivals.clear();
  // Tiles have changed hands above, so the room counts are taken again, once, after the last
  // rival.
  recount_rooms(game);
}

// A captive is no foe to defeat: a map whose only heroes sit in the cells has
// nobody on it for KillAll.
bool hero_on_map(const Game& game) {
  return std::ranges::any_of(game.ents, [](const Ent& e) { return e.alive && e.hero && e.captive == 0; });
}

// Whether the mission's scripts bring heroes of their own: a Spawn for the heroes'
// side or a Wave, anywhere in its scripts.
bool scripts_bring_heroes(const MissionScripts& scripts) {
  return any_statement(scripts, [](const Block& b) {
    if (const auto* spawn = std::get_if<blk::Spawn>(&b.b)) return spawn->side == SIDE_HEROES;
    return std::holds_alternative<blk::Wave>(b.b);
  });
}

// Which goals this map can be played for, in the document's order. KillAll counts
// the heroes on the map and those that waves or the scripts bring later.
std::vector<Goal> reachable_goals(const Game& game, const MissionDoc& mission, std::uint32_t shard_tiles, bool gate) {
  const bool hero_alive = hero_on_map(game);
  const bool hero_tower = std::ranges::any_of(game.towers, [](const Tower& t) { return t.hero; });
  const bool rivals = !game.rivals.empty();
  std::vector<Goal> goals;
  for (const Goal& goal : parse_goals(mission.goals)) {
    bool keep = true;
    switch (goal.kind) {
      case GoalKind::Shards: keep = shard_tiles > 0; break;
      case GoalKind::Heart: keep = gate; break;
      case GoalKind::KillAll: keep = hero_alive || mission.waves || scripts_bring_heroes(mission.scripts); break;
      case GoalKind::Towers: keep = hero_tower; break;
      case GoalKind::Survive: keep = mission.waves; break;
      case GoalKind::Rivals: keep = rivals; break;
      // These goals are kept without a test of the map.
      case GoalKind::Loot:
      case GoalKind::Springs:
      case GoalKind::Freed: break;
    }
    if (keep) goals.push_back(goal);
  }
  return goals;
}

}  // namespace

MissionSpec spec_from_doc(const MissionDoc& mission, std::uint64_t index, std::uint32_t r) {
  const GenDoc& gen = mission.gen;
  // Difficulty is held to 0..2 and scales the forts and rivals below.
  const std::uint32_t v = std::min<std::uint32_t>(gen.difficulty, 2);
  MissionSpec spec;
  spec.id = mission.key;
  spec.goals = parse_goals(mission.goals);
  spec.width = generator_side(mission.size.first);
  spec.height = generator_side(mission.size.second);
  spec.portals = mission.portals;
  spec.treasures = mission.treasures;
  spec.seed = doc_mission_seed(r, index);
  spec.gold = mission.gold;
  spec.wave_limit = mission.wave_limit;
  spec.first_wave = mission.first_wave;
  spec.time_limit = mission.time_limit;
  spec.surface = gen.surface ? 0.5f : 0.0f;
  // One switch drives all three: a mission without waves asks the generator for no gate and has no
  // gate defenders.
  spec.waves = spec.gate = spec.gate_defenders = mission.waves;

  // A copy of the seed, so that drawing river shapes leaves spec.seed as it was for the map. Each
  // river takes two draws in this order; an extra draw would change every later river of the same
  // mission.
  std::uint32_t draws = spec.seed;
  for (std::uint32_t k = 0; k < std::min(gen.rivers, MAX_DOC_RIVERS); ++k) {
    const float u = rand_float(draws);
    const std::uint32_t second = xorshift32(draws);
    // Rivers start from 0.3, 0.5 and 0.7 of the map, each shifted by its own draw times 0.08. The
    // low bit of the second draw gives one or two bridges, and the direction alternates, starting
    // vertical.
    spec.rivers.push_back(RiverSpec{.at = 0.3f + 0.2f * static_cast<float>(k) + 0.08f * u,
                                    .width = 4,
                                    .bridges = 1 + (second & 1u),
                                    .lava = false,
                                    .vertical = k % 2 == 0});
  }
  // Lava takes no draws, so its places are the same for every seed: first 0.62 and horizontal,
  // then 0.37 and vertical.
  for (std::uint32_t k = 0; k < std::min(gen.lava, MAX_DOC_LAVA); ++k) {
    spec.rivers.push_back(RiverSpec{
        .at = 0.62f - 0.25f * static_cast<float>(k), .width = 4, .bridges = 1, .lava = true, .vertical = k == 1});
  }
  for (std::uint32_t k = 0; k < std::min(gen.forts, MAX_DOC_FORTS); ++k) {
    FortSpec fort;
    fort.x = DOC_FORT_PLACES[k].x;
    fort.y = DOC_FORT_PLACES[k].y;
    fort.width = 17;
    fort.height = 15;
    fort.entrances = {3};
    fort.towers = {TowerKind::Arrow, TowerKind::Arrow};
    // Difficulty 1, for example, gives tower level 2, a garrison of 7, two patrols and 2000 gold
    // in the vault.
    fort.tower_level = v + 1;
    fort.garrison = 2 * v + 5;
    fort.patrols = v + 1;
    fort.level = v + 1;
    fort.vaults = 1;
    fort.vault_gold = (v + 1) * 1000;
    spec.forts.push_back(std::move(fort));
  }
  for (std::uint32_t k = 0; k < std::min(gen.rivals, MAX_DOC_RIVALS); ++k) {
    // Rival sides are numbered from 2, so the two possible rivals get 2 and 3.
    spec.rivals.push_back(RivalSpec{.x = DOC_RIVAL_PLACES[k].x,
                                    .y = DOC_RIVAL_PLACES[k].y,
                                    .difficulty = static_cast<std::uint8_t>(v),
                                    .side = static_cast<std::uint8_t>(2 + k)});
  }
  return spec;
}

Game start_doc_mission(const MissionDoc& mission, std::uint64_t index, std::uint32_t r, bool match) {
  std::optional<Game> fixed;
  if (mission.map.kind == MapDoc::Kind::Fixed) fixed = game_from_json(mission.map.game);
  Game game = fixed ? std::move(*fixed) : setup_mission(spec_from_doc(mission, index, r), index, std::nullopt, match);
  // Only a stored map needs this: setup_mission was told about the match and placed no rivals. It
  // must run before the goals are filtered, or a Rivals goal would be kept with nobody left to
  // beat.
  if (fixed && match) remove_rival_masters(game);

  // A stored world may bring messages, a finished state and a running clock from when it was
  // saved. For a generated one this drops the start message that setup_mission posted, whose text
  // key is built from the mission id; the document's own title is posted at the end instead.
  game.messages.clear();
  game.state = STATE_PLAYING;
  game.time = 0.0f;

  const auto shard_tiles = static_cast<std::uint32_t>(
      std::ranges::count_if(game.map.t, [](const Tile& t) { return t.k == TileKind::Shard; }));
  // Both values count, since setup_mission zeroes the hit points and switches the gate off when a
  // map has no heart.
  const bool gate = game.gate_hp > 0.0f && game.gate_on;

  MissionState state;
  state.goals = reachable_goals(game, mission, shard_tiles, gate);
  // Every tool is open here, unlike in setup_mission, where the mission index decides.
  state.tools.assign(TOOL_COUNT, true);
  state.index = index;
  state.wave_limit = mission.wave_limit;
  state.time_limit = mission.time_limit;
  state.shards = shard_tiles;
  state.waves = state.gate_defenders = mission.waves;
  state.heart = gate;
  // Heroes still to come: until the first arrives there is nobody to defeat.
  state.heroes_due = std::ranges::any_of(state.goals, [](const Goal& g) { return g.kind == GoalKind::KillAll; }) &&
                     !hero_on_map(game);
  game.mission = std::move(state);
  game.wave_timer = mission.first_wave;
  // Replaces whatever gold a stored world held.
  game.gold = mission.gold;

  if (has_scripts(mission.scripts)) game.script = new_script_state(mission.scripts, mission.zones, r, index);
  if (!mission.title.empty()) post_message(game, "msg.mission_start_custom", {mission.title});
  return game;
}

std::vector<std::uint64_t> match_doc_missions(const std::vector<MissionDoc>& missions) {
  std::vector<std::uint64_t> out;
  for (std::size_t i = 0; i < missions.size(); ++i) {
    const MissionDoc& m = missions[i];
    if (m.size.first <= 71 || m.size.second <= 71) continue;
    // A Rivals goal does not count because a match starts without rival masters, which would leave
    // such a mission with nothing to win by.
    const auto goals = parse_goals(m.goals);
    // A mission without goals is won by its scripts (a boss trigger), which a match plays too.
    const bool winnable = goals.empty() ? mission_scripts_can_win(m.scripts)
                                        : std::ranges::any_of(goals, [](const Goal& g) { return g.kind != GoalKind::Rivals; });
    if (winnable) out.push_back(i);
  }
  return out;
}

std::uint64_t cycle_match_doc_mission(const std::vector<MissionDoc>& missions, std::uint64_t current,
                                      std::int32_t step) {
  const std::vector<std::uint64_t> list = match_doc_missions(missions);
  if (list.empty()) return 0;
  const auto n = static_cast<std::int64_t>(list.size());
  const auto found = std::ranges::find(list, current);
  const std::int64_t i = found == list.end() ? 0 : found - list.begin();
  // The Euclidean remainder keeps backward steps in range: with three entries, one step back from
  // index 0 is -1, which wraps to 2. The early return above keeps n from being zero.
  return list[static_cast<std::size_t>(euclid_mod<std::int64_t>(i + step, n))];
}

}  // namespace vt
