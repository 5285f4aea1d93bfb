#include "game/unit_update.h"

#include "game/heroes.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/workers.h"
#include "game/world.h"

namespace vt {

// So far only the masters' Workers act: each takes its turn with its own side
// swapped in, its decision timers running down by the tick. The rest of the unit
// update (status timers, level-ups, the other behaviours, deaths and removal)
// joins here with the creature and hero rules.
void update_units(Game& game) {
  const std::size_t n = game.ents.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Ent& h = game.ents[i]; h.alive && !h.held && h.hero && h.captive == 0) {
      // Heroes: their timers run down and they act with the side they march on.
      h.anim += TICK;
      h.cd -= TICK;
      h.think -= TICK;
      h.repath -= TICK;
      h.moving = h.working = false;
      hero_ai(game, i, TICK);
      continue;
    }
    {
      Ent& u = game.ents[i];
      if (!u.alive || u.held || u.hero || u.kind != CreatureKind::Worker) continue;
      if (u.side != game.side) swap_in_side(game, u.side);
    }
    Ent& u = game.ents[i];
    u.anim += TICK;
    u.think -= TICK;
    u.repath -= TICK;
    u.moving = false;
    u.working = false;
    worker_ai(game, i, TICK);
  }
}

}  // namespace vt
