#pragma once
// The world's step in the frame loop: the demo behind the title menu runs on and
// turns, a world driven over the relay is left to its turns, a local world stands
// still under a page and otherwise runs at the game speed and is autosaved.
#include <cstdint>

namespace vt {

struct AppState;

inline constexpr float AUTOSAVE_FAST_SECONDS = 15.0f, AUTOSAVE_SLOW_SECONDS = 120.0f;

struct AutosaveDue {
  bool fast = false, slow = false;
};

// Advances the two autosave timers by dt; each that reaches its period starts again.
AutosaveDue advance_autosave(float& fast, float& slow, float dt);

// One step of dt seconds; `covered` is a page, the language picker or the help
// overlay over the game. Autosaves under "vt.autosave" only while a local match
// that is not the demo nor online is being played.
void step_world(AppState& app, float dt, bool covered);

}  // namespace vt
