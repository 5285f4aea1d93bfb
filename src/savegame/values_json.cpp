/*
 * Turns tile positions and tile indices into JSON arrays and back. The list readers hand their
 * element reader to read_list_with as a template argument, so an element that fails to read fails
 * the whole list.
 */
#include "savegame/values_json.h"

#include <utility>

namespace vt {

bool read_tile_pos(json::Reader& r, TilePos& out) {
  std::pair<std::int32_t, std::int32_t> p;
  // `out` is set only after the whole pair is read, so a failed read leaves it as it was.
  if (!json::read_json(r, p)) return false;
  out = TilePos{p.first, p.second};
  return true;
}

bool read_tile_pos_list(json::Reader& r, std::vector<TilePos>& out) { return read_list_with<read_tile_pos>(r, out); }

bool read_tile_index_list(json::Reader& r, std::vector<std::uint64_t>& out) {
  return read_list_with<json::read_usize>(r, out);
}

void write_tile_pos(json::Writer& w, TilePos p) {
  w.begin_array();
  w.int_value(p.x);
  w.int_value(p.y);
  w.end_array();
}

void write_tile_pos_list(json::Writer& w, std::span<const TilePos> list) {
  w.begin_array();
  for (const TilePos p : list) write_tile_pos(w, p);
  w.end_array();
}

void write_optional_tile_pos(json::Writer& w, const std::optional<TilePos>& p) {
  if (p) {
    write_tile_pos(w, *p);
  } else {
    // Null stands for no position, the form read_optional_with takes back as none.
    w.null_value();
  }
}

void write_tile_index_list(json::Writer& w, std::span<const std::uint64_t> list) {
  w.begin_array();
  for (const std::uint64_t i : list) w.uint_value(i);
  w.end_array();
}

}  // namespace vt
