#include <gtest/gtest.h>

#include <random>
#include <string>

#include "block_generator.h"
#include "script_json_support.h"
#include "game/game_fixture.h"
#include "script/mscript.h"
#include "script/state.h"

namespace vt {
namespace {

// Values of every type, numbers past the ranges among them.
constexpr const char* kFuzzValues[] = {"0", "-1", "2.5", "1e999", "null", "true", "\"x\"", "[]", "{}", "256", "-129"};
void mutate(std::string& s, std::mt19937& rng) { testing::damage_json(s, rng, kFuzzValues); }

// Whatever a mutated document holds, reading never crashes, and what reads writes back
// to a text that reads to the same text again.
template <class T>
void fuzz(const std::string& seed, std::uint32_t rng_seed, void (*use)(const T&) = nullptr) {
  std::mt19937 rng(rng_seed);
  for (int iter = 0; iter < 4000; ++iter) {
    std::string doc = seed;
    for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k) mutate(doc, rng);
    auto r = json::read<T>(doc, json::Input::Bytes);
    if (!r) continue;
    const std::string text = json::write(*r);
    auto again = json::read<T>(text, json::Input::Bytes);
    ASSERT_TRUE(again) << doc << "\n" << again.error();
    ASSERT_EQ(json::write(*again), text);
    if (use) use(*r);
  }
}

TEST(MscriptFuzz, MutatedMissionScripts) {
  testing::BlockGenerator gen(3);
  MissionScripts s = gen.scripts(3);
  s.triggers.push_back({"t", {trig::Timer{2.5, true}}, false, true, gen.list(3)});
  fuzz<MissionScripts>(json::write(s), 1);
}

TEST(MscriptFuzz, MutatedScriptStates) {
  testing::BlockGenerator gen(4);
  ScriptState s = new_script_state(gen.scripts(2), {}, 3, 0);
  s.vars = {{"a", std::numeric_limits<double>::infinity()}, {"b", 1.5}};
  s.alive = {{3, CreatureKind::Ogre, 0, 1.5f, 2.0f}};
  s.events = {{ScriptEventKind::Spell, "Eye"}, {}};
  s.log = {{1.0f, "x"}};
  s.threads = {{{SourceKind::Trigger, 0}, {Frame{}, Frame{{1, 0}, 0, 3, 1}}, 2.0f, {CreatureKind::Bat, {{1.0f, 2.0f}}}}};
  fuzz<ScriptState>(json::write(s), 2);
}

// A tampered state runs without harm: short per-trigger lists, paths that lead
// nowhere and odd numbers leave the runtime quiet, within its limits.
TEST(MscriptFuzz, MutatedStatesRun) {
  testing::BlockGenerator gen(5);
  ScriptState s = new_script_state(gen.scripts(2), {}, 3, 0);
  s.started = true;
  s.threads = {{{SourceKind::Trigger, 0}, {Frame{}, Frame{{1, 0}, 0, 3, 1}}, 0.0f, {CreatureKind::Bat, {{1.0f, 2.0f}}}},
               {{SourceKind::Start, 0}, {Frame{{0, 1}, 2, -1, 2}}, 0.0f, {}}};
  fuzz<ScriptState>(json::write(s), 3, [](const ScriptState& state) {
    Game game = new_game(testing::pocket_map(), 1);
    game.script = state;
    for (int run = 1; run <= 2; ++run) {
      game.tick = 5 * run;
      game.time += 1.0f;
      run_scripts(game);
    }
    if (!game.script) return;
    ASSERT_LE(game.script->threads.size(), SCRIPT_THREAD_MAX);
    ASSERT_LE(game.script->log.size(), std::max(state.log.size(), SCRIPT_LOG_MAX));
  });
}

}  // namespace
}  // namespace vt
