/*
 * Checks how a list of map tiles and a list of flags are turned into text and back. Packed tiles
 * are a "v2:" prefix and the base64 of one block: a four-byte count, a plane with two variant bits
 * per tile, then runs of 25 bytes for neighbours alike in their other fields. The tests either
 * pack tiles and read them back, or build a block by hand with a header and runs, so that damaged
 * input reaches the reader too. The same reader is also reached through a JSON string, next to a
 * plain JSON array of tile objects. Rejected tile input is compared by its exact error text, so
 * changing a message breaks tests here.
 */
#include "map/codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vt {
namespace {

// A literal becomes a view that ends at its first zero byte, so data with zeros in it has to be
// given as a vector instead.
std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

// Builds a packed string from a raw block, for hand-made (and damaged) inputs.
std::string packed(const std::vector<std::uint8_t>& block) { return "v2:" + base64_encode(block); }

// The count goes in lowest byte first, whatever the byte order of the machine. Nothing compares it
// with the runs added later, which lets a test claim more tiles than it supplies.
std::vector<std::uint8_t> block_header(std::uint32_t count) {
  std::vector<std::uint8_t> b = {static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8),
                                 static_cast<std::uint8_t>(count >> 16), static_cast<std::uint8_t>(count >> 24)};
  // Four tiles share a byte and the division rounds up: 10 tiles need (10 + 3) / 4 = 3 bytes. The
  // zeros give each tile variant 0.
  b.resize(4 + (count + 3) / 4, 0);  // variant plane
  return b;
}

// Appends one run after the header and plane, so the header must already be in the block. The
// length is taken as it is, even 0 or more than the count, because the lenient and the failing
// cases need such runs.
void add_run(std::vector<std::uint8_t>& block, std::uint16_t length, std::uint8_t kind, std::uint8_t owner = 0,
             std::uint8_t flags = 0) {
  // Five bytes are given and the language zeroes the other 20, so the number fields of a hand-made
  // run read as 0.
  const std::uint8_t run[25] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8), kind, owner,
                                flags};
  block.insert(block.end(), run, run + 25);
}

// --- base64

TEST(MapCodec, Base64MatchesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  // Both directions are checked, since an encoder and a decoder with the same mistake would still
  // agree with each other.
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(base64_encode(bytes_of(plain)), coded);
    EXPECT_EQ(base64_decode(coded), bytes_of(plain)) << coded;
  }
  // These bytes produce a '/', the last character of the standard alphabet, which the plain words
  // above do not reach. The leading zero byte shows that zeros are kept as data.
  const std::vector<std::uint8_t> all = {0x00, 0xfb, 0xff, 0x3e, 0x3f};
  EXPECT_EQ(base64_encode(all), "APv/Pj8=");
  EXPECT_EQ(base64_decode("APv/Pj8="), all);
}

TEST(MapCodec, Base64DecodeIsLenientAboutPaddingOnly) {
  EXPECT_EQ(base64_decode("Zm9v"), bytes_of("foo"));
  EXPECT_EQ(base64_decode("Z=m9=v"), bytes_of("foo"));   // '=' is dropped wherever it stands
  EXPECT_EQ(base64_decode("Zm8"), bytes_of("fo"));       // missing padding is fine
  // Five characters carry 30 bits, which is three whole bytes and six bits too few for a fourth.
  EXPECT_EQ(base64_decode("Zm9vY"), bytes_of("foo"));    // a lone last character gives nothing
  // Padding alone is an empty result, not a failure; a failure is nullopt, as in the loop below.
  EXPECT_EQ(base64_decode("===="), std::vector<std::uint8_t>{});
  // White space, the '-' and '_' of the URL alphabet and bytes above 127 each make the whole text
  // fail; they are not skipped as '=' is.
  for (const char* bad : {"Zm9v\n", "Zm 9v", "Zm-v", "Zm_v", "Zm9v\xc3\xa9"}) {
    EXPECT_EQ(base64_decode(bad), std::nullopt) << bad;
  }
}

// --- packed tiles

TEST(MapCodec, PackedFormIsByteExact) {
  // The two floor tiles differ only in variant, so they must share one run while the plane keeps 3
  // and 1 apart.
  Tile floor{.k = TileKind::Floor, .o = Side::Player, .h = 6.0f, .m = true, .v = 3, .mb = 0};
  Tile floor2 = floor;
  floor2.v = 1;
  const struct {
    const char* name;
    std::vector<Tile> tiles;
    const char* text;
  } cases[] = {
      {"one zero rock", {Tile{}}, "v2:AQAAAAABAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
      {"two floor tiles", {floor, floor2}, "v2:AgAAAAcCAAMBAQAAwEAAAAAAAAAAAAAAAAAAAAAA"},
      {"empty", {}, "v2:AAAAAA=="},
  };
  // Comparing the text itself pins the stored form: a change made to both writer and reader would
  // pass a round trip but fail here. The empty list still has its four count bytes.
  for (const auto& c : cases) {
    EXPECT_EQ(pack_tiles(c.tiles), c.text) << c.name;
    EXPECT_EQ(unpack_packed_tiles(c.text), c.tiles) << c.name;
  }
}

// substr(3) drops the "v2:" prefix before decoding. The block sizes then tell the number of runs:
// 4 bytes of count, 1 of plane for four tiles, and 25 for each run.
TEST(MapCodec, RunsBreakOnEveryFieldButTheVariant) {
  std::vector<Tile> tiles(4);
  for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i].v = static_cast<std::uint8_t>(i);
  // Four tiles differing only in variant: one run.
  EXPECT_EQ(base64_decode(pack_tiles(tiles).substr(3))->size(), 4u + 1u + 25u);
  tiles[2].h = -0.0f;  // the sign of zero counts: floats compare by their bits
  tiles[3].b = 7;
  const std::string text = pack_tiles(tiles);
  // Tiles 0 and 1 still share a run, while tiles 2 and 3 now need one each: 4 + 1 + 3 * 25 = 80
  // bytes.
  EXPECT_EQ(base64_decode(text.substr(3))->size(), 4u + 1u + 3u * 25u);
  const auto back = unpack_packed_tiles(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, tiles);
  // An ordinary float comparison takes -0.0 and 0.0 as equal, so the sign needs a check of its
  // own.
  EXPECT_TRUE(std::signbit((*back)[2].h));
}

// A run length has 16 bits and ends at 65535, so 65536 equal tiles need a second run of length 1.
// A writer that let the length wrap would store 0 and lose the map.
TEST(MapCodec, FullMapOfOneKindPacksIntoTwoRuns) {
  std::vector<Tile> tiles(65536, Tile{.k = TileKind::Earth, .h = 4.0f});
  const std::string text = pack_tiles(tiles);
  const auto block = base64_decode(text.substr(3));
  ASSERT_TRUE(block);
  // The plane takes 65536 / 4 = 16384 bytes, whatever the tiles hold.
  ASSERT_EQ(block->size(), 4u + 16384u + 2u * 25u);
  const std::size_t runs = 4 + 16384;
  // Lengths are put together low byte first; the shift binds tighter than the '|', so no brackets
  // are needed. The second run starts 25 bytes after the first.
  EXPECT_EQ((*block)[runs] | (*block)[runs + 1] << 8, 65535);
  EXPECT_EQ((*block)[runs + 25] | (*block)[runs + 26] << 8, 1);
  EXPECT_EQ(unpack_packed_tiles(text), tiles);
}

// The values stay inside what the packed form can hold: v below 4 for its two bits, rs and mb
// below 8 for three bits each. r runs from 0xfffffff0 to 0xffffffff without wrapping, which would
// show a reader that treats it as signed or narrows it. rs takes the value 7 on kinds other than
// the drawbridge as well, so its third bit must survive for those too.
TEST(MapCodec, EveryFieldRoundTrips) {
  std::vector<Tile> tiles;
  for (std::uint8_t k = 0; k < TILE_KIND_COUNT; ++k) {
    tiles.push_back(Tile{.k = static_cast<TileKind>(k), .o = static_cast<Side>(k % SIDE_COUNT), .h = 0.5f * k,
                         .g = -1000 * k, .m = (k & 1) != 0, .r = 0xfffffff0u + (k % 16), .f = -2.25f, .b = k * 3u,
                         .v = static_cast<std::uint8_t>(k % 4), .rf = (k & 2) != 0,
                         .rs = static_cast<std::uint8_t>(k % 8), .mb = static_cast<std::uint8_t>(k % 8)});
  }
  EXPECT_EQ(unpack_packed_tiles(pack_tiles(tiles)), tiles);
}

// A drawbridge over lava keeps its lava bit in the flags' top bit, so it still
// collapses into lava after a save and load; strings written before that bit was used
// (top bit clear) read exactly as they always did.
TEST(MapCodec, LavaDrawbridgeKeepsItsLavaBit) {
  const Tile bridge{.k = TileKind::Drawbridge, .o = Side::Player, .rs = RS_RAISED_OR_LOCKED | RS_AUTOMATIC | RS_OVER_LAVA};
  const auto back = unpack_packed_tiles(pack_tiles(std::vector<Tile>{bridge}));
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)[0].rs, 7);

  // Byte 4 + 1 + 4 is the flags byte: the count, one plane byte, then the run's two length bytes,
  // kind and owner stand before it.
  const auto block = base64_decode(pack_tiles(std::vector<Tile>{Tile{.k = TileKind::Drawbridge, .rs = RS_OVER_LAVA}}).substr(3));
  EXPECT_EQ((*block)[4 + 1 + 4], 0x80) << "lava bit alone sets only the top flag bit";

  std::vector<std::uint8_t> old = block_header(1);
  // 0x7f sets the seven lower bits: one for m, one for rf, two for rs and three for mb. So rs
  // reads as 3, without the lava bit, and mb as 7.
  add_run(old, 1, static_cast<std::uint8_t>(TileKind::Drawbridge), 1, 0x7f);
  const auto old_tile = unpack_packed_tiles(packed(old));
  ASSERT_TRUE(old_tile);
  EXPECT_EQ((*old_tile)[0].rs, 3);
  EXPECT_EQ((*old_tile)[0].mb, 7);
  EXPECT_TRUE((*old_tile)[0].m && (*old_tile)[0].rf);
}

TEST(MapCodec, LenientRunReading) {
  // Kind 200 reads as Rock, owner 9 as None.
  std::vector<std::uint8_t> odd = block_header(1);
  // An unknown kind or owner does not fail the list; the tile falls back to the defaults and
  // equals Tile{}.
  add_run(odd, 1, 200, 9);
  EXPECT_EQ(unpack_packed_tiles(packed(odd)), std::vector<Tile>{Tile{}});

  // A run longer than what is missing is cut; a run of length 0 adds nothing.
  std::vector<std::uint8_t> cut = block_header(10);
  // Gold is used for the empty run so that a reader which took even one tile from it would show up
  // among the Floor tiles.
  add_run(cut, 0, static_cast<std::uint8_t>(TileKind::Gold));
  add_run(cut, 1000, static_cast<std::uint8_t>(TileKind::Floor));
  const auto tiles = unpack_packed_tiles(packed(cut));
  ASSERT_TRUE(tiles);
  EXPECT_EQ(*tiles, std::vector<Tile>(10, Tile{.k = TileKind::Floor}));

  // Bytes after the last run needed are ignored.
  cut.insert(cut.end(), {1, 2, 3});
  EXPECT_TRUE(unpack_packed_tiles(packed(cut)));
}

TEST(MapCodec, PackedReadingErrors) {
  // 65536 is the largest count accepted, and the run length limit makes it take two runs.
  std::vector<std::uint8_t> largest = block_header(65536);
  add_run(largest, 65535, 1);
  add_run(largest, 1, 1);
  EXPECT_EQ(unpack_packed_tiles(packed(largest))->size(), 65536u);

  // The single run covers only 65535 of 65537 tiles, so the runs are short as well. That "map too
  // large" is still the answer shows that the count is judged before the runs are read.
  std::vector<std::uint8_t> too_large = block_header(65537);
  add_run(too_large, 65535, 1);
  // The only run has 24 of its 25 bytes; a reader that trusted the count would go past the end of
  // the block.
  std::vector<std::uint8_t> cut_run = block_header(2);
  add_run(cut_run, 2, 1);
  cut_run.pop_back();
  // The run is whole but gives two of the three tiles claimed, and the list must not be filled up
  // with defaults.
  std::vector<std::uint8_t> missing_run = block_header(3);
  add_run(missing_run, 2, 1);
  std::string with_break = pack_tiles(std::vector<Tile>(3));
  // Position 10 lies behind the three-character prefix, so the line break lands inside the base64
  // text.
  with_break.insert(10, "\n");
  const float inf = std::numeric_limits<float>::infinity();
  // The odd tile stands second, behind a good one, so a later run is checked too. The writer
  // stores NaN and infinities without complaint; it is the reader that refuses them.
  const auto one = [](const Tile& t) { return pack_tiles(std::vector<Tile>{Tile{}, t}); };

  const std::pair<std::string, const char*> cases[] = {
      {packed(too_large), "map too large"},
      {"v1:" + packed(cut_run).substr(3), "bad tile data"},
      {"v2" + packed(cut_run).substr(3), "bad tile data"},
      {"", "bad tile data"},
      {packed(cut_run), "bad tile data"},
      {packed(missing_run), "bad tile data"},
      {with_break, "bad tile data"},
      {"v2:AQAA", "bad tile data"},  // fewer than four bytes
      {"v2:AQAAAA==", "bad tile data"},  // one tile, no plane and no run
      {one(Tile{.h = std::numeric_limits<float>::quiet_NaN()}), "bad tile data"},
      {one(Tile{.h = inf}), "bad tile data"},
      {one(Tile{.f = -inf}), "bad tile data"},
  };
  for (const auto& [text, error] : cases) {
    const auto result = unpack_packed_tiles(text);
    ASSERT_FALSE(result) << text;
    EXPECT_EQ(result.error(), error) << text;
  }
}

// --- the stored value as JSON

TEST(MapCodec, JsonValueIsAStringOrAPlainArray) {
  // White space around the JSON string is allowed, though inside the base64 text it is an error.
  EXPECT_EQ(unpack_tiles(" \"v2:AQAAAAABAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\" "), std::vector<Tile>{Tile{}});
  EXPECT_EQ(unpack_tiles("\"\\u00762:AAAAAA==\""), std::vector<Tile>{}) << "escapes are resolved";
  // Once the value is a string, the packed reader's own message comes through, not the general one
  // used for JSON of the wrong shape.
  EXPECT_EQ(unpack_tiles("\"v1:AAAAAA==\"").error(), "bad tile data");
  EXPECT_EQ(unpack_tiles_bytes(bytes_of("\"v2:AAAAAA==\"")), std::vector<Tile>{});

  // The first object gives each field. The second has them in another order, leaves out rf, rs and
  // mb, and carries an unknown member that is skipped. Kinds and sides may be a name, a number or
  // an object with the name and null. In the third, null for rf, rs and mb reads as the default.
  const std::string plain =
      R"([{"k":"Floor","o":"Player","h":6,"g":-3,"m":true,"r":4,"f":0.5,"b":2,"v":3,"rf":true,"rs":5,"mb":1},
          {"v":1,"b":0,"f":0,"r":0,"m":false,"g":0,"h":1.5,"o":2,"k":{"Grove":null},"extra":[1,{"a":[]}]},
          {"k":38,"o":{"Rival3":null},"h":0,"g":0,"m":false,"r":0,"f":0,"b":0,"v":9,"rf":null,"rs":null,"mb":null}])";
  const auto tiles = unpack_tiles(plain);
  ASSERT_TRUE(tiles) << tiles.error();
  ASSERT_EQ(tiles->size(), 3u);
  EXPECT_EQ((*tiles)[0], (Tile{.k = TileKind::Floor, .o = Side::Player, .h = 6.0f, .g = -3, .m = true, .r = 4,
                               .f = 0.5f, .b = 2, .v = 3, .rf = true, .rs = 5, .mb = 1}));
  EXPECT_EQ((*tiles)[1], (Tile{.k = TileKind::Grove, .o = Side::Hero, .h = 1.5f, .v = 1}));
  EXPECT_EQ((*tiles)[2], (Tile{.k = TileKind::Grove, .o = Side::Rival3, .v = 9})) << "plain values are not masked";
  EXPECT_EQ(unpack_tiles("[]"), std::vector<Tile>{});
}

TEST(MapCodec, JsonValuesThatAreNoTileList) {
  // Holds each required member except "k", so that the cases can supply a wrong, doubled or
  // missing one.
  const std::string tile = R"("o":"None","h":0,"g":0,"m":false,"r":0,"f":0,"b":0,"v":0)";
  const std::string cases[] = {
      "12", "{}", "null", "true", "", "[1]", "\"v2:AAAAAA==\" x", "[{\"k\":\"Rock\"," + tile + "}] ]",
      "[{\"k\":\"rock\"," + tile + "}]",                   // names are case-sensitive
      "[{\"k\":39," + tile + "}]",                         // no such kind
      "[{\"k\":\"Rock\",\"k\":\"Rock\"," + tile + "}]",    // a member twice
      "[{" + tile + "}]",                                  // "k" missing
      "[{\"k\":\"Rock\"," + tile + ",\"g\":1.5}]",          // duplicate, and a fraction
      R"([{"k":"Rock","o":"None","h":0,"g":1.0,"m":false,"r":0,"f":0,"b":0,"v":0}])",
      R"([{"k":"Rock","o":"None","h":0,"g":0,"m":false,"r":-1,"f":0,"b":0,"v":0}])",
      R"([{"k":"Rock","o":"None","h":0,"g":0,"m":false,"r":0,"f":0,"b":0,"v":256}])",
      R"([{"k":"Rock","o":"None","h":1e39,"g":0,"m":false,"r":0,"f":0,"b":0,"v":0}])",
      R"([{"k":"Rock","o":"None","h":0,"g":0,"m":0,"r":0,"f":0,"b":0,"v":0}])",
      R"([{"k":{"Rock":1},"o":"None","h":0,"g":0,"m":false,"r":0,"f":0,"b":0,"v":0}])",
      R"([{"k":"Rock","o":"None","h":null,"g":0,"m":false,"r":0,"f":0,"b":0,"v":0}])",
      R"([{"k":"Rock","o":"None","h":0,"g":0,"m":false,"r":0,"f":null,"b":0,"v":0}])",
      R"([{"k":"Rock","o":"None","h":0,"g":0,"m":false,"r":0,"f":-1e39,"b":0,"v":0}])",
      "[" + std::string(10000, '[') + std::string(10000, ']') + "]",
      "[{\"x\":" + std::string(10000, '[') + std::string(10000, ']') + "," + "\"k\":\"Rock\"," + tile + "}]",
  };
  for (const std::string& json : cases) {
    const auto result = unpack_tiles(json);
    // Only the start of the text is printed, since the nested cases are more than 20000 characters
    // long.
    ASSERT_FALSE(result) << json.substr(0, 120);
    EXPECT_EQ(result.error(), "data did not match any variant of untagged enum TilesIn") << json.substr(0, 120);
  }
}

// Floats read like everywhere else in a world: straight to the nearest float, so the
// largest float as the writer prints it reads back, and no value is rounded twice.
TEST(MapCodec, PlainFloatsRoundOnceToTheNearestFloat) {
  // The midpoint is 1 + 2^-24, or 1.000000059604644775390625. The text adds 1e-27 to that, far
  // below the step of a double near 1, so only a direct conversion can see that the value lies
  // above it.
  const std::pair<const char*, float> cases[] = {
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"-3.4028235e38", -std::numeric_limits<float>::max()},
      // Just above the midpoint of 1 and the next float; via a double it lands on the
      // midpoint and then rounds to even.
      {"1.000000059604644775390625001", std::nextafter(1.0f, 2.0f)},
  };
  for (const auto& [number, value] : cases) {
    const std::string json =
        std::string(R"([{"k":0,"o":0,"g":0,"m":false,"r":0,"f":0,"b":0,"v":0,"h":)") + number + "}]";
    const auto tiles = unpack_tiles(json);
    ASSERT_TRUE(tiles) << number << ": " << tiles.error();
    // The comparison is exact on purpose: a tolerance would hide an error of one float step.
    EXPECT_EQ((*tiles)[0].h, value) << number;
  }
}

// The plain array stops where the packed form does.
TEST(MapCodec, PlainArrayHoldsAtMostTheLargestMap) {
  const std::string tile = R"({"k":0,"o":0,"h":0,"g":0,"m":false,"r":0,"f":0,"b":0,"v":0})";
  std::string json = "[" + tile;
  // The count starts at 1 because the text already holds a tile. The closing bracket is left off
  // so the same text can be closed at the limit or extended by one more tile.
  for (std::size_t i = 1; i < MAX_MAP_TILES; ++i) json += "," + tile;
  EXPECT_EQ(unpack_tiles(json + "]")->size(), MAX_MAP_TILES);
  const auto more = unpack_tiles(json + "," + tile + "]");
  ASSERT_FALSE(more);
  EXPECT_EQ(more.error(), "map too large");
}

// --- bit lists

TEST(MapCodec, BitListsReadLeniently) {
  // Flags fill a byte from its lowest bit: {1, 0, 1} gives 1 + 4 = 5. Nine flags spill into a
  // second byte, and the count in front tells how many bits of it are meant.
  EXPECT_EQ(pack_bits(std::vector<std::uint8_t>{1, 0, 1}), "3:BQ==");
  EXPECT_EQ(pack_bits(std::vector<std::uint8_t>{}), "0:");
  EXPECT_EQ(pack_bits(std::vector<std::uint8_t>(9, 1)), "9:/wE=");
  // The count decides the length and the data only fills it, so missing or undecodable data leaves
  // zeros. A count that is no number, is negative or has no ':' after it reads as an empty list.
  const std::pair<const char*, TileFlags> cases[] = {
      {"3:BQ==", {1, 0, 1}},
      {"5:BQ", {1, 0, 1, 0, 0}},
      {"5", {}},
      {"x:BQ==", {}},
      {"4:??", {0, 0, 0, 0}},
      {"+3:BQ==", {1, 0, 1}},
      {"-3:BQ==", {}},
      {"+:BQ==", {}},
      {":BQ==", {}},
      {"0:", {}},
      {"2:BQ==:", {0, 0}},                       // the text after the first ':' fails to decode
      {"99999999999999999999999:BQ==", {}},      // overflow reads as 0
      {"9:/wE=", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& [text, flags] : cases) {
    const auto result = unpack_bits(text);
    // Even malformed text is a success here; the one error tested is a count above the limit, in
    // the next test.
    ASSERT_TRUE(result) << text;
    EXPECT_EQ(*result, flags) << text;
  }
}

// A count beyond the largest map would otherwise allocate whatever a file asks for.
TEST(MapCodec, BitListMayNotClaimMoreThanAMap) {
  EXPECT_EQ(unpack_bits("65536:")->size(), 65536u);
  EXPECT_EQ(unpack_bits("65537:").error(), "flag list longer than the map");
  // 2^64 - 1 still fits the 64-bit count, so it meets the limit and is refused, while the longer
  // number in the test above overflows and reads as 0.
  EXPECT_EQ(unpack_bits("18446744073709551615:AA==").error(), "flag list longer than the map");
  // The second argument lowers the limit to the size of a given map; a count equal to it is still
  // accepted.
  EXPECT_EQ(unpack_bits("5:BQ==", 4).error(), "flag list longer than the map");
  EXPECT_EQ(unpack_bits("4:BQ==", 4)->size(), 4u);
}

// A decoded list that does not fill the map is refused when the map is checked.
TEST(MapCodec, DecodedTilesMustFillTheMap) {
  Map map;
  map.w = 2;
  map.h = 2;
  // The packed text knows neither width nor height, so three tiles decode without error. Only
  // check_map can hold them against the 2 x 2 size.
  map.t = *unpack_packed_tiles(pack_tiles(std::vector<Tile>(3)));
  EXPECT_EQ(check_map(map).error(), "tile count does not match map size");
  map.t = *unpack_packed_tiles(pack_tiles(std::vector<Tile>(4)));
  EXPECT_TRUE(check_map(map));
}

}  // namespace
}  // namespace vt
