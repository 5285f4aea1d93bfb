#pragma once
// The master's marks and orders: rooms marked for guarding, targets marked for attack.
namespace vt {
struct Game;
// Once per economy step: refreshes the current side's marks.
void update_marks(Game& game);
}  // namespace vt
