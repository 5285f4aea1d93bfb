#pragma once
// Travelling traders: the offer a visiting trader makes and the master's purchase.
namespace vt {
struct Game;
// The master's hand takes the visiting trader's offer (when the gold suffices).
void buy_from_trader(Game& game);
// Once per tick in local play: the visiting trader comes and goes.
void traders_tick(Game& game);
}  // namespace vt
