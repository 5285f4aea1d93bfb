#pragma once
#include "game/command.h"
namespace vt {
struct Game;
// Casts a spell for the current side at a point of the map.
void cast_spell(Game& game, SpellKind kind, float x, float y);
}  // namespace vt
