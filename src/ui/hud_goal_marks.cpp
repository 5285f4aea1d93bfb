#include "ui/hud_goal_marks.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/num.h"
#include "map/map.h"
#include "ui/draw_log.h"
#include "ui/hud_layout.h"

namespace vt {

std::vector<GoalMark> goal_marks(const std::vector<GoalThing>& things, float k, float ix, float iy, float s) {
  const float reach = 11.0f * s, half = 4.5f * s;
  std::vector<GoalMark> marks;
  // Rings by the reach-sized square their centre lies in: a ring closer than the
  // reach to a point stands in the point's square or one of its eight neighbours.
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>> by_square;
  const auto square = [&](float v) { return sat_cast<std::int64_t>(std::floor(v / reach)); };
  for (const GoalThing& t : things) {
    const TileXY xy = tile_xy(static_cast<std::size_t>(t.tile));
    const float x = ix + (static_cast<float>(xy.x) + 0.5f) * k, y = iy + (static_cast<float>(xy.y) + 0.5f) * k;
    const std::int64_t qx = square(x), qy = square(y);
    std::optional<std::size_t> near;
    for (std::int64_t dy = -1; dy <= 1 && !near; ++dy)
      for (std::int64_t dx = -1; dx <= 1 && !near; ++dx) {
        const auto it = by_square.find({qx + dx, qy + dy});
        if (it == by_square.end()) continue;
        for (const std::size_t m : it->second) {
          const ScreenRect& r = marks[m].ring;
          if (std::fabs(r.x + half - x) < reach && std::fabs(r.y + half - y) < reach) {
            near = m;
            break;
          }
        }
      }
    if (!near) {
      near = marks.size();
      by_square[{qx, qy}].push_back(marks.size());
      marks.push_back({{x - half, y - half, 2.0f * half, 2.0f * half}, 0});
    }
    ++marks[*near].count;
  }
  return marks;
}

void draw_goal_marks(const UiFont& font, const std::vector<GoalMark>& marks, float s) {
  for (const GoalMark& m : marks) ui_outline(m.ring, 2.0f * s, HUD_GOLD);
  // The counts after the rings, on a dark ground, so a neighbour's ring never hides one.
  for (const GoalMark& m : marks) {
    if (m.count < 2) continue;
    const std::string n = std::to_string(m.count);
    const float x = m.ring.x + m.ring.w + s, y = m.ring.y + (m.ring.h - 8.0f * s) / 2.0f;
    ui_fill({x - s, y - s, text_width(n, s) + 2.0f * s, 10.0f * s}, HUD_PANEL_FILL);
    draw_text(font, n, x, y, s, HUD_GOLD);
  }
}

}  // namespace vt
