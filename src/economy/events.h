#pragma once
// Random events of a match.
namespace vt {
struct Game;
// Once per tick while random events are on: quakes, overflows and gold veins.
void events_tick(Game& game);
}  // namespace vt
