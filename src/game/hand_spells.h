#pragma once
// The three spells of the master's hand that need no research: Lightning strikes
// heroes at a point, Heal mends units around it, Summon calls a new Worker. They act
// for the current side and pay with its mana; the player casts them by command and
// the rival masters call them directly.
#include <expected>
#include <span>
#include <string>

namespace vt {

struct Game;
struct ScriptLine;

void cast_lightning(Game& game, float x, float y);
void cast_heal(Game& game, float x, float y);
void cast_summon(Game& game, float x, float y);

// Mana a summon costs the current side: 80, and 20 more per Worker beyond four.
float summon_cost(const Game& game);

// The run-script verbs "lightning X Y", "heal X Y" and "summon X Y".
std::expected<void, std::string> parse_hand_spell_verb(std::span<const std::string> words, ScriptLine& line);

}  // namespace vt
