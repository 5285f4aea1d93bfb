#include "app/match_start.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/app_commands.h"
#include "app/frame_loop.h"
#include "app/mission_start.h"
#include "app/progress_store.h"
#include "campaign/builtin_campaign.h"
#include "campaign/campaign_run.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/mission_setup.h"
#include "campaign/tool_unlock.h"
#include "economy/free_game.h"
#include "game/messages.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "map/fog.h"
#include "map/map.h"
#include "mapgen/dwarves.h"
#include "mapgen/hero_way.h"
#include "mapgen/mapgen.h"
#include "mapgen/surface.h"
#include "mapgen/wilds.h"
#include "render3d/cam.h"
#include "savegame/thread_values.h"

namespace vt {

namespace {

// Carried creatures arrive on a circle of radius 3 around the core's centre, at the
// angles 0, 1.1, 2.2, 3.3 and 4.4 radians; a side brings at most five.
constexpr std::array<std::array<float, 2>, 5> CARRY_SPOTS = {{
    {3.0f, 0.0f},
    {1.3607882f, 2.6736221f},
    {-1.7655034f, 2.425489f},
    {-2.9624393f, -0.47323763f},
    {-0.9219984f, -2.8548064f},
}};
constexpr std::uint32_t CARRY_MAX_LEVEL = 10;

// A generated map needs this much room on both axes for the masters' starts.
constexpr std::uint64_t MATCH_MIN_SIDE = 72;

constexpr std::array<const char*, 4> WELCOME_KEYS = {"msg.welcome1", "msg.welcome2", "msg.welcome3",
                                                     "msg.welcome4"};

std::uint8_t local_side_of(const MatchLaunch& launch) { return launch.local_side.value_or(SIDE_PLAYER); }

bool lists_side(const std::vector<std::uint8_t>& sides, std::uint8_t side) {
  return std::ranges::find(sides, side) != sides.end();
}

// The seed of the title world after a match: the match's seed times 31, odd.
std::uint32_t seed_after_match(std::uint32_t seed) { return (seed * 31u) | 1u; }

void hand_over_carry(Game& world, std::uint8_t side, const Carry& carry) {
  if (world.side != side) swap_in_side(world, side);
  if (world.side != side) return;  // no master of that side in this world
  world.gold += std::max(carry.gold, 0.0f);
  world.talents = carry.talents;
  const float cx = static_cast<float>(world.map.core.x) + 1.5f, cy = static_cast<float>(world.map.core.y) + 1.5f;
  const std::size_t count = std::min(carry.creatures.size(), CARRY_SPOTS.size());
  for (std::size_t i = 0; i < count; ++i) {
    const CarriedCreature& c = carry.creatures[i];
    const std::uint32_t level = std::clamp(c.level, 1u, CARRY_MAX_LEVEL);
    if (spawn_unit(world, c.kind, false, cx + CARRY_SPOTS[i][0], cy + CARRY_SPOTS[i][1], level) == 0) return;
    world.ents.back().xp = c.xp;
    world.ents.back().happy = 1.0f;
  }
}

// The co-op progress of the document, so that the campaign page shows the run under
// way: its next mission, the run's seed and what each side brought.
void record_coop_run(const CampaignDoc& doc, std::uint64_t index, std::uint32_t seed,
                     const std::vector<std::pair<std::uint8_t, Carry>>& carry) {
  CoopProgressMap stored = load_coop_progress();
  CampaignRun run = stored.contains(doc.name) ? stored.at(doc.name) : new_campaign_run(doc.missions.size());
  resize_campaign_run(run, doc.missions.size());
  run.next = index;
  run.run_seed = seed;
  run.carry = carry;
  save_coop_progress(doc.name, run);
}

bool start_doc_match(AppState& app, MatchLaunch& launch) {
  if (!launch.doc || !launch.mission || *launch.mission >= launch.doc->missions.size()) return false;
  const std::uint64_t index = *launch.mission;
  // Room for the masters' starts, and something other than the rival masters (who
  // are left out of a match) to be won.
  const std::vector<std::uint64_t> playable = match_doc_missions(launch.doc->missions);
  if (std::ranges::find(playable, index) == playable.end()) return false;
  const MissionDoc& mission = launch.doc->missions[index];
  Game world = start_doc_mission(mission, index, launch.seed, true);
  // Saved as a league match saves it (save_kind_of), the document carried whole.
  SaveKind kind;
  kind.kind = GameKind::League;
  kind.doc = *launch.doc;
  kind.mission = index;
  kind.carry = launch.carry;
  kind.seed = launch.seed;
  if (auto refusal = doc_start_refusal(world, kind)) {
    set_status(app, std::move(*refusal));
    return false;
  }
  if (!apply_player_slots(app, std::move(world), launch)) return false;
  app.campaign_match = true;
  app.end_handled = false;
  app.pending_text = mission_story(launch.doc->missions, index);
  if (launch.local_side == SIDE_PLAYER) record_coop_run(*launch.doc, index, launch.seed, launch.carry);
  app.campaign_run = DocRun{std::move(*launch.doc), std::move(launch.carry), index, launch.seed};
  return true;
}

bool start_builtin_match(AppState& app, const MatchLaunch& launch) {
  if (!is_match_mission(*launch.mission)) return false;
  return apply_player_slots(app, start_builtin_mission(*launch.mission, std::nullopt, true), launch);
}

// A generated map of the heroes' gate with the wilds, dwarves and, when asked for,
// the surface and random events; the masters' sides are added to it in place.
bool start_generated_match(AppState& app, const MatchLaunch& launch) {
  if (launch.map_w < MATCH_MIN_SIDE || launch.map_h < MATCH_MIN_SIDE) return false;
  const std::uint32_t seed = launch.seed;
  MapGenOptions options;
  options.hero_gate = true;
  Game world = new_game(generate_map(seed, launch.map_w, launch.map_h, options), seed);
  world.wave_timer = first_wave_time(world.map.gate, world.map.core);
  garrison_forts(world);
  place_dwarf_colonies(world, seed);
  generate_wilds(world, seed, true);
  unlock_tools(world, UNLOCK_FREE_GAME, 0);
  reset_fog(world);
  for (const char* key : WELCOME_KEYS) post_message(world, key);
  const Cam camera = opening_cam(world.map);
  replace_world(app, NewWorld{std::move(world), camera});

  Game& game = app.game;
  if (!setup_coop_sides(game, launch.sides, local_side_of(launch))) return false;
  if (launch.surface) {
    // The generator clamps the size; the tunnels follow the map that was made.
    generate_surface(game, seed, 0.5f, static_cast<std::uint32_t>(game.map.h / 64 + 2));
  }
  open_way_from_gate(game);
  if (launch.events && !game.mission) game.happenings = Events{480.0f + 240.0f * rand_float(game.rng)};
  else game.happenings.reset();
  game.all_allied = false;
  game.teams.clear();
  for (const auto& [side, team] : launch.teams)
    if (side == 0 || (side >= 2 && side <= 4)) game.teams.emplace_back(side, team);
  game.mode = launch.difficulty;
  set_human_sides(game, launch.remote_sides, launch.difficulty);
  game.hints_on = app.settings.hints;
  game.popups_on = app.settings.debug_command_markers;
  reset_fog(game);
  // The local master's own core, which need not be side 0's.
  app.camera = opening_cam(game.map);
  app.online_match = true;
  app.mission_match = false;
  app.demo_seed = seed_after_match(seed);
  return true;
}

}  // namespace

bool apply_player_slots(AppState& app, Game world, const MatchLaunch& launch) {
  // Building the world made its size the one in use: a refused one gives the running
  // world its own back, by which its tiles are indexed.
  KeptThreadValues running(thread_values_of(app.game));
  if (!seat_allied_masters(world, launch.sides, launch.remote_sides, local_side_of(launch), launch.difficulty))
    return false;
  running.take();
  for (const auto& [side, carry] : launch.carry) hand_over_carry(world, side, carry);
  swap_in_side(world, world.local_side);
  const Cam camera = opening_cam(world.map);
  replace_world(app, NewWorld{std::move(world), camera});  // copies the hint and marker settings too
  app.online_match = true;
  app.mission_match = true;
  app.demo_seed = seed_after_match(launch.seed);
  return true;
}

bool start_match(AppState& app, MatchLaunch launch) {
  app.campaign_match = false;
  app.campaign_run.reset();
  if (!lists_side(launch.sides, SIDE_PLAYER)) return false;
  if (launch.doc_mission) return start_doc_match(app, launch);
  if (launch.mission) return start_builtin_match(app, launch);
  return start_generated_match(app, launch);
}

bool start_league_match(AppState& app, std::optional<CampaignDoc> doc, std::uint64_t index,
                        std::optional<std::uint32_t> seed, std::vector<std::pair<std::uint8_t, Carry>> carry) {
  MatchLaunch launch;
  if (doc) {
    if (index >= doc->missions.size()) return false;
    std::tie(launch.map_w, launch.map_h) = doc->missions[index].size;
  } else {
    const std::vector<MissionSpec> missions = builtin_missions();
    if (index >= missions.size()) return false;
    launch.map_w = missions[index].width;
    launch.map_h = missions[index].height;
  }
  launch.mission = index;
  launch.doc_mission = doc.has_value();
  launch.doc = std::move(doc);
  launch.sides = {SIDE_PLAYER, LEAGUE_PARTNER};
  launch.remote_sides = {LEAGUE_PARTNER};
  launch.carry = std::move(carry);
  launch.seed = seed.value_or(next_demo_seed(app.demo_seed));
  launch.local_side = SIDE_PLAYER;
  launch.difficulty = app.settings.difficulty;
  if (!start_match(app, std::move(launch))) return false;
  app.game.lockstep = LOCKSTEP_LOCAL;  // the AI partner plays on this machine, by the clock
  app.league_match = true;
  app.end_handled = false;
  return true;
}

void resume_match(AppState& app) {
  if (!app.online_match && app.game.lockstep == LOCKSTEP_LOCAL) return;
  // Leaving the lobby sends nothing without a relay connection, and this build never
  // has one; what remains is to forget the connection.
  app.lobby.reconnects = 0;
  app.game.lockstep = LOCKSTEP_LOCAL;
  app.game.all_allied = false;
  app.online_match = app.mission_match = app.campaign_match = app.league_match = false;
  app.lobby.connected = false;
}

}  // namespace vt
