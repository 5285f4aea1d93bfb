#pragma once
// Small values that many records of the world hold, with their JSON forms: tile
// positions as [x, y] (whole tiles, i32), lists of them, and lists of tile indices
// (u64 numbers, "usize" in messages). Lists grow element by element: no size is
// taken from the file.
#include <cstdint>
#include <string>
#include <string_view>
#include <optional>
#include <span>
#include <vector>

#include "json/json.h"
#include "map/map.h"

namespace vt {

bool read_tile_pos(json::Reader& r, TilePos& out);  // "a tuple of size 2"
bool read_tile_pos_list(json::Reader& r, std::vector<TilePos>& out);
bool read_tile_index_list(json::Reader& r, std::vector<std::uint64_t>& out);

void write_tile_pos(json::Writer& w, TilePos p);
void write_tile_pos_list(json::Writer& w, std::span<const TilePos> list);
void write_optional_tile_pos(json::Writer& w, const std::optional<TilePos>& p);
void write_tile_index_list(json::Writer& w, std::span<const std::uint64_t> list);

// A list of values each read by `Fn`: the list readers of records that have no
// read_json overload of their own.
template <auto Fn, class T>
bool read_list_with(json::Reader& r, std::vector<T>& out) {
  if (!r.begin_array("a sequence")) return false;
  out.clear();
  bool first = true;
  while (r.array_next(first)) {
    out.emplace_back();
    if (!Fn(r, out.back())) return r.fail_close(']');
  }
  return !r.failed();
}

// null is none; anything else is read by `Fn`.
template <auto Fn, class T>
bool read_optional_with(json::Reader& r, std::optional<T>& out) {
  if (r.peek() == 'n') {
    out.reset();
    return r.read_null("");
  }
  out.emplace();
  return Fn(r, *out);
}

// A fixed-length array of differently read members: each `read` takes the reader
// and reads one member. `expected` names the form ("a tuple of size 3").
template <class... F>
bool read_tuple_of(json::Reader& r, std::string_view expected, F... read) {
  if (!r.begin_array(expected)) return false;
  bool first = true, ok = true;
  std::size_t done = 0;
  auto one = [&](auto& fn) {
    if (!ok) return;
    if (!r.array_next(first)) {
      ok = false;
      if (!r.failed()) r.fail_here("invalid length " + std::to_string(done) + ", expected " + std::string(expected));
      return;
    }
    if (!fn(r)) {
      ok = false;
      r.fail_close(']');
      return;
    }
    ++done;
  };
  (one(read), ...);
  return ok && r.array_end();
}

}  // namespace vt
