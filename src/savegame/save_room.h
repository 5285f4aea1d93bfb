#pragma once
// Whether a loaded game's saves stay within what the reader takes (json::MAX_DOCUMENT_BYTES)
// however it is played on: the Load refuses a save whose game could write one it would
// refuse itself.
//
// A save may be written more compactly than the game writes it (records as positional
// arrays, keys at their defaults left out), and play grows what a save holds: units are
// made up to WORLD_UNIT_MAX, and the triggers that follow units remember up to as many
// each, as the world's unit list does and the spawn labels. So the room a game needs is
// what it writes now and what those can still grow by, each at its longest record:
// a sum that play does not raise, since each unit or entry play adds was counted in it.
// What it leaves out: a unit's path, which play rebuilds as the unit walks, and the lists
// bounded by the map (torches, traps, graves...), which the rest of the cap holds.
#include <cstddef>
#include <optional>
#include <string>

#include "game/world.h"
#include "savegame/save_kind.h"

namespace vt {

// The longest unit record the game writes, without its path and patrol points: every
// number at its longest text, every optional member present.
inline constexpr std::size_t UNIT_SAVE_BYTES_MAX = 2560;
// A unit in a trigger's memory: an id with its comma, or (id, side) in a line's.
inline constexpr std::size_t ZONE_MEMORY_BYTES_MAX = 11, LINE_MEMORY_BYTES_MAX = 16;
// A unit the scripts saw at their last run (id, kind, side, x, y) and a spawn label with
// its unit, at their longest.
inline constexpr std::size_t SEEN_BYTES_MAX = 96, LABEL_BYTES_MAX = 128;

// The bytes the game's saves of this world can grow by in play, beyond what it writes now.
std::size_t save_growth_bytes(const Game& game);

// The most a world running `scripts` can grow by from any start: every unit and every
// memory made from none, at its longest. A mission started from a document grows by no
// more, whatever its start holds, so a document can be held to the room without a world.
std::size_t save_growth_bytes_max(const MissionScripts& scripts);

// The reason a loaded save is refused for the saves its game could write (none when it
// fits): the bytes it writes now with its kind, and save_growth_bytes.
std::optional<std::string> save_room_refusal(const Game& game, const std::optional<SaveKind>& kind);

}  // namespace vt
