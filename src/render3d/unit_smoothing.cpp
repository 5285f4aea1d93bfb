/*
 * Eases or snaps the drawn position of each unit, scaled by the elapsed time.
 */
#include "render3d/unit_smoothing.h"

#include <algorithm>
#include <cmath>

#include "game/units.h"

namespace vt {

void ease_unit_positions(std::span<Ent> units, float dt) {
  if (!(dt > 0.0f)) return;
  // Exponential, so the glide does not depend on the frame rate; 1/60 s covers about 31 percent.
  const float f = std::clamp(1.0f - std::exp(-22.0f * dt), 0.0f, 1.0f);
  for (Ent& u : units) {
    auto& [dx, dy] = u.spawn_pos;
    const float ex = u.x - dx, ey = u.y - dy;
    if ((dx == 0.0f && dy == 0.0f) || ex * ex + ey * ey > 4.0f) {
      dx = u.x;
      dy = u.y;
    } else {
      dx += ex * f;
      dy += ey * f;
    }
  }
}

}  // namespace vt
