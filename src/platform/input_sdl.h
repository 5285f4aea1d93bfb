#pragma once
// Turning SDL events into the frame's input snapshot (used by window.cpp only).
#include <SDL.h>

#include <optional>

#include "platform/input.h"

namespace vt {

Key key_from_sdl(SDL_Keycode sym);
// A button's press is dated `at` when given (a frame that counts fixed time), else by
// the event's own timestamp against the clock.
void apply_sdl_event(Input& in, const SDL_Event& event, std::optional<double> at = std::nullopt);

// A press of a button that already went down and up in this frame waits for the
// next frame: a frame answers one click per button, so quick clicks at a low frame
// rate are each seen instead of merging into one.
bool event_waits_for_next_frame(const Input& in, const SDL_Event& event);

}  // namespace vt
