#pragma once
// Heroes: their behaviour, the rally flag and the gate assault.
#include <cstddef>
#include <cstdint>

namespace vt {
struct Game;
// One step of a hero's behaviour.
void hero_ai(Game& game, std::size_t unit, float dt);
// One step of a creature moving toward a rally or attack tile and fighting on the way.
void follow_flag(Game& game, std::size_t unit, std::uint64_t tile, float dt);
// One blow at the heroes' gate.
void strike_gate(Game& game, std::size_t unit);
}  // namespace vt
