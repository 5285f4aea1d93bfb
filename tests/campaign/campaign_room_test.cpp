// A document's missions are held to the room their saves need before any world is
// made: the saves of a started mission carry the document whole, and play grows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "campaign/campaign_doc.h"
#include "campaign/campaign_validate.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "json/reader.h"
#include "mapgen/mapgen.h"
#include "savegame/game_json.h"
#include "savegame/save_doc.h"
#include "savegame/save_kind.h"
#include "savegame/save_load.h"
#include "savegame/save_room.h"
#include "savegame/thread_values.h"

namespace vt {
namespace campaign_room_test {

MissionDoc mission(std::string key) {
  MissionDoc m;
  m.key = std::move(key);
  m.title = "T";
  m.goals = {"KillAll"};
  return m;
}

ZoneDoc zone_to(std::string name, std::string shape, ZonePoint to) {
  ZoneDoc z;
  z.name = std::move(name);
  z.shape = std::move(shape);
  z.from = ZonePoint{1, 1};
  z.to = to;
  return z;
}

// Triggers that fill a save the most: every one that may follow units does (half on
// zones, half on lines), the rest are timers with names at their longest.
void add_triggers(MissionDoc& m, std::size_t count) {
  m.zones = {zone_to("z", "rect", {40, 40}), zone_to("l", "line", {60, 60})};
  for (std::size_t i = 0; i < count; ++i) {
    TriggerDoc t;
    t.name = std::string(SCRIPT_NAME_MAX - 8, 'n') + std::to_string(10'000'000 + i);
    if (i < UNIT_TRIGGER_MAX / 2) t.kind = TriggerKind{trig::ZoneEnter{"z", -1, ""}};
    else if (i < UNIT_TRIGGER_MAX) t.kind = TriggerKind{trig::LineCross{"l", -1, ""}};
    else t.kind = TriggerKind{trig::Timer{.secs = 1e9}};
    t.script = {Block{blk::Message{"m"}}};
    m.scripts.triggers.push_back(std::move(t));
  }
}

SaveKind document_kind(const CampaignDoc& doc, std::uint64_t index) {
  SaveKind kind;
  kind.kind = GameKind::Document;
  kind.doc = doc;
  kind.mission = index;
  // The run at its longest: every mission done, each by a branch of the longest id.
  kind.run.done.assign(doc.missions.size(), true);
  kind.run.completed_choice.assign(doc.missions.size(), std::string(48, 'b'));
  return kind;
}

// The room a started world's saves take, the document with them: what it writes now and
// all it can grow by, as the Load reckons it.
std::size_t started_room(const Game& world, const SaveKind& kind) {
  return save_game_text(world, kind).size() + save_growth_bytes(world);
}

// Validation's sum is no smaller than the room of any world the game starts from the
// mission: the largest generated maps with everything the generator places, a painted
// map of the largest size, the most triggers, and every built-in document's missions.
TEST(CampaignRoom, EveryStartTakesNoMoreRoomThanValidationCounts) {
  CampaignDoc doc;
  doc.name = "room";
  MissionDoc big = mission("big");
  big.size = {512, 512};
  big.gen = GenDoc{.rivers = 9, .lava = 9, .forts = 9, .rivals = 9, .difficulty = 2, .surface = true};
  big.portals = 1000;
  big.treasures = 1000;
  big.waves = true;
  big.goals.assign(MISSION_GOALS_MAX, "Loot(999999999)");
  add_triggers(big, SCRIPT_TRIGGER_MAX);
  doc.missions.push_back(big);
  MissionDoc painted = mission("painted");
  {
    const KeptThreadValues kept;
    MapGenOptions options;
    options.hero_gate = true;
    painted.map = MapDoc{MapDoc::Kind::Fixed, game_to_json(new_game(generate_map(5, 512, 512, options), 5))};
  }
  painted.size = {512, 512};
  add_triggers(painted, UNIT_TRIGGER_MAX);
  doc.missions.push_back(painted);
  // Many small missions: the run through them grows with their number.
  CampaignDoc many;
  many.name = "many";
  for (std::size_t i = 0; i < 4000; ++i) many.missions.push_back(mission(std::string(40, 'k') + std::to_string(i)));
  const std::vector<CampaignDoc> docs{doc, many, tutorial_campaign(), demo_campaign(), coop_campaign()};
  for (const CampaignDoc& d : docs) {
    const std::size_t doc_bytes = campaign_save_bytes(d);
    for (std::size_t i = 0; i < std::min<std::size_t>(d.missions.size(), 30); ++i)
      for (const std::uint32_t seed : {1u, 77u}) {
        const KeptThreadValues kept;
        const Game world = start_doc_mission(d.missions[i], i, seed, false);
        EXPECT_LE(started_room(world, document_kind(d, i)), mission_room_bytes(d.missions[i], doc_bytes))
            << d.name << " mission " << d.missions[i].key << " seed " << seed;
      }
  }
}

// The largest document validation takes is started, saved and loaded again, its
// growth counted by the Load; one a little larger is refused with a short reason, and
// one much larger would have been played into saves the Load refuses.
TEST(CampaignRoom, TheLargestAcceptedDocumentSavesAndLoads) {
  CampaignDoc doc;
  doc.name = "largest";
  doc.missions.push_back(mission("m"));
  add_triggers(doc.missions[0], UNIT_TRIGGER_MAX);
  // A stored text script fills the document: the save carries it, nothing else does.
  const auto with_text = [&](std::size_t bytes) {
    CampaignDoc d = doc;
    d.missions[0].script = ScriptDoc{.source = std::string(bytes, 'a')};
    return d;
  };
  const std::size_t empty = mission_room_bytes(doc.missions[0], campaign_save_bytes(with_text(0)));
  ASSERT_LT(empty, json::MAX_DOCUMENT_BYTES);
  const std::size_t fits = json::MAX_DOCUMENT_BYTES - empty;
  const CampaignDoc largest = with_text(fits);
  ASSERT_EQ(validate_campaign(largest), std::vector<std::string>{});

  const CampaignDoc over = with_text(fits + 1);
  const std::vector<std::string> refused = validate_campaign(over);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("mission m could write saves larger than a save may be"), std::string::npos) << refused[0];
  EXPECT_LT(joined_problems(refused).size(), 300u);

  for (std::uint32_t seed : {3u, 9u}) {
    const KeptThreadValues kept;
    const Game world = start_doc_mission(largest.missions[0], 0, seed, false);
    const std::string save = save_game_text(world, document_kind(largest, 0));
    const auto loaded = read_checked_save(save);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(save_game_text(loaded->game, *loaded->kind), save);
  }
  // Room to grow is real: a document the Load would refuse the saves of is refused too.
  const CampaignDoc far = with_text(fits + (std::size_t{8} << 20));
  EXPECT_FALSE(validate_campaign(far).empty());
  const KeptThreadValues kept;
  const Game world = start_doc_mission(far.missions[0], 0, 3, false);
  EXPECT_TRUE(save_room_refusal(world, document_kind(far, 0)));
}

// The document's own texts and a mission's lists are no longer than the editor makes
// them; each refusal names what is too long.
TEST(CampaignRoom, NamesAndListsAreBoundedByTheEditor) {
  struct Case {
    const char* what;
    void (*make)(CampaignDoc&, std::size_t extra);
    std::string problem;
  };
  const std::vector<Case> cases{
      {"name", [](CampaignDoc& d, std::size_t n) { d.name = std::string(CAMPAIGN_NAME_CHARS_MAX + n, 'x'); },
       "the campaign holds name: 41 characters, more than 40"},
      {"name in letters", [](CampaignDoc& d, std::size_t n) {
         d.name.clear();
         for (std::size_t i = 0; i < CAMPAIGN_NAME_CHARS_MAX + n; ++i) d.name += "\u00e9";
       }, "the campaign holds name: 41 characters, more than 40"},
      {"author", [](CampaignDoc& d, std::size_t n) { d.author = std::string(CAMPAIGN_AUTHOR_CHARS_MAX + n, 'x'); },
       "the campaign holds author: 33 characters, more than 32"},
      {"language", [](CampaignDoc& d, std::size_t n) { d.language = std::string(CAMPAIGN_LANGUAGE_BYTES_MAX + n, 'x'); },
       "the campaign holds language: 17 bytes, more than 16"},
      {"format", [](CampaignDoc& d, std::size_t n) { d.format = std::string(CAMPAIGN_FORMAT_BYTES_MAX + n, 'x'); },
       "the campaign holds format: 65 bytes, more than 64"},
      {"script language", [](CampaignDoc& d, std::size_t n) {
         d.missions[0].script = ScriptDoc{std::string(CAMPAIGN_LANGUAGE_BYTES_MAX + n, 'x'), "text"};
       }, "mission m holds missions.script.language: 17 bytes, more than 16"},
      {"goals", [](CampaignDoc& d, std::size_t n) { d.missions[0].goals.assign(MISSION_GOALS_MAX + n, "KillAll"); },
       "mission m holds missions.goals: 17, more than 16"},
      {"branches", [](CampaignDoc& d, std::size_t n) {
         d.missions[0].branches.assign(MISSION_BRANCHES_MAX + n, BranchDoc{"b", "KillAll", "", "m", std::nullopt});
         for (std::size_t i = 0; i < d.missions[0].branches.size(); ++i) d.missions[0].branches[i].id += std::to_string(i);
       }, "mission m holds missions.branches: 17, more than 16"},
  };
  // The documents the game builds itself keep to the bounds in every language: the
  // league's is carried whole in its saves, and the Load validates it.
  for (const std::string_view code : LANGUAGE_CODES) {
    choose_language(code);
    for (const char* key : {"demo.name", "tut.name", "coop.name"})
      EXPECT_LE(utf8_length(tr(key)), CAMPAIGN_NAME_CHARS_MAX) << code << " " << key;
  }
  choose_language("en");
  for (const Case& c : cases) {
    CampaignDoc at;
    at.missions.push_back(mission("m"));
    c.make(at, 0);
    EXPECT_EQ(validate_campaign(at), std::vector<std::string>{}) << c.what;
    CampaignDoc past = at;
    c.make(past, 1);
    EXPECT_EQ(validate_campaign(past), std::vector<std::string>{c.problem}) << c.what;
  }
}

}  // namespace campaign_room_test
}  // namespace vt
