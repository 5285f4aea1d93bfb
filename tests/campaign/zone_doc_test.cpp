/*
 * Checks the JSON form of a zone, alone and in a list. A zone may be read from an object or from
 * an array in member order, and is written as an object with every member, null where unset.
 * Malformed input is compared by its exact error text and position.
 */
#include "campaign/zone_doc.h"

#include <gtest/gtest.h>

#include "../script/script_json_support.h"

namespace vt {
namespace {

using testing::reread;

constexpr std::string_view kDefault =
    R"({"name":"","shape":"circle","at":null,"radius":null,"tiles":null,"from":null,"to":null,"width":null})";

TEST(CampaignZoneDoc, ReadsObjectsAndPositionalArrays) {
  struct Case {
    std::string_view in, out;
  };
  // The out column holds either the text written back or the error, as reread gives one or the
  // other. In the "gate" row the fifth place is tiles, and the places left out stay null. There
  // are eight members, so a ninth element fails at column 40, where it stands.
  const Case cases[] = {
      {"{}", kDefault},
      {"[]", kDefault},
      {R"({"shape":"rect","from":[1,2.5],"to":[3,4],"name":"den","extra":[{}]})",
       R"({"name":"den","shape":"rect","at":null,"radius":null,"tiles":null,"from":[1.0,2.5],"to":[3.0,4.0],"width":null})"},
      {R"(["gate","tiles",null,null,[[1,-2],[0,0]]])",
       R"({"name":"gate","shape":"tiles","at":null,"radius":null,"tiles":[[1,-2],[0,0]],"from":null,"to":null,"width":null})"},
      {R"({"at":[0.1,5],"radius":2,"width":0.5})",
       R"({"name":"","shape":"circle","at":[0.1,5.0],"radius":2.0,"tiles":null,"from":null,"to":null,"width":0.5})"},
      {R"(["a","b",null,null,null,null,null,null,1])", "trailing characters at line 1 column 40"},
      {R"({"name":null})", "invalid type: null, expected a string at line 1 column 12"},
      {R"({"at":[1]})", "invalid length 1, expected a tuple of size 2 at line 1 column 9"},
      {R"({"tiles":[[1.5,2]]})", "invalid type: floating point `1.5`, expected i32 at line 1 column 14"},
      {R"({"radius":3,"radius":3})", "duplicate field `radius` at line 1 column 20"},
      {R"({"shape":1})", "invalid type: integer `1`, expected a string at line 1 column 10"},
  };
  for (const Case& c : cases) EXPECT_EQ(reread<ZoneDoc>(c.in), c.out) << c.in;
}

TEST(CampaignZoneDoc, ListsAsTheMemberZones) {
  ZoneDoc z;
  z.name = "line \"1\"";
  z.shape = "line";
  // 0.1f has to come out as 0.1, without the digits of its binary value, and 1e9f without an
  // exponent.
  z.from = ZonePoint{0.0f, 0.1f};
  z.to = ZonePoint{-3.0f, 1e9f};
  json::Writer w;
  w.begin_object();
  w.field("key", "m1");
  // Writes the member name "zones" as well as the array, so an object must be open at this point.
  write_zones(w, {z, ZoneDoc{}});
  w.end_object();
  const std::string text = w.text();
  EXPECT_EQ(text, std::string(R"({"key":"m1","zones":[{"name":"line \"1\"","shape":"line","at":null,"radius":null,)"
                              R"("tiles":null,"from":[0.0,0.1],"to":[-3.0,1000000000.0],"width":null},)") +
                      std::string(kDefault) + "]}");

  // Reading starts at the array itself, without the name, and one list may mix both forms of a
  // zone.
  json::Reader r(R"([{"name":"a"},["b","rect"]])");
  std::vector<ZoneDoc> zones;
  ASSERT_TRUE(read_zones(r, zones)) << r.error_text();
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[1].shape, "rect");
  // The byte 0xff never occurs in UTF-8. It stands at column 11, and the error names column 12,
  // the closing quote.
  json::Reader bad("[{\"name\":\"\xff\"}]", json::Input::Bytes);
  EXPECT_FALSE(read_zones(bad, zones));
  EXPECT_EQ(bad.error_text(), "invalid unicode code point at line 1 column 12");

  ZoneDoc copy = clone_zone_doc(z);
  // Changes the original after cloning, to show that the copy keeps its own point.
  z.to->first = 5.0f;
  EXPECT_EQ(copy.to, (ZonePoint{-3.0f, 1e9f}));
}

}  // namespace
}  // namespace vt
