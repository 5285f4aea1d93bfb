#pragma once
// Units without a behaviour of their own. A chained creature waits until its side's
// ground reaches it and then joins as a new arrival. A captured hero lies where it
// fell (and dies after a minute) until a worker carries it off; locked in a Prison it
// starves, in a Torture chamber it may defect to the chamber's master or die.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vt {
struct Game;
// One step of a chained creature, with its side swapped in.
void chained_step(Game& game, std::size_t unit, float dt);
// One step of a hero whose `captive` is not 0.
void prisoner_step(Game& game, std::size_t unit, float dt);
// The side whose team owns tiles of this team code, if any.
std::optional<std::uint8_t> side_of_team(const Game& game, std::uint8_t team);
}  // namespace vt
