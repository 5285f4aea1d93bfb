// Drawn positions of units glide after the simulated ones.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/units.h"
#include "render3d/unit_smoothing.h"

namespace vt {
namespace {

// Runs ease_unit_positions on one unit at a time and checks that spawn_pos, the drawn position,
// closes in on the simulated x and y, jumps across wide gaps and holds still when no time passes.
TEST(Render3dUnitSmoothing, EasesJumpsAndWaits) {
  struct Case {
    const char* what;
    std::pair<float, float> drawn;
    float dt;
    std::pair<float, float> after;
  };
  // Share of the gap closed in 0.05 s: 1 - e^-1.1, about 0.667, so a drawn x of 4 heading for 5
  // lands near 4.667.
  const float f = 1.0f - std::exp(-22.0f * 0.05f);
  // The last row has a gap of about 7 tiles yet must not jump: a negative dt outranks the distance
  // rule.
  for (const Case& c : std::array<Case, 6>{{
           {"eases", {4.0f, 5.0f}, 0.05f, {4.0f + f, 5.0f}},
           {"never placed: jumps", {0.0f, 0.0f}, 0.05f, {5.0f, 5.0f}},
           {"just over 2 tiles: jumps", {5.0f, 2.99f}, 0.05f, {5.0f, 5.0f}},
           {"exactly 2 tiles: eases", {5.0f, 3.0f}, 0.05f, {5.0f, 3.0f + 2.0f * f}},
           {"no time: stays", {4.0f, 5.0f}, 0.0f, {4.0f, 5.0f}},
           {"backwards time: stays", {0.0f, 0.0f}, -1.0f, {0.0f, 0.0f}},
       }}) {
    std::vector<Ent> units(1);
    units[0].x = units[0].y = 5.0f;
    units[0].spawn_pos = c.drawn;
    ease_unit_positions(units, c.dt);
    EXPECT_NEAR(units[0].spawn_pos.first, c.after.first, 1e-5f) << c.what;
    EXPECT_NEAR(units[0].spawn_pos.second, c.after.second, 1e-5f) << c.what;
  }
  std::vector<Ent> units(1);
  units[0].x = 6.0f;
  // A gap of one tile is too short to jump, so arrival must come from the easing itself, e^-220
  // being zero in float.
  units[0].spawn_pos = {5.0f, 0.0f};
  ease_unit_positions(units, 10.0f);  // a long frame arrives at once
  EXPECT_FLOAT_EQ(units[0].spawn_pos.first, 6.0f);
}

}  // namespace
}  // namespace vt
