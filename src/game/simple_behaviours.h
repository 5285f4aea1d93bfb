#pragma once
// The small behaviours of units outside every master's economy: traders stand at
// their stall; wild beasts (side 6) guard their den and attack whoever comes close;
// units of a side without an economy (a rival heart's army) hunt, march on their
// target and roam around home; in the title-screen battle every unit fights and
// wanders. The demo's wandering draws from the demo's own generator only.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vt {
struct Game;
struct Ent;

// The nearest unit within 6.5 tiles that a beast hunts: any hero, and any other
// unit that is not a beast; alive, free, unchained and visible.
std::optional<std::uint32_t> beast_prey(const Game& game, const Ent& beast);

void trader_step(Game& game, std::size_t unit, float dt);
void beast_step(Game& game, std::size_t unit, float dt);
void march_step(Game& game, std::size_t unit, float dt);
void demo_step(Game& game, std::size_t unit, float dt);

// The heroes' gate stands: hit points left and, in a mission, a mission with the gate.
bool gate_stands(const Game& game);
// Whether a tile's centre lies within 8 tiles of the gate's centre.
bool near_gate(const Game& game, std::uint64_t tile);
// The attack flag of a side, current or parked.
std::optional<std::uint64_t> side_flag(const Game& game, std::uint8_t side);
}  // namespace vt
