#pragma once
// One side's economy step, run every tick with that side swapped in: regeneration,
// portal arrivals, payday, the two-second upkeep of walls, torches and memorial
// stones, the forge (armory or trap workshop), the trap upkeep, research and marks.
#include <array>
#include <cstdint>

#include "game/records.h"
#include "game/rules.h"

namespace vt {

struct Game;

// The economy step with a full recount of the side's rooms.
void run_economy(Game& game);
// The same step taking the side's room counts from a census of this tick's map. The
// economy steps of the sides change no room tile and no spring, so one census made
// before the first of them serves them all.
void run_economy(Game& game, const RoomCensus& census);

// What may come through a portal, in the order the draw walks them.
struct PortalArrival {
  CreatureKind kind;
  std::uint32_t weight;
  bool nests;  // sleeps in the aerie
};
inline constexpr std::array<PortalArrival, 12> PORTAL_ARRIVALS = {{
    {CreatureKind::Bat, 4, true},
    {CreatureKind::Gargoyle, 2, true},
    {CreatureKind::Owl, 2, true},
    {CreatureKind::Wyrm, 1, true},
    {CreatureKind::Kobold, 4, false},
    {CreatureKind::Spider, 3, false},
    {CreatureKind::Mage, 3, false},
    {CreatureKind::Ogre, 2, false},
    {CreatureKind::Jailer, 2, false},
    {CreatureKind::Priestess, 2, false},
    {CreatureKind::Cogling, 3, false},
    {CreatureKind::Chainbreaker, 1, false},
}};

// The kinds the current side's rooms draw through a portal now, in table order,
// given its free beds and nests (each already capped by the room left below 100).
std::vector<PortalArrival> arrival_candidates(const Game& game, std::int64_t bed_room, std::int64_t nest_room);

// Walls between two reinforced walls at a corner of the current side's ground
// become reinforced too.
void reinforce_corners(Game& game);

}  // namespace vt
