#include "campaign/campaign_validate.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/utf8.h"
#include "campaign/builtin_campaign.h"
#include "campaign/builtin_mission_doc.h"
#include "campaign/coop_campaign.h"
#include "campaign/campaign_doc.h"
#include "campaign/campaign_texts.h"
#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "json/depth.h"
#include "json/reader.h"
#include "map/map_fixture.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"
#include "script/blocks/value_work.h"
#include "script/script_problems.h"
#include "script/scripts_file.h"

namespace vt {
namespace campaign_validate_test {  // named: its helpers stay apart from other test files' in a batch

MissionDoc mission(std::string key, std::string title = "T") {
  MissionDoc m;
  m.key = std::move(key);
  m.title = std::move(title);
  m.goals = {"KillAll"};
  return m;
}

TEST(CampaignValidate, EmptyAndValidCampaigns) {
  EXPECT_EQ(validate_campaign(std::vector<MissionDoc>{}), std::vector<std::string>{"campaign has no missions"});
  std::vector<MissionDoc> ok{mission("m01"), mission("m02")};
  ok[0].next = "m02";
  ok[0].size = {32, 512};
  ok[0].branches = {{"b1", "Loot(10)", "", "m01", std::nullopt}};
  const std::vector<MissionDoc> before = ok;
  EXPECT_EQ(validate_campaign(ok), std::vector<std::string>{});
  EXPECT_EQ(ok, before);
}

// A document that reads is not played until its world could be saved: a mission whose
// zones alone would outgrow a save is refused, one just as long on paper but small is not.
TEST(CampaignValidate, AMissionThatCouldNotBeSavedIsRefused) {
  std::vector<MissionDoc> doc{mission("m01")};
  ZoneDoc zone;
  zone.shape = "tiles";
  zone.tiles.emplace(ZONE_TILES_MAX, ZoneTile{255, 255});  // "[255,255]," each: 640 KiB a zone
  for (int i = 0; i < 32; ++i) {
    zone.name = "z" + std::to_string(i);
    doc[0].zones.push_back(zone);
  }
  EXPECT_EQ(validate_campaign(doc), std::vector<std::string>{
                                        "mission m01 holds too much to be saved: 20 MiB of scripts and zones"});
  doc[0].zones.resize(16);
  EXPECT_EQ(validate_campaign(doc), std::vector<std::string>{});
}

TEST(CampaignValidate, Keys) {
  const std::string k48(48, 'a');
  EXPECT_TRUE(valid_campaign_key(k48));
  EXPECT_TRUE(valid_campaign_key("A-z_09"));
  for (std::string_view bad : {std::string_view(""), std::string_view("bad key"), std::string_view("ké"),
                               std::string_view(std::string(49, 'a'))})
    EXPECT_FALSE(valid_campaign_key(bad)) << bad;
  const std::vector<MissionDoc> doubled{mission("m01"), mission("m01"), mission("bad key"), mission("bad key"),
                                        mission("tab\there\x01")};
  EXPECT_EQ(validate_campaign(doubled), (std::vector<std::string>{
                                            "duplicate mission key: m01",
                                            "invalid mission key: \"bad key\"",
                                            "invalid mission key: \"bad key\"",
                                            "invalid mission key: \"tab\\there\\u{1}\"",
                                        }));
}

// One campaign with every problem, in the order they are reported.
TEST(CampaignValidate, EveryProblemInOrder) {
  std::vector<MissionDoc> ms{mission("m01", "  "), mission("m02")};
  MissionDoc& m = ms[0];
  m.size = {31, 80};
  m.goals = {"KillAll", "Loot(x)"};
  m.next = "m09";
  ZoneDoc a;
  a.name = "a";
  ZoneDoc blank;
  blank.name = " ";
  m.zones = {a, a, blank};
  m.scripts = *json::read<MissionScripts>(
      R"({"start":[["Message","  "],["Camera","nowhere"]],
          "triggers":[{"name":"Gate","kind":["ZoneEnter","a",1,""],"script":[["Camera","hall"]]},
                      {"name":"Gate","kind":["ZoneEnter","a",1,""],"script":[]}]})",
      json::Input::Text);
  m.branches = {{"b1", "Loot(10)", "", "m99", std::nullopt},
                {"b 2", "Nope", "", "m 9", std::nullopt}};
  ms[1].size = {96, 513};
  ms[1].next = "";
  EXPECT_EQ(validate_campaign(ms), (std::vector<std::string>{
                                       "mission m01 has no title",
                                       "mission m01 has an out-of-range size: 31x80",
                                       "mission m01 has an unknown goal: Loot(x)",
                                       "mission m01 has an unknown next mission: m09",
                                       "mission m01 has an unnamed or duplicate zone: \"a\"",
                                       "mission m01 has an unnamed or duplicate zone: \" \"",
                                       "mission m01 has an unnamed or duplicate trigger: \"Gate\"",
                                       "mission m01 start: 2 problem(s)",
                                       "mission m01 trigger Gate: 1 problem(s)",
                                       "mission m01 branch b1 points to an unknown mission: m99",
                                       "mission m01 has an invalid branch id: \"b 2\"",
                                       "mission m01 branch b 2 has an unknown goal: Nope",
                                       "mission m01 branch b 2 has an invalid next mission: \"m 9\"",
                                       "mission m02 has an out-of-range size: 96x513",
                                       "mission m02 has an invalid next mission: \"\"",
                                       "mission m02 has an unknown next mission: ",
                                       "mission m01 next mission does not exist: m09",
                                       "mission m02 next mission does not exist: ",
                                   }));
}

// The scripts a save brings meet the rules of a document's mission, and what a running
// game never keeps is refused too. Names of SCRIPT_NAME_MAX bytes pass, one more byte
// does not, however it is used.
TEST(CampaignValidate, ASavesScriptsMeetADocumentsRules) {
  const std::string fits(SCRIPT_NAME_MAX, 'n'), too_long(SCRIPT_NAME_MAX + 1, 'n');
  // Read as a save's state is, not as a scripts file: a file past the table of bounds
  // is refused before its scripts are looked at.
  const auto state_of = [](const std::string& zones, const std::string& scripts) {
    const auto file = json::read<MissionScriptsFile>(R"({"zones":)" + zones + R"(,"scripts":)" + scripts + "}",
                                                     json::Input::Bytes);
    EXPECT_TRUE(file) << file.error();
    return file ? new_script_state(file->scripts, file->zones, 1, 0) : ScriptState{};
  };
  const auto zone = [](const std::string& name) {
    return R"([{"name":")" + name + R"(","shape":"circle","at":[5,5]}])";
  };
  const auto trigger = [](const std::string& name, const std::string& kind, const std::string& script) {
    return R"({"triggers":[{"name":")" + name + R"(","kind":)" + kind + R"(,"script":)" + script + "}]}";
  };
  // A tile list zone "t" of `count` tiles, one tile listed again and again.
  const auto tile_zone = [](std::size_t count) {
    std::string tiles = "[3,3]";
    for (std::size_t i = 1; i < count; ++i) tiles += ",[3,3]";
    return R"([{"name":"t","shape":"tiles","tiles":[)" + tiles + "]}]";
  };
  // A value of `count` counts of every unit, and one of `count` numbers added up in a
  // balanced tree (2 * count - 1 blocks).
  const auto unit_counts = [](int count) {
    std::string v = R"(["Creatures",-1,""])";
    for (int i = 1; i < count; ++i) v = R"(["Math","+",)" + v + R"(,["Creatures",-1,""]])";
    return v;
  };
  const std::function<std::string(std::uint64_t)> numbers = [&](std::uint64_t count) -> std::string {
    if (count <= 1) return R"(["Num",1])";
    return R"(["Math","+",)" + numbers(count / 2) + "," + numbers(count - count / 2) + "]";
  };
  const std::string head = "the saved mission ";
  struct Case {
    std::string zones, scripts;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {zone(fits), trigger(fits, R"(["ZoneEnter",")" + fits + R"(",-1,""])", R"([["Reveal",")" + fits + R"("]])"), {}},
      {zone(too_long), R"({"start":[["Reveal",")" + too_long + R"("]]})",
       {head + "holds zones.name: 97 bytes, more than 96", head + "holds statements.zone: 97 bytes, more than 96"}},
      {"[]", trigger(too_long, R"(["Slap"])", "[]"),
       {head + "holds scripts.triggers.name: 97 bytes, more than 96"}},
      {"[]", R"({"triggers":[{"name":"t","kind":["Slap"],"script":[]},{"name":"t","kind":["Slap"],"script":[]}]})",
       {head + "has an unnamed or duplicate trigger: \"t\""}},
      {"[]", trigger("t", R"(["UnitDies",-1,"",")" + too_long + R"("])", "[]"),
       {head + "holds scripts.triggers.kind.name: 97 bytes, more than 96", head + "trigger t: 1 problem(s)"}},
      {"[]", R"({"start":[["Spawn",0,"Knight",["Num",1],["Num",1],{"p":"Core"},")" + too_long + R"("]]})",
       {head + "holds statements.name: 97 bytes, more than 96", head + "start: 1 problem(s)"}},
      {"[]", R"({"start":[["Camera","nowhere"]]})", {head + "start: 1 problem(s)"}},
      {tile_zone(ZONE_TILES_MAX), "{}", {}},
      {tile_zone(ZONE_TILES_MAX + 1), "{}",
       {head + "holds zones.tiles: 65537, more than 65536"}},
      {"[]", R"({"start":[["SetVar","n",)" + unit_counts(36) + "]]}", {}},
      {"[]", R"({"tick":[["If",["Cmp",">",)" + unit_counts(37) + R"(,["Num",0]],[]]]})", {head + "tick: 1 problem(s)"}},
      {"[]", R"({"start":[["SetVar","n",)" + numbers(SCRIPT_VALUES_WORK_MAX / 2) + "]]}", {}},
      {"[]", R"({"start":[["SetVar","n",)" + numbers(SCRIPT_VALUES_WORK_MAX / 2 + 1) + "]]}",
       {head + "start: 1 problem(s)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(validate_script_state(state_of(c.zones, c.scripts)), c.problems) << c.scripts;

  ScriptState crowded = state_of("[]", R"({"start":[]})");
  crowded.threads.resize(SCRIPT_THREAD_MAX + 1);
  crowded.log.resize(SCRIPT_LOG_MAX + 1);
  EXPECT_EQ(validate_script_state(crowded),
            (std::vector<std::string>{head + "holds more script threads than a game keeps: 65",
                                      head + "holds a longer script log than a game keeps: 61"}));
}

// Beyond its scripts, a saved state holds only what a running game can: variables the
// scripts set, one run's queue of events, threads as deep as the scripts nest, a log
// of trigger names. Each of these, hand-made, could cost a reader hundreds of megabytes.
TEST(CampaignValidate, ASavedRunningStateHoldsOnlyWhatAGameKeeps) {
  const auto file = read_mission_scripts_file(
      R"({"zones":[],"scripts":{"start":[["Until",["Bool",false],[["If",["Bool",true],[["SetVar","a",["Num",1]]],[]]]]]}})");
  ASSERT_TRUE(file) << file.error();
  const ScriptState base = new_script_state(file->scripts, file->zones, 1, 0);
  const std::string head = "the saved mission ";
  Thread deep;
  deep.frames = {Frame{}, Frame{.lp = {0, 0}}, Frame{.lp = {0, 0, 0, 0}}};
  struct Case {
    const char* what;
    std::function<void(ScriptState&)> make;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"as the game keeps it",
       [&](ScriptState& s) {
         s.vars["a"] = 2.0;
         s.events.resize(SCRIPT_EVENT_MAX);
         s.threads.push_back(deep);
         s.log.push_back({1.0f, std::string(SCRIPT_NAME_MAX, 'n')});
       },
       {}},
      {"a variable never set", [](ScriptState& s) { s.vars["b"] = 1.0; },
       {head + "holds a variable its scripts never set: \"b\""}},
      {"too many events", [](ScriptState& s) { s.events.resize(SCRIPT_EVENT_MAX + 1); },
       {head + "holds more queued script events than a game keeps: 1025"}},
      {"a spell's long name", [](ScriptState& s) { s.events.push_back({ScriptEventKind::Spell, std::string(1 << 20, 's')}); },
       {head + "holds a queued spell event with too long a name"}},
      {"a path that skips a level",
       [&](ScriptState& s) {
         Thread t = deep;
         t.frames[2].lp.resize(6);
         s.threads.push_back(t);
       },
       {head + "holds a script thread deeper than its scripts nest"}},
      {"more frames than lists can nest",
       [](ScriptState& s) {
         Thread t;
         for (std::size_t k = 0; k <= SCRIPT_FRAME_MAX; ++k) t.frames.push_back(Frame{.lp = std::vector<std::uint64_t>(2 * k)});
         s.threads.push_back(t);
       },
       {head + "holds a script thread deeper than its scripts nest"}},
      {"a log entry longer than a name", [](ScriptState& s) { s.log.push_back({1.0f, std::string(SCRIPT_NAME_MAX + 1, 'n')}); },
       {head + "holds a script log entry longer than a trigger name"}},
  };
  for (const Case& c : cases) {
    ScriptState s = base;
    c.make(s);
    EXPECT_EQ(validate_script_state(s), c.problems) << c.what;
  }
}

// Each trigger that follows units remembers them in every save: a mission may hold
// UNIT_TRIGGER_MAX of them, whatever their kind, and no more.
TEST(CampaignValidate, TriggersThatFollowUnitsAreBounded) {
  ZoneDoc zone;
  zone.name = "z";
  zone.shape = "circle";
  zone.at = ZonePoint{5, 5};
  const TriggerKind kinds[] = {{trig::ZoneEnter{.zone = "z", .side = -1, .kind = ""}},
                               {trig::ZoneLeave{.zone = "z", .side = -1, .kind = ""}},
                               {trig::LineCross{.zone = "z", .side = -1, .kind = ""}}};
  const auto trigger = [](std::string name, TriggerKind kind) {
    TriggerDoc t;
    t.name = std::move(name);
    t.kind = std::move(kind);
    return t;
  };
  MissionScripts scripts;
  for (std::size_t i = 0; i <= UNIT_TRIGGER_MAX; ++i) scripts.triggers.push_back(trigger("t" + std::to_string(i), kinds[i % 3]));
  scripts.triggers.push_back(trigger("slap", {trig::Slap{}}));
  const std::string problem = "the saved mission has more than 256 triggers that follow units (ZoneEnter, ZoneLeave, LineCross): 257";
  EXPECT_EQ(validate_script_state(new_script_state(scripts, {zone}, 1, 0)), std::vector<std::string>{problem});
  // The scripts checker of the tools says so too.
  EXPECT_EQ(script_problem_lines({zone}, scripts),
            std::vector<std::string>{
                "the mission has more than 256 triggers that follow units (ZoneEnter, ZoneLeave, LineCross): 257"});
  scripts.triggers.erase(scripts.triggers.begin());
  EXPECT_EQ(validate_script_state(new_script_state(scripts, {zone}, 1, 0)), std::vector<std::string>{});
  EXPECT_EQ(script_problem_lines({zone}, scripts), std::vector<std::string>{});
}

// Zones and scripts built to slip between the checks: a campaign document's mission, the
// running scripts of a save and the scripts file of the tools are refused for the same
// reason, or taken alike.
TEST(CampaignValidate, ScriptsAreRefusedAlikeWhereverTheyComeFrom) {
  const auto zone = [](std::string name, std::size_t tiles = 0) {
    ZoneDoc z;
    z.name = std::move(name);
    if (tiles == 0) {
      z.shape = "circle";
      z.at = ZonePoint{5, 5};
    } else {
      z.shape = "tiles";
      z.tiles.emplace(tiles, ZoneTile{255, 255});
    }
    return z;
  };
  const auto trigger = [](std::string name, TriggerKind kind = {trig::Slap{}}) {
    TriggerDoc t;
    t.name = std::move(name);
    t.kind = std::move(kind);
    return t;
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<ZoneDoc>&, MissionScripts&)> make;
    std::string reason;  // after the head; empty: taken everywhere
  };
  const Case cases[] = {
      {"as a mission holds them", [](auto&, auto&) {}, ""},
      {"an unnamed zone", [&](auto& z, auto&) { z.push_back(zone("")); }, "has an unnamed or duplicate zone: \"\""},
      {"a zone named by blanks", [&](auto& z, auto&) { z.push_back(zone(" \t")); },
       "has an unnamed or duplicate zone: \" \\t\""},
      {"two zones of one name", [&](auto& z, auto&) { z.push_back(zone("z")); }, "has an unnamed or duplicate zone: \"z\""},
      {"two triggers of one name", [&](auto&, auto& s) { s.triggers.push_back(trigger("t")); },
       "has an unnamed or duplicate trigger: \"t\""},
      {"a trigger name one byte too long", [&](auto&, auto& s) { s.triggers.push_back(trigger(std::string(SCRIPT_NAME_MAX + 1, 'n'))); },
       "holds scripts.triggers.name: 97 bytes, more than 96"},
      {"257 triggers that follow units",
       [&](auto&, auto& s) {
         for (std::size_t i = 1; i <= UNIT_TRIGGER_MAX; ++i)
           s.triggers.push_back(trigger("f" + std::to_string(i), {trig::LineCross{.zone = "z", .side = -1, .kind = ""}}));
       },
       "has more than 256 triggers that follow units (ZoneEnter, ZoneLeave, LineCross): 257"},
      {"a zone of more tiles than a map holds", [&](auto& z, auto&) { z.push_back(zone("big", ZONE_TILES_MAX + 1)); },
       "holds zones.tiles: 65537, more than 65536"},
      {"zones too large to be saved",
       [&](auto& z, auto&) {
         for (int i = 0; i < 28; ++i) z.push_back(zone("w" + std::to_string(i), ZONE_TILES_MAX));
       },
       "holds too much to be saved: 17 MiB of scripts and zones"},
  };
  for (const Case& c : cases) {
    std::vector<ZoneDoc> zones{zone("z")};
    MissionScripts scripts;
    scripts.triggers.push_back(trigger("t", {trig::ZoneEnter{.zone = "z", .side = -1, .kind = ""}}));
    c.make(zones, scripts);
    MissionDoc m = mission("m01");
    m.zones = zones;
    m.scripts = scripts;
    const std::vector<std::string> document = validate_campaign({m});
    const std::vector<std::string> save = validate_script_state(new_script_state(scripts, zones, 1, 0));
    const std::vector<std::string> tools = script_problem_lines(zones, scripts);
    if (c.reason.empty()) {
      EXPECT_EQ(document, std::vector<std::string>{}) << c.what;
      EXPECT_EQ(save, std::vector<std::string>{}) << c.what;
      EXPECT_EQ(tools, std::vector<std::string>{}) << c.what;
      continue;
    }
    EXPECT_EQ(document, std::vector<std::string>{"mission m01 " + c.reason}) << c.what;
    EXPECT_EQ(save, std::vector<std::string>{"the saved mission " + c.reason}) << c.what;
    EXPECT_EQ(tools, std::vector<std::string>{"the mission " + c.reason}) << c.what;
  }
}

// Every trigger is looked at on every run: a list of more than SCRIPT_TRIGGER_MAX is
// refused while it is read, with its reason, whether it comes in a scripts file, a
// campaign document or a save, before the rest of it is built.
TEST(CampaignValidate, TriggerCountsAreBoundedWhereverScriptsAreRead) {
  // Timers that never fire, in their shortest form.
  const auto triggers = [](std::size_t n) {
    std::string list = "[";
    for (std::size_t i = 0; i < n; ++i) list += (i ? ",[\"t" : "[\"t") + std::to_string(i) + "\",[\"Timer\",1e9,false]]";
    return list + "]";
  };
  CampaignDoc doc = default_campaign_doc();
  doc.missions.resize(1);
  const std::string doc_text = write_campaign_compact(doc);
  const std::size_t at = doc_text.find("\"triggers\":[]");
  ASSERT_NE(at, std::string::npos);
  const std::string too_many = "more than 32768 triggers";
  for (const std::size_t n : {SCRIPT_TRIGGER_MAX, SCRIPT_TRIGGER_MAX + 1, std::size_t{300000}}) {
    const std::string list = triggers(n);
    const bool taken = n <= SCRIPT_TRIGGER_MAX;
    const auto file = read_mission_scripts_file(R"({"scripts":{"triggers":)" + list + "}}");
    EXPECT_EQ(file.has_value(), taken) << n;
    if (file) {
      EXPECT_EQ(script_problem_lines(file->zones, file->scripts), std::vector<std::string>{}) << n;
    } else {
      EXPECT_NE(file.error().find(too_many), std::string::npos) << file.error();
    }
    std::string text = doc_text;
    text.replace(at, 13, "\"triggers\":" + list);
    const auto read_doc = read_campaign_file(text);
    EXPECT_EQ(read_doc.has_value(), taken) << n;
    if (!read_doc) {
      EXPECT_NE(read_doc.error().find(too_many), std::string::npos) << read_doc.error();
    }
  }
}

// A document is bounded as a whole, not only mission by mission: the reader stops at
// the mission that takes it past 32,768 triggers or zones in all, whatever its
// missions hold each, and a document built in memory gets the same verdict.
TEST(CampaignValidate, TriggersAndZonesAreBoundedPerDocument) {
  const auto mission_text = [](std::size_t n, const char* what) {
    std::string list = "[";
    for (std::size_t i = 0; i < n; ++i)
      list += std::string(i ? "," : "") +
              (std::string_view(what) == "triggers" ? "[\"a\",[\"Timer\",1e9,false]]" : "[\"a\"]");
    list += "]";
    return std::string(R"({"key":"m","title":"T","goals":["KillAll"],)") +
           (std::string_view(what) == "triggers" ? R"("scripts":{"triggers":)" + list + "}}" : R"("zones":)" + list + "}");
  };
  for (const char* what : {"triggers", "zones"}) {
    // Two missions of half the limit each are read; a third is refused where it ends.
    const std::string half = mission_text(CAMPAIGN_TRIGGER_MAX / 2, what);
    const std::string two = R"({"missions":[)" + half + "," + half + "]}";
    const auto read_two = read_campaign(two);
    ASSERT_TRUE(read_two) << what << ": " << read_two.error();
    const auto refused = read_campaign(R"({"missions":[)" + half + "," + half + R"(,{"key":"x"},)" +
                                       mission_text(1, what) + "]}");
    ASSERT_FALSE(refused) << what;
    EXPECT_NE(refused.error().find(std::string("more than 32768 ") + what + " in the campaign"), std::string::npos)
        << refused.error();
    // Sixty missions of a full mission each stop at the second.
    std::string sixty = R"({"missions":[)";
    const std::string full = mission_text(CAMPAIGN_TRIGGER_MAX, what);
    for (int i = 0; i < 60; ++i) sixty += (i ? "," : "") + full;
    const auto refused_sixty = read_campaign(sixty + "]}");
    ASSERT_FALSE(refused_sixty) << what;
    // In memory: one more than the reader takes, over two missions.
    std::vector<MissionDoc> missions = read_two->missions;
    missions[0].key = "m01";
    if (std::string_view(what) == "triggers") missions[1].scripts.triggers.push_back(missions[1].scripts.triggers[0]);
    else missions[1].zones.push_back(missions[1].zones[0]);
    const std::vector<std::string> problems = validate_campaign(missions);
    EXPECT_NE(std::ranges::find(problems, "campaign has more than 32768 " + std::string(what) + ": 32769"),
              problems.end());
  }
}

// A document holds at most CAMPAIGN_MISSION_MAX missions: the reader stops where the
// one past them starts, before building it, however many follow (a file of 700,000
// minimal missions costs what 1,000 do), and a document built in memory is refused too.
TEST(CampaignValidate, MissionsAreBoundedPerDocument) {
  const auto document = [](std::size_t n) {
    std::string text = R"({"missions":[)";
    for (std::size_t i = 0; i < n; ++i) text += i ? ",{}" : "{}";
    return text + "]}";
  };
  const auto full = read_campaign(document(CAMPAIGN_MISSION_MAX));
  ASSERT_TRUE(full) << full.error();
  EXPECT_EQ(full->missions.size(), CAMPAIGN_MISSION_MAX);
  for (const std::size_t n : {CAMPAIGN_MISSION_MAX + 1, std::size_t{700000}}) {
    const auto refused = read_campaign(document(n));
    ASSERT_FALSE(refused) << n;
    EXPECT_NE(refused.error().find("more than 1000 missions in the campaign"), std::string::npos) << refused.error();
    // Where the reader stopped: at the mission past the bound, not at the end.
    EXPECT_NE(refused.error().find("column " + std::to_string(13 + 3 * CAMPAIGN_MISSION_MAX)), std::string::npos)
        << refused.error();
  }
  std::vector<MissionDoc> missions(CAMPAIGN_MISSION_MAX + 1, mission("m"));
  for (std::size_t i = 0; i < missions.size(); ++i) missions[i].key = "m" + std::to_string(i);
  const std::vector<std::string> problems = validate_campaign(missions);
  EXPECT_NE(std::ranges::find(problems, "the campaign holds missions: 1001, more than 1000"), problems.end());
  missions.pop_back();
  EXPECT_EQ(validate_campaign(missions), std::vector<std::string>{});
  CampaignDoc doc;
  doc.missions = missions;
  EXPECT_EQ(add_mission(doc), CAMPAIGN_MISSION_MAX) << "the editor adds none past the bound";
}

// Texts that the menus and pages show are bounded, and a problem that quotes one of
// them, or a key or goal of any length, stays short; the status line shows the first
// few problems and how many more there are.
TEST(CampaignValidate, TextsAndTheirProblemsAreShort) {
  std::vector<MissionDoc> missions{mission("m01")};
  missions[0].story = std::string(STORY_CHARS_MAX, 'x');
  missions[0].title = std::string(TITLE_CHARS_MAX, 't');
  EXPECT_EQ(validate_campaign(missions), std::vector<std::string>{});
  missions[0].story += "\xc3\xa9";  // one character more, of two bytes
  missions[0].title += "t";
  missions[0].goals.push_back(std::string(1 << 20, 'g'));
  missions[0].branches = {{std::string(1 << 20, 'b'), std::string(1 << 20, 'g'), std::string(1000, 't'),
                           std::string(1 << 20, 'n'), std::nullopt}};
  missions.push_back(mission(std::string(1 << 20, 'k')));
  missions[1].next = std::string(1 << 20, 'q');
  const std::vector<std::string> problems = validate_campaign(missions);
  EXPECT_NE(std::ranges::find(problems, "mission m01 holds missions.title: 201 characters, more than 200"), problems.end());
  EXPECT_NE(std::ranges::find(problems, "mission m01 holds missions.story: 1501 characters, more than 1500"), problems.end());
  for (const std::string& p : problems) EXPECT_LT(p.size(), 1200u) << p.substr(0, 200);
  const std::string line = joined_problems(problems);
  EXPECT_LT(line.size(), 6000u);
  EXPECT_TRUE(line.ends_with(" | " + std::to_string(problems.size() - PROBLEMS_SHOWN) + " more")) << line.substr(line.size() - 40);
  EXPECT_EQ(joined_problems({"a", "b"}), "a | b");
}

// A name that draws as nothing is as blank as one of spaces: zones, triggers, titles.
TEST(CampaignValidate, NamesThatDrawNothingAreBlank) {
  for (const std::string& name : {std::string("\u200b"), std::string("\ufeff"), std::string(1, '\0'),
                                 std::string("\u2060\u200d \u00ad"), std::string("\u3164"), std::string("\u2800")}) {
    std::vector<MissionDoc> missions{mission("m01", name)};
    ZoneDoc zone;
    zone.name = name;
    missions[0].zones = {zone};
    missions[0].scripts.triggers = {TriggerDoc{name, TriggerKind{trig::Slap{}}, false, true, {}}};
    const std::vector<std::string> problems = validate_campaign(missions);
    EXPECT_NE(std::ranges::find(problems, "mission m01 has no title"), problems.end()) << quoted_text(name);
    EXPECT_NE(std::ranges::find(problems, "mission m01 has an unnamed or duplicate zone: " + quoted_text(name)),
              problems.end()) << quoted_text(name);
    EXPECT_NE(std::ranges::find(problems, "mission m01 has an unnamed or duplicate trigger: " + quoted_text(name)),
              problems.end()) << quoted_text(name);
  }
  // Letters beside them still name: a joiner between two letters, an accent.
  for (const std::string& name : {std::string("a\u200db"), std::string("e\u0301"), std::string("\ufeffgate")}) {
    std::vector<MissionDoc> missions{mission("m01", name)};
    EXPECT_EQ(validate_campaign(missions), std::vector<std::string>{}) << quoted_text(name);
  }
}

// Scripts are read by the tools at the depth a save holds them: nested to the deepest
// a save takes, they pass the tools' check and their document mission's save loads;
// a level deeper, the tools refuse them as the game would.
TEST(CampaignValidate, ScriptsNestNoDeeperThanASaveHoldsThem) {
  testing::MapSizeGuard guard(64, 64);
  const auto nested = [](std::size_t ifs) {
    std::string open, close;
    for (std::size_t i = 0; i < ifs; ++i) open += R"(["If",["Bool",true],[)", close += "]]";
    return R"({"zones":[],"scripts":{"start":[)" + open + R"(["Message","deep"])" + close + "]}}";
  };
  std::size_t deepest = 0;
  for (std::size_t ifs = 40; ifs < 70; ++ifs) {
    const auto file = read_mission_scripts_file(nested(ifs));
    if (!file) break;
    const ScriptsSaveSize size = mission_scripts_save_size(file->zones, file->scripts);
    const std::vector<std::string> lines = script_problem_lines(file->zones, file->scripts);
    EXPECT_EQ(lines.empty(), size.depth <= SCRIPTS_SAVE_DEPTH_MAX) << ifs;
    if (lines.empty()) deepest = ifs;
    else EXPECT_NE(lines[0].find("nested deeper than a save holds them"), std::string::npos) << lines[0];
  }
  ASSERT_GT(deepest, 40u);
  // The deepest the tools take, played as a document's mission and saved with it.
  const auto file = read_mission_scripts_file(nested(deepest));
  ASSERT_TRUE(file);
  CampaignDoc doc = default_campaign_doc();
  doc.missions = {mission("m01")};
  doc.missions[0].zones = file->zones;
  doc.missions[0].scripts = file->scripts;
  ASSERT_EQ(validate_campaign(doc.missions), std::vector<std::string>{});
  const auto back = read_campaign(write_campaign_compact(doc));
  ASSERT_TRUE(back) << back.error();
  const Game world = start_doc_mission(doc.missions[0], 0, 1, false);
  SaveKind kind;
  kind.kind = GameKind::Document;
  kind.doc = doc;
  kind.mission = 0;
  const std::string save = save_game_text(world, kind);
  // The document's scripts are the deepest part of the save, at the deepest the reader takes.
  const std::size_t most = json::text_depth(save);
  EXPECT_EQ(most, mission_scripts_save_size(file->zones, file->scripts).depth + 5);
  EXPECT_LE(most, static_cast<std::size_t>(json::kMaxDepth));
  const auto loaded = read_checked_save(save);
  EXPECT_TRUE(loaded) << loaded.error();
}

// Every mission the game ships starts scripts that a save of it may bring back.
TEST(CampaignValidate, TheShippedMissionsScriptsPassAsSaved) {
  std::vector<MissionDoc> story;
  for (std::uint64_t p = 0; p < builtin_missions().size(); ++p) story.push_back(builtin_mission_doc(p, story));
  for (const std::vector<MissionDoc>& missions :
       {story, demo_campaign().missions, tutorial_campaign().missions, coop_campaign().missions})
    for (std::size_t i = 0; i < missions.size(); ++i)
      EXPECT_EQ(validate_script_state(new_script_state(missions[i].scripts, missions[i].zones, 1, i)),
                std::vector<std::string>{})
          << missions[i].key;
}

}  // namespace
}  // namespace vt
