#pragma once
// The battle behind the title menu: the player's creatures hold a walled base in the
// west of a cave, the knights camp around their gate under the open sky in the east,
// and a river of lava and water with one ford lies between them. The world carries a
// DemoBattle record; while it does, the simulation's tick runs the demo step, which
// keeps both camps supplied, casts a spell now and then and rebuilds fallen towers and
// doors, and refuses every player command.
//
// Every random choice of the battle draws from the record's own generator, so the
// same seed gives the same world and, without input, the same battle.
#include <cstdint>

#include "game/records.h"
#include "game/world.h"

namespace vt {

// Where the title camera looks (the world layer knows no camera record; the shell
// turns this into one).
struct DemoView {
  float target_x = 46.5f;
  float target_z = 23.5f;
  float yaw = 0.785f;
  float pitch = 0.6155f;
  float zoom = 21.0f;
};

struct DemoWorld {
  Game game;
  DemoView view;
};

// The title world for a seed. Sets MAP_SIZE to its map (72 x 64).
DemoWorld demo_world(std::uint32_t seed);

// Spawns one random unit in its camp: a creature of side 0 (`creature`) or a knight.
// Always takes four draws of the battle's generator; a spot on a wall spawns nothing.
// Does nothing in a world without a demo record.
void demo_spawn(Game& game, bool creature);

// Places a tower of the kind for side id 0 (the player) or 1 (the knights) on the
// tile and returns it, or returns the tower already standing there.
Tower& demo_place_tower(Game& game, std::int32_t x, std::int32_t y, TowerKind kind, std::uint8_t side);

// Lays a fresh armed trap (or door) of the player's on the tile.
void demo_build_trap(Game& game, std::uint64_t tile, TrapKind kind);

}  // namespace vt
