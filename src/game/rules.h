#pragma once
namespace vt {
struct Game;
// Recounts the current side's room tiles and mana springs from the map.
void recount_rooms(Game& game);
// Strength of the current side: sqrt(damage per second x hit points) over its army.
float army_strength(const Game& game);
}  // namespace vt
