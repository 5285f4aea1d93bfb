/*
 * Counts down a clock and, when it runs out, strengthens the colonies that lag behind a yardstick
 * taken from the army. Members are looked up afresh from the unit list at each check. At most one
 * dwarf per cave gains a level each time.
 */
#include "game/colonies.h"

#include <vector>

#include "game/rules.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/waves.h"
#include "game/world.h"

namespace vt {

namespace {

// A colony's dwarves: living wild non-heroes whose home is exactly the cave's centre,
// as the map generator set it (a moved or tamed one no longer belongs).
std::vector<std::size_t> colony_members(const Game& game, const DwarfCave& cave) {
  const std::pair<float, float> centre{static_cast<float>(cave.at.x) + 0.5f, static_cast<float>(cave.at.y) + 0.5f};
  std::vector<std::size_t> members;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    if (u.alive && !u.hero && u.side == SIDE_WILD && u.home == centre) members.push_back(i);
  }
  return members;
}

// Adds the growth in max_hp to hp as well, so a wound keeps its size: with base 100, going from
// level 2 to 3 turns 90 of 115 into 105 of 130.
void train(Ent& u) {
  const float base_hp = unit_kind_info(u.kind).hp;
  u.level += 1;
  const float max_hp = base_hp * (1.0f + 0.15f * static_cast<float>(u.level - 1));
  u.hp += max_hp - u.max_hp;
  u.max_hp = max_hp;
}

}  // namespace

void colonies_tick(Game& game) {
  game.dwarf_t -= TICK;
  if (game.dwarf_t > 0.0f || game.dwarf_caves.empty()) return;
  game.dwarf_t = COLONY_CHECK_SECONDS;
  const float yardstick = 0.5f * army_strength(game);
  for (const DwarfCave& cave : game.dwarf_caves) {
    const std::vector<std::size_t> members = colony_members(game, cave);
    if (members.empty()) continue;
    WaveList group;
    for (std::size_t i : members) group.push_back({game.ents[i].kind, game.ents[i].level});
    if (wave_strength(group) >= yardstick) continue;
    Ent* weakest = nullptr;
    for (std::size_t i : members) {
      Ent& u = game.ents[i];
      if (u.level >= COLONY_MAX_LEVEL || u.job.kind == JobKind::Attack) continue;
      // The strict comparison keeps the first in list order among equally low dwarves.
      if (weakest == nullptr || u.level < weakest->level) weakest = &u;
    }
    if (weakest != nullptr) train(*weakest);
  }
}

}  // namespace vt
