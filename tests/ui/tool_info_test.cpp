// Tool descriptions: every tool's key word and icon, the room names, the fallbacks.
#include <gtest/gtest.h>

#include "i18n/i18n.h"
#include "ui/talent_text.h"
#include "ui/tool_info.h"

namespace vt {
namespace {

// Checks the lookups that turn a Tool into its word, icon and translated texts, and the talent
// texts beside them. The first test walks the tool list against a table of expected words and
// icons, then builds the language keys from each word and compares the translations. The others
// feed in tools with out-of-range fields, and talents at several levels. Tests that compare
// English literals choose "en" first, because the translated text depends on the chosen language.
TEST(UiToolInfo, EveryToolHasItsWordAndIcon) {
  struct Row {
    const char* word;
    std::uint32_t icon;
  };
  // Rows are matched to TOOL_LIST by position, so a tool inserted in the middle needs its row at
  // the same index.
  constexpr Row rows[TOOL_COUNT] = {
      {"dig", 65},          {"hand", 66},        {"treasury", 24},   {"lair", 28},          {"farm", 32},
      {"training", 36},     {"library", 40},     {"sell", 67},       {"flag", 68},          {"lightning", 69},
      {"heal", 70},         {"summon", 71},      {"torture", 76},    {"temple", 84},        {"arrow", 81},
      {"cannon", 82},       {"magic", 83},       {"bridge", 114},    {"aerie", 126},        {"steel", 134},
      {"rune", 143},        {"forge", 144},      {"spikes", 148},    {"poison", 149},       {"fire", 150},
      {"roller", 151},      {"alarm", 152},      {"mine", 153},      {"frost", 154},        {"door_wood", 155},
      {"door_iron", 156},   {"door_magic", 157}, {"eye", 158},       {"cavein", 159},       {"haste", 160},
      {"stoneskin", 161},   {"goldrain", 162},   {"invisible", 163}, {"plague", 164},       {"quake", 165},
      {"prison", 166},      {"graveyard", 170},  {"guardpost", 174}, {"arena", 178},        {"altar", 182},
      {"order_attack", 186}, {"order_guard", 187}, {"drawbridge", 193}, {"freeze", 194},    {"wall", 208},
      {"ram", 209},         {"catapult", 210},
  };
  choose_language("en");
  for (std::size_t id = 0; id < TOOL_COUNT; ++id) {
    const Tool& tool = TOOL_LIST[id];
    const ToolInfo info = tool_info(tool);
    const std::string stem = std::string("tool.") + rows[id].word;
    EXPECT_EQ(tool_word(tool), rows[id].word) << id;
    EXPECT_EQ(info.icon, rows[id].icon) << id;
    EXPECT_EQ(info.label, tr(stem + ".label")) << id;
    EXPECT_EQ(info.desc, tr(stem + ".desc")) << id;
    // Rooms take their name from the room key, never from a "tool.<word>.name" key.
    const std::string name_key = tool.tag == ToolTag::Room ? "room." + std::string(rows[id].word) : stem + ".name";
    EXPECT_EQ(info.name, tr(name_key)) << id;
    // If a lookup handed back the key itself, the equality checks above would still hold; this one
    // rejects that.
    EXPECT_NE(info.label, stem + ".label") << "missing language key for tool " << id;
  }
  EXPECT_EQ(tool_info(TOOL_LIST[2]).name, "Treasury");
}

// The fallback depends on the tag: an unknown tag gives the dig word and icon, while a bad value
// under a known tag stays within that group, as Room 20 gives altar.
TEST(UiToolInfo, UnknownArgumentsFallBack) {
  EXPECT_EQ(tool_word(Tool{ToolTag::Room, 0, 20}), "altar");
  EXPECT_EQ(tool_icon(Tool{ToolTag::Room, 0, 20}), 182u);
  EXPECT_EQ(tool_info(Tool{ToolTag::Room, 0, 20}).name, tr("room.altar"));
  EXPECT_EQ(tool_word(Tool{static_cast<ToolTag>(40), 0, 0}), "dig");
  EXPECT_EQ(tool_icon(Tool{static_cast<ToolTag>(40), 0, 0}), 65u);
  EXPECT_EQ(tool_word(Tool{ToolTag::Siege, 7, 0}), "catapult");
  EXPECT_EQ(tool_word(Tool{ToolTag::Order, 3, 0}), "order_guard");
}

// Percentages grow with the level: talent 2 gives 30% and 12% at level 2, then 45% and 18% at
// level 3. A line adds the next level's text at levels 0 and 2, but not at 5 or 7.
TEST(UiTalentText, DescriptionsAndLines) {
  choose_language("en");
  EXPECT_EQ(talent_description(0, 0), "Imps dig 0% faster, rooms cost 0% less.");
  EXPECT_EQ(talent_description(2, 3), "Mana flows 45% faster, spells cost 18% less.");
  Talents t;
  t.lv = {0, 5, 2, 7};
  EXPECT_EQ(talent_line(t, 0), tr("talent.none") + " " + tr_args("talent.then", {talent_description(0, 1)}));
  EXPECT_EQ(talent_line(t, 2), "Mana flows 30% faster, spells cost 12% less. " +
                                   tr_args("talent.then", {"Mana flows 45% faster, spells cost 18% less."}));
  EXPECT_EQ(talent_line(t, 1), talent_description(1, 5));
  EXPECT_EQ(talent_line(t, 3), talent_description(3, 7));
}

}  // namespace
}  // namespace vt
