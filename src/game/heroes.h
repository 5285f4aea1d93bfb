#pragma once
// The heroes' behaviour: champions and specialists act first, then a decision twice
// a second (a foe, a master's tower, a bridge to tear down), then the job: fight on
// a leash of 14 tiles around the post, batter a tower, tear at a bridge, or march
// (patrol, guard the post, march on a rival, besiege the core, follow the waypoint
// and dig toward the core).
//
// A hero's turn runs with the side it marches on swapped in: its `target` when that
// side keeps an economy, else the base side (the lowest master side), whose core it
// besieges. Bridges it tears and hints it causes therefore concern that side.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vt {

struct Game;
struct Ent;

// One tick of the hero at `unit`.
void hero_ai(Game& game, std::size_t unit, float dt);

// The nearest bridge of the current team around the hero's post (or position), in
// square rings up to 9 tiles out.
std::optional<std::size_t> bridge_near(const Game& game, const Ent& hero);

// The side a hero acts for this tick (see above).
std::uint8_t hero_turn_side(const Game& game, const Ent& hero);

// The parts of hero_ai.
// The decision made twice a second: heal, pick a tower, a foe or a bridge.
void hero_decide(Game& game, std::size_t unit);
// Tears at the bridge of its TearBridge job; false when the job ended and the hero
// should march instead.
bool tear_bridge_step(Game& game, std::size_t unit, float dt);
// Patrol, guard, march on a target side, besiege the core, or follow the route.
void hero_march(Game& game, std::size_t unit, float dt);

}  // namespace vt
