#include <gtest/gtest.h>

#include "json/json.h"

namespace vt::json {
namespace {

TEST(JsonValue, TreeKeepsKeysInByteOrderAndNumbersExact) {
  auto v = read<Value>(R"({"b":1,"a":[-1,2.5,"x",null,true,18446744073709551615],"B":{}})");
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(write(*v), R"({"B":{},"a":[-1,2.5,"x",null,true,18446744073709551615],"b":1})");
  ASSERT_NE(v->find("a"), nullptr);
  double d = 0;
  EXPECT_TRUE(v->find("a")->as_array()->at(1).as_number(d));
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(v->find("zz"), nullptr);
  EXPECT_EQ(write(*read<Value>(R"({"k":1,"k":2})")), R"({"k":2})");
}

TEST(JsonValue, TreeReadingStopsAtTheDepthLimit) {
  std::string deep(128, '[');
  deep += std::string(128, ']');
  auto v = read<Value>(deep);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), "recursion limit exceeded at line 1 column 128");
}

}  // namespace
}  // namespace vt::json
