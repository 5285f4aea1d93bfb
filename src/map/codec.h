#pragma once
// Compact text forms of a map's bulky parts inside saved worlds, campaign maps and
// editor snapshots:
//   tiles: "v2:" + base64 of a block: u32 tile count, a plane of 2-bit variants,
//          then runs of 25 bytes (u16 length, kind, owner, flags, h, g, f, r, b);
//   flags: "N:" + base64 of N bits, lowest bit first.
// Plain tile arrays (a JSON array of tile objects) are read as well, never written.
// These strings come from files: every reader checks what it is given and answers
// bad input with an error text.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "map/map.h"

namespace vt::json {
class Reader;
}

namespace vt {

// Standard alphabet with '=' padding.
std::string base64_encode(std::span<const std::uint8_t> bytes);
// '=' anywhere is ignored; any other character outside the alphabet fails the whole
// decode. A last group of one character gives nothing.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

// The packed form: the text of a JSON string (no quotes; it never needs escaping).
std::string pack_tiles(std::span<const Tile> tiles);
// The same text appended to `out` (the save writer packs into its own buffer).
void append_packed_tiles(std::string& out, std::span<const Tile> tiles);
// Reads the text of a packed-form string ("v2:..."). Errors: "bad tile data" (also
// for a tile whose `h` or `f` is not finite), "map too large". The count is not compared with any map size (see check_map).
std::expected<std::vector<Tile>, std::string> unpack_packed_tiles(std::string_view text);
// Reads a stored tile list: a packed-form string or a plain array of tile objects (at
// most MAX_MAP_TILES, else "map too large"). Anything else gives "data did not match
// any variant of untagged enum TilesIn". On failure the reader holds the error.
bool read_tiles(json::Reader& r, std::vector<Tile>& out);
// The same for the JSON text of the value alone; the error has no position.
std::expected<std::vector<Tile>, std::string> unpack_tiles(std::string_view json);
std::expected<std::vector<Tile>, std::string> unpack_tiles_bytes(std::span<const std::uint8_t> json);

// A flag list ("N:base64"): the text of a JSON string.
std::string pack_bits(std::span<const std::uint8_t> flags);
// Reads the text of a flag-list string. Damage reads leniently (no ':' or a bad count
// gives an empty list, bad base64 all-false flags), so that a broken list costs only
// fog knowledge; a count above `max_count` (the most tiles a map can have) is an
// error, so that no text can ask for a giant list.
std::expected<TileFlags, std::string> unpack_bits(std::string_view text, std::size_t max_count = MAX_MAP_TILES);

}  // namespace vt
