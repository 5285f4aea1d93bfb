#include "economy/spells.h"

namespace vt {

// Spell effects come with the spell rules.
void cast_spell(Game&, SpellKind, float, float) {}

}  // namespace vt
