/*
 * Follows a mission document on its way to a running game. spec_from_doc caps and lays out the
 * generator settings, and start_doc_mission builds the map from them or from a stored save, then
 * sets timers, goals and script state. Goals are weighed against the finished world, so many tests
 * alter a stored game, put it back into a document as text and look at which goals survive. The
 * last argument of start_doc_mission tells a match from a mission played alone, and the closing
 * test covers which missions a match may offer and how the choice wraps round.
 */
#include "campaign/doc_mission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/rules.h"
#include "game/step.h"
#include "savegame/game_json.h"

namespace vt {
namespace {

// The common starting document: a generated map with one fort, no rivals, no waves and no scripts.
// Tests change only the fields they are about, so a new default here shifts what many of them
// expect.
MissionDoc random_mission() {
  MissionDoc m;
  m.key = "m01";
  m.title = "The Valley";
  m.size = {80, 72};
  m.gold = 2500.0f;
  m.goals = {"Loot(500)"};
  m.gen = GenDoc{.rivers = 1, .lava = 0, .forts = 1, .rivals = 0, .difficulty = 1, .surface = false};
  return m;
}

// Stores a whole game as JSON text in the document. Size, gold and goals still come from
// random_mission, so a caller that needs other goals must set them afterwards. The text is a
// snapshot: later changes to the world do not reach the document.
MissionDoc fixed_mission(const Game& world) {
  MissionDoc m = random_mission();
  m.map = MapDoc{MapDoc::Kind::Fixed, game_to_json(world)};
  return m;
}

bool owns_any(const Game& g, Side side) {
  return std::ranges::any_of(g.map.t, [&](const Tile& t) { return t.o == side; });
}

TEST(DocMission, SpecFromDocCapsTheGeneratorSettings) {
  struct Case {
    GenDoc gen;
    DocMapSize size;
    std::size_t water, lava, forts, rivals;
    std::uint32_t level;  // of the fort guards: difficulty (at most 2) + 1
    std::uint64_t w, h;
  };
  // The first row asks for 5 rivers and 4 lava streams and gets 3 and 2. The second asks for 9
  // forts and 9 rivals and gets 3 and 2, with its size of 20 by 400 brought to 64 by 256. The
  // third stays within the counts, but its size is cut to 256 by 64.
  const Case cases[] = {
      {{5, 4, 0, 0, 7, false}, {96, 80}, 3, 2, 0, 0, 0, 96, 80},
      {{0, 0, 9, 9, 7, true}, {20, 400}, 0, 0, 3, 2, 3, 64, 256},
      {{2, 1, 1, 1, 0, false}, {512, 32}, 2, 1, 1, 1, 1, 256, 64},
  };
  for (const Case& c : cases) {
    MissionDoc m = random_mission();
    m.gen = c.gen;
    m.size = c.size;
    const MissionSpec s = spec_from_doc(m, 3, 11);
    EXPECT_EQ(s.width, c.w);
    EXPECT_EQ(s.height, c.h);
    // Water and lava share one list, so the lava entries are counted and the rest taken as water.
    const auto lava = static_cast<std::size_t>(std::ranges::count_if(s.rivers, &RiverSpec::lava));
    EXPECT_EQ(s.rivers.size() - lava, c.water);
    EXPECT_EQ(lava, c.lava);
    ASSERT_EQ(s.forts.size(), c.forts);
    ASSERT_EQ(s.rivals.size(), c.rivals);
    if (c.forts > 0) {
      EXPECT_EQ(s.forts[0].level, c.level);
      // Level 1 gives 5 guards and 1000 gold, level 3 gives 9 guards and 3000 gold.
      EXPECT_EQ(s.forts[0].garrison, 2 * (c.level - 1) + 5);
      EXPECT_EQ(s.forts[0].vault_gold, c.level * 1000);
    }
    // Side numbers of rivals start at 2 and follow their order in the list.
    for (std::size_t k = 0; k < c.rivals; ++k) EXPECT_EQ(s.rivals[k].side, 2 + k);
    EXPECT_FLOAT_EQ(s.surface, c.gen.surface ? 0.5f : 0.0f);
    // Mixes run seed 11 with mission index 3 in 32-bit unsigned arithmetic, which wraps. Setting
    // the low bit keeps the seed from being zero.
    EXPECT_EQ(s.seed, ((11u * 0x9E3779B1u + 3u * 40503u) | 1u));
  }
}

TEST(DocMission, SpecFromDocLaysOutRiversFortsAndRivals) {
  MissionDoc m = random_mission();
  m.gen = GenDoc{.rivers = 3, .lava = 2, .forts = 3, .rivals = 2, .difficulty = 1, .surface = false};
  m.waves = true;
  const MissionSpec s = spec_from_doc(m, 0, 5);
  ASSERT_EQ(s.rivers.size(), 5u);
  // The water rivers come first in the list and the lava follows at 3 and 4. Each water river is
  // shifted by less than 0.08 from its base of 0.3, 0.5 or 0.7, so they keep their order and
  // cannot meet on the same line.
  for (std::size_t k = 0; k < 3; ++k) {
    const float base = 0.3f + 0.2f * static_cast<float>(k);
    EXPECT_GE(s.rivers[k].at, base);
    EXPECT_LT(s.rivers[k].at, base + 0.08f);
    EXPECT_EQ(s.rivers[k].vertical, k % 2 == 0);
    EXPECT_TRUE(s.rivers[k].bridges == 1 || s.rivers[k].bridges == 2);
  }
  EXPECT_FLOAT_EQ(s.rivers[3].at, 0.62f);
  EXPECT_FALSE(s.rivers[3].vertical);
  EXPECT_FLOAT_EQ(s.rivers[4].at, 0.37f);
  EXPECT_TRUE(s.rivers[4].vertical);
  EXPECT_FLOAT_EQ(s.forts[2].x, 0.75f);
  EXPECT_FLOAT_EQ(s.forts[2].y, 0.80f);
  EXPECT_EQ(s.forts[0].entrances, std::vector<std::uint64_t>{3});
  EXPECT_FLOAT_EQ(s.rivals[1].y, 0.78f);
  // Asking for waves is enough to bring the gate and its defenders as well; the document has no
  // separate switch set for them here.
  EXPECT_TRUE(s.waves && s.gate && s.gate_defenders);
}

TEST(DocMission, SameRunSeedSameWorldAnotherRunAnother) {
  const MissionDoc m = random_mission();
  const std::string first = game_to_json(start_doc_mission(m, 2, 77, false));
  EXPECT_EQ(first, game_to_json(start_doc_mission(m, 2, 77, false)));
  // Only the run seed differs, 78 against 77, so the change in the save comes from it and not from
  // the document or the index.
  EXPECT_NE(first, game_to_json(start_doc_mission(m, 2, 78, false)));
}

TEST(DocMission, KeepsOnlyTheGoalsThisMapCanBePlayedFor) {
  struct Case {
    std::vector<std::string> texts;
    bool waves;
    std::vector<Goal> kept;
  };
  // The generated map has one fort (heroes, towers) and no shard; without waves no gate.
  const Case cases[] = {
      {{"Shards", "Loot(500)"}, false, {{GoalKind::Loot, 500}}},
      {{"Survive(3)", "KillAll"}, false, {{GoalKind::KillAll, 0}}},
      {{"Survive(3)", "Heart"}, true, {{GoalKind::Survive, 3}, {GoalKind::Heart, 0}}},
      {{"Heart", "Rivals"}, false, {}},
      {{"Towers", "Springs(2)", "Freed(1)", "nonsense"}, false,
       {{GoalKind::Towers, 0}, {GoalKind::Springs, 2}, {GoalKind::Freed, 1}}},
  };
  // Goals that remain keep the order of the document. Without waves Survive and Heart both go,
  // Rivals goes because no rival is on the map, and a text that is no goal is passed over without
  // spoiling the others.
  for (const Case& c : cases) {
    MissionDoc m = random_mission();
    m.goals = c.texts;
    m.waves = c.waves;
    const Game g = start_doc_mission(m, 0, 1, false);
    ASSERT_TRUE(g.mission.has_value());
    EXPECT_EQ(g.mission->goals, c.kept) << c.texts[0];
    // Follows the waves and not the goal text: the row that asks for Heart without waves still
    // ends with false.
    EXPECT_EQ(g.mission->heart, c.waves);
    EXPECT_TRUE(std::ranges::all_of(g.mission->tools, std::identity{}));
  }
}

TEST(DocMission, StartsWithTheDocumentsTimersGoldAndTitle) {
  MissionDoc m = random_mission();
  m.first_wave = 123.0f;
  m.wave_limit = 6;
  m.time_limit = 900.0f;
  const Game g = start_doc_mission(m, 4, 9, false);
  EXPECT_FLOAT_EQ(g.wave_timer, 123.0f);
  EXPECT_FLOAT_EQ(g.gold, 2500.0f);
  EXPECT_EQ(g.mission->wave_limit, 6u);
  EXPECT_FLOAT_EQ(g.mission->time_limit, 900.0f);
  EXPECT_EQ(g.mission->index, 4u);
  ASSERT_EQ(g.messages.size(), 1u);
  EXPECT_EQ(g.messages[0].key, "msg.mission_start_custom");
  EXPECT_EQ(g.messages[0].args, std::vector<std::string>{"The Valley"});
  EXPECT_FALSE(g.script.has_value());

  // The opening message carries the title as its argument, so with no title there is nothing to
  // announce and the list stays empty.
  m.title.clear();
  EXPECT_TRUE(start_doc_mission(m, 4, 9, false).messages.empty());
}

TEST(DocMission, ScriptsGetAFreshStateSeededLikeTheMap) {
  MissionDoc m = random_mission();
  TriggerDoc off;
  off.name = "a";
  off.enabled = false;
  TriggerDoc on;
  on.name = "b";
  m.scripts.triggers = {off, on};
  m.zones = {ZoneDoc{}};
  const Game g = start_doc_mission(m, 1, 9, false);
  ASSERT_TRUE(g.script.has_value());
  // The flags stand in the order of the triggers, and a trigger switched off in the document
  // starts switched off.
  EXPECT_EQ(g.script->enabled, (std::vector<bool>{false, true}));
  EXPECT_EQ(g.script->zones.size(), 1u);
  // The seed function takes the run seed first and the mission index second, the other way round
  // from start_doc_mission.
  EXPECT_EQ(g.script->rng, doc_mission_seed(9, 1));
  // NaN is unequal even to itself, so it has to be asked for with isnan; a plain comparison would
  // fail.
  EXPECT_TRUE(std::isnan(g.script->last[0]));
}

TEST(DocMission, FixedMapIsUsedAndABrokenOneFallsBack) {
  MissionDoc painted = random_mission();
  // Differs from the 80 by 72 that fixed_mission writes, so a width of 128 below proves that the
  // stored map decides the size.
  painted.size = {128, 100};
  Game stored = start_doc_mission(painted, 0, 3, false);
  // A mark set by hand after generation, which must come through the save and the new start.
  stored.map.t[500].k = TileKind::Diamond;
  const Game from_fixed = start_doc_mission(fixed_mission(stored), 0, 1, false);
  EXPECT_EQ(from_fixed.map.w, 128u);
  EXPECT_EQ(from_fixed.map.t[500].k, TileKind::Diamond);

  MissionDoc broken = random_mission();
  // The JSON breaks off in the middle of an array. The mission must then start exactly as if no
  // fixed map had been given, with the same index and run seed.
  broken.map = MapDoc{MapDoc::Kind::Fixed, "{\"map\": [1, 2"};
  EXPECT_EQ(game_to_json(start_doc_mission(broken, 0, 1, false)),
            game_to_json(start_doc_mission(random_mission(), 0, 1, false)));
}

// A stored map whose only heroes sit in the prison has no foe left for KillAll: the
// goal is dropped rather than met on the first tick; set free, the same knight keeps it.
TEST(DocMission, KillAllNeedsAHeroThatIsNotCaptive) {
  MissionDoc plain = random_mission();
  plain.gen.forts = 0;
  Game stored = start_doc_mission(plain, 0, 3, false);
  // Clears whatever heroes the generator left even without forts, so the prisoner is the only one
  // KillAll could count.
  std::erase_if(stored.ents, [](const Ent& e) { return e.hero; });
  Ent prisoner;
  prisoner.id = 9000;
  prisoner.kind = CreatureKind::Knight;
  prisoner.hero = true;
  prisoner.side = 1;
  prisoner.captive = 3;
  stored.ents.push_back(prisoner);

  MissionDoc m = fixed_mission(stored);
  // Loot stands beside KillAll so that the result shows one goal dropped and the other kept, not
  // an empty list for some other reason.
  m.goals = {"KillAll", "Loot(100)"};
  EXPECT_EQ(start_doc_mission(m, 0, 3, false).mission->goals, (std::vector<Goal>{{GoalKind::Loot, 100}}));

  stored.ents.back().captive = 0;
  // The document holds text made while the knight was captive, so the world must be written out
  // again; only the map is replaced and the two goals set above stay.
  m.map = fixed_mission(stored).map;
  EXPECT_EQ(start_doc_mission(m, 0, 3, false).mission->goals,
            (std::vector<Goal>{{GoalKind::KillAll, 0}, {GoalKind::Loot, 100}}));
}

// A map with no hero on it whose scripts bring heroes later keeps KillAll, and the
// goal is not met before the first of them has come: it is won when they fall. The
// wait survives a save. A map with heroes from the start does not wait.
TEST(DocMission, KillAllWaitsForTheHeroesTheScriptsBring) {
  MissionDoc plain = random_mission();
  plain.gen.forts = 0;
  Game stored = start_doc_mission(plain, 0, 3, false);
  std::erase_if(stored.ents, [](const Ent& e) { return e.hero; });
  MissionDoc m = fixed_mission(stored);
  m.goals = {"KillAll"};
  ZoneDoc gate;
  gate.name = "gate";
  gate.shape = "rect";
  gate.from = ZonePoint{40, 30};
  gate.to = ZonePoint{42, 32};
  m.zones = {gate};
  // Two knights for side 1 in the zone above. This statement is what makes KillAll worth keeping
  // on a map without heroes.
  const Block spawn{blk::Spawn{1, "Knight", Val{val::Num{2}}, Val{val::Num{1}}, Place{PlaceKind::Zone, "gate"}, ""}};
  m.scripts.triggers = {TriggerDoc{"raid", TriggerKind{trig::Timer{10, false}}, true, true, {spawn}}};

  Game game = start_doc_mission(m, 0, 3, false);
  ASSERT_EQ(game.mission->goals, (std::vector<Goal>{{GoalKind::KillAll, 0}}));
  EXPECT_TRUE(game.mission->heroes_due);
  EXPECT_FALSE(goal_met(game, GoalKind::KillAll, 0));
  // 250 ticks are 5 s, half of the trigger's 10 s. No hero is alive yet, and without the wait the
  // goal would count as met and end the mission here.
  step_game(game, {}, 5 * 50);
  EXPECT_EQ(game.state, STATE_PLAYING);
  const std::optional<Game> saved = game_from_json(game_to_json(game));
  ASSERT_TRUE(saved && saved->mission);
  EXPECT_TRUE(saved->mission->heroes_due);

  // Six more seconds make 11 s in all, past the timer. Once the knights are on the map the wait is
  // over and the goal depends on them alone.
  step_game(game, {}, 6 * 50);
  EXPECT_FALSE(game.mission->heroes_due);
  ASSERT_EQ(std::ranges::count_if(game.ents, [](const Ent& e) { return e.alive && e.hero; }), 2);
  EXPECT_EQ(game.state, STATE_PLAYING);
  for (Ent& e : game.ents) {
    // Takes the knights out directly instead of through a fight; the win is then found by the next
    // tick.
    if (e.hero) e.alive = false;
  }
  step_game(game, {}, 1);
  EXPECT_EQ(game.state, STATE_WON);

  // Without the trigger nothing brings a hero: the goal is dropped, as before.
  m.scripts.triggers.clear();
  EXPECT_TRUE(start_doc_mission(m, 0, 3, false).mission->goals.empty());
  // With a fort's garrison on the map nobody is awaited.
  MissionDoc fort = random_mission();
  fort.goals = {"KillAll"};
  EXPECT_FALSE(start_doc_mission(fort, 0, 3, false).mission->heroes_due);
}

TEST(DocMission, MatchOnAFixedMapSendsTheRivalMastersAway) {
  MissionDoc with_rivals = random_mission();
  with_rivals.size = {128, 128};
  with_rivals.gen.rivals = 2;
  with_rivals.goals = {"Rivals", "Loot(100)"};
  const Game stored = start_doc_mission(with_rivals, 0, 3, false);
  // These checks make sure the stored game does hold two rivals, their ground and both goals, so
  // that finding none of them in the match shows they were removed.
  ASSERT_EQ(stored.rivals.size(), 2u);
  ASSERT_TRUE(owns_any(stored, Side::Rival1));
  ASSERT_EQ(stored.mission->goals.size(), 2u);

  MissionDoc m = fixed_mission(stored);
  // fixed_mission brings only Loot(500), so the goals have to be copied over for Rivals to be
  // asked for at all.
  m.goals = with_rivals.goals;
  // The match clears the rival records, the parked masters, the ownership of tiles and the
  // creatures of sides 2 and 3. Goals are judged after that, which is why Rivals falls away and
  // Loot stays.
  const Game match = start_doc_mission(m, 0, 3, true);
  EXPECT_TRUE(match.rivals.empty());
  EXPECT_TRUE(match.masters.empty());
  EXPECT_FALSE(owns_any(match, Side::Rival1));
  EXPECT_FALSE(owns_any(match, Side::Rival2));
  EXPECT_TRUE(std::ranges::none_of(match.ents, [](const Ent& e) { return !e.hero && (e.side == 2 || e.side == 3); }));
  EXPECT_EQ(match.mission->goals, (std::vector<Goal>{{GoalKind::Loot, 100}}));
  // Played alone, the same stored map keeps its rivals.
  EXPECT_EQ(start_doc_mission(m, 0, 3, false).rivals.size(), 2u);
}

TEST(DocMission, SizesOutsideTheGeneratorsRangeStartSafely) {
  // Both sides are held between 64 and 256 on their own, so 20 by 400 becomes 64 by 256. The
  // generator is asked for its highest counts, and even the smallest map must still find room for
  // both rivals.
  for (const DocMapSize& size : {DocMapSize{20, 20}, DocMapSize{400, 400}, DocMapSize{20, 400}}) {
    MissionDoc m = random_mission();
    m.size = size;
    m.gen = GenDoc{.rivers = 3, .lava = 2, .forts = 3, .rivals = 2, .difficulty = 2, .surface = true};
    const Game g = start_doc_mission(m, 0, 1, false);
    EXPECT_EQ(g.map.w, std::clamp<std::uint64_t>(size.first, 64, 256));
    EXPECT_EQ(g.map.h, std::clamp<std::uint64_t>(size.second, 64, 256));
    EXPECT_EQ(g.rivals.size(), 2u);
  }
}

TEST(DocMission, MatchMissionsAndTheirCycle) {
  auto mission = [](std::uint64_t w, std::uint64_t h, std::vector<std::string> goals) {
    MissionDoc m;
    m.size = {w, h};
    m.goals = std::move(goals);
    return m;
  };
  std::vector<MissionDoc> missions = {
      mission(96, 80, {"Heart"}),             // 0
      mission(72, 64, {"Heart"}),             // too small
      mission(96, 96, {"Rivals"}),            // Rivals only
      mission(72, 72, {"Rivals", "bogus"}),   // nothing but Rivals
      mission(72, 72, {"Rivals", "Loot(5)"}),  // 4
      mission(200, 100, {"KillAll"}),         // 5
      mission(96, 96, {}),                    // no goal and no script that wins
      mission(96, 96, {}),                    // 7: no goal, won by its boss trigger
      mission(96, 96, {"Rivals"}),            // Rivals with a boss trigger stays out
  };
  // Missions 7 and 8 get the same winning trigger. It admits 7, which has no goals, but not 8,
  // whose only goal is Rivals.
  for (const std::size_t boss : {7, 8})
    missions[boss].scripts.triggers.push_back({"", {trig::UnitDies{-1, "", "boss"}}, false, true, {{blk::Win{}}}});
  // The result holds indexes into the full list, not copies, and the cycling below moves along 0,
  // 4, 5, 7.
  EXPECT_EQ(match_doc_missions(missions), (std::vector<std::uint64_t>{0, 4, 5, 7}));
  EXPECT_EQ(cycle_match_doc_mission(missions, 0, 1), 4u);
  EXPECT_EQ(cycle_match_doc_mission(missions, 0, -1), 7u);
  EXPECT_EQ(cycle_match_doc_mission(missions, 7, 1), 0u);
  EXPECT_EQ(cycle_match_doc_mission(missions, 2, 1), 4u);  // not in the list: counts from the first
  // Mission 4 is at place 1 of four; seven steps back give -6, which wraps to place 2 and so to
  // mission 5.
  EXPECT_EQ(cycle_match_doc_mission(missions, 4, -7), 5u);
  // With no mission to offer the answer is 0, so a caller must not take it as proof that mission 0
  // exists.
  EXPECT_EQ(cycle_match_doc_mission({}, 3, 1), 0u);
}

}  // namespace
}  // namespace vt
