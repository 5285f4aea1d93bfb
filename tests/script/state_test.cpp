/*
 * Checks how the saved state of a mission's scripts starts, is written as JSON and is read back.
 * The tests build a ScriptState, either fresh from new_script_state or filled by hand in
 * busy_state, and compare its written text with exact literals, so member order, number format and
 * the spelling of defaults are all pinned. Reading is then tried on object and array forms, with
 * members dropped, repeated or of the wrong type, and the error texts are matched down to the
 * column. Changing a member of the record therefore means changing these literals too.
 */
#include "script/state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "block_generator.h"
#include "script_json_support.h"

namespace vt {
namespace {

using testing::reread;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

MissionScripts one_trigger(bool enabled) {
  MissionScripts s;
  s.triggers.push_back({"door", {trig::ZoneEnter{"hall", 0, ""}}, true, enabled, {{blk::Win{}}}});
  return s;
}

// The start value is seed * 0x9E3779B1 + mission * 40503 in 32 bits, with the lowest bit set. Seed
// 0 and mission 0 would give 0, and the set bit makes it 1; the other sums spelled out here are
// odd already.
TEST(MscriptState, GeneratorSeedOfAMission) {
  EXPECT_EQ(script_start_rng(0, 0), 1u);
  EXPECT_EQ(script_start_rng(1, 0), 0x9E3779B1u);
  EXPECT_EQ(script_start_rng(0, 1), 40503u);
  EXPECT_EQ(script_start_rng(2, 1), static_cast<std::uint32_t>(2ull * 0x9E3779B1ull + 40503ull) | 1u);
  EXPECT_EQ(script_start_rng(2, 1) & 1u, 1u);
  // Only the low 32 bits of the mission number count, so 2^32 + 3 starts like 3.
  EXPECT_EQ(script_start_rng(7, (1ull << 32) + 3), script_start_rng(7, 3));
  ScriptState s;
  // A xorshift generator would stay at 0 for ever, so a state of 0 is stepped as if it were 1.
  // From 1, the shift left by 13 gives 8193, the shift right by 17 changes nothing, and the shift
  // left by 5 gives 270369.
  s.rng = 0;
  EXPECT_EQ(step_script_rng(s), 270369u);  // stepped from 1
  EXPECT_EQ(s.rng, 270369u);
}

TEST(MscriptState, TheStateAMissionStartsWith) {
  ZoneDoc hall;
  hall.name = "hall";
  const ScriptState s = new_script_state(one_trigger(false), {hall}, 0, 0);
  json::Writer w;
  w.begin_object();
  // The call writes the "script" key as well as its value, so it needs an object already open
  // around it.
  write_script_state(w, s);
  w.end_object();
  // The per-trigger lists (enabled, done, inside, sides, last) get one entry for the one trigger,
  // and enabled takes the trigger's own false. The null in last is a NaN, and rng is 1 because
  // seed and mission are both 0.
  EXPECT_EQ(w.text(),
            R"({"script":{"scripts":{"start":[],"victory":[],"defeat":[],"tick":[],"triggers":[{"name":"door",)"
            R"("kind":{"t":"ZoneEnter","zone":"hall","side":0,"kind":""},"once":true,"enabled":false,)"
            R"("script":[{"b":"Win"}]}]},"zones":[{"name":"hall","shape":"circle","at":null,"radius":null,)"
            R"("tiles":null,"from":null,"to":null,"width":null}],"vars":{},"enabled":[false],"done":[false],)"
            R"("inside":[[]],"sides":[[]],"last":[null],"alive":[],"towers":[],"rooms":[],"known":0,"events":[],)"
            R"("names":[],"log":[],"started":false,"next_second":0.0,"rng":1,"error":null,"threads":[]}})");

  // Scripts without triggers leave the per-trigger lists empty; a tick script takes no slot in
  // them.
  MissionScripts specials;
  specials.tick = {{blk::Lose{}}};
  const ScriptState t = new_script_state(specials, {}, 9, 2);
  EXPECT_TRUE(t.enabled.empty() && t.done.empty() && t.inside.empty() && t.sides.empty() && t.last.empty());
  EXPECT_EQ(t.scripts, specials);

  // With no state the key is still written, with null as its value.
  json::Writer none;
  none.begin_object();
  write_script_state(none, std::nullopt);
  none.end_object();
  EXPECT_EQ(none.text(), R"({"script":null})");
}

// A state with something in every member.
ScriptState busy_state() {
  testing::BlockGenerator gen(99);
  ScriptState s = new_script_state(gen.scripts(2), {}, 5, 1);
  ZoneDoc z;
  z.name = "den";
  z.shape = "tiles";
  z.tiles = std::vector<ZoneTile>{{1, 2}};
  s.zones = {z};
  // The names are given out of order and differ in case, to show that the text comes out sorted by
  // byte: "A" before "a". 5e-324 is the smallest positive double, so any loss of precision would
  // turn it into 0.
  s.vars = {{"b", 2.5}, {"A", -1.0}, {"a", kInf}, {"low", -kInf}, {"nan", kNaN}, {"tiny", 5e-324}};
  s.enabled = {true, false};
  s.done = {false, true};
  s.inside = {{3, 9}, {}};
  s.sides = {{}, {{4, -1}, {7, 1}}};
  // Five entries stand against two in enabled: writing and reading keep each list's length as it
  // is and don't match it to the others.
  s.last = {kNaN, kInf, -kInf, 0.1, 12.0};
  s.alive = {{12, CreatureKind::BattleMage, 1, 3.5f, -0.0f}};
  s.towers = {{2, true}, {8, false}};
  // The largest 64-bit value can't be held exactly by a double, so it survives only if ids are
  // read and written as integers.
  s.rooms = {0, 18446744073709551615ull};
  s.known = 17;
  s.events = {{ScriptEventKind::Spell, "Haste"}, {ScriptEventKind::Slap, ""}};
  s.names = {{"boss", 40}, {"", 41}};
  s.log = {{12.25f, "door"}, {13.0f, "win"}};
  s.started = true;
  s.next_second = 14.0f;
  s.rng = 0xDEADBEEF;
  s.error = "bad \"thing\"";
  s.threads = {
      {{SourceKind::Trigger, 2}, {Frame{}, Frame{{0, 1}, 3, 2, 1}}, 15.5f, {CreatureKind::Knight, {{4.5f, 6.25f}}}},
      {{SourceKind::Tick, 0}, {Frame{}}, 0.0f, {}},
  };
  return s;
}

TEST(MscriptState, EveryMemberSurvivesAWriteAndAReadInBothInputs) {
  ScriptState s = busy_state();
  s.camera_to = std::pair{3.0f, 4.0f};
  // Where measuring the triggers goes on is written only when it is not the first one.
  EXPECT_EQ(json::write(s).find("measure_from"), std::string::npos);
  s.measure_from = 3;
  const std::string text = json::write(s);
  // The member comes after all the others, so an array that ends before it can still be read by
  // position.
  EXPECT_TRUE(text.ends_with(R"(,"measure_from":3})")) << text;
  // JSON has no infinity or NaN. Infinity is written as 1e999, which overflows back to infinity
  // when read, and NaN as null.
  EXPECT_NE(text.find(R"("vars":{"A":-1.0,"a":1e999,"b":2.5,"low":-1e999,"nan":null,"tiny":5e-324})"), std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("last":[null,1e999,-1e999,0.1,12.0])"), std::string::npos);
  // Spell carries its text as a one-member object, while Slap is written as a bare name and its
  // text is left out. Thread sources follow the same pattern: Trigger carries its index, Tick
  // doesn't.
  EXPECT_NE(text.find(R"("events":[{"Spell":"Haste"},"Slap"])"), std::string::npos);
  EXPECT_NE(text.find(R"("threads":[{"src":{"Trigger":2},"frames":[{"lp":[],"idx":0,"left":-1,"loop_kind":0},)"
                      R"({"lp":[0,1],"idx":3,"left":2,"loop_kind":1}],"wake":15.5,"ev":{"kind":"Knight","pos":[4.5,6.25]}},)"
                      R"({"src":"Tick","frames":[{"lp":[],"idx":0,"left":-1,"loop_kind":0}],"wake":0.0,)"
                      R"("ev":{"kind":null,"pos":null}}])"),
            std::string::npos);
  // The sign of -0.0 is checked in the text because -0.0 == 0.0 would hide its loss.
  EXPECT_NE(text.find(R"("alive":[{"id":12,"kind":"BattleMage","side":1,"x":3.5,"y":-0.0}])"), std::string::npos);
  for (json::Input input : {json::Input::Text, json::Input::Bytes}) {
    auto back = json::read<ScriptState>(text, input);
    ASSERT_TRUE(back) << back.error();
    EXPECT_FALSE(back->camera_to);  // a pending camera move is not saved
    // NaN is unequal to itself, so the two states are compared through their text; the special
    // values are then checked one by one.
    EXPECT_EQ(json::write(*back), text);
    EXPECT_TRUE(std::isnan(back->last[0]) && back->last[1] == kInf && back->last[2] == -kInf);
    EXPECT_TRUE(back->vars.at("a") == kInf && back->vars.at("low") == -kInf && std::isnan(back->vars.at("nan")));
  }
  EXPECT_EQ(json::write(*json::read<ScriptState>(json::write(s, true))), text);

  // How far a cut statement got is written only when it is not 0, and comes back.
  s.threads[0].frames[1].tiles_done = 4097;
  const std::string cut = json::write(s);
  EXPECT_NE(cut.find(R"({"lp":[0,1],"idx":3,"left":2,"loop_kind":1,"tiles_done":4097}])"), std::string::npos) << cut;
  for (const std::string& form : {cut, json::write(s, true)}) {
    const auto back = json::read<ScriptState>(form);
    ASSERT_TRUE(back) << back.error();
    // The threads hold no NaN, so here the records can be compared directly.
    EXPECT_EQ(back->threads, s.threads);
  }
}

// The members of a state in array form, all but the last `drop`.
std::string positional(std::size_t drop) {
  const char* const values[] = {"{}", "[]", "{}", "[]", "[]", "[]", "[]", "[]", "[]", "[]",
                                "[]", "0",  "[]", "[]", "[]", "false", "0", "1", "null", "[]"};
  std::string out = "[";
  // Adding drop to i, instead of taking it from the size, keeps the unsigned count from wrapping
  // round when drop is larger than the list.
  for (std::size_t i = 0; i + drop < std::size(values); ++i) out += (i ? "," : "") + std::string(values[i]);
  return out + "]";
}

TEST(MscriptState, ReadingFormsAndErrors) {
  // These 18 members are the ones an object is given here at the least; error, threads and
  // measure_from may be absent.
  const std::pair<std::string_view, std::string_view> members[] = {
      {"scripts", "{}"}, {"zones", "[]"},  {"vars", "{}"},   {"enabled", "[]"}, {"done", "[]"},   {"inside", "[]"},
      {"sides", "[]"},   {"last", "[]"},   {"alive", "[]"},  {"towers", "[]"},  {"rooms", "[]"},  {"known", "0"},
      {"events", "[]"},  {"names", "[]"},  {"log", "[]"},    {"started", "false"}, {"next_second", "0"}, {"rng", "1"},
  };
  // The smallest object, with one member replaced or dropped and another added at the end.
  auto doc = [&](std::string_view key, std::string_view value, std::string_view extra = {}) {
    std::string out = "{";
    for (const auto& [k, v] : members) {
      if (k == key && value.empty()) continue;
      // The comma depends on what has been written, not on the position, because the first member
      // may be the one dropped.
      if (out.size() > 1) out += ',';
      out += "\"" + std::string(k) + "\":" + std::string(k == key ? value : v);
    }
    return out + std::string(extra) + "}";
  };
  // Members left out of the input come back with their defaults: error as null, threads as an
  // empty list.
  const std::string written =
      R"({"scripts":{"start":[],"victory":[],"defeat":[],"tick":[],"triggers":[]},"zones":[],"vars":{},"enabled":[],)"
      R"("done":[],"inside":[],"sides":[],"last":[],"alive":[],"towers":[],"rooms":[],"known":0,"events":[],)"
      R"("names":[],"log":[],"started":false,"next_second":0.0,"rng":1,"error":null,"threads":[]})";
  auto threads = [&](std::string_view list) { return doc("", "", R"(,"threads":)" + std::string(list)); };
  struct Case {
    std::string in, out;
  };
  // Columns follow from the smallest object's 207 characters. Dropping "rng":1 and its comma
  // leaves 199, and the gap is reported at the closing brace. A second known is reported right
  // after its key, at 206 + 8 = 214, before its value is read. Repeated names inside vars are no
  // error, and the last one wins. In array form 19 values are enough but 18 are not, so error can
  // be left out of an object but not of an array.
  const Case cases[] = {
      {doc("", ""), written},
      {doc("", "", R"(,"extra":{"x":[1,2]})"), written},
      {positional(1), written},
      {positional(0), written},
      {doc("vars", R"({"b":1,"a":2,"b":3})"),
       std::string(written).replace(written.find(R"("vars":{})"), 9, R"("vars":{"a":2.0,"b":3.0})")},
      {positional(2), "invalid length 18, expected struct ScriptState with 21 elements at line 1 column 55"},
      {doc("rng", ""), "missing field `rng` at line 1 column 199"},
      {doc("scripts", ""), "missing field `scripts` at line 1 column 194"},
      {doc("", "", R"(,"known":1)"), "duplicate field `known` at line 1 column 214"},
      {doc("", "", R"(,"error":7)"), "invalid type: integer `7`, expected a string at line 1 column 216"},
      {threads(R"([{"src":"Trigger","frames":[],"wake":0,"ev":{}}])"),
       "invalid type: unit variant, expected newtype variant at line 1 column 234"},
      {threads(R"([{"src":"Stop","frames":[],"wake":0,"ev":{}}])"),
       "unknown variant `Stop`, expected one of `Start`, `Victory`, `Defeat`, `Tick`, `Trigger` at line 1 column 231"},
      {threads(R"([["Tick",[[[],0,-1]],0,{}]])"), "invalid length 3, expected struct Frame with 5 elements at line 1 column 236"},
      // A save from before statements were cut in parts: its frames end at `loop_kind`.
      {threads(R"([["Tick",[[[],0,-1,0]],0,{}]])"), "ok"},
      {threads(R"([["Tick",[],0]])"), "invalid length 3, expected struct Thread with 4 elements at line 1 column 231"},
      {threads(R"([["Tick",[],0,[null]]])"), "invalid length 1, expected struct EventInfo with 2 elements at line 1 column 237"},
      {threads(R"([["Tick",[[[],0,-1,256]],0,{}]])"), "invalid value: integer `256`, expected u8 at line 1 column 239"},
      {doc("sides", "[[[1,-129]]]"), "invalid value: integer `-129`, expected i8 at line 1 column 87"},
      {doc("inside", "[[-1]]"), "invalid value: integer `-1`, expected u32 at line 1 column 71"},
      {doc("alive", R"([{"id":1,"kind":"Ogre","x":0,"y":0}])"), "missing field `side` at line 1 column 134"},
      {doc("alive", R"([[1,"Trader",0,0,0]])"), "ok"},
      {doc("alive", R"([[1,"Dragon",0,0,0]])"),
       "unknown variant `Dragon`, expected one of `Worker`, `Kobold`, `Spider`, `Mage`, `Ogre`, `Knight`, `Archer`, "
       "`Priest`, `Dwarf`, `Paladin`, `Jailer`, `Priestess`, `Chainbreaker`, `Bat`, `Gargoyle`, `Owl`, `Wyrm`, "
       "`Cogling`, `Revenant`, `Giant`, `Fairy`, `BattleMage`, `Ram`, `Catapult`, `CaveBear`, `Beetle`, `Trader`, "
       "`Thief`, `Monk`, `Ranger`, `Inquisitor` at line 1 column 111"},
      {doc("events", R"([{"Slap":null},"Spell"])"), "invalid type: unit variant, expected newtype variant at line 1 column 167"},
      {doc("last", "[true]"), "invalid type: boolean `true`, expected f64 at line 1 column 93"},
      {doc("scripts", R"({"tick":[["Wait"]]})"),
       "invalid length 0, expected struct variant Block::Wait with 1 element at line 1 column 28"},
      {"5", "invalid type: integer `5`, expected struct ScriptState at line 1 column 1"},
  };
  for (const Case& c : cases) {
    auto r = json::read<ScriptState>(c.in);
    const std::string got = r ? json::write(*r) : r.error();
    // "ok" asks only that the document is read; any other text must equal the rewritten record or
    // the error.
    if (c.out == "ok") {
      EXPECT_TRUE(r.has_value()) << c.in << "\n" << got;
    } else {
      EXPECT_EQ(got, c.out) << c.in;
    }
  }

  // Object and array forms may be mixed in one list, keys may come in any order and unknown ones
  // (x, y) are skipped. {"Start":null} means the same as "Start", and an event without pos gets
  // none.
  auto loaded = json::read<ScriptState>(threads(R"([{"src":{"Start":null},"frames":[{"loop_kind":3,"idx":1,"lp":[2,0],"left":-1,"x":0}],)"
                      R"("wake":1,"ev":{"kind":"Owl","y":2}},["Victory",[],0,{}]])"));
  ASSERT_TRUE(loaded) << loaded.error();
  const std::vector<Thread> expected = {
      {{SourceKind::Start, 0}, {Frame{{2, 0}, 1, -1, 3}}, 1.0f, {CreatureKind::Owl, std::nullopt}},
      {{SourceKind::Victory, 0}, {}, 0.0f, {}},
  };
  EXPECT_EQ(loaded->threads, expected);
}

}  // namespace
}  // namespace vt
