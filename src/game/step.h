#pragma once
// The fixed-step driver: the world advances in ticks of 0.02 s of game time.
#include <cstdint>
#include <vector>

#include "game/command.h"

namespace vt {

struct Game;

inline constexpr float TICK = 0.02f;
inline constexpr float MAX_ACCUMULATED = 0.24f;  // at most 12 ticks per frame
inline constexpr std::int32_t TREASURY_TILE_CAP = 500;

// Called once per frame with the frame time times the game speed.
void update_game(Game& game, float dt);

// Applies the commands, each under its side, then runs n ticks.
void step_game(Game& game, std::vector<Command> commands, std::uint32_t ticks);
// Applies one command under its side, as step_game does before its ticks: nothing
// happens for a side that is gone or out, or for a place that is not a number. The
// local side is current on return.
void apply_command(Game& game, Command command);

// Lays the current side's gold on its Treasury tiles (at most 500 a tile) so that
// the gold counter equals the gold lying there plus the reserve.
void place_treasury_gold(Game& game);

}  // namespace vt
