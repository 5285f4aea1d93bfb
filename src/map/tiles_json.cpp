// Reading a stored tile list with the game's JSON reader: either the packed string or
// the plain array of tile objects that older files and hand-written maps carry.
#include <array>
#include <cmath>

#include "json/json.h"
#include "map/codec.h"

namespace vt {

namespace {

std::string no_variant() { return "data did not match any variant of untagged enum TilesIn"; }
std::string too_large() { return "map too large"; }

// The names of an enumeration, in value order, as the JSON layer wants them.
template <class E, std::size_t N>
std::array<std::string_view, N> names_of(std::string_view (*name)(E)) {
  std::array<std::string_view, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = name(static_cast<E>(i));
  return names;
}

// A kind or owner: its name, {"Name": null}, or its number.
template <class E, std::size_t N>
bool read_named(json::Reader& r, E& out, const std::array<std::string_view, N>& names) {
  const int c = r.peek_value();
  if (c < 0) return false;
  if (c == '"' || c == '{') return json::read_enum(r, out, names);
  std::uint64_t number = 0;
  if (!json::read_unsigned(r, number, N - 1, "u8")) return false;
  out = static_cast<E>(number);
  return true;
}
bool read_kind(json::Reader& r, TileKind& out) {
  static const auto names = names_of<TileKind, TILE_KIND_COUNT>(&tile_kind_name);
  return read_named(r, out, names);
}
bool read_side(json::Reader& r, Side& out) {
  static const auto names = names_of<Side, SIDE_COUNT>(&side_name);
  return read_named(r, out, names);
}

// Hit points and stock: the game never holds a NaN or an infinity there (null would
// read as NaN, a number beyond the float range as an infinity).
bool read_finite(json::Reader& r, float& out) {
  if (!json::read_json(r, out)) return false;
  return std::isfinite(out) || r.fail_here("tile value is not finite");
}

// Optional members accept null for their default.
template <class T>
bool read_or_null(json::Reader& r, T& out) {
  if (r.peek() == 'n') return r.read_null("");
  return json::read_json(r, out);
}

// One tile object. `v`, `rs` and `mb` are taken as written, not masked.
bool read_tile(json::Reader& r, Tile& t) {
  t = Tile{};
  if (!r.begin_object("struct Tile")) return false;
  const json::Field fields[] = {
      json::required<read_kind>("k", t.k),
      json::required<read_side>("o", t.o),
      json::required<read_finite>("h", t.h),
      json::required("g", t.g),
      json::required("m", t.m),
      json::required("r", t.r),
      json::required<read_finite>("f", t.f),
      json::required("b", t.b),
      json::required("v", t.v),
      json::defaulted<read_or_null<bool>>("rf", t.rf),
      json::defaulted<read_or_null<std::uint8_t>>("rs", t.rs),
      json::defaulted<read_or_null<std::uint8_t>>("mb", t.mb),
  };
  return json::read_record_object(r, fields);
}

// The plain array; like the packed form it holds at most MAX_MAP_TILES tiles.
bool read_plain_tiles(json::Reader& r, std::vector<Tile>& out, bool& too_many) {
  if (!r.begin_array("a sequence")) return false;
  out.clear();
  bool first = true;
  while (r.array_next(first)) {
    if (out.size() == MAX_MAP_TILES) {
      too_many = true;
      return r.fail_here(too_large());
    }
    out.emplace_back();
    if (!read_tile(r, out.back())) return false;
  }
  return !r.failed();
}

}  // namespace

bool read_tiles(json::Reader& r, std::vector<Tile>& out) {
  const json::Reader::Mark start = r.mark();
  if (r.peek() == '"') {
    std::string_view text;
    if (r.read_str(text)) {
      auto tiles = unpack_packed_tiles(text);
      if (!tiles) return r.fail_here(tiles.error());
      out = std::move(*tiles);
      return true;
    }
  } else {
    bool too_many = false;
    if (read_plain_tiles(r, out, too_many)) return true;
    if (too_many) return false;
  }
  r.retry_from(start);
  return r.fail_here(no_variant());
}

std::expected<std::vector<Tile>, std::string> unpack_tiles(std::string_view json) {
  // Read as bytes either way: every string is checked to be UTF-8.
  json::Reader r(json, json::Input::Bytes);
  std::vector<Tile> tiles;
  if (!read_tiles(r, tiles)) return std::unexpected(r.error_message());
  if (!r.finish()) return std::unexpected(no_variant());
  return tiles;
}

std::expected<std::vector<Tile>, std::string> unpack_tiles_bytes(std::span<const std::uint8_t> json) {
  return unpack_tiles(std::string_view(reinterpret_cast<const char*>(json.data()), json.size()));
}

}  // namespace vt
