#pragma once
// Dwarf colony training: every 30 s each colony of wild dwarves that has fallen
// below half the strength of the current side's army trains its weakest idle dwarf
// by one level, so that colonies stay worth fearing as the master grows. The world
// tick runs it with its base side current.
namespace vt {

struct Game;

inline constexpr float COLONY_CHECK_SECONDS = 30.0f;
inline constexpr unsigned COLONY_MAX_LEVEL = 10;

// One tick of the colony clock.
void colonies_tick(Game& game);

}  // namespace vt
