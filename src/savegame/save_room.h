#pragma once
// Whether a loaded game's saves stay within what the reader takes (json::MAX_DOCUMENT_BYTES)
// however it is played on: the Load refuses a save whose game could write one it would
// refuse itself.
//
// A save may be written more compactly than the game writes it (records as positional
// arrays, keys at their defaults left out), and play grows what a save holds, each list
// up to its row in the table of bounds (savegame/bounds.h): units are made up to
// WORLD_UNIT_MAX, each unit's record grows to its longest with a path of UNIT_PATH_MAX
// tiles, towers, traps, the hall of the fallen and the other lists play fills grow to
// their bounds, and the triggers that follow units remember up to WORLD_UNIT_MAX each,
// as the spawn labels do. So the room a game needs is what it writes now and what those
// can still grow by: each list's bound in bytes, every entry at its longest, less the
// bytes it writes now. What play has filled is in the save already and no longer counted
// as growth to come, so the sum never rises in play: each byte play adds or lengthens
// was counted in it.
// The map's tiles grow to their longest packed form, the scripts' threads to their
// deepest, and the record's own numbers and flags to their longest text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world.h"
#include "savegame/save_sizes.h"
#include "savegame/save_kind.h"

namespace vt {

// The members of the world record a world writes as null, or leaves out, until play sets
// them, with their longest text (a member left out: its value's). 0: play never sets it,
// a world's mission and scripts coming with its start. Their room is counted as the
// numbers' is: a world holding none of them still has room for all of them.
struct LaterMember {
  std::string_view path;
  std::size_t longest;
  bool left_out;  // written only once set, its key and comma with it
};
inline constexpr LaterMember LATER_MEMBERS[] = {
    {"flag", 20, false},                 // the rally flag's tile
    {"altar_last", 0, false},            // a creature kind's name (priced by the kinds)
    {"happenings", 24, false},           // {"t":...}
    {"trading.here", 40, false},         // [unit, offer, time left]
    {"mission", 0, false},               // none in a free game, whatever is played
    {"script", 0, false},                // likewise
    {"mission.heroes_due", 4, true},     // true
    {"script.measure_from", 20, true},   // a step
};

// The members of the world's record written as null or as a text that nothing prices:
// no row of the table, no member above, no part of the units, the map or the scripts'
// memories (tests: a member added without its room).
std::vector<std::string> unpriced_members(const Game& game);

// The bytes the game's saves of this world can grow by in play, beyond what it writes now.
std::size_t save_growth_bytes(const Game& game);

// The most a world running `scripts` can grow by from any start: every unit, list and
// memory made from none, at its longest, on a map of 256 x 256 tiles. A mission started from a document grows by no
// more, whatever its start holds, so a document can be held to the room without a world.
std::size_t save_growth_bytes_max(const MissionScripts& scripts);

// The scripts' part of it: every memory and thread of the running state at its longest.
std::size_t script_growth_bytes(const MissionScripts& scripts);

// The largest save of a world running `scripts`, beside its document and what its
// mission brings: the largest start (START_WORLD_BYTES_MAX, with each trigger's running
// state), grown by save_growth_bytes_max. With no scripts, the largest save of any world
// the game makes; it must stay within the reader's cap (json::MAX_DOCUMENT_BYTES).
std::size_t largest_world_save_bytes(const MissionScripts& scripts);

// The reason a loaded save is refused for the saves its game could write (none when it
// fits): the bytes it writes now with its kind, and save_growth_bytes.
std::optional<std::string> save_room_refusal(const Game& game, const std::optional<SaveKind>& kind);

}  // namespace vt
