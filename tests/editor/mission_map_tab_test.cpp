// The mission page's Map tab: each generator row's step within its limits, the world
// "Generate and paint" opens (its run seed, the mission's scripts left out), opening a
// painted map, and turning it back into a random one.
#include <gtest/gtest.h>

#include <limits>

#include "base/utf8.h"
#include "campaign/doc_mission.h"
#include "page_driver.h"
#include "savegame/game_json.h"

namespace vt {
namespace {

struct MissionMapTab : testing::PageDriver {
  MissionMapTab() {
    state.page = editor_page::Mission{0};
    state.mission_tab = 2;
  }
  MissionDoc& mission() { return state.doc.missions[0]; }
  // Rows are 32 pixels apart and the extra 10 puts the pointer inside the row: row 9 gives 153.6 +
  // 288 + 10 = 451.6.
  static float row_y(int row) { return 153.6f + 32.0f * static_cast<float>(row) + 10; }
  // The x positions of a row's two step buttons, 480 and 312.
  static constexpr float UP = 300 + 192 - 12, DOWN = 300 + 12;
};

// The numeric generator rows, in row order.
enum class GenRow { Width, Height, Seed, Rivers, Lava, Forts, Rivals, Difficulty, Portals };

// Widens every numeric field to one type, so that a single table of cases can cover rows whose
// fields differ in size.
std::uint64_t gen_value(const MissionDoc& m, GenRow r) {
  switch (r) {
    case GenRow::Width: return m.size.first;
    case GenRow::Height: return m.size.second;
    case GenRow::Seed: return m.seed;
    case GenRow::Rivers: return m.gen.rivers;
    case GenRow::Lava: return m.gen.lava;
    case GenRow::Forts: return m.gen.forts;
    case GenRow::Rivals: return m.gen.rivals;
    case GenRow::Difficulty: return m.gen.difficulty;
    case GenRow::Portals: return m.portals;
  }
  // The switch has no default, which lets compilers point out a row without a case; this return is
  // for a value outside the enum.
  return 0;
}
void set_gen_value(MissionDoc& m, GenRow r, std::uint64_t v) {
  // Cuts the value to 8 bits, so the cases for the rows stored as bytes must stay below 256.
  const auto byte = static_cast<std::uint8_t>(v);
  switch (r) {
    case GenRow::Width: m.size.first = v; break;
    case GenRow::Height: m.size.second = v; break;
    case GenRow::Seed: m.seed = static_cast<std::uint32_t>(v); break;
    case GenRow::Rivers: m.gen.rivers = byte; break;
    case GenRow::Lava: m.gen.lava = byte; break;
    case GenRow::Forts: m.gen.forts = byte; break;
    case GenRow::Rivals: m.gen.rivals = byte; break;
    case GenRow::Difficulty: m.gen.difficulty = byte; break;
    case GenRow::Portals: m.portals = v; break;
  }
}

TEST_F(MissionMapTab, GeneratorRowsStayWithinTheirLimits) {
  // Sizes go in steps of 8 from 48 to 256, the seed in steps of 1, and the small counts stop at
  // their own ends.
  const struct {
    GenRow row;
    // The start may lie outside the limits, and one step then brings it to the nearest end: height
    // 300 down gives 256, not 292, and difficulty 5 down gives 2, not 4.
    std::uint64_t from;
    float at;
    // Shift widens the seed's step to 10, but width still moves by 8 (96 to 104) and portals by 1
    // (2 to 3).
    bool shift;
    // The seed stops at 0 going down, yet wraps at the top of its 32 bits: 4294967290 + 10 passes
    // 4294967296 by 4, so 4 is expected.
    std::uint64_t to;
  } cases[] = {
      {GenRow::Width, 52, DOWN, false, 48},          {GenRow::Width, 40, UP, false, 48},
      {GenRow::Width, 48, DOWN, false, 48},          {GenRow::Width, 96, UP, true, 104},
      {GenRow::Height, 256, UP, false, 256},         {GenRow::Height, 300, DOWN, false, 256},
      {GenRow::Seed, 3, DOWN, true, 0},              {GenRow::Seed, 0, DOWN, false, 0},
      {GenRow::Seed, 4294967295u, UP, false, 0},     {GenRow::Seed, 4294967290u, UP, true, 4},
      {GenRow::Seed, 10, UP, true, 20},              {GenRow::Rivers, 3, UP, true, 3},
      {GenRow::Lava, 1, UP, false, 2},               {GenRow::Forts, 0, DOWN, false, 0},
      {GenRow::Rivals, 2, UP, false, 2},             {GenRow::Difficulty, 2, UP, false, 2},
      {GenRow::Difficulty, 5, DOWN, false, 2},       {GenRow::Portals, 0, DOWN, false, 0},
      {GenRow::Portals, 6, UP, false, 6},            {GenRow::Portals, 2, UP, true, 3},
  };
  for (const auto& c : cases) {
    set_gen_value(mission(), c.row, c.from);
    // The enum value doubles as the row number on the page, so the order of GenRow must follow the
    // order of the rows.
    click(c.at, row_y(static_cast<int>(c.row)), c.shift);
    EXPECT_EQ(gen_value(mission(), c.row), c.to) << "row " << static_cast<int>(c.row) << " from " << c.from
                                            << (c.shift ? " with Shift" : "");
  }
}

TEST_F(MissionMapTab, DifficultyAndSurfaceShowTheirWords) {
  // A difficulty above the top value of 2 is still drawn with a word instead of failing.
  mission().gen.difficulty = 5;
  frame();
  EXPECT_TRUE(drew("Hard"));
  mission().gen.surface = false;
  EXPECT_TRUE(drew("Off"));
  // For an on/off row both buttons flip the value, whatever their direction: DOWN turns it on here
  // and UP turns it off. A wheel notch over the row flips it as well.
  click(DOWN, row_y(9));
  EXPECT_TRUE(mission().gen.surface);
  click(UP, row_y(9));
  EXPECT_FALSE(mission().gen.surface);
  frame({.x = 400, .y = row_y(9), .wheel = -1.0f});
  EXPECT_TRUE(mission().gen.surface);
  frame();
  EXPECT_TRUE(drew("On"));
}

TEST_F(MissionMapTab, GenerateUsesSevenTimesTheSeedAndLeavesTheScriptsOut) {
  ZoneDoc zone;
  zone.name = "gate";
  mission().zones = {zone};
  TriggerDoc trigger;
  trigger.name = "t";
  trigger.kind = TriggerKind{trig::Timer{5, false}};
  mission().scripts.triggers = {trigger};
  // Copied before the loop writes its seeds, to show at the end that generating changed nothing
  // else in the mission.
  const MissionDoc kept = mission();
  for (const std::uint32_t seed : {0u, 10u}) {
    mission().seed = seed;
    // The click below leaves for the Map page, so each round has to return to the mission first.
    state.page = editor_page::Mission{0};
    click(30, 489.6f + 10);
    ASSERT_TRUE(std::holds_alternative<editor_page::Map>(state.page));
    ASSERT_TRUE(state.map);
    MissionDoc plain = mission();
    // Only the scripts are dropped; the zones stay in the mission that the expected world is
    // started from.
    plain.scripts = {};
    // Seed 10 runs as 70, while seed 0 runs as 7, the same as a seed of 1 would, rather than as 0.
    const Game expected = start_doc_mission(plain, 0, seed == 0 ? 7 : 70, false);
    // The expected game goes through open_map_edit too, so whatever opening does to a game is on
    // both sides. Comparing the JSON compares all that a saved game holds.
    EXPECT_EQ(game_to_json(state.map->game), game_to_json(open_map_edit(expected).game)) << seed;
    // A game without a script object passes as well as one whose trigger list is empty.
    EXPECT_FALSE(state.map->game.script && !state.map->game.script->scripts.triggers.empty());
  }
  mission().seed = kept.seed;
  EXPECT_TRUE(mission() == kept) << "the mission itself is untouched and still random";
}

TEST_F(MissionMapTab, PaintedMapOpensOrTurnsRandom) {
  mission().map = MapDoc{MapDoc::Kind::Fixed, "not a world"};
  // A painted map hides the generator rows, even while its text cannot be read as a world.
  frame();
  EXPECT_TRUE(drew("Painted map"));
  EXPECT_FALSE(drew("Width"));
  EXPECT_TRUE(drew("Zones (0):"));
  click(30, 169.6f + 10);  // "Edit the map" on a text that is no world
  EXPECT_FALSE(state.map);
  EXPECT_TRUE(std::holds_alternative<editor_page::Mission>(state.page));

  // The world is started while the mission still holds the unreadable text, and only then does its
  // JSON replace that text.
  mission().map.game = game_to_json(start_doc_mission(mission(), 0, 3, false));
  click(30, 169.6f + 10);
  ASSERT_TRUE(state.map);
  EXPECT_TRUE(std::holds_alternative<editor_page::Map>(state.page));

  // Opening the map changed the page. The two buttons share one row and differ only in x, 30 and
  // 400.
  state.page = editor_page::Mission{0};
  click(400, 169.6f + 10);  // "Make it a random map"
  EXPECT_EQ(mission().map.kind, MapDoc::Kind::Random);
  // Turning random drops the painted world's text as well as changing the kind.
  EXPECT_TRUE(mission().map.game.empty());
  frame();
  EXPECT_TRUE(drew("Random map"));
  EXPECT_TRUE(drew("Generate and paint the map"));
  EXPECT_TRUE(drew("Width"));
}

TEST_F(MissionMapTab, ZonesLineIsCut) {
  for (const char* name : {"north gate", "well"}) {
    ZoneDoc z;
    z.name = name;
    mission().zones.push_back(z);
  }
  frame();
  EXPECT_TRUE(drew("Zones (2): north gate, well"));
  // Twenty-nine times "north gate", one "well" and the separators make 290 + 4 + 58 = 352
  // characters, far more than the line may hold.
  mission().zones.resize(30, mission().zones[0]);
  frame();
  const auto lines = logged_lines(log);
  const auto it = std::ranges::find_if(lines, [](const LoggedLine& l) { return l.text.starts_with("Zones (30): "); });
  ASSERT_NE(it, lines.end());
  // The limit of 80 applies to what follows the 12 characters of the heading, so the whole line
  // has 92. They are counted as characters, not bytes, and include anything that marks the cut.
  EXPECT_EQ(utf8_length(it->text), std::string("Zones (30): ").size() + 80);
}

}  // namespace
}  // namespace vt
