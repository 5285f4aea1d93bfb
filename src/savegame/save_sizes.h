#pragma once
// The longest texts the game writes for the entries of a save's lists, as the table of
// bounds (bounds.h) and the save's room rule (save_room.h) price them: every number at
// its longest text, every optional member present, the comma after it included.
#include <cstddef>

namespace vt {

// A unit record without its path and patrol points.
inline constexpr std::size_t UNIT_SAVE_BYTES_MAX = 2560;
// A tile of a unit's path: an index below 65,536 and its comma.
inline constexpr std::size_t PATH_TILE_BYTES = 6;
// A unit in a trigger's memory: an id with its comma, or (id, side) in a line's.
inline constexpr std::size_t ZONE_MEMORY_BYTES_MAX = 11, LINE_MEMORY_BYTES_MAX = 16;
// A unit the scripts saw at their last run (id, kind, side, x, y) and a spawn label with
// its unit, at their longest.
inline constexpr std::size_t SEEN_BYTES_MAX = 96, LABEL_BYTES_MAX = 128;
// A packed tile (map/codec.h): a run of one tile, 25 bytes in base64.
inline constexpr std::size_t TILE_PACKED_BYTES_MAX = 34;
// A script thread without its frames, and a frame without its list path (whose entries
// are u64 values of 21 bytes at most).
inline constexpr std::size_t THREAD_BYTES_MAX = 160, FRAME_BYTES_MAX = 120, FRAME_PATH_ENTRY_BYTES = 21;

// What a world started from a mission holds beside its document, its texts, scripts and
// zones and its fixed map: per trigger its running state (flags, empty memories, the
// time it last fired), and for the whole world a generated map of at most 256 x 256
// tiles with what the generator places, the mission's goals and records, and the save's
// own frame. Measured at the largest starts, twice over; a test holds every start it
// makes, generated and fixed, to it.
inline constexpr std::size_t TRIGGER_START_BYTES_MAX = 64;
inline constexpr std::size_t START_WORLD_BYTES_MAX = std::size_t{3} << 20;

}  // namespace vt
