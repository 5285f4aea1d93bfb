/*
 * Checks the text that `Writer` and the append functions produce: number forms, string escaping,
 * layout and optional values. Many tests read the text back with the library's own reader, so the
 * two sides are held to each other. The append functions add to the string they are given, which
 * is why the tests start from an empty one or clear it in between.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "json/json.h"

namespace vt::json {
namespace {

std::string f32_text(float v) {
  std::string s;
  append_f32(s, v);
  return s;
}

TEST(JsonWriter, F32ShortestForm) {
  // The cases surround the points where the form changes: 1e12 is written out and 1e13 takes an
  // exponent, just as 0.000001 is written out and 1e-7 is not. Whole numbers without an exponent
  // keep ".0", and the sign of negative zero survives.
  const std::pair<float, const char*> cases[] = {
      {1500.0f, "1500.0"},
      {0.13f, "0.13"},
      {0.000001f, "0.000001"},
      {0.0000001f, "1e-7"},
      {1e13f, "1e+13"},
      {1e12f, "1000000000000.0"},
      {3.4028235e38f, "3.4028235e+38"},
      {1.5e-7f, "1.5e-7"},
      {1e-45f, "1e-45"},
      {12.5f, "12.5"},
      {-2.5f, "-2.5"},
      {0.1f, "0.1"},
      {123456.79f, "123456.79"},
      {16777216.0f, "16777216.0"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1.0f / 3.0f, "0.33333334"},
  };
  for (auto [v, text] : cases) EXPECT_EQ(f32_text(v), text) << text;
}

TEST(JsonWriter, NonFiniteF32RoundTrips) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> v = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1.0f};
  std::string text = write(v);
  // JSON has no infinity, so 1e39 is written, a valid number too large for a float, which the
  // reader rounds back to infinity. NaN travels as null.
  EXPECT_EQ(text, "[null,1e39,-1e39,1.0]");
  auto back = read<std::vector<float>>(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_TRUE(std::isnan((*back)[0]));
  EXPECT_EQ((*back)[1], inf);
  EXPECT_EQ((*back)[2], -inf);
  // A double has no such stand-in: non-finite doubles are written as null.
  EXPECT_EQ(write(std::vector<double>{1.0 / 0.0, 0.5}), "[null,0.5]");
}

TEST(JsonWriter, EveryF32ReadsBackToItself) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 rng(12345);
  for (int i = 0; i < 200000; ++i) {
    float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    // NaN is written as null, which cannot carry its bit pattern back.
    if (std::isnan(v)) continue;
    std::string text = f32_text(v);
    auto back = read<float>(text);
    ASSERT_TRUE(back) << text;
    // Compares bits and not values, because 0.0 == -0.0 would hide a lost sign.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(v)) << text;
  }
}

TEST(JsonWriter, F64ShortestForm) {
  std::string s;
  append_f64(s, 500.0);
  EXPECT_EQ(s, "500.0");
  s.clear();
  append_f64(s, 0.1);
  EXPECT_EQ(s, "0.1");
  s.clear();
  append_f64(s, 1e100);
  EXPECT_EQ(s, "1e+100");
  EXPECT_EQ(*read<double>("0.30000000000000004"), 0.30000000000000004);
}

TEST(JsonWriter, StringEscaping) {
  std::string s;
  append_escaped(s, "a\nb\tc\"d\\e\x01 f\xc3\xa9/\x7f\b\f\r\x1f");
  EXPECT_EQ(s, "\"a\\nb\\tc\\\"d\\\\e\\u0001 f\xc3\xa9/\x7f\\b\\f\\r\\u001f\"");
  auto back = read<std::string>(s);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, "a\nb\tc\"d\\e\x01 f\xc3\xa9/\x7f\b\f\r\x1f");
}

// Whatever bytes a value holds, the text written is UTF-8 that the byte reader takes:
// each malformed sequence (a Latin-1 byte, a cut sequence, an encoded surrogate, an
// overlong form) is written as U+FFFD, keys too; valid text is written as it is.
TEST(JsonWriter, StringsAreWrittenAsUtf8WhateverTheyHold) {
  struct Case {
    std::string_view held, written;
  };
  // The encoded surrogate gives three replacement characters and the overlong form two, one per
  // byte, so a change in how bad bytes are grouped fails here.
  const Case cases[] = {
      {"caf\xe9", "caf\xef\xbf\xbd"},
      {"\xc3", "\xef\xbf\xbd"},
      {"a\xed\xa0\x80z", "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz"},
      {"\xc0\xaf\n", "\xef\xbf\xbd\xef\xbf\xbd\n"},
      {"\xe2\x82\xac \xf0\x9f\x90\x89", "\xe2\x82\xac \xf0\x9f\x90\x89"},
  };
  for (const Case& c : cases) {
    Writer w(false, 16);
    w.begin_object();
    // The same bytes serve as key and value, to check both paths with one case.
    w.field(c.held, std::string(c.held));
    w.end_object();
    auto back = read<std::map<std::string, std::string>>(w.text(), Input::Bytes);
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ(back->begin()->first, c.written);
    EXPECT_EQ(back->begin()->second, c.written);
  }
}

// Calls follow the order the writer expects: inside an object, a `key` is followed by one value,
// which may be a container, and `field` does both at once.
void write_sample(Writer& w) {
  w.begin_object();
  w.field("a", 1);
  w.field("b", std::vector<int>{1, 2});
  w.key("c");
  w.begin_object();
  w.end_object();
  w.field("d", std::vector<int>{});
  w.key("e");
  w.begin_array();
  w.begin_object();
  w.field("k", std::string("v"));
  w.end_object();
  w.null_value();
  w.end_array();
  w.end_object();
}

TEST(JsonWriter, CompactAndIndentedLayouts) {
  Writer compact;
  write_sample(compact);
  EXPECT_EQ(compact.text(), R"({"a":1,"b":[1,2],"c":{},"d":[],"e":[{"k":"v"},null]})");
  // The same calls give both layouts; empty containers stay on one line even when indented.
  Writer indented(true);
  write_sample(indented);
  EXPECT_EQ(indented.text(),
            "{\n"
            "  \"a\": 1,\n"
            "  \"b\": [\n"
            "    1,\n"
            "    2\n"
            "  ],\n"
            "  \"c\": {},\n"
            "  \"d\": [],\n"
            "  \"e\": [\n"
            "    {\n"
            "      \"k\": \"v\"\n"
            "    },\n"
            "    null\n"
            "  ]\n"
            "}");
}

TEST(JsonWriter, IntegersAndOptionals) {
  // A tuple is written as an array, and the 8-bit integer comes out as a number, not as a
  // character.
  EXPECT_EQ(write(std::tuple<std::int32_t, std::uint64_t, std::int8_t, bool>{-5, UINT64_MAX, -128, false}),
            "[-5,18446744073709551615,-128,false]");
  EXPECT_EQ(write(std::array<std::optional<std::uint8_t>, 2>{std::nullopt, 255}), "[null,255]");
}

}  // namespace
}  // namespace vt::json
