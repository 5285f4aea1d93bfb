#pragma once
// Checks of a world read from outside input, run after the whole record is read and
// before it is taken into use: the reader checks forms and number ranges only, and
// keys may come in any order (the units can be read before the map that sizes them).
// Everything that the simulation would use as an index must pass here; a world that
// fails is refused as a whole ("save.err_invalid" for a save, no world for world text).
// The texts name the fault for developers and tests; the player sees the save error.
#include <expected>
#include <span>
#include <string>

#include "game/units.h"
#include "game/world.h"
#include "map/map.h"

namespace vt {

// check_map, and every room upgrade names one of the 14 room kinds.
std::expected<void, std::string> validate_map(const Map& map);

// For a map that passed validate_map: no more than WORLD_UNIT_MAX units, and each unit's path tiles, bed and job tile lie in
// the tile list, its waypoint and patrol points on the map, its position and home are
// finite points of the map's ground (edges included), and `boss` names a row of
// BOSSES (or 0).
std::expected<void, std::string> validate_units(const Map& map, std::span<const Ent> units);

// The whole world record: its map and units as above, no list but the scripts' past its
// row in the table of bounds (bounds_refusal, savegame/bounds.h), and everything else the game
// indexes or loops by: every stored tile index and position lies on the map (the
// core, gate, portals and treasures among them; rollers and clouds as finite points,
// a roller no faster than one tile axis; revealed places within COMMAND_REACH of it,
// where a command may cast); rival
// sides are at most 4 and their talent focus 0 to 3; trap stages, tower levels,
// torch directions and the weather 0 to 3; a trader's offer one of the five; the
// match state 0 to 2; the objective no longer than SCRIPT_TEXT_MAX; parked sides are distinct and none is the current side.
std::expected<void, std::string> validate_game(const Game& game);

}  // namespace vt
