#pragma once
// The three spells of the master's hand that need no research: Lightning strikes
// heroes at a point, Heal mends units around it, Summon calls a new Worker. They act
// for the current side and pay with its mana; the player casts them by command and
// the rival masters call them directly.
namespace vt {

struct Game;

void cast_lightning(Game& game, float x, float y);
void cast_heal(Game& game, float x, float y);
void cast_summon(Game& game, float x, float y);

// Mana a summon costs the current side: 80, and 20 more per Worker beyond four.
float summon_cost(const Game& game);

}  // namespace vt
