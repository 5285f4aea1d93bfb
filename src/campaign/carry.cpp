#include "campaign/carry.h"

#include <algorithm>
#include <cmath>

#include "game/combat.h"
#include "game/sides.h"
#include "game/units.h"
#include "game/world.h"

namespace vt {

namespace {

// The share of a side's gold that comes along.
constexpr float CARRIED_GOLD_SHARE = 0.2f;

// The story campaign hands on a fifth of the gold as it stands, debt included: a
// master who ends a mission in the red starts the next one that much poorer.
float carried_gold(float gold) { return std::floor(CARRIED_GOLD_SHARE * gold); }

// A co-op partner in debt brings nothing rather than its debt, so one side's
// overspending never cuts into the next mission's start for both.
float coop_carried_gold(float gold) { return carried_gold(std::max(gold, 0.0f)); }

template <typename Eligible>
std::vector<CarriedCreature> strongest_creatures(const Game& world, Eligible&& eligible) {
  std::vector<const Ent*> candidates;
  for (const Ent& unit : world.ents)
    if (eligible(unit)) candidates.push_back(&unit);
  // Stable, so creatures of equal strength keep the order of the unit list.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Ent* a, const Ent* b) { return unit_stronger(*a, *b); });
  if (candidates.size() > CARRIED_CREATURES) candidates.resize(CARRIED_CREATURES);
  std::vector<CarriedCreature> creatures;
  creatures.reserve(candidates.size());
  for (const Ent* unit : candidates) creatures.push_back({unit->kind, unit->level, unit->xp});
  return creatures;
}

}  // namespace

Carry carry_over(const Game& world) {
  Carry carry;
  carry.creatures = strongest_creatures(world, [](const Ent& u) { return u.alive && is_own_creature(u); });
  carry.gold = carried_gold(world.gold);
  carry.talents = world.talents;
  carry.rune_free = world.rune_free;
  carry.rune_final = world.rune_final + world.rune_next;
  return carry;
}

Carry coop_side_carry(const Game& world, std::uint8_t side) {
  Carry carry;
  carry.creatures = strongest_creatures(world, [side](const Ent& u) {
    return u.alive && !u.hero && u.side == side && u.kind != CreatureKind::Worker && !u.chained && u.captive == 0;
  });
  if (side == world.side) {
    carry.gold = coop_carried_gold(world.gold);
    carry.talents = world.talents;
  } else {
    for (const MasterState& parked : world.masters) {
      if (parked.side != side) continue;
      carry.gold = coop_carried_gold(parked.gold);
      carry.talents = parked.talents;
      break;
    }
  }
  return carry;
}

SideCarries coop_carries(const Game& world) {
  SideCarries carries;
  for (std::uint8_t side : all_sides(world)) carries.emplace_back(side, coop_side_carry(world, side));
  return carries;
}

}  // namespace vt
