#pragma once
// The price line of a tool's tooltip: what the world charges for it now.
#include <cstddef>
#include <string>

namespace vt {

struct Game;

// Empty for tools without a price (dig, hand, sell, flag, orders).
std::string tooltip_cost_text(const Game& game, std::size_t tool);

}  // namespace vt
