#pragma once
// The whole-match soak of the tools and benchmarks: a free game of the rivals
// variant with one to three rivals, and side 0 played by the rivals' think step.
#include <cstdint>

#include "game/records.h"
#include "game/world.h"

namespace vt {

// The free game of the seed with the default settings and the given size; with
// `rivals` 1..3 the rivals variant with rivals on sides 2, 3, 4 at (W - 14, H / 4),
// (W - 14, 3H / 4) and (W / 2, H - 14); 0 keeps the free game's own opponents.
Game soak_match(std::uint32_t seed, std::uint32_t width, std::uint32_t height, std::uint32_t rivals, bool surface);

// Side 0 played by the think step through a rival record kept outside the world. At its
// first think the world learns that the think step plays the side (`think_sides`): its
// Workers keep off the ground foes guard, as a rival's do, for nobody sees the guards.
class AiPlayer {
 public:
  explicit AiPlayer(const Game& game);
  // Once before each tick, with the local side current.
  void think(Game& game);

 private:
  Rival rival_;
};

}  // namespace vt
