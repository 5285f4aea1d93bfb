/*
 * Checks the save text of a whole world by writing the fixture world, editing or reordering the
 * text, and comparing what is read back. `read_game_bytes` works on a reader the caller owns and
 * gives the detailed errors, whereas `game_from_json` takes one whole text, sets the map size from
 * it and readies the world by recounting rooms, noting fallen rivals and showing what is in sight.
 * The map size is shared state, so the tests that build a world hold a `MapSizeGuard` while they
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/rules.h"
#include "game_fixture.h"
#include "json/value.h"
#include "map/fog.h"
#include "map/map_fixture.h"
#include "savegame/game_json.h"
#include "savegame/records_json.h"
#include "savegame_fixture.h"

namespace vt {
namespace {

std::string read_game_error(std::string_view doc) {
  Game g;
  return testing::read_error<read_game_bytes>(doc, g);
}

// The object form of a world turned into its positional array (top level only).
std::string positional(const std::string& object_text, std::size_t count = GAME_KEY_COUNT) {
  // The values are put in the order of `GAME_KEYS`, which is what gives a position its meaning.
  // The `min` keeps a large `count` from padding the array with nulls, so `count` can just shorten
  // it.
  json::Value::Array a = testing::written_values(object_text, GAME_KEYS);
  a.resize(std::min(count, a.size()));
  return json::write(json::Value(std::move(a)));
}

// The object form without some keys, or with one replaced.
std::string edited(const std::string& object_text, std::initializer_list<std::string_view> drop,
                   std::string_view key = {}, json::Value value = {}) {
  // Parses the text, changes the tree and writes it again. Keys are dropped before the replacement
  // is set, and a key that was not there is added. An empty `key` means no replacement, so a null
  // `value` can still be stored under a real key.
  auto v = json::read<json::Value>(object_text);
  if (!v || !v->as_object()) {
    ADD_FAILURE() << "the written world is no object";
    return {};
  }
  auto& o = *v->as_object();
  for (auto k : drop) o.erase(std::string(k));
  if (!key.empty()) o[std::string(key)] = std::move(value);
  return json::write(*v);
}

TEST(SavegameGame, WrittenWorldReadsBackByteForByteInEveryForm) {
  testing::MapSizeGuard guard(64, 64);
  const Game world = testing::rich_world();
  const std::string text = game_to_json(world);
  // `rfind` from position 0 can match only at the start, so this checks that `map` is the first
  // key written.
  ASSERT_EQ(text.rfind("{\"map\":", 0), 0u);
  for (json::Input input : {json::Input::Bytes, json::Input::Text}) {
    json::Reader r(text, input);
    Game back;
    ASSERT_TRUE(read_game_bytes(r, back) && r.finish()) << r.error_text();
    EXPECT_EQ(game_to_json(back), text);
  }
  const auto from_text = game_from_json(text);
  ASSERT_TRUE(from_text);
  EXPECT_EQ(game_to_json(*from_text), text);
  // Positional, and keys in reverse order with unknown keys among them.
  const auto from_array = game_from_json(positional(text));
  ASSERT_TRUE(from_array);
  EXPECT_EQ(game_to_json(*from_array), text);
  const std::vector<json::Value> values = testing::written_values(text, GAME_KEYS);
  // The unknown keys come first, so each real key can be added with a leading comma. `portal` is a
  // key inside the map, not of the world, and must be skipped here.
  std::string reversed = "{\"extra\":[{\"a\":[1,{}]}],\"portal\":[1,1]";
  // The test comes before the decrement, so the unsigned index runs from the last key down to 0
  // without wrapping. `map` is then read last, after the fields that are normally read with it
  // already known.
  for (std::size_t i = GAME_KEY_COUNT; i-- > 0;)
    reversed += ",\"" + std::string(GAME_KEYS[i]) + "\":" + json::write(values[i]);
  reversed += "}";
  const auto from_reversed = game_from_json(reversed);
  ASSERT_TRUE(from_reversed);
  EXPECT_EQ(game_to_json(*from_reversed), text);
}

TEST(SavegameGame, KeyIndexIsExact) {
  EXPECT_EQ(game_field_index("map"), 0u);
  EXPECT_EQ(game_field_index("masters"), 70u);
  EXPECT_EQ(game_field_index("fog_t"), 71u);
  EXPECT_EQ(game_field_index("forge_work"), 72u);
  EXPECT_EQ(game_field_index("tick"), 73u);
  // The last known key is `route_turn` at 75. An unknown name, or one in the wrong case, gives 76,
  // the number of keys, while the weather lookup below returns an empty optional instead.
  EXPECT_EQ(game_field_index("route_allowance"), 74u);
  EXPECT_EQ(game_field_index("route_turn"), 75u);
  EXPECT_EQ(game_field_index("Map"), 76u);
  EXPECT_EQ(game_field_index("portal"), 76u);
  EXPECT_EQ(rival_key_index("defending"), 15u);
  EXPECT_EQ(master_key_index("talents"), 30u);
  EXPECT_EQ(trap_key_index("sprung"), 13u);
  EXPECT_EQ(weather_key_index("Flash"), std::nullopt);
}

TEST(SavegameGame, RequiredKeysLengthsAndDefaults) {
  testing::MapSizeGuard guard(64, 64);
  const std::string text = game_to_json(testing::rich_world());
  struct Case {
    std::string doc;
    std::string error;
  };
  // With two keys missing, the error names the one that stands earlier in the table. For arrays
  // the number is the first absent position that can't be left out: 16, 17 and 18 values all give
  // 19, because positions 16 to 18 have defaults. A repeated key is noticed when it comes up
  // again, so the bad first `map` fails on its type before the second is reached, while two good
  // `time` values give the duplicate error.
  const Case cases[] = {
      {"{}", "missing field `map`"},
      {edited(text, {"torches"}), "missing field `torches`"},
      {edited(text, {"ents", "hand"}), "missing field `ents`"},
      {edited(text, {"gate_stage", "torches"}), "missing field `gate_stage`"},
      {edited(text, {}, "gold", "x"), "invalid type: string \"x\", expected f32"},
      {edited(text, {}, "state", std::uint64_t{256}), "invalid value: integer `256`, expected u8"},
      {edited(text, {}, "map", json::Value::Array{}), "invalid length 2, expected struct Map with 11 elements"},
      {positional(text, 16), "invalid length 19, expected struct Game with 76 elements"},
      {positional(text, 17), "invalid length 19, expected struct Game with 76 elements"},
      {positional(text, 18), "invalid length 19, expected struct Game with 76 elements"},
      {positional(text, 22), "invalid length 22, expected struct Game with 76 elements"},
      {positional(text, 24), "invalid length 24, expected struct Game with 76 elements"},
      {positional(text).insert(positional(text).size() - 1, ",0"), "trailing characters"},
      {"{\"map\":1,\"map\":1}", "invalid type: integer `1`, expected struct Map"},
      {"\"game\"", "invalid type: string \"game\", expected struct Game"},
      {"{\"time\":1.0,\"time\":1.0}", "duplicate field `time`"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_game_error(c.doc), c.error) << c.doc.substr(0, 80);

  // The 21 required keys alone: every other key at its stored default.
  std::string required_only = "{";
  const std::vector<json::Value> values = testing::written_values(text, GAME_KEYS);
  for (std::size_t i = 0; i < GAME_KEY_COUNT; ++i) {
    // 16 keys, then 3 (19 to 21), then 2 (23 and 24) make the 21. Index 22 may be left out here,
    // although an array that stops before it is refused above with length 22.
    const bool req = i < 16 || (i >= 19 && i <= 21) || i == 23 || i == 24;
    if (!req) continue;
    if (required_only.size() > 1) required_only += ",";
    required_only += "\"" + std::string(GAME_KEYS[i]) + "\":" + json::write(values[i]);
  }
  required_only += "}";
  json::Reader r(required_only);
  Game g;
  ASSERT_TRUE(read_game_bytes(r, g) && r.finish()) << r.error_text();
  EXPECT_FALSE(g.flag || g.mission || g.script || g.objective || g.altar_last || g.happenings || g.trading.here);
  EXPECT_TRUE(g.gate_on);
  EXPECT_TRUE(g.towers.empty() && g.rivals.empty() && g.masters.empty() && g.hall.empty());
  EXPECT_EQ(g.wood, 0.0f);
  EXPECT_EQ(g.dwarf_t, 0.0f);
  EXPECT_EQ(g.talents.lv, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(g.weather.kind, 0);
  // Some defaults are not zero: this one, the hint times and `gate_on`. A reader that merely
  // cleared absent fields would fail here.
  EXPECT_EQ(g.fx_rng, 0x2545f491u);
  EXPECT_EQ(g.hint_times[0], -1000.0f);
  EXPECT_FALSE(g.hints_on);
  EXPECT_EQ(g.mode, 0);
  // Writing the small world gives the full set of keys again, with absent optionals as `null` and
  // empty lists as `[]`.
  const std::string again = game_to_json(g);
  EXPECT_NE(again.find("\"flag\":null,"), std::string::npos);
  EXPECT_NE(again.find("\"gate_on\":true,\"traps\":[]"), std::string::npos);
  const auto again_value = json::read<json::Value>(again);
  ASSERT_TRUE(again_value && again_value->as_object());
  EXPECT_EQ(again_value->as_object()->size(), GAME_KEY_COUNT);
  // 25 positional values are a whole world.
  const std::string first25 = positional(text, 25);
  // Index 24 is the last required one, so 25 values are enough and the rest take their defaults.
  json::Reader r25(first25);
  EXPECT_TRUE(read_game_bytes(r25, g) && r25.finish()) << r25.error_text();
}

TEST(SavegameGame, NonFiniteNumbersAreWrittenAsNull) {
  testing::MapSizeGuard guard(64, 64);
  Game g = testing::rich_world();
  // One value at the top level and one in a nested record, so both ways of writing a float are
  // met.
  g.gold = std::numeric_limits<float>::quiet_NaN();
  g.hall[0].time = std::numeric_limits<float>::quiet_NaN();
  const std::string text = game_to_json(g);
  EXPECT_NE(text.find("\"gold\":null,"), std::string::npos);
  // 96 is the last value of the fixture's hall entry. Searching for the neighbouring key as well
  // finds this `time` and not that of another record.
  EXPECT_NE(text.find("\"time\":null,\"when\":96"), std::string::npos);
  // null reads back as NaN, so the world still loads and writes the same.
  const auto back = game_from_json(text);
  ASSERT_TRUE(back);
  // NaN never equals itself, so it is tested with `isnan` and the whole world through its text.
  EXPECT_TRUE(std::isnan(back->gold));
  EXPECT_EQ(game_to_json(*back), text);
}

TEST(SavegameGame, FromJsonTakesOneWholeWorldAndSetsTheMapSize) {
  testing::MapSizeGuard guard(64, 64);
  Game g = testing::rich_world();
  const std::string text = game_to_json(g);
  // A size unlike the saved 64 makes both outcomes visible: a refused text must leave 20 in place,
  // an accepted one must set 64.
  set_map_size(20, 20);
  // Empty and blank input, a second value or a stray letter after a good world, a byte order mark
  // in front, and values that are no object. In the cases with trailing text the world itself is
  // complete, yet the map size must still be 20 afterwards.
  for (std::string bad : {std::string(), std::string(" \n"), text + " {}", text + "x", std::string("\xef\xbb\xbf") + text,
                          std::string("null"), std::string("true"), std::string("12")}) {
    EXPECT_FALSE(game_from_json(bad)) << bad.substr(0, 20);
    EXPECT_EQ(map_size().w, 20u);
  }
  EXPECT_TRUE(game_from_json(text + " \t\r\n"));
  EXPECT_EQ(map_size().w, 64u);
  // A legacy single portal moves into an empty portal list.
  auto v = json::read<json::Value>(text);
  auto& map = *(*v->as_object())["map"].as_object();
  // The list is emptied first, because the single portal is moved only into an empty one; `[3,4]`
  // then becomes its one entry.
  map["portals"] = json::Value::Array{};
  map["portal"] = json::Value::Array{std::uint64_t{3}, std::uint64_t{4}};
  const auto legacy = game_from_json(json::write(*v));
  ASSERT_TRUE(legacy);
  EXPECT_EQ(legacy->map.portals, (std::vector<TilePos>{{3, 4}}));
}

// The vision clock's phase is kept, so the loaded world explores on the same ticks
// as the unbroken one; its sight shows at once without exploring anything. Saves
// without the key, or with a phase no clock can have, see at the first tick.
TEST(SavegameGame, ALoadedWorldKeepsItsVisionClock) {
  testing::MapSizeGuard guard(64, 64);
  Game g = testing::rich_world();
  reset_fog(g);
  // Nothing is explored or visible before saving, so whatever shows up afterwards must come from
  // loading.
  g.map.explored.assign(g.map.explored.size(), 0);
  g.map.visible.clear();
  // 0.25 is exact in binary, and it differs from the 0 that a missing or refused phase gives.
  g.fog_t = 0.25f;
  const std::string text = game_to_json(g);
  const auto back = game_from_json(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->fog_t, 0.25f);
  EXPECT_EQ(back->map.explored, g.map.explored) << "nothing explored by loading";
  // The size is asserted first, since the next line indexes the list by the core's tile.
  ASSERT_EQ(back->map.visible.size(), g.map.t.size());
  EXPECT_EQ(back->map.visible[tile_index(g.map.core.x, g.map.core.y)], 1) << "the core is seen at once";

  // `null`, which reads as NaN, a negative phase and one that is too large are each replaced by 0,
  // and the load still succeeds.
  for (const json::Value& odd : {json::Value(), json::Value(-1.0), json::Value(5.0)}) {
    const auto read = game_from_json(edited(text, {}, "fog_t", odd));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fog_t, 0.0f);
  }
  const auto old = game_from_json(edited(text, {"fog_t"}));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->fog_t, 0.0f);
}

// The current side's Forge work of the last step (spent at the next) and the step
// counter (whose every fifth step runs the mission scripts) and the route searches'
// allowance and turn are what the next step reads: a loaded world keeps them. A save
// from before their keys reads them as 0, except the allowance, which is full.
TEST(SavegameGame, ALoadedWorldKeepsItsForgeWorkAndStepCount) {
  testing::MapSizeGuard guard(64, 64);
  Game g = testing::rich_world();
  g.forge_work = 0.328f;
  g.tick = 12'347;
  // A negative allowance has to survive, so the value must be read as a signed number and not be
  // raised to 0.
  g.route_allowance = -4'321;
  g.route_turn = g.next_id - 1;
  const std::string text = game_to_json(g);
  const auto back = game_from_json(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->forge_work, 0.328f);
  EXPECT_EQ(back->tick, 12'347u);
  EXPECT_EQ(back->route_allowance, -4'321);
  EXPECT_EQ(back->route_turn, g.next_id - 1);
  const auto old = game_from_json(edited(text, {"forge_work", "tick", "route_allowance", "route_turn"}));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->forge_work, 0.0f);
  EXPECT_EQ(old->tick, 0u);
  EXPECT_EQ(old->route_allowance, ROUTE_ALLOWANCE_CAP);  // an older world searched unrationed
  EXPECT_EQ(old->route_turn, 0u);
}

TEST(SavegameGame, ReadyWorldRecountsRoomsAndKnowsFallenRivals) {
  testing::MapSizeGuard guard(64, 64);
  Game g = testing::rich_world();
  const auto back = game_from_json(game_to_json(g));
  ASSERT_TRUE(back);
  // The fixture has rivals on sides 2 and 4, and just the second is out. The list is filled by
  // loading, so it need not be set in the world that was written.
  EXPECT_EQ(back->out_sides, (std::vector<std::uint8_t>{4}));
  // The rooms of the original are recounted after it was saved, so the expected counts come from
  // the same map that the loaded world counted.
  recount_rooms(g);
  EXPECT_EQ(back->counts, g.counts);
}

}  // namespace
}  // namespace vt
