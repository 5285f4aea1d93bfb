/*
 * Checks how JSON text is read into C++ records, enumerations, numbers and containers, down to the
 * exact wording, line and column of the errors. Small sample types come with `read_json` and
 * `write_json` overloads, which `json::read<T>` and `json::write` pick by type. A reader returns
 * false as soon as something fails, and `error_of` turns the outcome into a string, so that a
 * table of documents can be compared with a table of texts. The expected strings are byte-exact:
 * rewording a message or moving the place of an error breaks these tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "json/json.h"

namespace vt {
namespace record_test {  // named: its helpers stay apart from other test files' in a batch

// The worked example of json.h, kept compiling here.
enum class Flame : std::uint8_t { Red, Blue };
// Kept in the order of the enumerators, since the position of a name stands for the value: "Blue"
// is at index 1 and `Flame::Blue` is 1.
constexpr std::string_view FLAME_NAMES[] = {"Red", "Blue"};

struct Beacon {
  std::uint64_t tile = 0;
  float fuel = 0.0f;
  Flame flame = Flame::Red;
  // The initial values matter: a defaulted member that is absent from the text keeps what it holds
  // here, so `flame` stays Red.
  std::vector<std::uint32_t> seen_by;
  std::optional<std::string> label;
};

bool read_json(json::Reader& r, Flame& f) { return json::read_enum(r, f, FLAME_NAMES); }
// Indexes the table by enumerator value, so adding a `Flame` without a name at the same position
// would break this lookup.
void write_json(json::Writer& w, Flame f) { w.string_value(FLAME_NAMES[static_cast<std::size_t>(f)]); }

// The order of the list is part of the format, because a record may also come as an array:
// [7,2.5,"Blue",[1],null] fills tile, fuel, flame, seen_by and label in turn. `tile` names its
// reader explicitly, so that its errors speak of usize although it is stored in a 64-bit integer.
bool read_json(json::Reader& r, Beacon& b) {
  return json::read_record(r, "Beacon",
                           {
                               json::required<json::read_usize>("tile", b.tile),
                               json::required("fuel", b.fuel),
                               json::defaulted("flame", b.flame),
                               json::defaulted("seen_by", b.seen_by),
                               json::required("label", b.label),
                           });
}

// Writes the members in the order the reader lists them. The tests compare the whole text, so a
// changed order shows up as a failure.
void write_json(json::Writer& w, const Beacon& b) {
  w.begin_object();
  w.field("tile", b.tile);
  w.field("fuel", b.fuel);
  w.field("flame", b.flame);
  w.field("seen_by", b.seen_by);
  w.field("label", b.label);
  w.end_object();
}

// A record with two required fields and its positional text "with 2 elements".
struct Talents {
  float xp = 0.0f;
  // Exactly four numbers are accepted: three give "invalid length 3", and a fifth is not silently
  // dropped.
  std::array<std::uint8_t, 4> lv{};
};
bool read_json(json::Reader& r, Talents& t) {
  return json::read_record(r, "Talents", {json::required("xp", t.xp), json::required("lv", t.lv)});
}

// Six names, so that the long "expected one of ..." wording gets tested; the two names of `Flame`
// give "expected `Red` or `Blue`".
enum class Side : std::uint8_t { None, Player, Hero, Rival1, Rival2, Rival3 };
constexpr std::string_view SIDE_NAMES[] = {"None", "Player", "Hero", "Rival1", "Rival2", "Rival3"};
bool read_json(json::Reader& r, Side& s) { return json::read_enum(r, s, SIDE_NAMES); }

// An enumeration with payloads, externally tagged: "None", {"Dig":tile}, {"Attack":id}.
struct Job {
  // Index into `JOB_NAMES`, so 1 is Dig and 2 is Attack.
  std::size_t kind = 0;
  // The tile for Dig or the id for Attack; it stays 0 for the two variants without a payload.
  std::uint64_t arg = 0;
};
constexpr std::string_view JOB_NAMES[] = {"None", "Dig", "Attack", "AttackCore"};
// Works in three steps that must keep their order: `begin_enum` finds the variant, one payload
// call matching its kind follows, and `end_enum` closes the value. The same code handles
// "AttackCore" and {"Dig":2080}, because the tag carries which form was met.
bool read_json(json::Reader& r, Job& j) {
  json::EnumTag tag;
  if (!json::begin_enum(r, JOB_NAMES, tag)) return false;
  j.kind = tag.index;
  bool ok;
  if (tag.index == 1) {
    ok = json::newtype_payload(r, tag) && json::read_usize(r, j.arg);
  } else if (tag.index == 2) {
    // Read through a 32-bit variable and widened afterwards, so the range check and the error are
    // those of u32: 4294967296 is refused although `arg` could hold it.
    std::uint32_t id = 0;
    ok = json::newtype_payload(r, tag) && json::read_json(r, id);
    j.arg = id;
  } else {
    // None and AttackCore come here. Both the bare string and an object with null as its value are
    // accepted, while {"None":0} is an error.
    ok = json::unit_payload(r, tag);
  }
  // A failed payload skips `end_enum`, so the first error is the one that gets reported.
  return ok && json::end_enum(r, tag);
}

// Puts a `Job` inside a record, to see which position an error gets when it passes from the
// enumeration up through the record.
struct Worker {
  Job job;
  std::uint8_t hp = 0;
};
bool read_json(json::Reader& r, Worker& w) {
  return json::read_record(r, "Worker", {json::required("job", w.job), json::defaulted("hp", w.hp)});
}

template <class T>
std::string error_of(std::string_view doc) {
  // A document that reads without error gives "ok", so a table entry that unexpectedly succeeds
  // shows as a plain text mismatch.
  auto r = json::read<T>(doc);
  return r ? "ok" : r.error();
}

TEST(JsonRecord, ReadsObjectInAnyOrderSkippingUnknownKeys) {
  // The unknown key "zz" holds nested containers, so skipping it has to find the end of a whole
  // value and not just the next comma. `flame` is absent and keeps its default.
  auto b = json::read<Beacon>(R"({"zz":[{"a":[1,{}]},null],"fuel":2.5,"label":"x","tile":7,"seen_by":[3,4]})");
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(b->tile, 7u);
  EXPECT_EQ(b->fuel, 2.5f);
  EXPECT_EQ(b->flame, Flame::Red);
  EXPECT_EQ(b->seen_by, (std::vector<std::uint32_t>{3, 4}));
  EXPECT_EQ(b->label, "x");
}

TEST(JsonRecord, AbsentOptionalValueIsNoneOnlyInObjectForm) {
  // `label` is listed as required, yet its absence from an object is no error, because an optional
  // member then becomes empty.
  auto b = json::read<Beacon>(R"({"tile":1,"fuel":1})");
  ASSERT_TRUE(b) << b.error();
  EXPECT_FALSE(b->label.has_value());
  // Two elements are given and the defaulted `flame` and `seen_by` fill places 2 and 3; the
  // required `label` at place 4 then fails, hence length 4 and not 2.
  EXPECT_EQ(error_of<Beacon>("[7,2.5]"), "invalid length 4, expected struct Beacon with 5 elements at line 1 column 7");
  auto full = json::read<Beacon>(R"([7,2.5,"Blue",[1],null])");
  ASSERT_TRUE(full) << full.error();
  EXPECT_EQ(full->flame, Flame::Blue);
}

TEST(JsonRecord, HeaderExampleTexts) {
  // The missing field is noticed at the closing brace, which is column 10 of this text. `label` is
  // absent too, but only `fuel` can be reported.
  EXPECT_EQ(error_of<Beacon>(R"({"tile":7})"), "missing field `fuel` at line 1 column 10");
  EXPECT_EQ(error_of<Beacon>("[7]"), "invalid length 1, expected struct Beacon with 5 elements at line 1 column 3");
  EXPECT_EQ(json::write(Beacon{7, 2.5f, Flame::Red, {}, std::nullopt}),
            R"({"tile":7,"fuel":2.5,"flame":"Red","seen_by":[],"label":null})");
}

TEST(JsonRecord, WriterAndReaderAgree) {
  Beacon b{12, 0.25f, Flame::Blue, {1, 2}, "north"};
  std::string text = json::write(b);
  EXPECT_EQ(text, R"({"tile":12,"fuel":0.25,"flame":"Blue","seen_by":[1,2],"label":"north"})");
  auto back = json::read<Beacon>(text);
  ASSERT_TRUE(back) << back.error();
  // Compares the texts, since `Beacon` defines no equality. The fuel of 0.25 is exact in binary,
  // so no rounding can blur the comparison.
  EXPECT_EQ(json::write(*back), text);
}

struct ErrorCase {
  const char* doc;
  const char* text;
};

TEST(JsonRecord, RecordErrorTexts) {
  // Columns count from 1 and restart on each line. A wrong scalar is reported at its last
  // character, so `null` gives column 4, but a wrong container is reported before its opening
  // bracket: in "[[]]" that is column 1. A repeated key is reported just before its colon, blanks
  // included: column 12 without the blank, and column 14 when a blank follows the key.
  const ErrorCase talents[] = {
      {R"({"lv":[0,0,0,0]})", "missing field `xp` at line 1 column 16"},
      {R"("abc")", "invalid type: string \"abc\", expected struct Talents at line 1 column 5"},
      {"[1.5]", "invalid length 1, expected struct Talents with 2 elements at line 1 column 5"},
      {R"(["x"])", "invalid type: string \"x\", expected f32 at line 1 column 4"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {R"({"xp":1,"xp":2})", "duplicate field `xp` at line 1 column 12"},
      {R"({"xp":1, "xp" : 2})", "duplicate field `xp` at line 1 column 14"},
      {"[1,[0,0,0,0],5]", "trailing characters at line 1 column 14"},
      {"[1,[0,0,0,0],]", "trailing comma at line 1 column 14"},
      {"[1,[0,0,0,0]", "EOF while parsing a list at line 1 column 12"},
      {R"({"xp":1,"lv":[0,0,0]})", "invalid length 3, expected an array of length 4 at line 1 column 20"},
      {R"({"xp":1,"lv":[0,0,0,256]})", "invalid value: integer `256`, expected u8 at line 1 column 23"},
      {R"({"xp":1,"lv":{}})", "invalid type: map, expected an array of length 4 at line 1 column 13"},
      {"[true]", "invalid type: boolean `true`, expected f32 at line 1 column 5"},
      {"[[]]", "invalid type: sequence, expected f32 at line 1 column 1"},
      {"null", "invalid type: null, expected struct Talents at line 1 column 4"},
      {"{\n\"xp\": 1,\n\"lv\": [1, 2, 3, 4]\n} x", "trailing characters at line 4 column 3"},
  };
  // The document is added to the failure message, because the loop would otherwise not tell which
  // entry failed.
  for (const auto& c : talents) EXPECT_EQ(error_of<Talents>(c.doc), c.text) << c.doc;
  // Names are matched with regard to case, so "rival2" does not find `Rival2`.
  EXPECT_EQ(error_of<Side>(R"("rival2")"),
            "unknown variant `rival2`, expected one of `None`, `Player`, `Hero`, `Rival1`, `Rival2`, `Rival3` at "
            "line 1 column 8");
  EXPECT_EQ(error_of<Flame>(R"("Green")"), "unknown variant `Green`, expected `Red` or `Blue` at line 1 column 7");
}

TEST(JsonRecord, IntegersAreStrictToWidthAndSign) {
  // A fraction or an exponent makes a number floating point whatever its value: 1e2 is shown as
  // `100.0` and refused for an integer.
  const ErrorCase cases[] = {
      {"300", "invalid value: integer `300`, expected u8 at line 1 column 3"},
      {"1.5", "invalid type: floating point `1.5`, expected u8 at line 1 column 3"},
      {"-1", "invalid value: integer `-1`, expected u8 at line 1 column 2"},
      {"1e2", "invalid type: floating point `100.0`, expected u8 at line 1 column 3"},
      {"\"7\"", "invalid type: string \"7\", expected u8 at line 1 column 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of<std::uint8_t>(c.doc), c.text) << c.doc;
  // One past the largest i32; the test below for -2147483648 shows that the lower limit itself is
  // accepted.
  EXPECT_EQ(error_of<std::int32_t>("2147483648"), "invalid value: integer `2147483648`, expected i32 at line 1 column 10");
  EXPECT_EQ(error_of<std::int32_t>("-2147483649"),
            "invalid value: integer `-2147483649`, expected i32 at line 1 column 11");
  EXPECT_EQ(*json::read<std::int32_t>("-2147483648"), INT32_MIN);
  EXPECT_EQ(*json::read<std::uint64_t>("18446744073709551615"), UINT64_MAX);
  // One more than the largest u64 no longer fits an integer, so the number is taken as floating
  // point. The message therefore shows the rounded shortest form, and says "invalid type" where
  // smaller numbers out of range say "invalid value".
  EXPECT_EQ(error_of<std::uint64_t>("18446744073709551616"),
            "invalid type: floating point `18446744073709552000.0`, expected u64 at line 1 column 20");
  EXPECT_EQ(*json::read<std::uint16_t>("65535"), 65535);
  EXPECT_EQ(*json::read<std::int8_t>("-128"), -128);
  std::uint64_t n = 0;
  // Calls the reader directly, because `json::read<std::uint64_t>` would report u64; only
  // `read_usize` gives the usize wording.
  json::Reader r("-3");
  EXPECT_FALSE(json::read_usize(r, n));
  EXPECT_EQ(r.error_text(), "invalid value: integer `-3`, expected usize at line 1 column 2");
}

TEST(JsonRecord, FloatsRoundToNearestF32) {
  EXPECT_EQ(*json::read<float>("0.1"), 0.1f);
  // 16777217 is 2^24 + 1, halfway between two floats, and the tie goes to the even one, 16777216.
  EXPECT_EQ(*json::read<float>("16777217"), 16777216.0f);
  EXPECT_EQ(*json::read<float>("-7"), -7.0f);
  // Lies just below the midpoint between the largest float and 2^128, so it must round down. Its
  // nearest double is that midpoint itself, and casting from there would give infinity.
  EXPECT_EQ(*json::read<float>("3.4028235677973366e38"), std::numeric_limits<float>::max());
  // Beyond the range of a float but within that of a double: this becomes infinity and not an
  // error, while 1e400 below is refused as out of range.
  EXPECT_EQ(*json::read<float>("1e39"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(*json::read<float>("-1e39"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(*json::read<float>("1e-60"), 0.0f);
  // The smallest subnormal float is about 1.4e-45, so 1e-45 is nearer to it than to zero.
  EXPECT_EQ(*json::read<float>("1e-45"), std::numeric_limits<float>::denorm_min());
  EXPECT_TRUE(std::isnan(*json::read<float>("null")));
  // Only f32 takes null; doubles and integers stay strict.
  EXPECT_EQ(error_of<double>("null"), "invalid type: null, expected f64 at line 1 column 4");
  EXPECT_EQ(error_of<std::uint32_t>("null"), "invalid type: null, expected u32 at line 1 column 4");
  EXPECT_EQ(error_of<float>("nul"), "EOF while parsing a value at line 1 column 3");
  EXPECT_EQ(error_of<float>("1e400"), "number out of range at line 1 column 5");
}

TEST(JsonRecord, ContainersAndFixedShapes) {
  using Pair = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(*json::read<Pair>("[-1, 2]"), Pair(-1, 2));
  EXPECT_EQ(error_of<Pair>("[1]"), "invalid length 1, expected a tuple of size 2 at line 1 column 3");
  EXPECT_EQ(error_of<Pair>("[1,2,3]"), "trailing characters at line 1 column 6");
  // Column 0 means that nothing has been consumed yet: the reader looks at the brace, finds the
  // wrong type and stops before it.
  EXPECT_EQ(error_of<Pair>("{}"), "invalid type: map, expected a tuple of size 2 at line 1 column 0");
  using Triple = std::tuple<float, float, std::string>;
  EXPECT_EQ(error_of<Triple>("[1,2]"), "invalid length 2, expected a tuple of size 3 at line 1 column 5");
  EXPECT_EQ(error_of<std::vector<int>>("5"), "invalid type: integer `5`, expected a sequence at line 1 column 1");
  EXPECT_EQ(error_of<std::string>("[]"), "invalid type: sequence, expected a string at line 1 column 0");
  EXPECT_EQ(error_of<bool>("1"), "invalid type: integer `1`, expected a boolean at line 1 column 1");
  using Map = std::map<std::string, std::vector<std::optional<int>>>;
  auto m = json::read<Map>(R"({"b":[1,null],"a":[]})");
  ASSERT_TRUE(m) << m.error();
  // "a" comes out first because `std::map` iterates in key order, not in the order of the text.
  EXPECT_EQ(json::write(*m), R"({"a":[],"b":[1,null]})");
  using IdMap = std::map<std::uint32_t, bool>;
  auto ids = json::read<IdMap>(R"({"7":true,"12":false})");
  ASSERT_TRUE(ids) << ids.error();
  // The keys are ordered as numbers, so 7 precedes 12; ordered as strings, "12" would come first.
  EXPECT_EQ(json::write(*ids), R"({"7":true,"12":false})");
  EXPECT_EQ(error_of<IdMap>(R"({"x":true})"), "invalid value: expected key to be a number in quotes at line 1 column 4");
}

// A number-keyed map: `doc` (keys in numeric order) reads, writes back as itself and
// reads again the same; each key of `refused` is out of the type's range or no number.
template <class K>
void expect_number_keys(const std::string& doc, std::initializer_list<std::string_view> refused) {
  using Map = std::map<K, int>;
  auto m = json::read<Map>(doc);
  ASSERT_TRUE(m) << doc << ": " << m.error();
  EXPECT_EQ(json::write(*m), doc);
  // Compares the two results as values, so the second reading has to succeed and hold an equal
  // map.
  EXPECT_EQ(json::read<Map>(json::write(*m)), m);
  for (std::string_view key : refused) {
    std::string bad = "{\"" + std::string(key) + "\":1}";
    // The error is placed on the closing quote of the key: the brace and two quotes add 3 to its
    // length, so "128" gives column 6 and the empty key column 3.
    EXPECT_EQ(error_of<Map>(bad), "invalid value: expected key to be a number in quotes at line 1 column " +
                                      std::to_string(key.size() + 3))
        << bad;
  }
}

TEST(JsonRecord, NumberKeyedMapsReadSignedAndUnsignedKeysTheWriterWrites) {
  // Takes both limits of the type and then the first number past each. A plus sign, a fraction, a
  // leading blank and an empty key are refused as well.
  expect_number_keys<std::int8_t>(R"({"-128":1,"-1":2,"0":3,"127":4})", {"128", "-129", "+1", "1.0", "", " 1"});
  expect_number_keys<std::int32_t>(R"({"-2147483648":1,"-7":2,"2147483647":3})", {"2147483648", "-2147483649"});
  expect_number_keys<std::int64_t>(R"({"-9223372036854775808":1,"9223372036854775807":2})",
                                   {"9223372036854775808", "-9223372036854775809", "x"});
  // "-0" is refused for an unsigned key even though its value would be zero, since the sign itself
  // is not accepted.
  expect_number_keys<std::uint8_t>(R"({"0":1,"255":2})", {"256", "-1", "-0"});
  expect_number_keys<std::uint64_t>(R"({"7":1,"18446744073709551615":2})", {"18446744073709551616", "-1"});
}

TEST(JsonRecord, ExternallyTaggedEnumerations) {
  auto job = [](std::string_view doc) { return json::read<Job>(doc); };
  EXPECT_EQ(job(R"({"Dig":2080})")->arg, 2080u);
  EXPECT_EQ(job(R"({ "Attack" : 17 })")->kind, 2u);
  EXPECT_EQ(job(R"("AttackCore")")->kind, 3u);
  EXPECT_EQ(job(R"({"None":null})")->kind, 0u);
  // A bare "Dig" lacks its payload and is called a unit variant, whereas {"Dig":null} has one of
  // the wrong type. The object must hold exactly one member: a second key, or no key at all, gives
  // "expected value".
  const ErrorCase cases[] = {
      {R"("Dig")", "invalid type: unit variant, expected newtype variant at line 1 column 5"},
      {R"({"Dig":null})", "invalid type: null, expected usize at line 1 column 11"},
      {R"({"Attack":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 12"},
      {R"({"Attack":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 20"},
      {R"({"Attack":1.5})", "invalid type: floating point `1.5`, expected u32 at line 1 column 13"},
      {R"({"None":0})", "invalid type: integer `0`, expected unit at line 1 column 9"},
      {R"({"None":nul})", "expected ident at line 1 column 12"},
      {R"({"None" null})", "expected `:` at line 1 column 9"},
      {R"({"None":null,"Dig":1})", "expected value at line 1 column 12"},
      {R"({"None":null])", "expected value at line 1 column 12"},
      {R"({"None":null)", "EOF while parsing an object at line 1 column 12"},
      {"{}", "expected value at line 1 column 2"},
      {"{5:null}", "key must be a string at line 1 column 2"},
      {R"({"Kobold":5})", "unknown variant `Kobold`, expected one of `None`, `Dig`, `Attack`, `AttackCore` at line 1 column 9"},
      {R"("attack")", "unknown variant `attack`, expected one of `None`, `Dig`, `Attack`, `AttackCore` at line 1 column 8"},
      {"3", "expected value at line 1 column 1"},
      {"[]", "expected value at line 1 column 1"},
      {"null", "expected value at line 1 column 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of<Job>(c.doc), c.text) << c.doc;
  // Escapes are resolved before the name is matched.
  EXPECT_EQ(job(R"("\u0044ig")").error(), "invalid type: unit variant, expected newtype variant at line 1 column 10");
  // An error without a place of its own takes the place where the record gives up.
  EXPECT_EQ(error_of<Worker>(R"({"job":"Dig" ,"hp":1})"),
            "invalid type: unit variant, expected newtype variant at line 1 column 13");
  EXPECT_EQ(error_of<Worker>(R"(["Dig"])"), "invalid type: unit variant, expected newtype variant at line 1 column 7");
}

TEST(JsonRecord, SkippedMembersCountTowardsTheDepthLimit) {
  // The enclosing object is one level and 127 brackets make 128, which is too deep; 126 brackets
  // make 127 and pass. The text before the brackets is 30 characters long, so the innermost
  // opening one is at column 157.
  std::string deep(127, '[');
  deep += std::string(127, ']');
  EXPECT_EQ(error_of<Talents>(R"({"xp":1,"lv":[1,2,3,4],"junk":)" + deep + "}"),
            "recursion limit exceeded at line 1 column 157");
  std::string ok(126, '[');
  ok += std::string(126, ']');
  EXPECT_EQ(error_of<Talents>(R"({"xp":1,"lv":[1,2,3,4],"junk":)" + ok + "}"), "ok");
}

}  // namespace
}  // namespace vt
