#pragma once
// Expression evaluation: the number a value block stands for in the running world.
//
// Every script value is one f64; truth is 1 or 0 and any non-zero number counts as
// true. Evaluation never fails: an unset variable or an unknown zone counts as 0, and a
// result that is not finite becomes 0 at every level, so each operand a node sees is
// finite. It changes nothing but the state's `rng`, and only through Random.
#include <cstdint>

#include "script/blocks/val.h"

namespace vt {

struct Game;
struct ScriptState;
struct ScriptWork;

// `event_kind` is the running thread's event unit kind (a CreatureKind value), or
// NO_CREATURE_KIND (255) when it has none.
double eval_val(const Game& game, ScriptState& state, const Val& v, std::uint8_t event_kind);
// The same, adding to `work` what the evaluation touched (one unit per node, and the
// unit list walked by each unit count).
double eval_val(const Game& game, ScriptState& state, const Val& v, std::uint8_t event_kind, ScriptWork& work);

}  // namespace vt
