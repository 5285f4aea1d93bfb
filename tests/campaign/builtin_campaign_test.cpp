// The story campaign's data: the 30 missions in play order, the match pickers, and
// the texts every mission names in all built-in languages.
#include "campaign/builtin_campaign.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/assets.h"
#include "i18n/i18n.h"

namespace vt {
namespace {

// Drops the leading letter and reads the rest in base 10, so "m08" gives 8. stoul throws if no
// digit follows the first character.
std::uint32_t key_number(const std::string& id) { return static_cast<std::uint32_t>(std::stoul(id.substr(1))); }

TEST(BuiltinCampaign, ThirtyMissionsWithSeedsSizesAndGoals) {
  const std::vector<MissionSpec> missions = builtin_missions();
  ASSERT_EQ(missions.size(), BUILTIN_MISSION_COUNT);
  std::set<std::string> ids;
  for (const MissionSpec& m : missions) {
    SCOPED_TRACE(m.id);
    ids.insert(m.id);
    // The seed follows the number in the key, not the position in play order: m08 stands at index
    // 10 and has seed 808.
    EXPECT_EQ(m.seed, 101 * key_number(m.id));
    EXPECT_FALSE(m.goals.empty());
    // Waves come from the generated gate or a fortress gate, never from nowhere.
    const bool fort_gate = !m.forts.empty() && m.forts.front().gate;
    if (m.waves) {
      EXPECT_TRUE(m.gate || fort_gate);
    } else {
      // A mission without waves has to carry exactly 300, so a wave time set on a mission whose
      // waves flag is off shows up here.
      EXPECT_EQ(m.first_wave, 300.0f);
    }
    // Gate defenders need a fortress whose gate flag is set, and only the first fortress counts
    // for this.
    if (m.gate_defenders) {
      EXPECT_TRUE(fort_gate);
    }
  }
  // The set drops duplicates, so a repeated key would make it smaller than the mission count.
  EXPECT_EQ(ids.size(), BUILTIN_MISSION_COUNT) << "every key once";
  EXPECT_EQ(missions.front().id, "m01");
  EXPECT_EQ(missions.front().width, 64u);
  EXPECT_EQ(missions.front().height, 64u);
  EXPECT_EQ(missions.back().id, "m30");
  EXPECT_EQ(missions.back().width, 176u);
  EXPECT_EQ(missions.back().height, 176u);
  EXPECT_EQ(missions.back().surface, 0.48f);
  // Indices are play positions and differ from key numbers once the order departs from them, hence
  // the keys noted beside these lines.
  EXPECT_EQ(missions[10].time_limit, 900.0f);  // m08, the raid
  EXPECT_EQ(missions[20].portals, 0u);         // m15: no portal, only veterans
}

TEST(BuiltinCampaign, GoalsAndTheirNumbers) {
  using K = GoalKind;
  // One inner list per mission, in play order. The comparison is by vector equality, so the order
  // of goals within a mission counts too: index 6 must list Freed before Shards.
  const std::vector<std::vector<Goal>> expected = {
      {{K::Shards}},  {{K::Shards}},          {{K::KillAll}},  {{K::Survive, 4}},  {{K::Rivals}},
      {{K::Loot, 6000}}, {{K::Freed, 1}, {K::Shards}}, {{K::Heart}}, {{K::Shards}}, {{K::Rivals}},
      {{K::Loot, 8000}}, {{K::Shards}},        {{K::Survive, 6}}, {{K::Springs, 3}}, {{K::KillAll}},
      {{K::Rivals}},  {{K::Heart}, {K::Shards}}, {{K::Loot, 13000}}, {{K::Towers}}, {{K::Rivals}},
      {{K::KillAll}}, {{K::Heart}},           {{K::Freed, 2}, {K::Springs, 2}}, {{K::Shards}, {K::Loot, 6000}},
      {{K::Rivals}},  {{K::Heart}},           {{K::Shards}},   {{K::Shards}, {K::Springs, 2}}, {{K::Heart}, {K::Shards}},
      {{K::Rivals}, {K::Heart}},
  };
  const std::vector<MissionSpec> missions = builtin_missions();
  ASSERT_EQ(expected.size(), missions.size());
  for (std::size_t pos = 0; pos < missions.size(); ++pos) EXPECT_EQ(missions[pos].goals, expected[pos]) << pos;
}

TEST(BuiltinCampaign, WaveFlagsBelongToTheirMissions) {
  std::set<std::string> waves, gate, defenders;
  for (const MissionSpec& m : builtin_missions()) {
    if (m.waves) waves.insert(m.id);
    if (m.gate) gate.insert(m.id);
    if (m.gate_defenders) defenders.insert(m.id);
  }
  // The waves set is exactly the union of the two below it: three missions send waves from the
  // generated gate, three from a fortress with gate defenders. A mission added to one of those
  // sets belongs in this one as well.
  EXPECT_EQ(waves, (std::set<std::string>{"m04", "m10", "m25", "m16", "m20", "m30"}));
  EXPECT_EQ(gate, (std::set<std::string>{"m04", "m10", "m25"}));
  EXPECT_EQ(defenders, (std::set<std::string>{"m16", "m20", "m30"}));
  const std::vector<MissionSpec> missions = builtin_missions();
  EXPECT_EQ(missions[3].first_wave, 270.0f);
  // The wave limits at indices 3 and 12 equal the numbers of their Survive goals, 4 and 6, in the
  // goal table above.
  EXPECT_EQ(missions[3].wave_limit, 4u);
  EXPECT_EQ(missions[12].wave_limit, 6u);
  EXPECT_EQ(missions[15].wave_limit, 0u);
  EXPECT_EQ(missions[29].first_wave, 420.0f);
}

// Counts per table and a row from each, so a row that slipped to another key or
// lost a field shows.
TEST(BuiltinCampaign, SideTablesLandOnTheirMissions) {
  const std::vector<MissionSpec> missions = builtin_missions();
  std::size_t rivers = 0, forts = 0, units = 0, rivals = 0, clearings = 0, cells = 0;
  for (const MissionSpec& m : missions) {
    rivers += m.rivers.size();
    forts += m.forts.size();
    units += m.units.size();
    rivals += m.rivals.size();
    clearings += m.clearings.size();
    cells += m.cells.size();
    // Looks at the first goal only, which suffices while Rivals stands first wherever it occurs,
    // as in the goal table. front() needs a non-empty list; the first test checks that there is
    // one.
    if (m.goals.front().kind == GoalKind::Rivals) {
      EXPECT_FALSE(m.rivals.empty()) << m.id;
    }
  }
  EXPECT_EQ(rivers, 23u);
  EXPECT_EQ(forts, 28u);
  EXPECT_EQ(units, 12u);
  EXPECT_EQ(rivals, 8u);
  EXPECT_EQ(clearings, 13u);
  EXPECT_EQ(cells, 6u);

  // Index 23 holds m17, since the index is the play position. A change of play order means
  // changing these indices along with the goal table.
  const MissionSpec& m17 = missions[23];
  ASSERT_EQ(m17.rivers.size(), 3u);
  EXPECT_EQ(m17.rivers[2], (RiverSpec{0.50f, 4, 2, false, false}));

  const MissionSpec& m20 = missions[28];
  ASSERT_EQ(m20.forts.size(), 1u);
  const FortSpec& grand = m20.forts[0];
  // Entrances are side numbers. By the m11 line below, 3, 0, 2 stand for W, N, S, so this fortress
  // opens to the west only.
  EXPECT_EQ(grand.entrances, (std::vector<std::uint64_t>{3}));
  EXPECT_EQ(grand.towers.size(), 8u);
  EXPECT_EQ(grand.towers.back(), TowerKind::Magic);
  EXPECT_EQ(grand.captain, static_cast<std::uint8_t>(CreatureKind::Paladin));
  EXPECT_EQ(grand.captain_level, 10u);
  EXPECT_EQ(grand.vaults, 4u);
  EXPECT_EQ(grand.vault_gold, 3000u);
  EXPECT_TRUE(grand.gate);
  EXPECT_EQ(missions[14].forts[0].entrances, (std::vector<std::uint64_t>{3, 0, 2}));  // m11: W, N, S

  const MissionSpec& m15 = missions[20];
  ASSERT_EQ(m15.units.size(), 8u);
  EXPECT_EQ(m15.units.front(), (UnitSpec{CreatureKind::Ogre, 5}));
  EXPECT_EQ(m15.units.back(), (UnitSpec{CreatureKind::Mage, 3}));

  EXPECT_EQ(missions[29].rivals[1], (RivalSpec{0.86f, 0.85f, 2, 3}));
  EXPECT_EQ(missions[13].clearings[1], (ClearingSpec{0.60f, 0.75f, 2, 800, true, true}));
  ASSERT_EQ(missions[22].cells.size(), 3u);
  // A cell may hold gold without a creature; NO_CREATURE marks that case.
  EXPECT_EQ(missions[22].cells[2].kind, NO_CREATURE);
  EXPECT_EQ(missions[22].cells[2].gold, 3000u);
}

TEST(BuiltinCampaign, MatchMissionsAreTheLargeOnesWithMoreThanRivals) {
  // Positions, not key numbers. Of 0 to 29, seven are left out: 0 and 1 for their size, and 4, 9,
  // 15, 19 and 24 because Rivals is their only goal. That leaves 23, the cycle length in the next
  // test.
  EXPECT_EQ(match_missions(), (std::vector<std::uint64_t>{2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 20, 21,
                                                          22, 23, 25, 26, 27, 28, 29}));
  EXPECT_FALSE(is_match_mission(1));   // m02 is 72 by 64
  EXPECT_FALSE(is_match_mission(4));   // m21 only has Rivals
  EXPECT_TRUE(is_match_mission(29));   // m30 has Heart besides Rivals
  EXPECT_FALSE(is_match_mission(30));  // past the end
  // The largest index must be answered with false too, without reading outside the mission list.
  EXPECT_FALSE(is_match_mission(UINT64_MAX));
}

TEST(BuiltinCampaign, CycleWrapsBothWays) {
  struct Case {
    std::uint64_t current;
    std::int32_t step;
    std::uint64_t expected;
  };
  // Steps move through the 23 match missions, not through raw positions, so 8 goes to 10. A
  // current position that is not a match mission counts as the first entry: 0 with step 1 gives 3,
  // and 4 with step 0 gives 2. Steps wrap modulo 23: INT32_MAX leaves 5, which is entry 8, and
  // INT32_MIN leaves -6, which is entry 17 of the list, position 23. Negating INT32_MIN in 32 bits
  // would overflow.
  const Case cases[] = {
      {0, 1, 3},    {0, -1, 29},   {2, 1, 3},   {29, 1, 2},  {2, -1, 29},  {8, 1, 10},
      {3, 0, 3},    {4, 0, 2},     {2, 23, 2},  {2, -24, 29}, {999, 1, 3}, {2, INT32_MIN, 23},
      {2, INT32_MAX, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cycle_match_mission(c.current, c.step), c.expected) << c.current << " step " << c.step;
}

TEST(BuiltinCampaign, EveryCampaignTextExistsInAllLanguages) {
  auto texts_of = [](std::string_view code) {
    auto bytes = embedded_asset("lang/" + std::string(code) + ".txt");
    // The string_view only refers to the embedded bytes and takes its length from them, so no
    // terminating zero is needed.
    return parse_language_file(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  };
  std::set<std::string> keys = {"camp.title", "camp.epilogue", "camp.mission_title", "camp.goals",
                                "camp.time_limit", "camp.new_tools", "camp.carry"};
  for (const MissionSpec& m : builtin_missions()) {
    keys.insert("camp." + m.id + ".title");
    keys.insert("camp." + m.id + ".story");
  }
  // Adds the "camp." keys that only the English file names, so a text added there must be
  // translated into the other languages too. The fixed and per-mission keys above keep English
  // itself from lacking one.
  for (const auto& [key, text] : texts_of("en"))
    if (key.starts_with("camp.")) keys.insert(key);
  for (std::string_view code : LANGUAGE_CODES) {
    SCOPED_TRACE(code);
    const LangTexts texts = texts_of(code);
    // An unknown asset path yields empty bytes, so a missing file should end the test here instead
    // of reporting key after key.
    ASSERT_FALSE(texts.empty()) << "language file missing";
    for (const std::string& key : keys) {
      auto found = texts.find(key);
      // Has to be an ASSERT: the next line dereferences the iterator, which must not be end().
      ASSERT_NE(found, texts.end()) << key;
      EXPECT_FALSE(found->second.empty()) << key;
    }
  }
}

}  // namespace
}  // namespace vt
