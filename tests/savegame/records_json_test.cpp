/*
 * Feeds small handwritten documents to the readers of the records nested in a save and compares
 * the error text, where an empty text means the record was read. Further tests look at the values
 * given to members left out, and at the writers that put their own key before the value. The
 * wrapper err gives each reader the same signature, so one table can hold them all.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/value.h"
#include "savegame/records_json.h"
#include "savegame_fixture.h"

namespace vt {
namespace {

using testing::read_error;

// One reader of the nested records, by name, for the table below.
template <auto Fn>
std::string err(std::string_view doc) {
  // The record that was read is dropped; a case that cares about the values has to call read_error
  // with a variable of its own, as the later tests do.
  return read_error<Fn>(doc);
}
// A plain function with a fixed record type, so that it can be passed to err like the list
// readers.
bool read_one_master(json::Reader& r, MasterState& m) { return read_master_state(r, m); }
bool read_one_talents(json::Reader& r, Talents& t) { return read_talents(r, t); }

// The table holds accepted documents next to refused ones that differ in one detail, which pins
// where each limit lies: a Trap row of 12 values reads and one of 11 does not. The error texts are
// compared whole, so a reworded message fails here too.
TEST(SavegameRecords, FormsRequiredKeysAndErrors) {
  // Most records read from an object or from a row of values in field order. Unknown keys are
  // skipped with whatever they hold, as the junk of a cloud shows, but a known key given twice is
  // refused, even where the field may be left out. Names of kinds are matched with their case:
  // Arrow reads and arrow does not. A goal without a number is a bare name or a name with null,
  // and one with a number is an object such as Survive with 10.
  struct Case {
    std::string (*read)(std::string_view);
    std::string_view doc;
    std::string_view error;  // "" reads
  };
  // A row that is too short gives an invalid length, and one that is too long gives trailing
  // characters. The length error names the full number of fields, not the fewest that read: a Trap
  // needs 12 values, may have 15, and the error for 11 speaks of 15. Fixed arrays such as the four
  // talent levels have no optional end, so three fail one way and five the other. For a small
  // integer, 256 is an invalid value but 1.5 is an invalid type.
  const Case cases[] = {
      {err<read_torches>, "[]", ""},
      {err<read_torches>, "null", "invalid type: null, expected a sequence"},
      {err<read_torches>, "[[5,2]]", ""},
      {err<read_torches>, "[[5]]", "invalid length 1, expected struct Torch with 3 elements"},
      {err<read_torches>, "[3]", "invalid type: integer `3`, expected struct Torch"},
      {err<read_towers>, R"([{"id":1,"kind":"Arrow","tile":2,"level":1,"hp":1,"cd":0,"aim":0}])",
       "missing field `flash`"},
      {err<read_towers>, "[[1,\"Rune\",2,1,1,0,0,0]]", ""},
      {err<read_towers>, "[[1,\"arrow\",2,1,1,0,0,0]]",
       "unknown variant `arrow`, expected one of `Arrow`, `Cannon`, `Magic`, `Rune`"},
      {err<read_fallen_list>, R"([{"kind":"Ogre","name":1,"level":2,"kills":3,"bane":300,"time":1}])",
       "invalid value: integer `300`, expected u8"},
      {err<read_fallen_list>, R"([["Ogre",1,2,3,4,5.5]])", ""},
      {err<read_memorials>, R"([{"tile":1,"kind":"Ogre","name":1}])", "missing field `level`"},
      {err<read_goals>, R"(["KillAll",{"Survive":10},{"Shards":null}])", ""},
      {err<read_goals>, R"(["Loot"])", "invalid type: unit variant, expected newtype variant"},
      {err<read_goals>, R"([{"Shards":1}])", "invalid type: integer `1`, expected unit"},
      {err<read_mission_state>, "null", ""},
      {err<read_mission_state>, "[0,[],[],true,0,false,false,0.0]",
       "invalid length 8, expected struct MissionState with 10 elements"},
      // The last element, whether the mission still waits for its first hero, may be left out.
      {err<read_mission_state>, "[0,[],[],true,0,false,false,0.0,0]", ""},
      {err<read_mission_state>, "[0,[],[],true,0,false,false,0.0,0,true]", ""},
      {err<read_mission_state>, "[0,[],[],true,0,false,false,0.0,0,1]", "invalid type: integer `1`, expected a boolean"},
      {err<read_mission_state>, R"({"index":0,"goals":[],"tools":[],"waves":true,"wave_limit":0,"gate_defenders":false,"heart":false,"time_limit":0})",
       "missing field `shards`"},
      {err<read_mission_state>, R"({"index":0,"goals":null})", "invalid type: null, expected a sequence"},
      {err<read_events>, "[]", "invalid length 0, expected struct Events with 1 element"},
      {err<read_events>, "{}", "missing field `t`"},
      {err<read_events>, "3", "invalid type: integer `3`, expected struct Events"},
      {err<read_rivals>, R"([{"side":2,"core":[1,2],"hp":1,"alive":true,"radius":5,"grow_t":1,"spawn_t":1,"attack_t":0,"difficulty":1}])",
       "missing field `power`"},
      {err<read_rivals>, "[[2,[1,2],1,true,5,1,1,0,1]]", "invalid length 9, expected struct Rival with 22 elements"},
      {err<read_traps>, "[[1,\"Roller\",2,3,4,0,0,1,false,0,0,0]]", ""},
      {err<read_traps>, "[[1,\"Roller\",2,3,4,0,0,1,false,0,0]]",
       "invalid length 11, expected struct Trap with 15 elements"},
      {err<read_traps>, "[[1,\"Roller\",2,3,4,0,0,1,false,0,0,0,false,false,3]]", ""},
      {err<read_traps>, "[[1,\"Roller\",2,3,4,0,0,1,false,0,0,0,false,false,3,0]]", "trailing characters"},
      {err<read_graves>, R"([{"tile":1,"t":2,"tile":1,"tried":false}])", "duplicate field `tile`"},
      {err<read_clouds>, R"([{"x":1,"junk":{"a":[1,2]},"y":2,"t":3}])", ""},
      {err<read_bridgework>, R"({"burning":[],"wear":[]})", ""},
      {err<read_bridgework>, R"({"wear":[]})", "missing field `burning`"},
      {err<read_bridgework>, R"({"burning":[[17,2.5]],"wear":[],"cooled":[[18]]})",
       "invalid length 1, expected a tuple of size 2"},
      {err<read_one_talents>, R"({"xp":12.5,"lv":[1,0,2,0]})", ""},
      {err<read_one_talents>, R"({"xp":12.5,"lv":[1,0,2]})", "invalid length 3, expected an array of length 4"},
      {err<read_one_talents>, R"({"xp":12.5,"lv":[1,0,2,0,0]})", "trailing characters"},
      {err<read_one_talents>, R"({"lv":[0,0,0,0]})", "missing field `xp`"},
      {err<read_trading>, R"({"t":3})", ""},
      {err<read_trading>, "[3]", "invalid length 1, expected struct Trading with 2 elements"},
      {err<read_trading>, "[3,null]", ""},
      {err<read_trading>, R"({"t":3,"here":[7,1]})", "invalid length 2, expected a tuple of size 3"},
      {err<read_weather>, R"({"kind":1,"shown":1,"level":0.5,"left":30,"strike_t":2})", "missing field `flash`"},
      {err<read_weather>, "[1,1,0.5,30,2]", "invalid length 5, expected struct Weather with 6 elements"},
      {err<read_woodwork>, R"({"regrow":[]})", ""},
      {err<read_woodwork>, R"({"growing":[]})", "missing field `regrow`"},
      {err<read_game_stats>, "{}", ""},
      {err<read_one_master>, "[]", ""},
      {err<read_one_master>, R"({"side":2,"side":3})", "duplicate field `side`"},
      {err<read_one_master>, R"([1,"Player",[4,7]])", ""},
      {err<read_one_master>, R"({"owner":{"Hero":null}})", ""},
      {err<read_one_master>, R"({"owner":"rival2"})",
       "unknown variant `rival2`, expected one of `None`, `Player`, `Hero`, `Rival1`, `Rival2`, `Rival3`"},
      {err<read_one_master>, R"({"core":[5]})", "invalid length 1, expected a tuple of size 2"},
      {err<read_one_master>, R"({"counts":[0,0,0,0,0,0,0,0,0,0,0,0,0]})",
       "invalid length 13, expected an array of length 14"},
      {err<read_one_master>, R"({"side":256})", "invalid value: integer `256`, expected u8"},
      {err<read_one_master>, R"({"side":1.5})", "invalid type: floating point `1.5`, expected u8"},
      {err<read_one_master>, R"({"incoming":[[2,40.5,null],[1,10,812]]})", ""},
      {err<read_one_master>, R"({"incoming":[[2,40.5]]})", "invalid length 2, expected a tuple of size 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(c.doc), c.error) << c.doc;

  // The 31 values of a parked side in a row read; a 32nd is one too many.
  const json::Value::Array values =
      testing::written_values(testing::written(MasterState{}, write_master_state), MASTER_KEYS);
  // The row is built from what the writer gives for a default MasterState, laid out by
  // MASTER_KEYS, so the order of that table has to match the positions the reader expects.
  const std::string row = json::write(json::Value(values));
  EXPECT_EQ(err<read_one_master>(row), "");
  // Drops the closing bracket and adds one more value before closing the row again.
  EXPECT_EQ(err<read_one_master>(row.substr(0, row.size() - 1) + ",0]"), "trailing characters");
}

TEST(SavegameRecords, StoredDefaultsAreNotANewRecordsValues) {
  std::vector<Rival> rivals;
  // Ten values are the shortest Rival row, ending with power. The fields after it must come out as
  // zero or empty, which would show a reader that left a new record's own values standing wherever
  // those differ.
  ASSERT_EQ(read_error<read_rivals>("[[2,[1,2],1,true,5,1,1,0,1,0]]", rivals), "");
  EXPECT_EQ(rivals[0].gift_t, 0.0f);
  EXPECT_EQ(rivals[0].think_t, 0.0f);
  EXPECT_EQ(rivals[0].focus, std::nullopt);
  MasterState m;
  // The owner's name None is kept as the number 0, the integer 1500 reads into a float, and the
  // unknown member is skipped with its nested list.
  ASSERT_EQ(read_error<read_one_master>(R"({"owner":"None","gold":1500,"extra":{"a":[1,2]}})", m), "");
  EXPECT_EQ(m.owner, std::uint8_t{0});
  EXPECT_EQ(m.gold, 1500.0f);
  std::vector<Goal> goals;
  ASSERT_EQ(read_error<read_goals>(R"(["KillAll",{"Survive":10}])", goals), "");
  // KillAll carries no number in the text and gets 0.
  EXPECT_EQ(goals, (std::vector<Goal>{{GoalKind::KillAll, 0}, {GoalKind::Survive, 10}}));
}

TEST(SavegameRecords, FieldWritersWriteTheirKey) {
  json::Writer w;
  // The field writers give a key with its value, so they need an object that the caller has opened
  // and will close.
  w.begin_object();
  write_talents(w, Talents{100.0f, {2, 0, 1, 3}});
  // An empty list is still written, as an empty array under its key.
  write_room_level(w, std::vector<std::uint8_t>{});
  // The last value, 96, is written under the key when. Readers accept a row without it, as the
  // six-value Ogre in the table above shows.
  write_hall(w, std::vector<Fallen>{{CreatureKind::Ogre, 815, 12, 40, 3, 812.5f, 96}});
  w.end_object();
  EXPECT_EQ(w.text(),
            R"({"talents":{"xp":100.0,"lv":[2,0,1,3]},"room_level":[],"hall":[{"kind":"Ogre","name":815,"level":12,"kills":40,"bane":3,"time":812.5,"when":96}]})");
}

}  // namespace
}  // namespace vt
