#pragma once
// Creature personality and abilities. This part holds what combat shares: hurting a
// unit (halved by Stoneskin), finding the foes around a point, and the abilities
// that take the place of a blow (Stomp, Whirlwind, Shriek, Bomb). Only creatures of
// side 0 that are not heroes use abilities; heroes have the champions' feats.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt {

struct Game;

// The unit loses `amount` hit points (half while its shield runs), flashes, and dies
// at 0 or less.
void hurt_unit(Game& game, std::size_t unit, float amount);

// Indices, in list order, of the units strictly within `radius` of (x, y) that are
// alive, not held, not captive, not chained and fight for another side than
// `allegiance` (heroes fight for side 1).
std::vector<std::size_t> foes_in_radius(const Game& game, float x, float y, float radius, std::uint8_t allegiance);

// An ability in place of the attacker's blow against the unit at `target`; true when
// one fired (the attack step then ends without striking).
bool combat_ability(Game& game, std::size_t attacker, std::size_t target);

// The steps a creature's own nature adds to its behaviour; they join with the
// personality and mood rules.
void restless_step(Game& game, std::size_t unit, float dt);
void mood_step(Game& game, std::size_t unit);
void creature_ability_step(Game& game, std::size_t unit);

}  // namespace vt
