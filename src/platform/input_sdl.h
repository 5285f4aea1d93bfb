#pragma once
// Turning SDL events into the frame's input snapshot (used by window.cpp only).
#include <SDL.h>

#include "platform/input.h"

namespace vt {

Key key_from_sdl(SDL_Keycode sym);
void apply_sdl_event(Input& in, const SDL_Event& event);

}  // namespace vt
