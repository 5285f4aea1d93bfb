/*
 * Checks how script values are read from JSON, written back and copied. Most of it goes through
 * reread, which parses a text and returns either the value written again or the error message, so
 * one table can hold good and bad input alike. The later tests call the writers and the copy
 * function directly on values built in code.
 */
#include "script/blocks/val.h"

#include <gtest/gtest.h>

#include "script_json_support.h"

namespace vt {
namespace val_test {  // named: its helpers stay apart from other test files' in a batch

using testing::reread;

// Input may be an object with its keys in any order or an array that starts with the tag. Output
// is always the object form, with "v" first and the fields in a fixed order, and keys the variant
// does not have are dropped.
TEST(BlocksVal, ReadsEveryFormAndWritesTheObjectForm) {
  struct Case {
    // `out` is the rewritten JSON for good input and the full error text for bad input.
    std::string_view in, out;
  };
  // A numeric tag is the index in the variant list from the error text, counted from 0: 9 is Math,
  // and 16 is one past the end. Constants are always written with a decimal point, while a side
  // must be an integer that fits 32 bits, so -2147483648 passes and 2147483648 or 1.0 does not.
  // Error columns mark where the reader stopped: the repeated "n" ends at column 20.
  const Case cases[] = {
      {R"({"v":"Gold","n":1})", R"({"v":"Gold"})"},
      {R"(["Gold"])", R"({"v":"Gold"})"},
      {R"({"n":2,"v":"Num"})", R"({"v":"Num","n":2.0})"},
      {R"({"v":"Num","n":2,"b":true})", R"({"v":"Num","n":2.0})"},
      {R"({"v":9,"op":"*","a":["Num",1.5],"b":{"v":"Time"}})",
       R"({"v":"Math","op":"*","a":{"v":"Num","n":1.5},"b":{"v":"Time"}})"},
      {R"(["Creatures",-1,"Kobold"])", R"({"v":"Creatures","side":-1,"kind":"Kobold"})"},
      {R"({"kind":"","zone":"den","side":0,"v":"InZone"})", R"({"v":"InZone","zone":"den","side":0,"kind":""})"},
      {R"(["Cmp",">=",{"v":"Gold"},["Num",500]])",
       R"({"v":"Cmp","op":">=","a":{"v":"Gold"},"b":{"v":"Num","n":500.0}})"},
      {R"(["Not",["Bool",false]])", R"({"v":"Not","a":{"v":"Bool","b":false}})"},
      {R"({"v":"Var","name":"a\"b"})", R"({"v":"Var","name":"a\"b"})"},
      {R"({"v":"Creatures","side":-2147483648,"kind":"x"})", R"({"v":"Creatures","side":-2147483648,"kind":"x"})"},
      {R"({"v":"WeatherIs","kind":"rain"})", R"({"v":"WeatherIs","kind":"rain"})"},
      // Errors.
      {R"(["Gold",1])", "invalid length 1, expected 0 elements in sequence at line 1 column 10"},
      {R"(["Num",1,2])", "invalid length 2, expected 1 element in sequence at line 1 column 11"},
      {R"(["Math","+",["Num",1]])", "invalid length 2, expected struct variant Val::Math with 3 elements at line 1 column 22"},
      {R"(["Num"])", "invalid length 0, expected struct variant Val::Num with 1 element at line 1 column 7"},
      {R"(["Creatures",-1])", "invalid length 1, expected struct variant Val::Creatures with 2 elements at line 1 column 16"},
      {R"({"v":"Creatures","side":-1})", "missing field `kind` at line 1 column 27"},
      {R"({"v":16})", "invalid value: integer `16`, expected variant index 0 <= i < 16 at line 1 column 7"},
      {R"({"v":-1})", "invalid type: integer `-1`, expected variant identifier at line 1 column 7"},
      {R"({"v":9.5})", "invalid type: floating point `9.5`, expected variant identifier at line 1 column 8"},
      {R"({"v":true})", "invalid type: boolean `true`, expected variant identifier at line 1 column 9"},
      {R"({"v":"math"})",
       "unknown variant `math`, expected one of `Num`, `Bool`, `Var`, `Gold`, `Mana`, `Time`, `Creatures`, `InZone`, "
       "`Random`, `Math`, `Cmp`, `And`, `Or`, `Not`, `EventKind`, `WeatherIs` at line 1 column 11"},
      {R"({"V":"Num","n":1})", "missing field `v` at line 1 column 17"},
      {"[]", "missing field `v` at line 1 column 2"},
      {"7", "invalid type: integer `7`, expected internally tagged enum Val at line 1 column 1"},
      {R"({"v":"Num","n":1,"n":2})", "duplicate field `n` at line 1 column 20"},
      {R"({"v":"Num","n":null})", "invalid type: null, expected f64 at line 1 column 19"},
      {R"({"v":"Creatures","side":1.0,"kind":""})", "invalid type: floating point `1.0`, expected i32 at line 1 column 27"},
      {R"({"v":"Creatures","side":2147483648,"kind":""})",
       "invalid value: integer `2147483648`, expected i32 at line 1 column 34"},
      {R"({"v":"Bool","b":1})", "invalid type: integer `1`, expected a boolean at line 1 column 17"},
      {R"({"v":"Not","a":{"v":"Num"}})", "missing field `n` at line 1 column 26"},
  };
  for (const Case& c : cases) EXPECT_EQ(reread<Val>(c.in), c.out) << c.in;
}

TEST(BlocksVal, NestingStopsAtTheReadersDepthLimit) {
  // 127 wrappers round the innermost object make 128 levels, the deepest text accepted. It is
  // already in the written form, so it must come back unchanged.
  const std::string ok = testing::nested(127, R"({"v":"Not","a":)", R"({"v":"Gold"})", '}');
  EXPECT_EQ(reread<Val>(ok), ok);
  // One wrapper more makes 129 levels and is refused. The array form below has the same limit, so
  // neither form gets round it.
  const std::string deep = testing::nested(128, R"({"v":"Not","a":)", R"({"v":"Gold"})", '}');
  EXPECT_NE(reread<Val>(deep).find("recursion limit exceeded"), std::string::npos);
  const std::string arrays = testing::nested(128, R"(["Not",)", R"(["Gold"])", ']');
  EXPECT_NE(reread<Val>(arrays).find("recursion limit exceeded"), std::string::npos);
}

// Takes the operands by value and moves them in, so nested expressions can be built straight from
// temporaries.
Val math(std::string op, Val a, Val b) { return {val::Math{std::move(op), std::move(a), std::move(b)}}; }

TEST(BlocksVal, ThreeWriterFlavours) {
  const Val v = math("+", {val::Num{0.1}}, {val::InZone{"den", -1, "Knight"}});
  const std::string compact =
      R"({"v":"Math","op":"+","a":{"v":"Num","n":0.1},"b":{"v":"InZone","zone":"den","side":-1,"kind":"Knight"}})";
  // The "x" shows that write_val appends to the string and keeps what is already there.
  std::string out = "x";
  write_val(out, v);
  EXPECT_EQ(out, "x" + compact);

  json::Writer pretty(true);
  write_val_pretty(pretty, v);
  EXPECT_EQ(pretty.text(),
            "{\n  \"v\": \"Math\",\n  \"op\": \"+\",\n  \"a\": {\n    \"v\": \"Num\",\n    \"n\": 0.1\n  },\n"
            "  \"b\": {\n    \"v\": \"InZone\",\n    \"zone\": \"den\",\n    \"side\": -1,\n    \"kind\": \"Knight\"\n  }\n}");
  // The indented text must read back as the same value, so the layout carries no meaning.
  EXPECT_EQ(json::read<Val>(pretty.text()).value(), v);

  // Going through a generic JSON value loses the field order: keys come out alphabetically and "v"
  // no longer leads. Compare such output as values, not as text, with that of the other two
  // writers.
  EXPECT_EQ(json::write(val_to_value(v)),
            R"({"a":{"n":0.1,"v":"Num"},"b":{"kind":"Knight","side":-1,"v":"InZone","zone":"den"},"op":"+","v":"Math"})");
}

TEST(BlocksVal, NonFiniteConstantsAreWrittenAsTheZeroTheyEvaluateTo) {
  // JSON has no spelling for infinity or NaN, so writing them as they are would make text that
  // cannot be read back. Negating n below covers negative infinity too.
  for (double n : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    std::string out;
    write_val(out, {val::Num{n}});
    EXPECT_EQ(out, R"({"v":"Num","n":0.0})");
    EXPECT_EQ(json::write(val_to_value({val::Num{-n}})), R"({"n":0.0,"v":"Num"})");
  }
}

TEST(BlocksVal, CopiesAreDeep) {
  Val original = math("-", {val::Var{"x"}}, math("*", {val::Num{2}}, {val::Gold{}}));
  Val copy = clone_val(original);
  // Changes the original two levels down. A copy that shared its operands would show "/" and "y"
  // as well.
  std::get<val::Math>(std::get<val::Math>(original.v).b->v).op = "/";
  std::get<val::Var>(std::get<val::Math>(original.v).a->v).name = "y";
  EXPECT_EQ(copy, math("-", {val::Var{"x"}}, math("*", {val::Num{2}}, {val::Gold{}})));
  // Proves that the edits really reached the original; without it the check above could pass for
  // nothing.
  EXPECT_NE(copy, original);
}

}  // namespace
}  // namespace vt
