/*
 * Reads and writes the map record, with tiles and flag lists packed into strings by the codec and
 * positions as small arrays. Reading resets the map and then fills it through a slot table, which
 * has one more entry than the writer has keys. Nothing here compares the sizes with the lists.
 */
#include "savegame/map_json.h"

#include <tuple>

#include "map/codec.h"
#include "savegame/values_json.h"

namespace vt {

namespace {

constexpr auto read_portal = read_optional_with<read_tile_pos, TilePos>;

// A flag list: the string "N:base64". Damage inside the string reads leniently
// (unpack_bits); a count beyond the largest map is an error.
bool read_flags(json::Reader& r, TileFlags& out) {
  std::string_view text;
  if (!r.read_str(text)) return false;
  auto flags = unpack_bits(text);
  // The unpacking error becomes the reader's own, so callers find it where they find any other
  // read error.
  if (!flags) return r.fail_here(flags.error());
  out = std::move(*flags);
  return true;
}

// The order is side, room, level: [1,4,2] is level 2 of room 4 for side 1. Each number has 8 bits.
bool read_upgrade(json::Reader& r, RoomUpgrade& out) {
  std::tuple<std::uint8_t, std::uint8_t, std::uint8_t> u;
  if (!json::read_json(r, u)) return false;
  out = RoomUpgrade{std::get<0>(u), std::get<1>(u), std::get<2>(u)};
  return true;
}

}  // namespace

std::optional<std::size_t> map_field_index(std::string_view key) {
  const std::size_t i = json::find_name(MAP_FIELDS, key);
  if (i == MAP_FIELD_COUNT) return std::nullopt;
  return i;
}

bool read_map(json::Reader& r, Map& m) {
  // Supplies the defaults: a key that is absent leaves its field as set here. The slots below
  // refer to members of `m` and must keep the order of MAP_FIELDS for the positional form.
  m = Map{};
  const json::Field fields[MAP_FIELD_COUNT] = {
      json::defaulted<json::read_usize>("w", m.w),
      json::defaulted<json::read_usize>("h", m.h),
      json::required<read_tiles>("t", m.t),
      json::required<read_tile_pos>("core", m.core),
      json::defaulted<read_tile_pos_list>("portals", m.portals),
      json::defaulted<read_portal>("portal", m.portal),
      json::required<read_tile_pos>("gate", m.gate),
      json::defaulted<read_tile_pos_list>("treasures", m.treasures),
      json::defaulted<read_flags>("explored", m.explored),
      json::defaulted<read_flags>("sky", m.sky),
      json::defaulted<read_list_with<read_upgrade, RoomUpgrade>>("upgrades", m.upgrades),
  };
  return json::read_record(r, "Map", fields);
}

// The single `portal` is not written. One that was read reaches the output only through `portals`,
// where ready_read_game moves it if that list is empty.
void write_map(json::Writer& w, const Map& m) {
  w.begin_object();
  w.field("w", m.w);
  w.field("h", m.h);
  w.key("t");
  w.plain_string([&](std::string& out) { append_packed_tiles(out, m.t); });
  w.key("core");
  write_tile_pos(w, m.core);
  w.key("portals");
  write_tile_pos_list(w, m.portals);
  w.key("gate");
  write_tile_pos(w, m.gate);
  w.key("treasures");
  write_tile_pos_list(w, m.treasures);
  // The count goes in front of the packed flags, so 4096 flags, one for each tile of a 64 by 64
  // map, start with "4096:".
  w.field("explored", pack_bits(m.explored));
  w.field("sky", pack_bits(m.sky));
  w.key("upgrades");
  w.begin_array();
  for (const RoomUpgrade& u : m.upgrades) {
    w.begin_array();
    w.uint_value(u.side);
    w.uint_value(u.room);
    w.uint_value(u.level);
    w.end_array();
  }
  w.end_array();
  w.end_object();
}

}  // namespace vt
