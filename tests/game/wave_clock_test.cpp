/*
 * Drives the wave clock through its whole cycle: counting down, warning with compass directions,
 * launching heroes at the player or a rival, and re-arming the timer. Most tests build a small
 * gate world, set the timer, wave number or army by hand, and run a single wave_step so that the
 * outcome follows from the values just set. Shared helpers launch a wave at once and read its
 * results back from the game's messages and units. Later tests run step_game instead, to check
 * that the clock also works inside the full simulation step, up to a long game on a generated map.
 */
#include "game/wave_clock.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/records.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/world.h"
#include "hero_fixture.h"
#include "mapgen/mapgen.h"

namespace vt {
namespace wave_clock_test {  // named: its using-declarations stay inside it in a batch

using enum CreatureKind;
using testing::gate_world;

// Gives the first message with this key, or nullptr if there is none. The pointer refers into
// game.messages, so use it before the game is stepped again.
const Message* find_message(const Game& game, std::string_view key) {
  for (const Message& m : game.messages)
    if (m.key == key) return &m;
  return nullptr;
}

// Keeps the order of game.ents, which is spawn order here. Tests rely on it: the champion is
// expected at the front, and split waves are checked by even and odd index. The pointers go stale
// once game.ents grows.
std::vector<const Ent*> heroes_of(const Game& game) {
  std::vector<const Ent*> out;
  for (const Ent& u : game.ents)
    if (u.alive && u.hero) out.push_back(&u);
  return out;
}

// Side-0 Ogres beside the core give the master a strength to measure waves by.
void add_ogres(Game& game, int n, std::uint8_t side = 0) {
  for (int i = 0; i < n; ++i) {
    spawn_unit(game, Ogre, false, 26.5f, 26.5f, 1);
    // The new unit is the last of game.ents, so its side is set there directly after the spawn,
    // before another one is added.
    game.ents.back().side = side;
  }
}

// Setting warned skips the warning, so entries a test has planned stay as they are. The timer
// holds one tick of 0.02 s, so this single wave_step brings it to zero and launches.
void launch_now(Game& game) {
  game.warned = true;
  game.wave_timer = 0.02f;
  wave_step(game);
}

TEST(GameWaveClock, CompassSectors) {
  // Directions are measured from the centre tile, not from the core's corner, and y grows
  // southward: (34, 28) lies 3 east and 3 up from (31, 31), hence north-east.
  const TilePos core{30, 30};  // centre tile (31, 31)
  const std::pair<TilePos, std::string_view> cases[] = {
      {{36, 31}, "dir.e"}, {{31, 36}, "dir.s"}, {{34, 34}, "dir.se"}, {{31, 26}, "dir.n"},
      {{26, 31}, "dir.w"}, {{28, 28}, "dir.nw"}, {{34, 28}, "dir.ne"}, {{28, 34}, "dir.sw"},
  };
  for (const auto& [at, key] : cases) EXPECT_EQ(DIR_KEYS[compass_sector(core, at.x, at.y)], key) << at.x << "," << at.y;
}

TEST(GameWaveClock, KindWeightsGrowWithTheWaveAndTheMission) {
  auto kinds = [](const Game& game, std::uint32_t n) {
    std::vector<CreatureKind> out;
    for (const KindWeight& w : wave_kind_weights(game, n)) out.push_back(w.kind);
    return out;
  };
  Game game = gate_world();
  EXPECT_EQ(kinds(game, 1), (std::vector{Knight, Archer}));
  EXPECT_EQ(kinds(game, 2), (std::vector{Knight, Archer, Dwarf}));
  EXPECT_EQ(kinds(game, 3), (std::vector{Knight, Archer, Dwarf, Priest, Fairy, Thief}));
  EXPECT_EQ(kinds(game, 9),
            (std::vector{Knight, Archer, Dwarf, Priest, Fairy, BattleMage, Giant, Thief, Monk, Ranger, Inquisitor}));
  // The kinds come in the order listed above, so index 0 is the Knight, 1 the Archer and 3 the
  // Priest.
  const std::vector<KindWeight> w9 = wave_kind_weights(game, 9);
  EXPECT_EQ(w9[0].weight, 4u);
  EXPECT_EQ(w9[1].weight, 3u);
  EXPECT_EQ(w9[3].weight, 2u);

  game.mission = MissionState{};
  // The mission index holds kinds back whatever the wave: index 3 leaves the Thief out of wave 3,
  // and index 8 leaves the Ranger and the Inquisitor out of wave 9.
  game.mission->index = 3;
  EXPECT_EQ(kinds(game, 3), (std::vector{Knight, Archer, Dwarf, Priest, Fairy}));
  game.mission->index = 8;
  EXPECT_EQ(kinds(game, 9), (std::vector{Knight, Archer, Dwarf, Priest, Fairy, BattleMage, Giant, Thief, Monk}));

  game.mission.reset();
  game.traps.push_back(Trap{.kind = TrapKind::IronDoor});
  game.towers.push_back(Tower{.hero = true});
  EXPECT_EQ(kinds(game, 4), (std::vector{Knight, Archer, Dwarf, Priest, Fairy, BattleMage, Thief, Ram}));
  EXPECT_EQ(kinds(game, 3).back(), Thief);  // the Ram comes from wave 4
  // A tower that is not the heroes' own brings the Catapult, but from wave 6 on; at wave 5 the Ram
  // is still the last kind.
  game.towers.push_back(Tower{.hero = false});
  EXPECT_EQ(kinds(game, 6).back(), Catapult);
  EXPECT_EQ(kinds(game, 5).back(), Ram);
}

TEST(GameWaveClock, WarningComesOnceThirtySecondsAheadWithDirections) {
  Game game = gate_world();
  // One tick takes this to 30.01, still above the limit of 30, so no warning is due yet.
  game.wave_timer = 30.03f;
  wave_step(game);
  EXPECT_FALSE(game.warned);
  game.wave_timer = 30.01f;
  wave_step(game);  // the count-down comes first: 29.99 warns in this tick
  ASSERT_TRUE(game.warned);
  ASSERT_FALSE(game.messages.empty());
  const Message& m = game.messages.back();
  ASSERT_TRUE(m.key == "msg.wave_warn_two" || m.key == "msg.wave_warn_dir") << m.key;
  // The first argument is the number of the coming wave, 1 while game.wave is still 0; one
  // direction key follows for each planned entry.
  EXPECT_EQ(m.args.size(), 1 + game.planned_entries.size());
  EXPECT_EQ(m.args[0], "1");
  for (std::size_t i = 1; i < m.args.size(); ++i) EXPECT_TRUE(m.args[i].starts_with("@dir.")) << m.args[i];
  EXPECT_EQ(game.sounds.back().id, 15);

  const std::size_t count = game.messages.size();
  // The timer stays below 30 through these ticks, so only the warned flag keeps the message from
  // coming again.
  for (int i = 0; i < 10; ++i) wave_step(game);
  EXPECT_EQ(game.messages.size(), count);
}

TEST(GameWaveClock, FirstWaveOfKnightsAndArchersMarchesOnTheEntry) {
  Game game = gate_world();
  launch_now(game);
  EXPECT_EQ(game.wave, 1u);
  EXPECT_FALSE(game.warned);
  // The launch re-arms the timer with 180 to 220 seconds and clears warned, so that the next wave
  // gets its own warning.
  EXPECT_GE(game.wave_timer, 180.0f);
  EXPECT_LE(game.wave_timer, 220.0f);
  // A master without an army still gets a wave of the minimum budget.
  EXPECT_GE(game.last_wave_value, 74.833145f);
  const auto heroes = heroes_of(game);
  ASSERT_GE(heroes.size(), 2u);
  ASSERT_EQ(game.planned_entries.size(), 1u);  // a small wave does not split
  for (const Ent* h : heroes) {
    EXPECT_TRUE(h->kind == Knight || h->kind == Archer);
    EXPECT_EQ(h->level, 1u);
    EXPECT_EQ(h->waypoint, game.planned_entries[0]);
    // Without a target side the wave is meant for the player; waves on a rival carry that rival's
    // side here.
    EXPECT_FALSE(h->target);
  }
  EXPECT_EQ(game.entry_history, game.planned_entries);
  const Message* m = find_message(game, "msg.wave");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->args, (std::vector<std::string>{"1", std::to_string(heroes.size())}));
}

// A world at its unit cap has no room for the wave: it is neither announced nor
// counted, so a Survive goal is not met by a wave nobody fought. With room for one
// hero, that hero comes and the message counts him alone.
TEST(GameWaveClock, AWaveFindingTheWorldFullNeitherComesNorCounts) {
  for (const std::size_t room : {std::size_t{0}, std::size_t{1}}) {
    Game game = gate_world();
    // Units already in the world count toward the cap, so the Ogres fill only what is left of it,
    // less the room kept for heroes.
    add_ogres(game, static_cast<int>(WORLD_UNIT_MAX - room - game.ents.size()));
    launch_now(game);
    const auto heroes = heroes_of(game);
    EXPECT_EQ(heroes.size(), room);
    // The expected wave number equals the room: 0 when nobody could spawn, 1 when a single hero
    // came. The timer is re-armed in both cases.
    EXPECT_EQ(game.wave, room) << room;
    EXPECT_GE(game.wave_timer, 180.0f);
    EXPECT_FALSE(game.warned);
    EXPECT_EQ(goal_met(game, GoalKind::Survive, 1), false) << room;  // nobody came, or he is still there
    const Message* m = find_message(game, "msg.wave");
    if (room == 0) {
      EXPECT_FALSE(m);
      continue;
    }
    ASSERT_TRUE(m);
    EXPECT_EQ(m->args, (std::vector<std::string>{"1", "1"}));
  }
}

TEST(GameWaveClock, LargeWavesSplitBetweenTwoEntries) {
  const TilePos a{37, 26}, b{37, 36};
  Game game = gate_world();
  // The Ogres raise the strength the wave is measured by, so that it reaches the six heroes needed
  // for a split.
  add_ogres(game, 12);
  game.planned_entries = {a, b};
  game.entry_history = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  launch_now(game);
  const auto heroes = heroes_of(game);
  ASSERT_GE(heroes.size(), 6u);
  // Heroes take the two entries in turn: even indices go to a, odd ones to b.
  for (std::size_t i = 0; i < heroes.size(); ++i) EXPECT_EQ(heroes[i]->waypoint, i % 2 == 0 ? a : b) << i;
  EXPECT_EQ(game.planned_entries, (std::vector{a, b}));
  // The history holds four entries: four old ones and two new make six, so the oldest two, (1, 1)
  // and (2, 2), drop out.
  EXPECT_EQ(game.entry_history, (std::vector<TilePos>{{3, 3}, {4, 4}, a, b}));

  // With no Ogres the wave stays under six heroes. It uses the first entry alone, and the unused
  // second one leaves the plan and never enters the history.
  Game small = gate_world();
  small.planned_entries = {a, b};
  launch_now(small);
  ASSERT_LT(heroes_of(small).size(), 6u);
  for (const Ent* h : heroes_of(small)) EXPECT_EQ(h->waypoint, a);
  EXPECT_EQ(small.planned_entries, (std::vector{a}));
  EXPECT_EQ(small.entry_history, (std::vector{a}));
}

TEST(GameWaveClock, EveryFifthWaveBringsTheNextChampion) {
  const std::pair<std::uint32_t, std::string_view> cases[] = {
      {5, "@boss.aldric"}, {10, "@boss.seraphine"}, {15, "@boss.halvard"}, {20, "@boss.rothgar"}, {25, "@boss.aldric"},
  };
  for (const auto& [n, name] : cases) {
    Game game = gate_world();
    // The launch raises the wave number by one, so the world starts one short of the wave under
    // test.
    game.wave = n - 1;
    launch_now(game);
    const auto heroes = heroes_of(game);
    ASSERT_FALSE(heroes.empty());
    const Ent& leader = *heroes.front();
    ASSERT_EQ(leader.kind, Paladin) << n;
    // Four champions take turns, numbered from 1: wave 5 gives 1, wave 20 gives 4, and wave 25
    // gives (5 - 1) % 4 + 1 = 1 again.
    EXPECT_EQ(leader.boss, (n / 5 - 1) % 4 + 1) << n;
    // Each level above the first adds 15% of the kind's hp; the champion's factor of 2.5 applies
    // on top of that.
    const float base = unit_kind_info(Paladin).hp * (1.0f + 0.15f * static_cast<float>(leader.level - 1));
    EXPECT_FLOAT_EQ(leader.max_hp, base * 2.5f) << n;
    EXPECT_EQ(leader.hp, leader.max_hp);
    EXPECT_EQ(leader.ab_cd, 4.0f);
    const Message* m = find_message(game, "msg.boss_comes");
    ASSERT_TRUE(m) << n;
    EXPECT_EQ(m->args, (std::vector<std::string>{std::string(name)}));
    EXPECT_TRUE(find_message(game, "msg.wave_boss")) << n;
  }
}

TEST(GameWaveClock, WavesOnARivalHeartCarryItsSide) {
  for (std::uint8_t side : {2, 3}) {
    Game game = gate_world();
    game.rivals.push_back(Rival{});
    game.rivals.back().side = side;
    game.rivals.back().core = {5, 5};
    add_ogres(game, 12, side);
    game.planned_entries = {{37, 30}};
    launch_now(game);
    // Planned entries are for waves on the player. A wave on a rival drops them, sets no waypoints
    // and leaves the history untouched.
    EXPECT_TRUE(game.planned_entries.empty());
    const auto heroes = heroes_of(game);
    ASSERT_FALSE(heroes.empty());
    for (const Ent* h : heroes) {
      EXPECT_EQ(h->target, side);
      EXPECT_FALSE(h->waypoint);
    }
    EXPECT_TRUE(game.entry_history.empty());
    EXPECT_TRUE(find_message(game, side == 2 ? "msg.wave_on_rival1" : "msg.wave_on_rival2")) << int(side);
  }
}

TEST(GameWaveClock, GateMendsOnlyAfterTenQuietSeconds) {
  struct Case {
    float time;
    bool gate_on;
    float hp;
    float want;
  };
  // The gate was hit at 100 s. At exactly 110 it does not mend yet; a tick later it gains 0.16,
  // which is 8 hp per second. A gate that is off stays as it is, and 2999.9 + 0.16 is capped at
  // 3000.
  const Case cases[] = {
      {110.0f, true, 1000.0f, 1000.0f},
      {110.02f, true, 1000.0f, 1000.16f},
      {200.0f, false, 1000.0f, 1000.0f},
      {200.0f, true, 2999.9f, 3000.0f},
  };
  for (const Case& c : cases) {
    Game game = gate_world();
    game.gate_hit_t = 100.0f;
    game.time = c.time;
    game.gate_on = c.gate_on;
    game.gate_hp = c.hp;
    gate_step(game);
    EXPECT_FLOAT_EQ(game.gate_hp, c.want) << c.time;
  }
}

TEST(GameWaveClock, WavesRunWhileTheMissionAllows) {
  struct Case {
    bool mission, gate_on, waves;
    std::uint32_t limit, wave;
    bool runs;
  };
  // Without a mission only gate_on decides. With one, its waves flag and limit decide even when
  // the gate is off: wave 2 of 3 runs, 3 of 3 does not, and limit 0 means no limit.
  const Case cases[] = {
      {false, true, false, 0, 7, true},  {false, false, true, 0, 0, false}, {true, false, true, 3, 2, true},
      {true, true, true, 3, 3, false},   {true, true, true, 0, 99, true},   {true, true, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    Game game = gate_world();
    game.gate_on = c.gate_on;
    game.wave = c.wave;
    if (c.mission) {
      game.mission = MissionState{};
      game.mission->waves = c.waves;
      game.mission->wave_limit = c.limit;
      game.mission->heart = true;
    }
    EXPECT_EQ(waves_enabled(game), c.runs);
    step_game(game, {}, 1);
    // A running clock drops below its starting 300 s in one tick, while a stopped one stays there.
    EXPECT_EQ(game.wave_timer < 300.0f, c.runs) << c.mission << c.limit << c.wave;
  }
}

// A whole game on a generated map with the heroes' gate, as `simrun` plays it.
TEST(GameWaveClock, HeadlessGameWarnsSendsWavesAndHeroesBesiegeTheCore) {
  MapGenOptions options;
  options.hero_gate = true;
  Game game = new_game(generate_map(1, 64, 64, options), 1);
  const TilePos gate = game.map.gate;
  // An event that never happens leaves -1 here, which fails the checks at the end.
  float warned_at = -1.0f, first_at = -1.0f, second_at = -1.0f, core_hit_at = -1.0f;
  bool marched_on_waypoint = false;
  // 26500 ticks of 0.02 s make 530 s, enough for a second wave that comes at the latest at 300 +
  // 220 = 520 s.
  for (std::uint32_t tick = 0; tick < 26500 && game.state == STATE_PLAYING; ++tick) {
    const std::size_t before = game.messages.size();
    const std::uint32_t wave = game.wave;
    step_game(game, {}, 1);
    for (std::size_t i = before; i < game.messages.size(); ++i) {
      const Message& m = game.messages[i];
      if (warned_at < 0.0f && m.key.starts_with("msg.wave_warn")) {
        warned_at = game.time;
        // The bare key is the form without directions; the prefix test above accepts it too, so it
        // is ruled out here.
        ASSERT_NE(m.key, "msg.wave_warn") << "the warning names directions";
        for (std::size_t a = 1; a < m.args.size(); ++a) EXPECT_TRUE(m.args[a].starts_with("@dir.")) << m.args[a];
      }
    }
    if (wave == 0 && game.wave == 1) {
      first_at = game.time;
      // Checked in the very tick of the launch, while the heroes still stand within the gate's
      // three columns.
      for (const Ent& u : game.ents) {
        if (!u.hero) continue;
        EXPECT_TRUE(u.kind == CreatureKind::Knight || u.kind == CreatureKind::Archer);
        EXPECT_GE(u.x, static_cast<float>(gate.x));
        EXPECT_LE(u.x, static_cast<float>(gate.x) + 3.0f);
        EXPECT_TRUE(u.waypoint);
      }
    }
    if (wave == 1 && game.wave == 2) second_at = game.time;
    if (core_hit_at < 0.0f && game.core_hp < 2000.0f) core_hit_at = game.time;
    // The core holds out: a shattered one would end the match before the second wave.
    game.core_hp = std::max(game.core_hp, 1000.0f);
    for (const Ent& u : game.ents)
      if (u.hero && u.waypoint && !u.path.empty()) marched_on_waypoint = true;
  }
  // The first countdown lasts 300 s and the warning comes 30 s before its end.
  EXPECT_NEAR(warned_at, 270.0f, 0.05f);
  EXPECT_NEAR(first_at, 300.0f, 0.05f);
  EXPECT_GE(second_at - first_at, 180.0f);
  EXPECT_LE(second_at - first_at, 220.0f);
  EXPECT_TRUE(marched_on_waypoint);
  EXPECT_GT(core_hit_at, 300.0f);
}

// A game at wave 4 sees the first champion lead the fifth wave.
TEST(GameWaveClock, TheFifthWaveOfAGameIsLedBySirAldric) {
  Game game = gate_world();
  game.wave = 4;
  game.wave_timer = 1.0f;
  // 60 ticks are 1.2 s, enough for the timer of 1 s to run out once but far too short for a sixth
  // wave.
  step_game(game, {}, 60);
  ASSERT_EQ(game.wave, 5u);
  const auto heroes = heroes_of(game);
  ASSERT_FALSE(heroes.empty());
  EXPECT_EQ(heroes.front()->boss, 1);
  EXPECT_EQ(heroes.front()->max_hp,
            unit_kind_info(Paladin).hp * (1.0f + 0.15f * static_cast<float>(heroes.front()->level - 1)) * 2.5f);
  const Message* m = find_message(game, "msg.boss_comes");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->args, (std::vector<std::string>{"@boss.aldric"}));
}

}  // namespace
}  // namespace vt
