/*
 * Checks `Value`, the tree that holds JSON of unknown shape, both when read from text and when
 * built in code. Most checks write the tree back and compare the text, which shows key order and
 * number form at once. The last test covers the depth limit.
 */
#include <gtest/gtest.h>

#include "json/json.h"

namespace vt::json {
namespace {

TEST(JsonValue, TreeKeepsKeysInByteOrderAndNumbersExact) {
  auto v = read<Value>(R"({"b":1,"a":[-1,2.5,"x",null,true,18446744073709551615],"B":{}})");
  ASSERT_TRUE(v) << v.error();
  // "B" precedes "a" because bytes are compared, 0x42 before 0x61. The largest u64 would lose
  // digits if it passed through a double.
  EXPECT_EQ(write(*v), R"({"B":{},"a":[-1,2.5,"x",null,true,18446744073709551615],"b":1})");
  ASSERT_NE(v->find("a"), nullptr);
  double d = 0;
  EXPECT_TRUE(v->find("a")->as_array()->at(1).as_number(d));
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(v->find("zz"), nullptr);
  EXPECT_EQ(write(*read<Value>(R"({"k":1,"k":2})")), R"({"k":2})");
}

// Small objects sort in place and large ones another way: both must keep byte order and
// the last of a repeated key.
TEST(JsonValue, ObjectsOfAnySizeKeepByteOrderAndTheLastOfARepeatedKey) {
  for (int n : {3, 32, 33, 300}) {
    std::string doc = "{", expected = "{";
    // Keys arrive in descending order, and starting at 1000 keeps them at four digits, so byte
    // order equals numeric order.
    for (int i = n - 1; i >= 0; --i) doc += "\"k" + std::to_string(1000 + i) + "\":" + std::to_string(i) + ",";
    doc += "\"k1000\":\"last\",\"\xC3\xA9\":0,\"K\":1}";
    expected += "\"K\":1,\"k1000\":\"last\",";
    for (int i = 1; i < n; ++i) expected += "\"k" + std::to_string(1000 + i) + "\":" + std::to_string(i) + ",";
    expected += "\"\xC3\xA9\":0}";
    auto v = read<Value>(doc);
    ASSERT_TRUE(v) << v.error();
    EXPECT_EQ(write(*v), expected) << n;
    // The repeated k1000 counts once, so n keys plus "K" and the two-byte key make n + 2.
    EXPECT_EQ(v->as_object()->size(), static_cast<std::size_t>(n) + 2) << n;
  }
}

TEST(JsonValue, TreesBuiltInCodeReadLikeTreesRead) {
  Value::Object o{{"b", std::uint64_t{1}}, {"a", Value::Array{}}, {"b", std::uint64_t{2}}};
  o["c"] = "x";
  o["a"].as_array()->push_back(Value(true));
  Value v(std::move(o));
  EXPECT_EQ(write(v), R"({"a":[true],"b":2,"c":"x"})");
  // Equality does not depend on the order in which members were given.
  EXPECT_EQ(v, *read<Value>(R"({"c":"x","b":2,"a":[true]})"));
  EXPECT_TRUE(v.as_object()->contains("b"));
  EXPECT_FALSE(v.as_object()->contains("d"));
  // Empty texts and containers hold nothing on the heap but read as themselves.
  EXPECT_EQ(*Value(std::string()).as_string(), "");
  EXPECT_TRUE(Value(Value::Array{}).as_array()->empty());
  EXPECT_EQ(Value(Value::Object{}), *read<Value>("{}"));
  EXPECT_NE(Value(Value::Object{}), Value(Value::Array{}));
  EXPECT_EQ(Value(std::string()).as_array(), nullptr);
  Value copy = v;
  copy.as_object()->find("a")->second = Value(std::int64_t{-1});
  EXPECT_EQ(write(v), R"({"a":[true],"b":2,"c":"x"})");  // copies share nothing
  EXPECT_EQ(write(copy), R"({"a":-1,"b":2,"c":"x"})");
}

TEST(JsonValue, TreeReadingStopsAtTheDepthLimit) {
  std::string deep(128, '[');
  // The 128th bracket is the one refused, so the column equals the depth.
  deep += std::string(128, ']');
  auto v = read<Value>(deep);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), "recursion limit exceeded at line 1 column 128");
}

}  // namespace
}  // namespace vt::json
