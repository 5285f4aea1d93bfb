#pragma once
// The walls the local side has planned, as pulsing wire boxes over their tiles
// until the workers raise them.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace vt {

struct Game;

inline constexpr std::size_t WALL_PLANS_DRAWN = 200;

// The twelve edges of each box, for the first 200 plans of `side` in list order.
std::vector<std::array<glm::vec3, 2>> wall_plan_edges(const Game& game, std::uint8_t side);

// Draws them for the local side; the alpha pulses with `time`.
void draw_wall_plans(const Game& game, double time);

}  // namespace vt
