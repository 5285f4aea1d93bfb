#pragma once
namespace vt {
struct Game;
// Brings the wall torches in line with the claimed walls.
void refresh_torches(Game& game);
}  // namespace vt
