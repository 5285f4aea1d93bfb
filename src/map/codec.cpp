#include "map/codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/check.h"
#include "base/text.h"

namespace vt {

namespace {

constexpr std::string_view BASE64_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> BASE64_VALUES = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (std::size_t i = 0; i < BASE64_ALPHABET.size(); ++i) {
    values[static_cast<unsigned char>(BASE64_ALPHABET[i])] = static_cast<std::int8_t>(i);
  }
  return values;
}();

constexpr std::size_t RUN_BYTES = 25;
constexpr std::size_t RUN_BODY_BYTES = 23;
constexpr std::size_t MAX_RUN = 65535;

std::string bad_tile_data() { return "bad tile data"; }

// --- Little-endian byte helpers

void put_u16(std::uint8_t* out, std::uint16_t v) {
  out[0] = static_cast<std::uint8_t>(v);
  out[1] = static_cast<std::uint8_t>(v >> 8);
}

void put_u32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t get_u16(const std::uint8_t* in) { return static_cast<std::uint16_t>(in[0] | (in[1] << 8)); }

std::uint32_t get_u32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
         static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// The flags byte: m, rf, rs bits 0-1, mb, and rs bit 2 (a drawbridge over lava) in
// the top bit. Blocks written before the top bit was used hold 0 there and read
// exactly as they always did.
std::uint8_t tile_flags(const Tile& t) {
  return static_cast<std::uint8_t>((t.m ? 1 : 0) | (t.rf ? 2 : 0) | (t.rs & 3) << 2 | (t.mb & 7) << 4 |
                                   ((t.rs >> 2) & 1) << 7);
}

using RunBody = std::array<std::uint8_t, RUN_BODY_BYTES>;

RunBody run_body(const Tile& t) {
  RunBody body{};
  body[0] = static_cast<std::uint8_t>(t.k);
  body[1] = static_cast<std::uint8_t>(t.o);
  body[2] = tile_flags(t);
  put_u32(&body[3], std::bit_cast<std::uint32_t>(t.h));
  put_u32(&body[7], static_cast<std::uint32_t>(t.g));
  put_u32(&body[11], std::bit_cast<std::uint32_t>(t.f));
  put_u32(&body[15], t.r);
  put_u32(&body[19], t.b);
  return body;
}

Tile tile_from_run(const std::uint8_t* body) {
  Tile t;
  t.k = body[0] < TILE_KIND_COUNT ? static_cast<TileKind>(body[0]) : TileKind::Rock;
  t.o = body[1] < SIDE_COUNT ? static_cast<Side>(body[1]) : Side::None;
  const std::uint8_t flags = body[2];
  t.m = (flags & 1) != 0;
  t.rf = (flags & 2) != 0;
  t.rs = static_cast<std::uint8_t>(((flags >> 2) & 3) | ((flags >> 7) & 1) << 2);
  t.mb = static_cast<std::uint8_t>((flags >> 4) & 7);
  t.h = std::bit_cast<float>(get_u32(&body[3]));
  t.g = static_cast<std::int32_t>(get_u32(&body[7]));
  t.f = std::bit_cast<float>(get_u32(&body[11]));
  t.r = get_u32(&body[15]);
  t.b = get_u32(&body[19]);
  return t;
}

}  // namespace

namespace {

// Appends the base64 of `bytes` to `out`.
void append_base64(std::string& out, std::span<const std::uint8_t> bytes) {
  const std::size_t start = out.size();
  out.resize(start + (bytes.size() + 2) / 3 * 4, '=');
  char* o = out.data() + start;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, o += 4) {
    const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16 | static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                            bytes[i + 2];
    o[0] = BASE64_ALPHABET[(v >> 18) & 63];
    o[1] = BASE64_ALPHABET[(v >> 12) & 63];
    o[2] = BASE64_ALPHABET[(v >> 6) & 63];
    o[3] = BASE64_ALPHABET[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One or two bytes left: two or three characters, the rest stays '='.
    const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16 |
                            (rest == 2 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0u);
    o[0] = BASE64_ALPHABET[(v >> 18) & 63];
    o[1] = BASE64_ALPHABET[(v >> 12) & 63];
    if (rest == 2) o[2] = BASE64_ALPHABET[(v >> 6) & 63];
  }
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  append_base64(out, bytes);
  return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  // Padding may stand anywhere and is skipped, so the size is known only at the end:
  // the groups are written in place and the vector cut to what they held.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::uint8_t* o = out.data();
  const char* p = text.data();
  const char* end = p + text.size();
  std::uint32_t group = 0;
  int filled = 0;
  while (p < end) {
    // Whole groups of four characters without padding, the bulk of any block.
    if (filled == 0) {
      for (; end - p >= 4; p += 4, o += 3) {
        const std::int8_t a = BASE64_VALUES[static_cast<unsigned char>(p[0])];
        const std::int8_t b = BASE64_VALUES[static_cast<unsigned char>(p[1])];
        const std::int8_t c = BASE64_VALUES[static_cast<unsigned char>(p[2])];
        const std::int8_t d = BASE64_VALUES[static_cast<unsigned char>(p[3])];
        if ((a | b | c | d) < 0) break;
        const std::uint32_t v = static_cast<std::uint32_t>(a) << 18 | static_cast<std::uint32_t>(b) << 12 |
                                static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
      }
      if (p == end) break;
    }
    const char ch = *p++;
    if (ch == '=') continue;
    const std::int8_t v = BASE64_VALUES[static_cast<unsigned char>(ch)];
    if (v < 0) return std::nullopt;
    group = group << 6 | static_cast<std::uint32_t>(v);
    if (++filled == 4) {
      *o++ = static_cast<std::uint8_t>(group >> 16);
      *o++ = static_cast<std::uint8_t>(group >> 8);
      *o++ = static_cast<std::uint8_t>(group);
      group = 0;
      filled = 0;
    }
  }
  // A last group of three characters carries two bytes, of two one byte, of one nothing.
  if (filled == 3) {
    *o++ = static_cast<std::uint8_t>(group >> 10);
    *o++ = static_cast<std::uint8_t>(group >> 2);
  } else if (filled == 2) {
    *o++ = static_cast<std::uint8_t>(group >> 4);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

namespace {

// Whether two tiles pack to the same run body: every stored field but the texture
// variant, floats by their bits (as the body holds them).
bool same_body(const Tile& a, const Tile& b) {
  return a.k == b.k && a.o == b.o && tile_flags(a) == tile_flags(b) &&
         std::bit_cast<std::uint32_t>(a.h) == std::bit_cast<std::uint32_t>(b.h) && a.g == b.g &&
         std::bit_cast<std::uint32_t>(a.f) == std::bit_cast<std::uint32_t>(b.f) && a.r == b.r && a.b == b.b;
}

}  // namespace

void append_packed_tiles(std::string& out, std::span<const Tile> tiles) {
  VT_CHECK(tiles.size() <= 0xffffffffu);
  const std::size_t count = tiles.size();
  const std::size_t plane = (count + 3) / 4;
  std::size_t runs = 0;
  for (std::size_t j = 0; j < count;) {
    std::size_t length = 1;
    while (j + length < count && length < MAX_RUN && same_body(tiles[j + length], tiles[j])) ++length;
    j += length;
    ++runs;
  }
  // The block is built in memory kept by the thread: a save every few seconds would
  // otherwise take fresh pages from the system for it each time.
  thread_local std::vector<std::uint8_t> block;
  block.assign(4 + plane + runs * RUN_BYTES, 0);
  put_u32(block.data(), static_cast<std::uint32_t>(count));
  for (std::size_t j = 0; j < count; ++j) {
    block[4 + j / 4] |= static_cast<std::uint8_t>((tiles[j].v & 3) << (2 * (j % 4)));
  }
  std::uint8_t* run = block.data() + 4 + plane;
  for (std::size_t j = 0; j < count; run += RUN_BYTES) {
    std::size_t length = 1;
    while (j + length < count && length < MAX_RUN && same_body(tiles[j + length], tiles[j])) ++length;
    put_u16(run, static_cast<std::uint16_t>(length));
    const RunBody body = run_body(tiles[j]);
    std::memcpy(run + 2, body.data(), body.size());
    j += length;
  }
  out += "v2:";
  append_base64(out, block);
}

std::string pack_tiles(std::span<const Tile> tiles) {
  std::string out;
  append_packed_tiles(out, tiles);
  return out;
}

std::expected<std::vector<Tile>, std::string> unpack_packed_tiles(std::string_view text) {
  if (!text.starts_with("v2:")) return std::unexpected(bad_tile_data());
  const auto block = base64_decode(text.substr(3));
  if (!block || block->size() < 4) return std::unexpected(bad_tile_data());
  const std::uint32_t count = get_u32(block->data());
  if (count > MAX_MAP_TILES) return std::unexpected(std::string("map too large"));
  std::vector<Tile> tiles;
  if (count == 0) return tiles;

  const std::size_t plane = (static_cast<std::size_t>(count) + 3) / 4;
  std::size_t at = 4 + plane;
  // The runs cover the tiles before any is filled in: a damaged block is refused before
  // the tile list is allocated at the count it claims.
  std::size_t filled = 0;
  for (std::size_t a = at; filled < count; a += RUN_BYTES) {
    if (block->size() < a || block->size() - a < RUN_BYTES) return std::unexpected(bad_tile_data());
    filled += get_u16(block->data() + a);
  }
  tiles.resize(count);
  for (std::size_t done = 0; done < count; at += RUN_BYTES) {
    const std::uint8_t* run = block->data() + at;
    const std::size_t length = std::min<std::size_t>(get_u16(run), count - done);
    const Tile tile = tile_from_run(run + 2);
    // The game never stores a NaN or an infinity in a tile: such a block is damaged,
    // and letting it through would hand the rules a wall that can never be worn down.
    if (length > 0 && (!std::isfinite(tile.h) || !std::isfinite(tile.f))) return std::unexpected(bad_tile_data());
    std::fill_n(tiles.begin() + static_cast<std::ptrdiff_t>(done), length, tile);
    done += length;
  }
  // The runs are complete, so the plane (which lies before them) is there in full.
  for (std::size_t j = 0; j < count; ++j) {
    tiles[j].v = static_cast<std::uint8_t>(((*block)[4 + j / 4] >> (2 * (j % 4))) & 3);
  }
  return tiles;
}

std::string pack_bits(std::span<const std::uint8_t> flags) {
  std::vector<std::uint8_t> bytes((flags.size() + 7) / 8);
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] != 0) bytes[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  }
  return std::to_string(flags.size()) + ":" + base64_encode(bytes);
}

std::expected<TileFlags, std::string> unpack_bits(std::string_view text, std::size_t max_count) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return TileFlags{};
  // The count: decimal with an optional '+'; anything malformed or overflowing reads as 0.
  std::string_view digits = text.substr(0, colon);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  const std::uint64_t count = parse_decimal<std::uint64_t>(digits).value_or(0);
  if (count > max_count) return std::unexpected(std::string("flag list longer than the map"));

  const auto bytes = base64_decode(text.substr(colon + 1));
  TileFlags flags(static_cast<std::size_t>(count), 0);
  if (bytes) {
    const std::size_t known = std::min<std::size_t>(flags.size(), bytes->size() * 8);
    for (std::size_t i = 0; i < known; ++i) flags[i] = ((*bytes)[i / 8] >> (i % 8)) & 1;
  }
  return flags;
}

}  // namespace vt
