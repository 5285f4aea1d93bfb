// The wire boxes of planned walls: the local side's only, at most 200, each box
// inset on its tile between the heights 0.02 and 0.9.
#include <gtest/gtest.h>

#include "../game/game_fixture.h"
#include "render3d/wall_plans.h"

namespace vt {
namespace {

TEST(Render3dWallPlans, OwnPlansUpToTwoHundred) {
  Game game = new_game(testing::pocket_map(), 3);
  game.wall_plans.push_back({tile_index(5, 7), 1});  // another side's
  for (std::size_t i = 0; i < 201; ++i) game.wall_plans.push_back({i, 0});
  const auto edges = wall_plan_edges(game, 0);
  ASSERT_EQ(edges.size(), 12u * 200u);
  EXPECT_EQ(edges[0][0], glm::vec3(0.08f, 0.02f, 0.08f));
  EXPECT_EQ(edges[1][1], glm::vec3(0.92f, 0.9f, 0.08f));
  EXPECT_EQ(edges[2][1], glm::vec3(0.08f, 0.9f, 0.08f));  // an upright edge
  const auto other = wall_plan_edges(game, 1);
  ASSERT_EQ(other.size(), 12u);
  EXPECT_EQ(other[0][0], glm::vec3(5.08f, 0.02f, 7.08f));
}

}  // namespace
}  // namespace vt
