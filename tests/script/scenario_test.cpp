// Mission scripts running in the full simulation, as `simrun --scripts` and
// `savecheck --scripts` run them: a generated map, workers digging, a mission's scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/simrun.h"
#include "game/step.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "savegame/game_json.h"
#include "savegame/save_check.h"
#include "script/mscript.h"
#include "script/scripts_file.h"
#include "script/work.h"

namespace vt {
namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VT_SOURCE_DIR) + "/tests/fixtures/scripts/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

MissionScriptsFile fixture_scripts(const std::string& name) {
  auto file = read_mission_scripts_file(fixture(name));
  EXPECT_TRUE(file) << file.error();
  return file ? *file : MissionScriptsFile{};
}
MissionScriptsFile scenario_scripts() { return fixture_scripts("scenario.json"); }

struct Played {
  Game game;
  std::vector<std::string> said;            // every script message given, oldest first
  std::vector<Ent> knights;                 // the Knights as they were spawned
};

// What simrun does: the seed's 64 x 64 map with the heroes' gate, the commands at their
// times, the scripts started as mission 0.
Played play(std::uint32_t seconds) {
  MapGenOptions options;
  options.hero_gate = true;
  Played p{new_game(generate_map(1, 64, 64, options), 1), {}, {}};
  start_mission_scripts(p.game, scenario_scripts(), 1);
  auto lines = parse_sim_script(fixture("scenario_commands.txt"));
  EXPECT_TRUE(lines) << lines.error();
  std::size_t next = 0;
  for (std::uint64_t tick = 0; tick < std::uint64_t{seconds} * 50; ++tick) {
    std::vector<Command> commands;
    for (; next < lines->size() && (*lines)[next].time <= p.game.time + 1e-4f; ++next)
      commands.push_back(Command{*(*lines)[next].act, p.game.command_seq++, p.game.local_side});
    step_game(p.game, std::move(commands), 1);
    for (const Message& m : p.game.messages) {
      if (!m.key.starts_with("msg.script")) continue;
      p.said.push_back(m.args.at(0));
      if (p.said.back() == "Knights stand guard")
        for (const Ent& u : p.game.ents)
          if (u.kind == CreatureKind::Knight) p.knights.push_back(u);
    }
    p.game.messages.clear();
  }
  return p;
}

// Workers dig into the zone; two named Knights appear where the first stood; the
// start script counts three beats two seconds apart; a timer ticks every ten seconds;
// a timed Kill takes the Knights, and each death is told by name.
TEST(MscriptScenario, AMissionsScriptsRunInTheSimulation) {
  const Played p = play(40);
  EXPECT_EQ(p.said, (std::vector<std::string>{"The dig begins", "beats 3", "Knights stand guard", "A guard fell (1)",
                                              "A guard fell (2)"}));
  const ScriptState& s = *p.game.script;
  ASSERT_EQ(p.knights.size(), 2u);
  EXPECT_TRUE(p.knights[0].hero);
  EXPECT_EQ(p.knights[0].y, p.knights[1].y);
  EXPECT_EQ(p.knights[1].x, p.knights[0].x + 0.15f);  // one column apart, where the worker stood
  EXPECT_GE(p.knights[0].x, 19.0f);
  EXPECT_LT(p.knights[0].x, 21.0f);
  // Both deaths were told by name, and then the names of the dead were forgotten.
  EXPECT_TRUE(s.names.empty());
  for (const Ent& u : p.game.ents) EXPECT_FALSE(u.alive && u.kind == CreatureKind::Knight);
  EXPECT_EQ(s.vars, (std::map<std::string, double, std::less<>>{{"beat", 3}, {"clock", 4}, {"fallen", 2}}));
  std::vector<std::string> log;
  for (const auto& [time, name] : s.log) log.push_back(name);
  EXPECT_EQ(log, (std::vector<std::string>{"clock", "arrival", "purge", "fallen", "fallen", "clock", "clock", "clock"}));
  EXPECT_NEAR(s.log[2].first, 18.0f, 0.01f);
}

TEST(MscriptScenario, SameSeedCommandsAndScriptsGiveTheSameWorld) {
  const Played a = play(600);
  const Played b = play(600);
  EXPECT_EQ(game_to_json(a.game), game_to_json(b.game));
  EXPECT_TRUE(a.game.script->started);
}

// Saved in the middle of a Wait inside the Repeat body (at 3 s), just before the
// one-shot 18 s timer fires and after it has (its timer then stands at infinity), the
// game goes on as if never interrupted.
TEST(MscriptScenario, SavingMidThreadChangesNothing) {
  for (const std::uint32_t cut : {3u, 17u, 30u}) {
    SaveCheck check;
    check.seed = 1;
    check.seconds_a = cut;
    check.seconds_b = 25;
    check.scripts = scenario_scripts();
    const auto result = run_save_check(check);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->difference, std::nullopt) << cut;
  }
}

// Scripts that loop for ever without a Wait, each statement touching the whole map:
// spawning heroes and killing them in two threads (a new one every run), digging every tile, and
// revealing every tile. The run's work budget stops them well before the threads' step
// allowance would: each run comes within one statement's walk over the map of the budget
// and never crosses it (a statement starts only when its bound fits, a zone-wide one is
// cut), play goes on, and neither the unit list nor the saved names grow from one second
// to the next.
TEST(MscriptScenario, LoopsWithoutAWaitCannotStallTheGame) {
  for (const char* name : {"spawn_kill_loop.json", "terrain_loop.json", "reveal_loop.json"}) {
    MapGenOptions options;
    options.hero_gate = true;
    Game game = new_game(generate_map(1, 160, 160, options), 1);
    start_mission_scripts(game, fixture_scripts(name), 1);
    std::map<std::uint32_t, std::pair<float, float>> workers;
    for (const Ent& u : game.ents)
      if (u.kind == CreatureKind::Worker) workers[u.id] = {u.x, u.y};
    const float wave_clock = game.wave_timer;
    std::uint64_t peak = 0;
    std::size_t save_at_5s = 0;
    for (std::uint64_t tick = 1; tick <= 500; ++tick) {
      step_game(game, {}, 1);
      peak = std::max(peak, last_script_work());
      if (tick == 250) save_at_5s = game_to_json(game).size();
    }
    EXPECT_GE(peak, SCRIPT_WORK_BUDGET - 4 * 160 * 160) << name;
    EXPECT_LE(peak, SCRIPT_WORK_BUDGET) << name;
    EXPECT_EQ(game.state, STATE_PLAYING) << name;
    EXPECT_NEAR(game.time, 10.0f, 0.01f) << name;
    EXPECT_TRUE(game.wave > 0 || game.wave_timer < wave_clock) << name;
    const bool moved = std::any_of(game.ents.begin(), game.ents.end(), [&](const Ent& u) {
      const auto it = workers.find(u.id);
      return u.alive && it != workers.end() && it->second != std::pair{u.x, u.y};
    });
    EXPECT_TRUE(moved) << name;
    EXPECT_LE(game.script->names.size(), SCRIPT_WORK_BUDGET / SPAWN_UNIT_WORK) << name;
    EXPECT_LT(game_to_json(game).size(), save_at_5s * 2) << name;
  }
}

}  // namespace
}  // namespace vt
