#pragma once
// Scenes for looking at and timing the 3D view, used by `worldshot --showcase`
// and the renderer benchmark; not part of any game.
//
// The showcase: a generated world with cleared, lit ground around the core and
// everything the unit and marker passes draw in sight at once: every unit kind,
// of every side and levels 1 to 10, walking, working, asleep, carried, captive,
// invisible and flashing; the rally flag, guard and attack marks, event
// pennants, a planned hero entry, a dig drag over earth with a spell circle,
// torches, a lava pool and the particles of every effect and both splashes.
//
// North of it lies a furnished dungeon: rooms of every kind, the player's and a
// rival's, with creatures at work, a captive, a chained prisoner, a bed of every
// kind (one being made) and graves.
// Beside it, a yard of structures: every tower kind at levels 1 to 3, the
// player's and the knights', one firing; traps of every kind at every stage; the
// three doors locked and open; a rolling boulder; memorials and snares; a claimed
// and an unclaimed portal; a wounded rival core; effects of every kind in flight
// and scorch marks. `spots` names where to look at each.
//
// The busy scene: many units of mixed kinds and sides, many torches and a full
// particle list around one point, 20 towers, 30 traps and doors, a full effect
// list, scorch marks and a storm, for timing a crowded frame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/world.h"
#include "render3d/cam.h"
#include "render3d/pointer_overlay.h"

namespace vt {

struct ShowcaseSpot {
  const char* name;  // "towers", "traps", "cores"
  float x, z;        // the point to look at
};

struct Showcase {
  Game game;
  Cam cam;  // over the core, already in place
  PointerOverlay overlay;
  TilePos dungeon;  // the middle of the furnished dungeon, between its Lair and Aerie
  std::vector<ShowcaseSpot> spots;
};

Showcase make_showcase(std::uint32_t seed);

// Builds the furnished dungeon (26 x 21 tiles inside a rim of rock) with its
// top-left corner at `origin`; returns its middle.
TilePos furnish_showcase_dungeon(Game& game, TilePos origin);

// Fills the square of `radius` tiles around `centre` with the dungeon's rooms,
// repeated, with corridors between them, four sleepers' beds in every Lair and
// Aerie and a creature training in every Training room: the furniture of a whole
// view at the widest zoom.
void populate_furnished_rooms(Game& game, TilePos centre, std::int32_t radius);
// Builds the yard of structures with its top-left tile at `at` (24 x 16 tiles) and
// returns where to look at its parts.
std::vector<ShowcaseSpot> add_structure_yard(Game& game, TilePos at);

// Forces the weather ("rain", "fog" or "storm") at full strength with a lightning
// flash on show; false for any other name.
bool force_weather(Game& game, std::string_view name);

// Clears the ground in a square of `radius` tiles around `centre` and fills it
// with `units` units, `torches` standing torches and particles up to the cap.
void populate_busy_scene(Game& game, TilePos centre, std::int32_t radius, std::uint32_t units,
                         std::uint32_t torches);

}  // namespace vt
