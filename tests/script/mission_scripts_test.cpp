/*
 * Pins the JSON form of trigger kinds and mission scripts: what the reader accepts, which defaults
 * it fills in, the exact error texts, and what the writers produce. Most cases go through reread,
 * which gives back either the rewritten JSON or the error message, so one expected string covers
 * both outcomes. Loose input forms all come out as one full object form. The last tests check the
 * writers directly, then reading back, copying and the test for emptiness on built or random
 * scripts.
 */
#include "script/blocks/mission_scripts.h"

#include <gtest/gtest.h>

#include "block_generator.h"
#include "script_json_support.h"

namespace vt {
namespace {

using testing::reread;

// The tag "t" may stand anywhere in an object, while an array gives the tag first and then the
// fields by position.
TEST(BlocksTriggerKind, ReadsEveryFormAndWritesTheObjectForm) {
  struct Case {
    std::string_view in, out;
  };
  // Unknown members are skipped even when repeated, as "zone2" is, but a repeated known field is
  // an error. Only some fields have defaults: a missing "name" of UnitDies or "var" of Value
  // becomes an empty string, whereas a missing "kind" of ZoneEnter is refused. Sides must be whole
  // numbers that fit 32 signed bits, so -2147483648 is read and 2147483648 is not. Error columns
  // count from 1 and are part of the expected text: in {"t":3} the 3 stands at column 6.
  const Case cases[] = {
      {R"({"zone":"den","side":-1,"kind":"","t":"ZoneEnter"})", R"({"t":"ZoneEnter","zone":"den","side":-1,"kind":""})"},
      {R"({"t":"UnitDies","side":0,"kind":"Knight"})", R"({"t":"UnitDies","side":0,"kind":"Knight","name":""})"},
      {R"(["UnitDies",1,""])", R"({"t":"UnitDies","side":1,"kind":"","name":""})"},
      {R"({"t":"Value","what":"gold","op":">","n":5})", R"({"t":"Value","what":"gold","var":"","op":">","n":5.0})"},
      {R"({"t":"Timer","secs":30,"every":true})", R"({"t":"Timer","secs":30.0,"every":true})"},
      {R"({"t":"Slap","zone":"x"})", R"({"t":"Slap"})"},
      {R"(["Slap"])", R"({"t":"Slap"})"},
      {R"({"t":"ZoneCount","zone":"z","side":2,"kind":"Bat","op":"<=","n":2.5,"zone2":1,"zone2":2})",
       R"({"t":"ZoneCount","zone":"z","side":2,"kind":"Bat","op":"<=","n":2.5})"},
      {R"({"t":"TowerFalls","side":-2147483648})", R"({"t":"TowerFalls","side":-2147483648})"},
      {R"(["RoomBuilt",""])", R"({"t":"RoomBuilt","room":""})"},
      {R"({"t":"SpellCast","spell":"Haste"})", R"({"t":"SpellCast","spell":"Haste"})"},
      // Errors.
      {R"({"t":"zone_enter"})",
       "unknown variant `zone_enter`, expected one of `ZoneEnter`, `ZoneLeave`, `LineCross`, `ZoneClaimed`, "
       "`ZoneDug`, `ZoneCount`, `Timer`, `UnitDies`, `TowerFalls`, `Value`, `RoomBuilt`, `SpellCast`, `Slap`, "
       "`Research` at line 1 column 17"},
      {R"({"t":3})", "invalid type: integer `3`, expected variant identifier at line 1 column 6"},
      {R"({"t":"Value","what":"var","var":null,"op":"=","n":1})",
       "invalid type: null, expected a string at line 1 column 36"},
      {R"(["Value","gold"])", "invalid length 2, expected struct variant TriggerKind::Value with 4 elements at line 1 column 16"},
      {R"(["Slap",1])", "invalid length 1, expected 0 elements in sequence at line 1 column 10"},
      {R"(["TowerFalls",1,2])", "invalid length 2, expected 1 element in sequence at line 1 column 18"},
      {R"({"t":"Timer","secs":1,"every":1})", "invalid type: integer `1`, expected a boolean at line 1 column 31"},
      {R"({"t":"Timer","secs":null,"every":true})", "invalid type: null, expected f64 at line 1 column 24"},
      {R"({"t":"TowerFalls","side":1.0})", "invalid type: floating point `1.0`, expected i32 at line 1 column 28"},
      {R"({"t":"TowerFalls","side":2147483648})", "invalid value: integer `2147483648`, expected i32 at line 1 column 35"},
      {R"({"t":"ZoneDug","zone":"a","zone":"a"})", "duplicate field `zone` at line 1 column 32"},
      {R"({"t":"Slap","t":"Slap"})", "duplicate field `t` at line 1 column 15"},
      {R"({"zone":"a"})", "missing field `t` at line 1 column 12"},
      {"[]", "missing field `t` at line 1 column 2"},
      {R"({"t":"ZoneEnter","zone":"a","side":-1})", "missing field `kind` at line 1 column 38"},
      {"true", "invalid type: boolean `true`, expected internally tagged enum TriggerKind at line 1 column 4"},
  };
  // The input is printed on failure, since the rows have no titles.
  for (const Case& c : cases) EXPECT_EQ(reread<TriggerKind>(c.in), c.out) << c.in;
}

// The value tree writes its keys in alphabetical order, while the direct writer keeps the order of
// the fields, so the same trigger gives two different texts.
TEST(BlocksTriggerKind, ValueTreeAndNonFiniteNumbers) {
  const TriggerKind k{trig::ZoneCount{"den", -1, "", ">", 3}};
  EXPECT_EQ(json::write(script_value(k)), R"({"kind":"","n":3.0,"op":">","side":-1,"t":"ZoneCount","zone":"den"})");
  // JSON has no infinity, so it is written as null. The reader refuses null for "secs", which
  // means such a timer cannot be read back from its own output.
  const TriggerKind timer{trig::Timer{std::numeric_limits<double>::infinity(), false}};
  EXPECT_EQ(json::write(timer), R"({"t":"Timer","secs":null,"every":false})");
  EXPECT_EQ(json::write(script_value(timer)), R"({"every":false,"secs":null,"t":"Timer"})");
}

std::string reread_scripts(std::string_view doc) { return reread<MissionScripts>(doc); }

// The five lists are written even when empty, in this fixed order, so an empty mission has exactly
// one text.
constexpr std::string_view kEmpty = R"({"start":[],"victory":[],"defeat":[],"tick":[],"triggers":[]})";

// Every list is optional and an unknown member is ignored. In the array form position decides, so
// the second list is victory. A trigger needs a name and a kind; once and enabled default to true
// and the script to an empty list.
TEST(BlocksMissionScripts, ReadsEveryFormWithItsDefaults) {
  struct Case {
    std::string_view in, out;
  };
  // An array with too many elements fails where the surplus begins. Five lists of
  // [[],[],[],[],[],[]] are read, and the sixth opens at column 17, the column of the error.
  // Faults deep inside nested blocks are reported with the same kind of position.
  const Case cases[] = {
      {"{}", kEmpty},
      {"[]", kEmpty},
      {R"({"tick":[["Win"]],"other":{"start":5}})",
       R"({"start":[],"victory":[],"defeat":[],"tick":[{"b":"Win"}],"triggers":[]})"},
      {R"([[],[["Lose"]]])", R"({"start":[],"victory":[{"b":"Lose"}],"defeat":[],"tick":[],"triggers":[]})"},
      {R"({"triggers":[{"name":"t","kind":["Slap"]}]})",
       R"({"start":[],"victory":[],"defeat":[],"tick":[],"triggers":[)"
       R"({"name":"t","kind":{"t":"Slap"},"once":true,"enabled":true,"script":[]}]})"},
      {R"({"triggers":[["",["Research"]],{"enabled":false,"kind":{"t":"Slap"},"name":"b","once":false,"x":1}]})",
       R"({"start":[],"victory":[],"defeat":[],"tick":[],"triggers":[)"
       R"({"name":"","kind":{"t":"Research"},"once":true,"enabled":true,"script":[]},)"
       R"({"name":"b","kind":{"t":"Slap"},"once":false,"enabled":false,"script":[]}]})"},
      // Errors.
      {"[[],[],[],[],[],[]]", "trailing characters at line 1 column 17"},
      {"5", "invalid type: integer `5`, expected struct MissionScripts at line 1 column 1"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {R"({"tick":[],"tick":[]})", "duplicate field `tick` at line 1 column 17"},
      {R"({"triggers":{}})", "invalid type: map, expected a sequence at line 1 column 12"},
      {R"({"triggers":[7]})", "invalid type: integer `7`, expected struct TriggerDoc at line 1 column 14"},
      {R"({"triggers":[{}]})", "missing field `name` at line 1 column 15"},
      {R"({"triggers":[{"name":"t"}]})", "missing field `kind` at line 1 column 25"},
      {R"({"triggers":[[]]})", "invalid length 0, expected struct TriggerDoc with 5 elements at line 1 column 15"},
      {R"({"triggers":[["t"]]})", "invalid length 1, expected struct TriggerDoc with 5 elements at line 1 column 18"},
      {R"({"triggers":[{"name":"t","kind":["Slap"],"enabled":true,"enabled":true}]})",
       "duplicate field `enabled` at line 1 column 65"},
      {R"({"triggers":[{"name":"t","kind":["Slap"],"once":null}]})",
       "invalid type: null, expected a boolean at line 1 column 52"},
      {R"({"triggers":[["t",["Slap"],true,true,[],1]]})", "trailing characters at line 1 column 41"},
      {R"({"start":[{"b":"If","cond":["Gold"],"then":[],"els":[{"b":"Wait"}]}]})",
       "missing field `secs` at line 1 column 65"},
  };
  for (const Case& c : cases) EXPECT_EQ(reread_scripts(c.in), c.out) << c.in;
}

// The same content is written three ways: compact, indented, and through a value tree.
TEST(BlocksMissionScripts, WritesOneMemberInEveryFlavour) {
  MissionScripts s;
  s.tick = {{blk::Gold{{val::Num{10}}}}};
  // The fields that follow the kind are once, then enabled. They are given different values here
  // so that swapping them would change the text.
  s.triggers.push_back({"", {trig::UnitDies{-1, "", "boss"}}, false, true, {{blk::Win{}}}});

  json::Writer w;
  w.begin_object();
  // A field is written first to show that the scripts are added to an object that already has
  // members, with the comma in the right place.
  w.field("gen", 1);
  // This writes the "scripts" key as well as its value, so it must be called while an object is
  // open.
  write_mission_scripts(w, s);
  w.end_object();
  EXPECT_EQ(w.text(),
            R"({"gen":1,"scripts":{"start":[],"victory":[],"defeat":[],"tick":[{"b":"Gold","amount":{"v":"Num","n":10.0}}],)"
            R"("triggers":[{"name":"","kind":{"t":"UnitDies","side":-1,"kind":"","name":"boss"},"once":false,)"
            R"("enabled":true,"script":[{"b":"Win"}]}]}})");

  // The indented form uses two spaces per level and keeps empty lists on one line as [].
  json::Writer pretty(true);
  pretty.begin_object();
  write_mission_scripts(pretty, MissionScripts{});
  pretty.end_object();
  EXPECT_EQ(pretty.text(),
            "{\n  \"scripts\": {\n    \"start\": [],\n    \"victory\": [],\n    \"defeat\": [],\n    \"tick\": [],\n"
            "    \"triggers\": []\n  }\n}");

  // The tree holds the scripts alone, without the surrounding "scripts" key, and its keys are
  // sorted at every level.
  EXPECT_EQ(json::write(mission_scripts_to_value(s)),
            R"({"defeat":[],"start":[],"tick":[{"amount":{"n":10.0,"v":"Num"},"b":"Gold"}],"triggers":[)"
            R"({"enabled":true,"kind":{"kind":"","name":"boss","side":-1,"t":"UnitDies"},"name":"","once":false,)"
            R"("script":[{"b":"Win"}]}],"victory":[]})");
}

// The seed is fixed, so a failure can be repeated. ASSERT is used rather than EXPECT because the
// results are dereferenced right after the check.
TEST(BlocksMissionScripts, RandomScriptsRoundTripAndCopiesStayApart) {
  testing::BlockGenerator gen(7);
  for (int i = 0; i < 100; ++i) {
    const MissionScripts s = gen.scripts(2);
    const std::string compact = json::write(s);
    // The compact text is read as Bytes and the indented one below with the default input, so both
    // ways of reading are covered.
    auto back = json::read<MissionScripts>(compact, json::Input::Bytes);
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(*back, s);
    auto pretty = json::read<MissionScripts>(json::write(s, true));
    ASSERT_TRUE(pretty) << pretty.error();
    ASSERT_EQ(*pretty, s);

    // The copy is taken before its source is changed. If the two shared any of the trigger
    // scripts, trigger names or tick blocks altered below, the copy's text would no longer match
    // the compact text written at the start.
    const MissionScripts copy = clone_mission_scripts(*back);
    // The comma keeps both changes inside the loop body; a semicolon in its place would end the
    // loop after the first.
    for (TriggerDoc& t : back->triggers) t.script.clear(), t.name += "!";
    back->tick.clear();
    ASSERT_EQ(json::write(copy), compact);
  }
  // A trigger counts as a script even when its own block list is empty, and so does a single block
  // in one of the other lists.
  EXPECT_FALSE(has_scripts(MissionScripts{}));
  MissionScripts one_trigger;
  one_trigger.triggers.push_back({"t", {trig::Slap{}}, true, true, {}});
  EXPECT_TRUE(has_scripts(one_trigger));
  MissionScripts one_defeat;
  one_defeat.defeat = {{blk::Lose{}}};
  EXPECT_TRUE(has_scripts(one_defeat));
}

}  // namespace
}  // namespace vt
