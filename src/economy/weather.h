#pragma once
// Weather under the open sky.
namespace vt {
struct Game;
// Once per tick on maps with open sky: the weather changes and strikes.
void weather_tick(Game& game);
}  // namespace vt
