#pragma once
// Units as upright, camera-facing sprites cut from the unit sheet, all in one
// batch drawn under the lit materials (solid lit for all but units seen through). The sheet row shows the unit's facing
// relative to the camera, its rank tier and a white hit flash; tilt, squash,
// lean and hop animate its job; the vertex colour carries the ground's light,
// the weather under open sky, status tints and the glow of nearby lava.
#include <cstdint>

#include "game/units.h"
#include "render3d/unit_marks.h"

namespace vt {

inline constexpr KindTable UNIT_SIZE = [] {
  using enum CreatureKind;
  return kind_table(0.62f, {{{Ogre, Paladin, Jailer, Gargoyle}, 0.8f}, {{Chainbreaker, Wyrm, Giant}, 1.0f}});
}();

// The unit sheet: a 12-pixel column per kind, row pairs (sprite, flash) by
// facing * 5 + tier.
inline constexpr float UNIT_SHEET_W = 372.0f, UNIT_SHEET_H = 600.0f;
inline constexpr int UNIT_CELL = 12;

// 0 front to 4 back, and the mirror (-1 or +1) of the sprite.
struct UnitFacing {
  int facing = 0;
  float mirror = 1.0f;
};
UnitFacing unit_facing(float yaw, float dir);

// How a unit stands this frame: tilt, lean, hop and the two scales.
struct UnitPose {
  float tilt = 0.0f, lean = 0.0f, hop = 0.0f;
  float height_scale = 1.0f, width_scale = 1.0f;
};
UnitPose unit_pose(const Ent& unit, float mirror, float t);

// The top pixel row of the unit's cell in the sheet.
int sprite_row(const Ent& unit, int facing);

}  // namespace vt
