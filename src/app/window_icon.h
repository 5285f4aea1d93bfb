#pragma once
// The game's window icon, painted in code.
#include "platform/png.h"

namespace vt {

// An opaque size x size picture: a glowing red core crystal in a dark stone frame.
RgbaImage paint_window_icon(int size);

}  // namespace vt
