#pragma once
#include <cstdint>
#include "game/records.h"
namespace vt {
struct Game;
// The title-screen battle: spawns a creature (side 0) or a hero near its camp.
void demo_spawn(Game& game, bool creature);
// Places a tower of the kind and side on a tile (or keeps the one already there).
void demo_place_tower(Game& game, std::int32_t x, std::int32_t y, TowerKind kind, std::uint8_t side);
}  // namespace vt
