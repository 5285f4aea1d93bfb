/*
 * Turns the wall plans of one side into box edges and draws those of the local side as thin quads
 * in one pulsing colour.
 */
#include "render3d/wall_plans.h"

#include <cmath>

#include "game/world.h"
#include "map/map.h"
#include "render3d/figures.h"

namespace vt {

std::vector<std::array<glm::vec3, 2>> wall_plan_edges(const Game& game, std::uint8_t side) {
  constexpr float LOW = 0.02f, HIGH = 0.9f, IN = 0.08f, OUT = 0.92f;
  std::vector<std::array<glm::vec3, 2>> edges;
  std::size_t boxes = 0;
  for (const WallPlan& plan : game.wall_plans) {
    if (plan.side != side) continue;
    // Only plans of the wanted side count towards the limit, so other sides' plans cannot use it
    // up.
    if (boxes++ == WALL_PLANS_DRAWN) break;
    const TileXY t = tile_xy(plan.tile);
    const auto x = static_cast<float>(t.x), z = static_cast<float>(t.y);
    const std::array<glm::vec2, 4> corners = {{{x + IN, z + IN}, {x + OUT, z + IN}, {x + OUT, z + OUT}, {x + IN, z + OUT}}};
    // Each corner adds its bottom edge, its top edge and its upright, so four corners give twelve
    // edges.
    for (std::size_t i = 0; i < 4; ++i) {
      const glm::vec2 a = corners[i], b = corners[(i + 1) % 4];
      edges.push_back({glm::vec3{a.x, LOW, a.y}, glm::vec3{b.x, LOW, b.y}});
      edges.push_back({glm::vec3{a.x, HIGH, a.y}, glm::vec3{b.x, HIGH, b.y}});
      edges.push_back({glm::vec3{a.x, LOW, a.y}, glm::vec3{a.x, HIGH, a.y}});
    }
  }
  return edges;
}

void draw_wall_plans(const Game& game, double time) {
  // The alpha swings between 0.3 and 0.8.
  const Color colour{0.75f, 0.45f, 1.0f, 0.55f + 0.25f * static_cast<float>(std::sin(3.0 * time))};
  for (const auto& [a, b] : wall_plan_edges(game, game.local_side)) draw_line_quad(a, b, 0.04f, colour);
}

}  // namespace vt
