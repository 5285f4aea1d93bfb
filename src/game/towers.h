#pragma once
namespace vt {
struct Game;
// Towers aim and shoot at enemies in range.
void update_towers(Game& game);
}  // namespace vt
