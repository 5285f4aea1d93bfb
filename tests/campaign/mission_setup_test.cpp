/*
 * Builds whole worlds from mission records and compares them with what the records ask for: map
 * tiles, forts, units, goals, tools and the first message. Several cases take one record that
 * fills in every kind of part, change a field or two and look at what differs, while others start
 * the built-in missions by position or work out a fort's layout without a world. No world is
 * stepped, so each check sees the state exactly as set-up left it. Units are checked by their
 * order in the entity list, start units before carried creatures, because that order also decides
 * their places around the core.
 */
#include "campaign/mission_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "campaign/builtin_campaign.h"
#include "campaign/tool_unlock.h"
#include "savegame/game_json.h"

namespace vt {
namespace {

// A mission that uses every part record: a river, a fort with the gate and a shard,
// a clearing with spring and hoard, a captive cell, a rival and start units.
MissionSpec full_spec() {
  MissionSpec s;
  s.id = "m_test";
  // Width and height differ so that swapped axes would show, and both lie inside the 64 to 256
  // tiles the generator makes, so the positions expected below can be worked out from these
  // numbers.
  s.width = 96;
  s.height = 80;
  s.seed = 4242;
  s.gold = 900.0f;
  s.goals = {{GoalKind::Heart, 0}, {GoalKind::Rivals, 0}, {GoalKind::Loot, 2000}};
  s.rivers = {RiverSpec{.at = 0.3f, .width = 3, .bridges = 2}};
  FortSpec fort;
  fort.x = 0.7f;
  fort.y = 0.5f;
  fort.width = 17;
  fort.captain = static_cast<std::uint8_t>(CreatureKind::Paladin);
  fort.captain_level = 4;
  fort.garrison = 3;
  fort.patrols = 1;
  fort.level = 2;
  fort.vaults = 2;
  fort.vault_gold = 800;
  fort.shards = 1;
  fort.gate = true;
  fort.entrances = {3};
  fort.towers = {TowerKind::Arrow, TowerKind::Cannon};
  s.forts = {fort};
  s.clearings = {ClearingSpec{.x = 0.45f, .y = 0.25f, .radius = 3, .gold = 1500, .lava = false, .spring = true}};
  s.cells = {CellSpec{.kind = static_cast<std::uint8_t>(CreatureKind::Ogre), .level = 3, .x = 0.45f, .y = 0.75f,
                      .gold = 400}};
  s.rivals = {RivalSpec{.x = 0.85f, .y = 0.15f, .difficulty = 1, .side = 2}};
  s.units = {{CreatureKind::Kobold, 2}, {CreatureKind::Spider, 0}};
  s.waves = true;
  s.wave_limit = 4;
  s.first_wave = 420.0f;
  s.time_limit = 1800.0f;
  return s;
}

// Tiles are stored row by row: on the 96 wide map (43, 20) is entry 20 * 96 + 43 = 1963. Nothing
// checks the range, so callers must pass a position inside the map.
const Tile& tile(const Game& g, std::int32_t x, std::int32_t y) {
  return g.map.t[static_cast<std::size_t>(y) * g.map.w + static_cast<std::size_t>(x)];
}

// Collects the player's creatures in entity order, which the cases rely on when they index the
// result. Workers are left out, and so is the chained captive, which would otherwise be counted as
// a start unit. The pointers lead into the game's own list, so the game must outlive them and its
// list must not change meanwhile.
std::vector<const Ent*> own_non_workers(const Game& g) {
  std::vector<const Ent*> out;
  for (const Ent& e : g.ents) {
    if (!e.hero && e.side == 0 && e.kind != CreatureKind::Worker && !e.chained) out.push_back(&e);
  }
  return out;
}

TEST(MissionSetup, SameInputsGiveTheSameWorldAndAnotherSeedAnother) {
  const MissionSpec spec = full_spec();
  const std::string first = game_to_json(setup_mission(spec, 7, std::nullopt, false));
  // Two failed conversions would give equal empty strings, so the comparison below means something
  // only once this holds.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, game_to_json(setup_mission(spec, 7, std::nullopt, false)));
  MissionSpec other = spec;
  // One step in the seed, from 4242 to 4243, with all else equal, has to be enough to change the
  // world.
  other.seed = 4243;
  EXPECT_NE(first, game_to_json(setup_mission(other, 7, std::nullopt, false)));
}

TEST(MissionSetup, StampsEveryPartOfTheSpec) {
  const MissionSpec spec = full_spec();
  // Position 7 sits on the edge of the unlock table: a tool given from 7 is present and one given
  // from 8 is not, so an error of one position shows either way.
  const Game g = setup_mission(spec, 7, std::nullopt, false);
  ASSERT_EQ(g.map.w, 96u);
  ASSERT_EQ(g.map.h, 80u);
  EXPECT_FLOAT_EQ(g.gold, 900.0f);

  // Clearing: spring at the centre, four quarter hoards beside it.
  const std::int32_t cx = 43, cy = 20;  // int(0.45 * 96), int(0.25 * 80)
  EXPECT_EQ(tile(g, cx, cy).k, TileKind::ManaSpring);
  for (auto [x, y] : {std::pair{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}}) {
    EXPECT_EQ(tile(g, x, y).k, TileKind::Treasury);
    // The clearing's 1500 gold is split evenly over the four tiles: 1500 / 4 = 375.
    EXPECT_EQ(tile(g, x, y).g, 375);
  }

  // Cell: an ogre chained in the middle of a floor square, hoards in its corners.
  const std::int32_t kx = 43, ky = 60;  // int(0.45 * 96), int(0.75 * 80)
  // Two tiles out from the centre on both axes is a corner of a square five tiles wide. Its hoard
  // is a quarter of the cell's 400 gold, hence 100.
  EXPECT_EQ(tile(g, kx - 2, ky - 2).k, TileKind::Treasury);
  EXPECT_EQ(tile(g, kx - 2, ky - 2).g, 100);
  EXPECT_EQ(tile(g, kx - 2, ky - 2).rs, 2);
  // A unit stands in the middle of its tile, so the half is added to the whole tile numbers; both
  // are exact in a float and can be compared with ==.
  const bool chained_ogre = std::ranges::any_of(g.ents, [&](const Ent& e) {
    return e.chained && e.kind == CreatureKind::Ogre && e.level == 3 && e.x == kx + 0.5f && e.y == ky + 0.5f;
  });
  EXPECT_TRUE(chained_ogre);

  ASSERT_EQ(g.rivals.size(), 1u);
  EXPECT_EQ(g.rivals[0].side, 2);

  ASSERT_TRUE(g.mission.has_value());
  const MissionState& m = *g.mission;
  EXPECT_EQ(m.goals, spec.goals);
  EXPECT_EQ(m.index, 7u);
  EXPECT_EQ(m.shards, 1u);
  EXPECT_TRUE(m.heart);  // the fort holds the gate
  EXPECT_TRUE(g.gate_on);
  EXPECT_TRUE(m.waves);
  EXPECT_EQ(m.wave_limit, 4u);
  EXPECT_FLOAT_EQ(m.time_limit, 1800.0f);
  EXPECT_FLOAT_EQ(g.wave_timer, 420.0f);
  ASSERT_EQ(m.tools.size(), TOOL_UNLOCK_MISSION.size());
  EXPECT_TRUE(m.tools[15]);    // cannon, from 7
  EXPECT_FALSE(m.tools[12]);   // torture, from 8
  EXPECT_TRUE(g.known[15]);
  // Tool 12 is not given yet at this position but can already be researched, while tool 20 is
  // still out of reach for research too.
  EXPECT_TRUE(g.researchable[12]);
  EXPECT_FALSE(g.researchable[20]);

  // Start units on the ring, level 0 counted as 1.
  const auto units = own_non_workers(g);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0]->kind, CreatureKind::Kobold);
  EXPECT_EQ(units[0]->level, 2u);
  EXPECT_EQ(units[1]->kind, CreatureKind::Spider);
  EXPECT_EQ(units[1]->level, 1u);

  ASSERT_FALSE(g.messages.empty());
  EXPECT_EQ(g.messages.back().key, "msg.mission_start");
  // The argument is a text key made from the mission's id, "m_test", and not the finished title.
  EXPECT_EQ(g.messages.back().args, std::vector<std::string>{"@camp.m_test.title"});
}

TEST(MissionSetup, MatchModeDropsRivalsAndTheirGoal) {
  struct Case {
    std::vector<Goal> goals;
    std::vector<Goal> kept;
  };
  // The goal to be dropped stands first, alone and in the middle. Alone it leaves an empty list,
  // and in the middle the goals around it must keep their order and amounts.
  const Case cases[] = {
      {{{GoalKind::Rivals, 0}, {GoalKind::Heart, 0}}, {{GoalKind::Heart, 0}}},
      {{{GoalKind::Rivals, 0}}, {}},
      {{{GoalKind::Loot, 5}, {GoalKind::Rivals, 0}, {GoalKind::Shards, 0}}, {{GoalKind::Loot, 5}, {GoalKind::Shards, 0}}},
  };
  for (const Case& c : cases) {
    MissionSpec spec = full_spec();
    spec.goals = c.goals;
    const Game match = setup_mission(spec, 29, std::nullopt, true);
    EXPECT_EQ(match.mission->goals, c.kept);
    EXPECT_TRUE(match.rivals.empty());
    // The same record outside match mode keeps its full list, so the goals are dropped by the mode
    // and not by the position.
    EXPECT_EQ(setup_mission(spec, 29, std::nullopt, false).mission->goals, c.goals);
  }
}

TEST(MissionSetup, NoGateAnywhereMeansNoHeart) {
  MissionSpec spec = full_spec();
  // This fort held the only gate in the record, so without it the gate has no hit points and the
  // mission no heart.
  spec.forts[0].gate = false;
  const Game g = setup_mission(spec, 0, std::nullopt, false);
  EXPECT_FLOAT_EQ(g.gate_hp, 0.0f);
  EXPECT_FALSE(g.gate_on);
  EXPECT_FALSE(g.mission->heart);
}

TEST(MissionSetup, CarryFollowsTheStartUnitsOnTheRing) {
  Carry carry;
  carry.creatures = {{CreatureKind::Mage, 5, 120.0f}, {CreatureKind::Bat, 2, 7.5f}};
  carry.gold = 250.0f;
  carry.rune_free = 2;
  carry.rune_final = 1;
  carry.talents.xp = 33.0f;
  carry.talents.lv = {1, 0, 2, 0};
  const MissionSpec spec = full_spec();
  // The same mission without a carry gives the baseline, so the rune checks hold whatever number
  // of runes set-up itself hands out.
  const Game plain = setup_mission(spec, 3, std::nullopt, false);
  const Game g = setup_mission(spec, 3, carry, false);
  // The carried gold is added to the mission's own: 900 + 250 = 1150.
  EXPECT_FLOAT_EQ(g.gold, 1150.0f);
  EXPECT_EQ(g.rune_free, plain.rune_free + 2);
  EXPECT_EQ(g.rune_final, plain.rune_final + 1);
  EXPECT_FLOAT_EQ(g.talents.xp, 33.0f);
  EXPECT_EQ(g.talents.lv[2], 2);

  const auto units = own_non_workers(g);
  ASSERT_EQ(units.size(), 4u);
  // Entries 0 and 1 are the record's kobold and spider, so the first carried creature is entry 2.
  const Ent& mage = *units[2];
  EXPECT_EQ(mage.kind, CreatureKind::Mage);
  EXPECT_EQ(mage.level, 5u);
  EXPECT_FLOAT_EQ(mage.xp, 120.0f);
  EXPECT_FLOAT_EQ(mage.happy, 1.0f);
  // Third on the ring: angle 1.8 radians around the core's centre.
  const float cx = static_cast<float>(g.map.core.x) + 1.5f, cy = static_cast<float>(g.map.core.y) + 1.5f;
  // Places on the ring are 0.9 radians apart and 3.2 tiles from the centre, so entry 2 stands at 2
  // * 0.9 = 1.8.
  EXPECT_NEAR(mage.x, cx + 3.2f * std::cos(1.8f), 1e-4f);
  EXPECT_NEAR(mage.y, cy + 3.2f * std::sin(1.8f), 1e-4f);
  EXPECT_EQ(units[3]->kind, CreatureKind::Bat);
}

// The generator makes every map 64..256 tiles a side; what set-up stamps must land on
// that map, not on the size the mission record asked for.
TEST(MissionSetup, SizesOutsideTheGeneratorsRangeStartSafely) {
  for (const std::uint64_t side : {std::uint64_t{20}, std::uint64_t{400}}) {
    MissionSpec spec = full_spec();
    spec.width = side;
    spec.height = side;
    const Game g = setup_mission(spec, 5, std::nullopt, false);
    // The side that is really built: 20 becomes 64 and 400 becomes 256.
    const std::uint64_t real = std::clamp<std::uint64_t>(side, 64, 256);
    ASSERT_EQ(g.map.w, real);
    ASSERT_EQ(g.map.h, real);
    ASSERT_EQ(g.map.t.size(), real * real);
    ASSERT_EQ(g.rivals.size(), 1u);
    // The bound is 54 on the small map and 246 on the large one. A negative position would turn
    // into a huge number in the unsigned cast and fail here too.
    EXPECT_LE(static_cast<std::uint64_t>(g.rivals[0].core.x), real - 10);
    // Fractions must be taken of the real side: 0.45 of 64 gives column 28, where the requested 20
    // would have given 9. On the large map it is 115, not 180.
    const auto c = static_cast<std::int32_t>(0.45f * static_cast<float>(real));
    EXPECT_EQ(tile(g, c, static_cast<std::int32_t>(0.25f * static_cast<float>(real))).k, TileKind::ManaSpring);
    for (const Ent& e : g.ents) {
      EXPECT_LT(e.x, static_cast<float>(real));
      EXPECT_LT(e.y, static_cast<float>(real));
    }
  }
}

TEST(MissionSetup, FortLayoutOrdersItsHeroesAndStaysInsideTheMap) {
  FortSpec fort;
  fort.captain = static_cast<std::uint8_t>(CreatureKind::Giant);
  fort.captain_level = 6;
  fort.garrison = 8;
  fort.patrols = 2;
  fort.level = 3;
  fort.shards = 2;
  fort.gate = true;
  fort.x = 0.5f;
  fort.y = 0.5f;
  const FortLayout l = fort_layout(fort, 100, 80);
  // The captain comes first at his own level, 6, and the eight others follow at the fort's level,
  // 3. That makes nine, and it is why the loop below compares with entry k + 1.
  ASSERT_EQ(l.garrison.size(), 9u);
  EXPECT_EQ(l.garrison[0], FortUnit(CreatureKind::Giant, 6));
  const CreatureKind cycle[] = {CreatureKind::Knight, CreatureKind::Archer, CreatureKind::Knight, CreatureKind::Priest,
                                CreatureKind::Dwarf,  CreatureKind::Archer, CreatureKind::Knight, CreatureKind::Knight};
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(l.garrison[k + 1], FortUnit(cycle[k], 3)) << k;
  ASSERT_EQ(l.patrols.size(), 2u);
  EXPECT_EQ(l.patrols[0], (std::vector<FortUnit>{{CreatureKind::Knight, 3}, {CreatureKind::Knight, 3}}));
  EXPECT_EQ(l.patrols[1], (std::vector<FortUnit>{{CreatureKind::Archer, 3}, {CreatureKind::Knight, 3}}));
  // The position is the fort's corner, not its centre: the centre is tile 50, and half of the 15
  // tile width, rounded down, is 7.
  EXPECT_EQ(l.x, 50 - 7);
  EXPECT_EQ(l.y, 40 - 7);
  EXPECT_TRUE(l.shard);
  EXPECT_TRUE(l.hero_gate);

  fort.x = 0.99f;
  fort.y = 0.0f;
  const FortLayout edge = fort_layout(fort, 100, 80);
  // Centred on tile 99 the fort would start at 92 and run past the edge, so it is pushed back to
  // 82, which leaves three tiles free behind it. On the other axis a start of -7 is raised to 3.
  EXPECT_EQ(edge.x, 100 - 15 - 3);
  EXPECT_EQ(edge.y, 3);
  // A map too small for the fort keeps it at the border rather than past the edge.
  EXPECT_EQ(fort_layout(fort, 20, 20).x, 3);
}

// Finds a mission by id so that the cases don't depend on its place in the table. An unknown id
// fails the test but does not stop it: the table's length is returned, which is a position past
// the end.
std::uint64_t position_of(std::string_view id) {
  const auto missions = builtin_missions();
  const auto it = std::ranges::find(missions, id, &MissionSpec::id);
  EXPECT_NE(it, missions.end()) << id;
  return static_cast<std::uint64_t>(it - missions.begin());
}

TEST(MissionSetup, BuiltinMissionsStartAsTheirTablesSay) {
  const Game m01 = start_builtin_mission(position_of("m01"), std::nullopt, false);
  EXPECT_FLOAT_EQ(m01.gate_hp, 0.0f);
  EXPECT_FALSE(m01.gate_on);
  EXPECT_FALSE(m01.mission->heart);

  const Game m04 = start_builtin_mission(position_of("m04"), std::nullopt, false);
  EXPECT_TRUE(m04.mission->heart);  // the generator's gate
  EXPECT_TRUE(m04.mission->waves);
  EXPECT_EQ(m04.mission->wave_limit, 4u);
  EXPECT_TRUE(m04.rivals.empty());

  const Game m06 = start_builtin_mission(position_of("m06"), std::nullopt, false);
  EXPECT_TRUE(m06.mission->heart);  // the fort's gate
  EXPECT_TRUE(m06.gate_on);

  const Game m30 = start_builtin_mission(29, std::nullopt, true);
  EXPECT_EQ(m30.mission->goals, (std::vector<Goal>{{GoalKind::Heart, 0}}));
  EXPECT_TRUE(m30.rivals.empty());
  // The same position outside match mode does have rivals, so the empty list above comes from the
  // mode and not from the mission.
  EXPECT_FALSE(start_builtin_mission(29, std::nullopt, false).rivals.empty());

  // A position past the end plays the last mission, counted at its own position.
  const Game beyond = start_builtin_mission(99, std::nullopt, false);
  EXPECT_EQ(beyond.mission->index, 99u);
  EXPECT_EQ(beyond.map.w, m30.map.w);
  EXPECT_EQ(beyond.messages.back().args, std::vector<std::string>{"@camp.m30.title"});
}

TEST(MissionSetup, CarriedCreaturesJoinTheRingAfterTheStartUnits) {
  Carry carry;
  carry.creatures = {{CreatureKind::Wyrm, 6, 10.0f}};
  const Game g = start_builtin_mission(position_of("m15"), carry, false);  // eight start units
  const auto units = own_non_workers(g);
  ASSERT_EQ(units.size(), 9u);
  const Ent& wyrm = *units[8];
  ASSERT_EQ(wyrm.kind, CreatureKind::Wyrm);
  const float cx = static_cast<float>(g.map.core.x) + 1.5f, cy = static_cast<float>(g.map.core.y) + 1.5f;
  // The ninth unit is entry 8, at 8 * 0.9 = 7.2 radians. That is more than a full turn of about
  // 6.28, so the ring simply goes round again at the same distance.
  EXPECT_NEAR(wyrm.x, cx + 3.2f * std::cos(7.2f), 1e-3f);
  EXPECT_NEAR(wyrm.y, cy + 3.2f * std::sin(7.2f), 1e-3f);
}

}  // namespace
}  // namespace vt
