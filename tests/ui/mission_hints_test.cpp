// Every text a built-in mission shows as advice (its story, its hints, messages and
// objectives) names only tools the mission lets the player use: a newcomer who reads
// "siege engines make short work of towers" looks for them, and the tool bar answers
// that they are not available here. Checked on the English texts, by the names the
// tool bar gives the tools and the words that stand for a whole kind of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "campaign/builtin_campaign.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/mission_setup.h"
#include "campaign/templates.h"
#include "economy/ai/think.h"
#include "economy/research.h"
#include "i18n/i18n.h"
#include "script/blocks/mission_scripts.h"
#include "script/words.h"
#include "storage/settings.h"
#include "ui/hud_tools.h"
#include "ui/tool_info.h"

namespace vt {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; }

// Whether `text` holds `word` as a whole word, or as its plural.
bool names(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    if (at > 0 && word_char(text[at - 1])) continue;
    std::size_t end = at + word.size();
    if (text.compare(end, 2, "es") == 0 && (end + 2 >= text.size() || !word_char(text[end + 2]))) return true;
    if (end < text.size() && text[end] == 's') ++end;
    if (end >= text.size() || !word_char(text[end])) return true;
  }
  return false;
}

std::vector<std::size_t> tool_range(std::size_t first, std::size_t last) {
  std::vector<std::size_t> out;
  for (std::size_t t = first; t <= last; ++t) out.push_back(t);
  return out;
}

// A word and the tools it points to: a text that uses it needs one of them.
using ToolWord = std::pair<std::string, std::vector<std::size_t>>;

std::vector<ToolWord> tool_words() {
  std::vector<ToolWord> words;
  for (std::size_t t = 0; t < TOOL_COUNT; ++t) words.push_back({lower(tool_info(TOOL_LIST[t]).name), {t}});
  // What a hint says of a kind of tools, or of one tool by a shorter name.
  words.push_back({"siege engine", {47, 48}});
  words.push_back({"trap", tool_range(22, 28)});
  words.push_back({"door", tool_range(29, 31)});
  words.push_back({"spell", tool_range(32, 39)});
  words.push_back({"torture", {12}});
  words.push_back({"steel", {19}});
  words.push_back({"catapult", {48}});
  return words;
}

struct Advice {
  std::string where;
  std::string text;
};

void add_doc_texts(std::vector<Advice>& out, const MissionDoc& m, const std::string& where) {
  out.push_back({where + " story", m.story});
  any_statement(m.scripts, [&](const Block& b) {
    if (const auto* h = std::get_if<blk::Hint>(&b.b)) out.push_back({where + " hint", h->text});
    if (const auto* msg = std::get_if<blk::Message>(&b.b)) out.push_back({where + " message", msg->text});
    if (const auto* o = std::get_if<blk::Objective>(&b.b)) out.push_back({where + " objective", o->text});
    return false;
  });
}

// The words of `texts` that point only to tools `game` does not let the player use.
std::vector<std::string> forbidden_words(const Game& game, const std::vector<Advice>& texts) {
  std::vector<std::string> found;
  for (const Advice& a : texts) {
    const std::string text = lower(a.text);
    for (const auto& [word, tools] : tool_words()) {
      if (!names(text, word)) continue;
      if (std::ranges::none_of(tools, [&](std::size_t t) { return tool_available(game, t); }))
        found.push_back(a.where + ": \"" + word + "\" in \"" + a.text + "\"");
    }
  }
  return found;
}

class MissionHints : public ::testing::Test {
 protected:
  void SetUp() override { choose_language("en"); }
};

TEST_F(MissionHints, WordsAreFoundAsWholeWordsAndPlurals) {
  EXPECT_TRUE(names("siege engines make short work", "siege engine"));
  EXPECT_TRUE(names("traps at the entrances", "trap"));
  EXPECT_TRUE(names("a torture chamber", "torture chamber"));
  EXPECT_FALSE(names("their miners are digging", "mine"));
  EXPECT_FALSE(names("entrapped", "trap"));
}

TEST_F(MissionHints, EveryDocumentMissionNamesOnlyItsTools) {
  const std::pair<const char*, CampaignDoc> docs[] = {
      {"league", coop_campaign()}, {"tutorial", tutorial_campaign()}, {"demo", demo_campaign()}};
  std::vector<std::string> found;
  for (const auto& [name, doc] : docs) {
    for (std::size_t i = 0; i < doc.missions.size(); ++i) {
      const MissionDoc& m = doc.missions[i];
      const Game game = start_doc_mission(m, i, 1, false);
      std::vector<Advice> texts;
      add_doc_texts(texts, m, std::string(name) + " " + m.key);
      for (std::string& line : forbidden_words(game, texts)) found.push_back(std::move(line));
    }
  }
  EXPECT_EQ(found, std::vector<std::string>{});
}

TEST_F(MissionHints, EveryStoryMissionNamesOnlyItsTools) {
  const std::vector<MissionSpec> missions = builtin_missions();
  std::vector<std::string> found;
  for (std::size_t i = 0; i < missions.size(); ++i) {
    const Game game = start_builtin_mission(i, std::nullopt, false);
    const std::vector<Advice> texts = {{"story " + missions[i].id, tr("camp." + missions[i].id + ".story")}};
    for (std::string& line : forbidden_words(game, texts)) found.push_back(std::move(line));
  }
  EXPECT_EQ(found, std::vector<std::string>{});
}

// The tools a trigger needs, one of which the mission must allow for it ever to fire:
// research needs the Library and something to research, a room built its room, a
// slap the hand, a spell cast a spell. None for a trigger that waits on the world.
std::vector<std::size_t> tools_a_trigger_needs(const TriggerKind& kind) {
  std::vector<std::size_t> tools;
  if (std::holds_alternative<trig::Research>(kind.t)) tools.push_back(LIBRARY_TOOL);
  if (std::holds_alternative<trig::Slap>(kind.t)) tools.push_back(HAND_TOOL);
  if (const auto* r = std::get_if<trig::RoomBuilt>(&kind.t)) {
    if (const auto room = room_by_word(r->room)) tools.push_back(room_tool(*room));
    for (std::size_t k = 0; r->room.empty() && k < ROOM_WORDS.size(); ++k) tools.push_back(room_tool(k));
  }
  if (std::holds_alternative<trig::SpellCast>(kind.t))
    for (std::size_t t = 0; t < TOOL_COUNT; ++t)
      if (TOOL_LIST[t].tag == ToolTag::Spell) tools.push_back(t);
  return tools;
}

// A trigger that waits on what the player does with a tool fires only where the
// mission allows the tool: a demo that pays for research with no Library never pays.
TEST_F(MissionHints, EveryTriggerWaitsOnlyOnToolsItsMissionAllows) {
  const std::pair<const char*, CampaignDoc> docs[] = {
      {"league", coop_campaign()}, {"tutorial", tutorial_campaign()}, {"demo", demo_campaign()}};
  std::vector<std::string> found;
  for (const auto& [name, doc] : docs)
    for (std::size_t i = 0; i < doc.missions.size(); ++i) {
      const MissionDoc& m = doc.missions[i];
      const Game game = start_doc_mission(m, i, 1, false);
      for (const TriggerDoc& t : m.scripts.triggers) {
        const std::vector<std::size_t> tools = tools_a_trigger_needs(t.kind);
        const bool usable =
            tools.empty() || std::ranges::any_of(tools, [&](std::size_t k) { return tool_available(game, k); });
        const bool researchable = !std::holds_alternative<trig::Research>(t.kind.t) ||
                                  !next_research_list(game).empty() || research_target(game).first;
        if (!usable || !researchable) found.push_back(std::string(name) + " " + m.key + ": " + t.name);
      }
    }
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
}  // namespace vt
