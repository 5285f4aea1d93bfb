/*
 * Runs small JSON scripts through the block checker and compares the exact problems it reports,
 * then does the same for whole missions. A script is parsed first, then checked against a context
 * of known zone, trigger and variable names, and each problem carries the path of its block and a
 * message key. Lists are compared whole, so the order and repetition of problems are part of what
 * is tested. The later tests build that context from a mission's own zones and scripts, and look
 * at both the per-script counts and the readable lines.
 */
#include "script/blocks/check.h"

#include <gtest/gtest.h>

#include "block_generator.h"
#include "script/script_problems.h"

namespace vt {
namespace {

using Path = std::vector<std::uint32_t>;
using Problems = std::vector<BlockProblem>;

// A parse failure fails the test but yields an empty list, so the caller goes on without
// dereferencing a missing result.
BlockList blocks(std::string_view json) {
  auto list = read_blocks(json);
  EXPECT_TRUE(list) << list.error();
  return list ? *list : BlockList{};
}

// The path is scratch space that check_blocks extends while it descends. It starts empty here and
// has to come back empty, otherwise a later block would be reported under a stale prefix.
Problems check(std::string_view json, const CheckContext& context) {
  Problems problems;
  Path path;
  check_blocks(blocks(json), context, path, problems);
  EXPECT_TRUE(path.empty());
  return problems;
}

// Cases hold their context by reference, so both contexts live at namespace scope. The script
// under test adds nothing to assigned_names: "score" counts as set only because it is listed here.
const CheckContext MISSION{.zone_names = {"den", "cave"}, .trigger_names = {"Gate"}, .assigned_names = {"score"}, .zone_points_work = {}};
const CheckContext NO_ZONES{.zone_names = {}, .trigger_names = {}, .assigned_names = {}, .zone_points_work = {}};

// A path alternates block index and arm index. {2, 1, 1} is the third top-level block, its second
// arm (the else of an If), and the second block in that arm. A fault inside a value has no index
// of its own and is reported at the statement that holds the value, so one path can occur several
// times.
TEST(BlocksCheck, ReportsEachFaultWithItsPathAndKey) {
  struct Case {
    const char* what;
    std::string script;
    const CheckContext& context;
    Problems expected;
  };
  // Rows with several faults pin the order of the walk. In the Goblin row the kind comes first,
  // then the Bool used as a number, then the Cmp used as a number, then the Not inside that Cmp,
  // and last the zone: five problems, all at {0}. Limits are tested on both sides, so a variable
  // name of 24 letters passes and one of 25 fails. Reading a variable is looser than assigning it:
  // "a-b" is merely unset when read, but malformed when assigned. An empty unit kind is accepted
  // by Creatures and refused by EventKind.
  const Case cases[] = {
      {"blank message", R"([["Win"],["Message","   "],["Hint","a"],["Objective","\u3000"]])", MISSION,
       {{{1}, "blk.err_text"}, {{3}, "blk.err_text"}}},
      {"nested paths",
       R"([["Win"],["Win"],["If",["Bool",true],[["Message",""]],[["Win"],["Trigger","Nope",true]]],["Win"],)"
       R"(["Repeat",["Bool",true],[]]])",
       MISSION,
       {{{2, 0, 0}, "blk.err_text"}, {{2, 1, 1}, "blk.err_trigger"}, {{4}, "blk.err_type"}}},
      {"If with a number", R"([["If",["Num",1],[]]])", MISSION, {{{0}, "blk.err_type"}}},
      {"Not of a number", R"([["If",["Not",["Num",1]],[]]])", MISSION, {{{0}, "blk.err_type"}}},
      {"Cmp over And", R"([["If",["Cmp",">",["And",["Bool",true],["Bool",false]],["Num",1]],[]]])", MISSION,
       {{{0}, "blk.err_type"}}},
      {"variable names",
       R"([["SetVar","1st",["Num",0]],["SetVar","a-b",["Num",0]],["SetVar","abcdefghijklmnopqrstuvwxy",["Num",0]],)"
       R"(["AddVar","",["Num",0]],["SetVar","_",["Num",0]],["SetVar","abcdefghijklmnopqrstuvwx",["Num",0]],)"
       R"(["SetVar","é",["Num",0]]])",
       MISSION,
       {{{0}, "blk.err_var"}, {{1}, "blk.err_var"}, {{2}, "blk.err_var"}, {{3}, "blk.err_var"}, {{6}, "blk.err_var"}}},
      {"variables read", R"([["Wait",["Var","score"]],["Wait",["Var","other"]],["Wait",["Var",""]],)"
                         R"(["Wait",["Var","a-b"]]])",
       MISSION, {{{1}, "blk.err_var_unset"}, {{2}, "blk.err_var"}, {{3}, "blk.err_var_unset"}}},
      {"unit kinds", R"([["Spawn",1,"knight",["Num",1],["Num",1],{"p":"Core"}],["Spawn",1,"Knight",["Num",1],["Num",1],{"p":"Event"}],)"
                     R"(["Wait",["Creatures",0,""]],["Wait",["Creatures",0,"Trader"]],["If",["EventKind",""],[]],)"
                     R"(["If",["EventKind","Bat"],[]]])",
       MISSION, {{{0}, "blk.err_kind"}, {{3}, "blk.err_kind"}, {{4}, "blk.err_kind"}}},
      {"zone statements without zones",
       R"([["Reveal","den"],["Camera","den"],["Kill","den",0],["Terrain","den","rock"],["Wait",["InZone","den",0,"x"]],)"
       R"(["Spawn",0,"Bat",["Num",1],["Num",1],["Zone","den"]],["Spawn",0,"Bat",["Num",1],["Num",1],{"p":"Core"}],)"
       R"(["Spawn",0,"Bat",["Num",1],["Num",1],{"p":"Event"}]])",
       NO_ZONES,
       {{{0}, "blk.err_zone"}, {{1}, "blk.err_zone"}, {{2}, "blk.err_zone"}, {{3}, "blk.err_zone"},
        {{4}, "blk.err_zone"}, {{5}, "blk.err_zone"}}},
      {"zone names compare exactly", R"([["Reveal","den "],["Reveal","Den"],["Reveal","cave"]])", MISSION,
       {{{0}, "blk.err_zone"}, {{1}, "blk.err_zone"}}},
      {"weather and terrain words",
       R"([["Weather","sun",["Bool",true]],["Weather","storm",["Num",5]],["Terrain","den","floor"],)"
       R"(["If",["WeatherIs","Rain"],[]]])",
       MISSION, {{{0}, "blk.err_weather"}, {{0}, "blk.err_type"}, {{3}, "blk.err_weather"}}},
      {"Terrain: zone before word", R"([["Terrain","nowhere","lava "]])", MISSION,
       {{{0}, "blk.err_zone"}, {{0}, "blk.err_terrain"}}},
      {"Spawn: row order then depth first",
       R"([["Spawn",0,"Goblin",["Bool",true],["Cmp","<",["Creatures",0,"Bat"],["Not",["Bool",true]]],["Zone","lost"]]])",
       MISSION,
       {{{0}, "blk.err_kind"}, {{0}, "blk.err_type"}, {{0}, "blk.err_type"}, {{0}, "blk.err_type"},
        {{0}, "blk.err_zone"}}},
      {"operands before the next one",
       R"([["Wait",["Math","+",["Random",["Var","x"],["Bool",false]],["EventKind","y"]]]])", MISSION,
       {{{0}, "blk.err_var_unset"}, {{0}, "blk.err_type"}, {{0}, "blk.err_type"}, {{0}, "blk.err_kind"}}},
      {"spawn names", "[[\"Spawn\",0,\"Bat\",[\"Num\",1],[\"Num\",1],{\"p\":\"Core\"},\"" +
                          std::string(SCRIPT_NAME_MAX + 1, 'g') + "\"],[\"Spawn\",0,\"Bat\",[\"Num\",1],"
                          "[\"Num\",1],{\"p\":\"Core\"},\"" + std::string(SCRIPT_NAME_MAX, 'g') + "\"]]",
       MISSION, {{{0}, "blk.err_name"}}},
      {"clean", R"([["Gold",["Num",5]],["Mana",["Time"]],["TalentXp",["Gold"]],["Wave",["Mana"]],)"
                R"(["Until",["Or",["Bool",true],["WeatherIs","fog"]],[["Trigger","Gate",false]]],)"
                R"(["DoUntil",["Cmp","=",["InZone","cave",-1,""],["Num",0]],[]],["Lose"]])",
       MISSION, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.script, c.context), c.expected) << c.what;
}

// The second assignment to "a" adds nothing, and "1bad" is left out because it is not a valid
// variable name. Names are also gathered from inside If arms and loop bodies, in reading order.
TEST(BlocksCheck, AssignedVarsAreCollectedOnceInOrderOfFirstAppearance) {
  std::vector<std::string> names;
  block_assigned_vars(blocks(R"([["SetVar","a",["Num",0]],["If",["Bool",true],[["AddVar","b",["Num",1]],)"
                             R"(["SetVar","a",["Num",2]]],[["SetVar","1bad",["Num",0]]]],)"
                             R"(["Repeat",["Num",2],[["AddVar","c",["Num",1]]]]])"),
                      names);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(BlocksCheck, ChangesNothingAndNeverFailsOnRandomScripts) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    testing::BlockGenerator gen(seed);
    const BlockList list = gen.list(3);
    std::string before, after;
    write_blocks(before, list);
    Problems problems;
    // A non-empty start imitates a caller that is already inside another block. The checker may
    // only append to this prefix and must restore it.
    Path path = {7, 1};
    check_blocks(list, MISSION, path, problems);
    // The list is compared through its written form, so a change made during the check shows up as
    // different text.
    write_blocks(after, list);
    ASSERT_EQ(before, after) << seed;
    ASSERT_EQ(path, (Path{7, 1})) << seed;
    // Two entries come from the prefix and at least one more must name the block itself, hence
    // three.
    for (const BlockProblem& p : problems) ASSERT_GE(p.block_path.size(), 3u) << seed;
  }
}

// Only the name is filled in, because these tests look at how names are matched and how long they
// are.
ZoneDoc zone(std::string name) {
  ZoneDoc z;
  z.name = std::move(name);
  return z;
}

MissionScripts scripts(std::string_view json) {
  auto r = json::read<MissionScripts>(json, json::Input::Text);
  EXPECT_TRUE(r) << r.error();
  return r ? *r : MissionScripts{};
}

// "late" is read in the start script and assigned only in a trigger, yet start has no problem,
// because assigned names are collected over the whole mission first. The zone is called "cave "
// with a trailing space, so both uses of "cave" miss it.
TEST(ScriptProblems, SummaryCountsEachScriptInOrderWithTheMissionsNames) {
  const std::vector<ZoneDoc> zones = {zone("cave ")};
  const MissionScripts s = scripts(R"({"start":[["Wait",["Var","late"]]],"tick":[["Message",""],["Reveal","cave"]],)"
                                   R"("triggers":[)"
                                   R"({"name":"Enter","kind":{"t":"ZoneEnter","zone":"cave","side":-1,"kind":""},)"
                                   R"("script":[]},)"
                                   R"({"name":"Late","kind":{"t":"Timer","secs":5,"every":false},"script":[["SetVar","late",["Num",1]]]},)"
                                   R"({"name":"Late","kind":{"t":"Timer","secs":5,"every":false},"script":[["Trigger","Enter",true],)"
                                   R"(["Trigger","enter",true]]}]})");
  EXPECT_EQ(assigned_vars(s), (std::vector<std::string>{"late"}));
  // Scripts without problems are omitted, which is why start and the first "Late" do not appear.
  // The duplicate trigger name is a fault of the mission and is not counted under any script.
  EXPECT_EQ(mission_script_problems(zones, s),
            (std::vector<ScriptProblemCount>{{"tick", 2}, {"trigger Enter", 1}, {"trigger Late", 1}}));
  // Mission-wide refusals come before the script lines. A number in brackets is the block's path,
  // and a fault in a trigger's own kind has none, as with "trigger Enter".
  EXPECT_EQ(script_problem_lines(zones, s),
            (std::vector<std::string>{"the mission has an unnamed or duplicate trigger: \"Late\"", "tick [0]: blk.err_text",
                                      "tick [1]: blk.err_zone", "trigger Enter: blk.err_zone",
                                      "trigger Late [1]: blk.err_trigger"}));
  // Without scripts there is nothing to report, even when zones exist.
  EXPECT_TRUE(mission_script_problems({zone("cave")}, MissionScripts{}).empty());
  EXPECT_TRUE(assigned_vars(MissionScripts{}).empty());
}

// A name longer than SCRIPT_NAME_MAX bytes is a problem wherever it stands: a zone's or
// a trigger's own or in a trigger's kind (a refusal naming its row of the table of
// bounds, the name itself may be megabytes).
TEST(ScriptProblems, NamesLongerThanTheLimitAreProblems) {
  // The limit is inclusive: 96 bytes pass and 97 are refused.
  const std::string fits(SCRIPT_NAME_MAX, 'x'), too_long(SCRIPT_NAME_MAX + 1, 'x');
  const std::vector<ZoneDoc> zones = {zone(fits), zone(too_long)};
  // The third trigger refers to the zone whose name just fits, so it must stay free of problems.
  const MissionScripts s = scripts(R"({"triggers":[{"name":")" + too_long + R"(","kind":["Slap"],"script":[]},)"
                                   R"({"name":"dies","kind":["UnitDies",-1,"",")" + too_long + R"("],"script":[]},)"
                                   R"({"name":"in","kind":["ZoneEnter",")" + fits + R"(",-1,""],"script":[]}]})");
  // The overlong name in the kind of "dies" shows up twice, once as a broken bound of the mission
  // and once as a problem of that trigger.
  EXPECT_EQ(script_problem_lines(zones, s),
            (std::vector<std::string>{"the mission holds zones.name: 97 bytes, more than 96",
                                      "the mission holds scripts.triggers.name: 97 bytes, more than 96",
                                      "the mission holds scripts.triggers.kind.name: 97 bytes, more than 96",
                                      "trigger dies: blk.err_name"}));
  // Broken bounds are left out of the counts, so only the trigger's own err_name remains.
  EXPECT_EQ(mission_script_problems(zones, s), (std::vector<ScriptProblemCount>{{"trigger dies", 1}}));
}

}  // namespace
}  // namespace vt
