/*
 * Checks the JSON form of units by writing a unit, taking the text apart, and feeding changed
 * versions of it to the reader. `members` splits a written object into keys and raw value texts,
 * and `positional` and `object_without` build their documents from that, so the tests follow the
 * writer's own order and number texts. An empty error string means that the document was read.
 * Whole units are compared through their written text rather than field by field, so a NaN, which
 * never equals itself, doesn't make two matching units differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "savegame/ents_json.h"
#include "savegame_fixture.h"

namespace vt {
namespace {

using testing::read_error;
using testing::written;

std::string unit_text(const Ent& e) { return written(e, write_ent); }

// The keys and raw value texts of a compact object, in written order.
std::vector<std::pair<std::string, std::string>> members(std::string_view object) {
  // The reader runs over the same characters as `object`, so its positions can be used to cut
  // pieces out of `object` below.
  json::Reader r(object);
  std::vector<std::pair<std::string, std::string>> out;
  EXPECT_TRUE(r.begin_object("map"));
  bool first = true;
  std::string_view key;
  while (r.object_next(first, key)) {
    // `key` is overwritten by the next `object_next`, so the name is copied out here.
    std::string k(key);
    EXPECT_TRUE(r.object_colon());
    // The value's text is what lies between the positions before and after `skip_value`. For
    // `"hp":12.5` the start is just after the colon and the slice is `12.5`. A compact object has
    // no blanks that could slip into the slice.
    const std::size_t start = r.position();
    EXPECT_TRUE(r.skip_value());
    out.emplace_back(k, std::string(object.substr(start, r.position() - start)));
  }
  return out;
}

// The positional array of the first `n` values of a written unit.
std::string positional(const Ent& e, std::size_t n) {
  // `n` must not exceed the number of written keys, because `m[i]` is not range checked. With `n`
  // of 0 the result is `[]`, with 2 it is the first two values joined by one comma.
  const auto m = members(unit_text(e));
  std::string out = "[";
  for (std::size_t i = 0; i < n; ++i) out += (i > 0 ? "," : "") + m[i].second;
  return out + "]";
}

// A written unit object with `drop` keys left out and `extra` appended.
std::string object_without(const Ent& e, std::initializer_list<std::string_view> drop, std::string_view extra = "") {
  std::string out = "{";
  for (const auto& [k, v] : members(unit_text(e))) {
    if (std::find(drop.begin(), drop.end(), k) != drop.end()) continue;
    // A size above 1 means that a member already follows the brace, so a comma is due. `extra` is
    // added raw at the end and has to bring its own leading comma, which also means that at least
    // one key must be kept when `extra` is used.
    out += (out.size() > 1 ? ",\"" : "\"") + k + "\":" + v;
  }
  return out + std::string(extra) + "}";
}

Ent sample_unit() {
  // The generator is seeded anew in each call, so separate calls start from the same state. 12.5
  // is finite and exact in binary, which keeps `hp` an ordinary number in the documents built from
  // this unit.
  std::mt19937 rng(7);
  Ent e = testing::random_unit(rng, 9);
  e.hp = 12.5f;
  return e;
}

TEST(SavegameEnts, WrittenKeysAreTheTableInOrder) {
  const auto m = members(unit_text(sample_unit()));
  // An ASSERT, because the loop below indexes `m` up to the table's size.
  ASSERT_EQ(m.size(), ENT_KEY_COUNT);
  for (std::size_t i = 0; i < ENT_KEY_COUNT; ++i) {
    EXPECT_EQ(m[i].first, ENT_KEYS[i]);
    EXPECT_EQ(ent_field_index(ENT_KEYS[i]), i);
  }
  // Near misses must not match: another case, a trailing blank, the empty string, and names that
  // are not stored keys.
  for (std::string_view other : {"ID", "gear ", "", "spawn_pos", "draw_pos"}) EXPECT_FALSE(ent_field_index(other));
}

// Random units over every kind, job and optional field, NaN and infinities included:
// written, read (both input modes, object and positional) and written again.
TEST(SavegameEnts, RandomUnitsRoundTripByteForByte) {
  std::mt19937 rng(2026);
  std::vector<Ent> units;
  for (std::size_t n = 0; n < 400; ++n) units.push_back(testing::random_unit(rng, n));
  const std::string text = written(std::span<const Ent>(units), write_ents);
  for (json::Input mode : {json::Input::Bytes, json::Input::Text}) {
    std::vector<Ent> back;
    ASSERT_EQ(read_error<read_ents>(text, back, mode), "");
    ASSERT_EQ(back.size(), units.size());
    EXPECT_EQ(written(std::span<const Ent>(back), write_ents), text);
    // `spawn_pos` is not among the written keys, so a unit read back has it at zero.
    for (const Ent& e : back) EXPECT_EQ(e.spawn_pos, (std::pair{0.0f, 0.0f}));
  }
  // Forty units also go through the array form, each into a fresh `back`, so nothing left from an
  // earlier read can hide a skipped value.
  for (std::size_t n = 0; n < 40; ++n) {
    Ent back;
    ASSERT_EQ(read_error<read_ent>(positional(units[n], ENT_KEY_COUNT), back), "");
    EXPECT_EQ(unit_text(back), unit_text(units[n]));
  }
}

TEST(SavegameEnts, AbsentKeysTakeTheirDefaults) {
  Ent e = sample_unit();
  // These fields get values unlike their defaults, so a key that wrongly kept its value would show
  // up. `settled` is set to false because its default is true.
  e.settled = false, e.dir = 2.0f, e.bed = 5, e.target = 3, e.boss = 2, e.waypoint = TilePos{1, 2};
  const std::string optional_keys = object_without(
      e, {"carry_res", "bed", "dir", "slow", "captive", "carrier", "torture_t", "skill_cd", "waypoint", "boost",
          "stun", "haste", "shield", "invis", "plague", "name", "kills", "bane", "ab_cd", "mood_t", "home",
          "patrol", "patrol_k", "settled", "pay_due", "pay_t", "side", "target", "chained", "boss", "gear"},
      R"(,"unknown":{"deep":[1,{"x":null}]})");
  Ent back;
  ASSERT_EQ(read_error<read_ent>(optional_keys, back), "");
  // Starts from a full copy, so the keys that were not dropped are checked to have kept their
  // values.
  Ent want = e;
  want.carry_res = 0, want.bed.reset(), want.dir = 0.0f, want.slow = 0, want.captive = 0, want.carrier = 0;
  want.torture_t = want.skill_cd = 0, want.waypoint.reset();
  want.boost = want.stun = want.haste = want.shield = want.invis = want.plague = 0;
  want.name = want.kills = 0, want.bane = 0, want.ab_cd = want.mood_t = 0, want.home.reset(), want.patrol.clear();
  want.patrol_k = 0, want.settled = true, want.pay_due = want.pay_t = 0, want.side = 0, want.target.reset();
  want.chained = false, want.boss = 0, want.gear = 0;
  EXPECT_EQ(unit_text(back), unit_text(want));

  // The shortest positional array: the 47 values up to `guard`; the rest default.
  ASSERT_EQ(read_error<read_ent>(positional(e, 47), back), "");
  // Just the 11 keys after `guard` fall back here (58 less 47). Earlier optional keys such as
  // `bed` and `dir` are in the array and must replace the defaults which `back` still holds from
  // the read above.
  Ent want47 = e;
  want47.home.reset(), want47.patrol.clear(), want47.patrol_k = 0, want47.settled = true;
  want47.pay_due = want47.pay_t = 0, want47.side = 0, want47.target.reset(), want47.chained = false;
  want47.boss = 0, want47.gear = 0;
  EXPECT_EQ(unit_text(back), unit_text(want47));
}

TEST(SavegameEnts, ObjectErrors) {
  const Ent e = sample_unit();
  // To replace a value, its key is dropped and given again in `extra`; appending alone makes a
  // duplicate, as the second `hp` does. The numbers sit past their limits: 300 is over the u8
  // maximum of 255 and 2147483648 is one over the i32 maximum. A float that is too large is no
  // error: -1e39 lies beyond the f32 range of about 3.4e38 and becomes -infinity.
  const std::pair<std::string, std::string_view> cases[] = {
      {object_without(e, {"kind", "hp"}), "missing field `kind`"},
      {object_without(e, {"guard"}), "missing field `guard`"},
      {object_without(e, {"id"}), "missing field `id`"},
      {object_without(e, {}, R"(,"hp":3.0)"), "duplicate field `hp`"},
      {object_without(e, {"hp", "xp"}, R"(,"hp":null,"xp":-1e39)"), ""},  // f32 NaN and -infinity
      {object_without(e, {"boss"}, R"(,"boss":300)"), "invalid value: integer `300`, expected u8"},
      {object_without(e, {"kind"}, R"(,"kind":"Dig")"), "unknown variant `Dig`, expected one of `Worker`, `Kobold`, "
                                                         "`Spider`, `Mage`, `Ogre`, `Knight`, `Archer`, `Priest`, "
                                                         "`Dwarf`, `Paladin`, `Jailer`, `Priestess`, `Chainbreaker`, "
                                                         "`Bat`, `Gargoyle`, `Owl`, `Wyrm`, `Cogling`, `Revenant`, "
                                                         "`Giant`, `Fairy`, `BattleMage`, `Ram`, `Catapult`, "
                                                         "`CaveBear`, `Beetle`, `Trader`, `Thief`, `Monk`, "
                                                         "`Ranger`, `Inquisitor`"},
      {object_without(e, {"job"}, R"(,"job":"Dig")"), "invalid type: unit variant, expected newtype variant"},
      {object_without(e, {"path"}, R"(,"path":[1,-2])"), "invalid value: integer `-2`, expected usize"},
      {object_without(e, {"carry"}, R"(,"carry":2147483648)"), "invalid value: integer `2147483648`, expected i32"},
      {object_without(e, {"hero"}, R"(,"hero":1)"), "invalid type: integer `1`, expected a boolean"},
      {object_without(e, {"waypoint"}, R"(,"waypoint":[1])"), "invalid length 1, expected a tuple of size 2"},
      {"[]", "invalid length 0, expected struct Ent with 58 elements"},
      {"7", "invalid type: integer `7`, expected struct Ent"},
  };
  for (const auto& [doc, error] : cases) EXPECT_EQ(read_error<read_ent>(doc), error) << doc;
}

// The object reader for callers that have taken the brace themselves.
TEST(SavegameEnts, ObjectAfterItsBrace) {
  const Ent e = sample_unit();
  const std::string text = unit_text(e);
  json::Reader r(text);
  ASSERT_EQ(r.peek(), '{');
  ASSERT_TRUE(r.open('{'));
  Ent back;
  // `read_ent_object` takes the closing brace itself: `finish` then finds nothing left over.
  ASSERT_TRUE(read_ent_object(r, back) && r.finish()) << r.error_text();
  EXPECT_EQ(unit_text(back), text);
}

TEST(SavegameEnts, PositionalLengths) {
  const Ent e = sample_unit();
  // The reported length is the index of the first absent value that has no default, not the number
  // of values given. With 16 values, index 16 has a default and index 17 does not, so the error
  // says 17. With 29 values, indices 29 to 45 have defaults and the first gap is `guard` at index
  // 46. From 47 values on the array is accepted.
  const std::pair<std::size_t, std::string_view> cases[] = {
      {0, "invalid length 0, expected struct Ent with 58 elements"},
      {15, "invalid length 15, expected struct Ent with 58 elements"},
      {16, "invalid length 17, expected struct Ent with 58 elements"},
      {20, "invalid length 20, expected struct Ent with 58 elements"},
      {26, "invalid length 27, expected struct Ent with 58 elements"},
      {29, "invalid length 46, expected struct Ent with 58 elements"},
      {38, "invalid length 46, expected struct Ent with 58 elements"},
      {46, "invalid length 46, expected struct Ent with 58 elements"},
      {47, ""},
      {52, ""},
      {58, ""},
  };
  for (const auto& [n, error] : cases) EXPECT_EQ(read_error<read_ent>(positional(e, n)), error) << n;
  std::string longer = positional(e, 58);
  // Puts a 59th value before the closing bracket. Too many values are reported as trailing
  // characters, not as a wrong length.
  longer.insert(longer.size() - 1, ",0");
  EXPECT_EQ(read_error<read_ent>(longer), "trailing characters");
}

// Plain numbers stand as read: neutral side 6, a march target past the rival masters.
TEST(SavegameEnts, SideNumbersArePlainNumbers) {
  Ent e = sample_unit();
  Ent back;
  ASSERT_EQ(read_error<read_ent>(object_without(e, {"side", "target"}, R"(,"side":6,"target":200)"), back), "");
  EXPECT_EQ(back.side, 6);
  EXPECT_EQ(back.target, 200);
}

TEST(SavegameEnts, ListErrorsStopTheList) {
  const std::string good = unit_text(sample_unit());
  std::vector<Ent> out;
  EXPECT_EQ(read_error<read_ents>("[]", out), "");
  EXPECT_TRUE(out.empty());
  // Two good units come first, so the error has to come from the third element and be passed on as
  // the error of the list.
  EXPECT_EQ(read_error<read_ents>("[" + good + "," + good + ",{}]", out), "missing field `id`");
  EXPECT_EQ(read_error<read_ents>("{}", out), "invalid type: map, expected a sequence");
  EXPECT_EQ(read_error<read_ents>("[" + good + ",]", out), "trailing comma");
}

}  // namespace
}  // namespace vt
