/*
 * Checks the JSON form of a map both ways: the exact text write_map gives, what read_map takes
 * back, and the error for each document it refuses. Reading goes through read_error, whose result
 * is empty when the document was read and which can also fill a Map of the caller's. Expected tile
 * text comes from pack_tiles, so these tests cover the record around the tiles and leave the
 * packed bytes to the codec. A legacy portal is only stored by the reader; apply_map_size later
 * moves it into the portal list.
 */
#include <gtest/gtest.h>

#include <string>

#include "map/codec.h"
#include "map/map_fixture.h"
#include "savegame/map_json.h"
#include "savegame_fixture.h"

namespace vt {
namespace {

using testing::read_error;
using testing::written;

// A 3 x 2 map with a bit of everything.
Map small_map() {
  Map m;
  m.w = 3, m.h = 2;
  m.t.assign(6, Tile{});
  // 3.5 and 0.25 are exact in binary, so the equality after a round trip does not hang on
  // rounding.
  m.t[1] = Tile{.k = TileKind::Gold, .o = Side::Rival2, .h = 3.5f, .g = -7, .m = true, .r = 9, .f = 0.25f, .b = 4,
                .v = 3, .rf = true, .rs = 5, .mb = 2};
  m.t[4].k = TileKind::Core;
  m.core = {1, 1};
  // The -1 here and the gate's -5 lie off the map on purpose: reading a map does not check
  // positions against its size.
  m.portals = {{0, 0}, {2, -1}};
  m.gate = {-5, 7};
  m.treasures = {{2, 1}};
  // Six flags for the six tiles, but sky holds only two: a flag list keeps its own length through
  // a round trip.
  m.explored = {1, 0, 1, 1, 0, 0};
  m.sky = {0, 1};
  m.upgrades = {{0, 3, 2}, {4, 13, 3}};
  return m;
}

std::string map_text(const Map& m) { return written(m, write_map); }

TEST(SavegameMap, WrittenForm) {
  Map m;
  m.w = 1, m.h = 1;
  m.t = {Tile{}};
  m.core = {0, 0};
  m.gate = {3, -4};
  // Written as the count, a colon and the flags as bits in base64: flags 0 and 2 make the byte 5,
  // which is BQ==. Three flags on a one-tile map are written as they stand.
  m.explored = {1, 0, 1};
  m.portal = TilePos{9, 9};  // never written
  m.visible = {1};           // never written
  // Compared as whole text, so the order of the members counts as well as their values.
  EXPECT_EQ(map_text(m), R"({"w":1,"h":1,"t":")" + pack_tiles(m.t) +
                             R"(","core":[0,0],"portals":[],"gate":[3,-4],"treasures":[],"explored":"3:BQ==",)"
                             R"("sky":"0:","upgrades":[]})");
  for (std::size_t i = 0; i < MAP_FIELD_COUNT; ++i) EXPECT_EQ(map_field_index(MAP_FIELDS[i]), i);
  // The legacy portal keeps its place between portals and gate although it is never written, since
  // positional rows are read by these indexes.
  EXPECT_EQ(map_field_index("portal"), 5u);
  EXPECT_FALSE(map_field_index("visible"));
  EXPECT_FALSE(map_field_index("W"));
}

TEST(SavegameMap, RoundTripsInBothInputModes) {
  const Map m = small_map();
  const std::string text = map_text(m);
  for (json::Input mode : {json::Input::Bytes, json::Input::Text}) {
    Map back;
    ASSERT_EQ(read_error<read_map>(text, back, mode), "");
    EXPECT_EQ(back, m);
    // Writing the map again must give the same text, so a second save of an unchanged map does not
    // drift.
    EXPECT_EQ(map_text(back), text);
  }
}

TEST(SavegameMap, DefaultsAndOlderForms) {
  // Five tiles, while the missing w and h are read as 64: the reader does not compare the tile
  // count with the size.
  const std::string t = R"("t":")" + pack_tiles(std::vector<Tile>(5)) + R"(")";
  Map back;
  ASSERT_EQ(read_error<read_map>("{" + t + R"(,"core":[1,2],"gate":[3,4],"portal":[12,5],"zz":[{}]})", back), "");
  EXPECT_EQ(back.w, 64u);
  EXPECT_EQ(back.h, 64u);
  EXPECT_EQ(back.t.size(), 5u);
  EXPECT_TRUE(back.portals.empty());
  EXPECT_EQ(back.portal, (TilePos{12, 5}));
  // Cut to one tile so that size and tiles agree before the size is applied.
  back.w = back.h = 1, back.t.resize(1);
  {
    testing::MapSizeGuard guard(64, 64);
    apply_map_size(back);
  }
  // The legacy portal is now in the list, even though 12, 5 lies outside a 1 x 1 map.
  EXPECT_EQ(back.portals, (std::vector<TilePos>{{12, 5}}));

  // Seven positional values: w to gate.
  ASSERT_EQ(read_error<read_map>(R"([2,1,")" + pack_tiles(std::vector<Tile>(2)) + R"(",[0,0],[],null,[1,0]])", back),
            "");
  EXPECT_EQ(back.w, 2u);
  EXPECT_EQ(back.gate, (TilePos{1, 0}));
  EXPECT_TRUE(back.treasures.empty() && back.explored.empty() && back.sky.empty() && back.upgrades.empty());

  // Lenient flag lists, and a plain tile array written back packed.
  const std::string plain = R"({"t":[{"k":"Gold","o":"Hero","h":2,"g":5,"m":false,"r":0,"f":0,"b":0,"v":1}],)"
                            R"("core":[0,0],"gate":[0,0],"explored":"0:","sky":"5:"})";
  ASSERT_EQ(read_error<read_map>(plain, back), "");
  EXPECT_TRUE(back.explored.empty());
  // The text "5:" has a count but no bytes, and the missing bits read as zeros.
  EXPECT_EQ(back.sky, TileFlags(5, 0));
  ASSERT_EQ(back.t.size(), 1u);
  EXPECT_EQ(back.t[0].k, TileKind::Gold);
  EXPECT_NE(map_text(back).find(R"("t":"v2:)"), std::string::npos);
}

TEST(SavegameMap, ReadingErrors) {
  const std::string t = R"("t":")" + pack_tiles(std::vector<Tile>(1)) + R"(")";
  const std::string tiles = pack_tiles(std::vector<Tile>(1));
  // Makes a positional row of the first n values. There are eleven fields, so the twelfth value is
  // one too many.
  auto array_of = [&](std::size_t n) {
    const std::string values[] = {"1", "1", "\"" + tiles + "\"", "[0,0]", "[]", "null", "[0,0]",
                                  "[]", "\"1:AQ==\"", "\"1:AA==\"", "[]", "0"};
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += (i > 0 ? "," : "") + values[i];
    return out + "]";
  };
  // A short row is reported by the index of the first required field it lacks, not by its own
  // length. With no values the error says 2, because w and h have defaults and t is required; with
  // four it says 6, because portals and the legacy portal may be left out and gate may not. Seven
  // values are therefore the shortest row that reads.
  const std::pair<std::string, std::string_view> cases[] = {
      {"{" + t + "}", "missing field `core`"},
      {R"({"core":[0,0],"gate":[0,0]})", "missing field `t`"},
      {"{" + t + R"(,"core":[0,0]})", "missing field `gate`"},
      {"{" + t + "," + t + "}", "duplicate field `t`"},
      {R"({"t":"v1:AAAA","core":[0,0],"gate":[0,0]})", "bad tile data"},
      {R"({"t":5,"core":[0,0],"gate":[0,0]})", "data did not match any variant of untagged enum TilesIn"},
      {R"({"t":[{"k":"Floor"}],"core":[0,0],"gate":[0,0]})", "data did not match any variant of untagged enum TilesIn"},
      {"{" + t + R"(,"core":[0,0],"gate":[0,0],"explored":5})", "invalid type: integer `5`, expected a string"},
      {"{" + t + R"(,"core":[0,0],"gate":[0,0],"sky":"99999999999:"})", "flag list longer than the map"},
      {"{" + t + R"(,"core":[0,0,0],"gate":[0,0]})", "trailing characters"},
      {"{" + t + R"(,"core":[0,2147483648],"gate":[0,0]})", "invalid value: integer `2147483648`, expected i32"},
      {"{" + t + R"(,"core":[0,0],"gate":[0,0],"upgrades":[[0,256,2]]})", "invalid value: integer `256`, expected u8"},
      {"{" + t + R"(,"core":[0,0],"gate":[0,0],"upgrades":[[0,1]]})", "invalid length 2, expected a tuple of size 3"},
      {"{" + t + R"(,"w":-1,"core":[0,0],"gate":[0,0]})", "invalid value: integer `-1`, expected usize"},
      {"\"map\"", "invalid type: string \"map\", expected struct Map"},
      {array_of(0), "invalid length 2, expected struct Map with 11 elements"},
      {array_of(1), "invalid length 2, expected struct Map with 11 elements"},
      {array_of(2), "invalid length 2, expected struct Map with 11 elements"},
      {array_of(3), "invalid length 3, expected struct Map with 11 elements"},
      {array_of(4), "invalid length 6, expected struct Map with 11 elements"},
      {array_of(5), "invalid length 6, expected struct Map with 11 elements"},
      {array_of(6), "invalid length 6, expected struct Map with 11 elements"},
      {array_of(7), ""},
      {array_of(11), ""},
      {array_of(12), "trailing characters"},
  };
  for (const auto& [doc, error] : cases) EXPECT_EQ(read_error<read_map>(doc), error) << doc;
}

}  // namespace
}  // namespace vt
