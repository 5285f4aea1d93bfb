#pragma once
// Creature personality and abilities: the room each kind loves and the kinds it
// cannot stand, the mood step with its brawls, the Chainbreaker's restlessness, the
// abilities a creature uses on its own (Shadow step, Stone form, Healing pulse) and
// those that take the place of a blow (Stomp, Whirlwind, Shriek, Bomb), with what
// combat shares: hurting a unit (halved by Stoneskin) and finding the foes around a
// point. Only creatures of side 0 that are not heroes use abilities; heroes have
// the champions' feats.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/units.h"
#include "map/map.h"

namespace vt {

struct Game;

// The tile kind a creature kind loves: working, sleeping or standing on it cheers
// it. Kinds not listed love the Lair.
struct LikedRoom {
  CreatureKind kind;
  TileKind room;
};
inline constexpr std::array<LikedRoom, 15> LIKED_ROOM = {{
    {CreatureKind::Worker, TileKind::Treasury},
    {CreatureKind::Kobold, TileKind::Training},
    {CreatureKind::Spider, TileKind::Farm},
    {CreatureKind::Mage, TileKind::Library},
    {CreatureKind::Ogre, TileKind::Training},
    {CreatureKind::Jailer, TileKind::Torture},
    {CreatureKind::Priestess, TileKind::Temple},
    {CreatureKind::Chainbreaker, TileKind::Training},
    {CreatureKind::Bat, TileKind::Aerie},
    {CreatureKind::Gargoyle, TileKind::Torture},
    {CreatureKind::Owl, TileKind::Library},
    {CreatureKind::Wyrm, TileKind::Treasury},
    {CreatureKind::Cogling, TileKind::Forge},
    {CreatureKind::Revenant, TileKind::Graveyard},
    {CreatureKind::CaveBear, TileKind::Farm},
}};
TileKind liked_room(CreatureKind kind);

// The kinds a creature kind cannot stand near it (at most two each).
struct HatedKinds {
  CreatureKind kind;
  std::array<CreatureKind, 2> hated;
  std::size_t count;
};
inline constexpr std::array<HatedKinds, 14> HATED_KINDS = {{
    {CreatureKind::Kobold, {CreatureKind::Mage}, 1},
    {CreatureKind::Spider, {CreatureKind::Bat}, 1},
    {CreatureKind::Mage, {CreatureKind::Kobold, CreatureKind::Ogre}, 2},
    {CreatureKind::Ogre, {CreatureKind::Mage, CreatureKind::Cogling}, 2},
    {CreatureKind::Jailer, {CreatureKind::Priestess}, 1},
    {CreatureKind::Priestess, {CreatureKind::Jailer}, 1},
    {CreatureKind::Bat, {CreatureKind::Spider}, 1},
    {CreatureKind::Gargoyle, {CreatureKind::Owl}, 1},
    {CreatureKind::Owl, {CreatureKind::Gargoyle}, 1},
    {CreatureKind::Wyrm, {CreatureKind::Bat}, 1},
    {CreatureKind::Cogling, {CreatureKind::Ogre}, 1},
    {CreatureKind::Revenant, {CreatureKind::Priestess}, 1},
    {CreatureKind::CaveBear, {CreatureKind::Spider}, 1},
    {CreatureKind::Beetle, {CreatureKind::Bat}, 1},
}};
bool hates(CreatureKind kind, CreatureKind other);

// One ability per kind, from a level on; the key names its texts
// ("ability." + key + ".name" / ".desc").
struct Ability {
  CreatureKind kind;
  std::string_view key;
  std::uint32_t level;
};
inline constexpr std::array<Ability, 14> ABILITIES = {{
    {CreatureKind::Worker, "dig", 3},
    {CreatureKind::Kobold, "dash", 5},
    {CreatureKind::Spider, "web", 4},
    {CreatureKind::Mage, "teleport", 6},
    {CreatureKind::Ogre, "stomp", 4},
    {CreatureKind::Jailer, "shackle", 7},
    {CreatureKind::Priestess, "pulse", 5},
    {CreatureKind::Chainbreaker, "whirl", 6},
    {CreatureKind::Bat, "shriek", 5},
    {CreatureKind::Gargoyle, "stoneform", 5},
    {CreatureKind::Owl, "volley", 5},
    {CreatureKind::Wyrm, "inferno", 7},
    {CreatureKind::Cogling, "bomb", 4},
    {CreatureKind::Revenant, "drain", 5},
}};
// Whether a unit has its kind's ability: its level reaches the table's.
bool has_ability(const Ent& unit);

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

// The steps a creature's own nature adds to its behaviour, in this order: the
// Chainbreaker's restlessness without a fight, the mood step every four seconds
// (liked room, hated neighbours, brawls) and the abilities it uses on its own.
void restless_step(Game& game, std::size_t unit, float dt);
void mood_step(Game& game, std::size_t unit);
void creature_ability_step(Game& game, std::size_t unit);

}  // namespace vt
