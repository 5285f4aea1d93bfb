#pragma once
// Fog of war: which tiles the side swapped into the world record sees now
// (`Map::visible`, rebuilt from scratch, never saved) and has ever seen
// (`Map::explored`, only grows, saved). While `explored` is empty fog is off.
//
// Sight is recomputed every 0.4 s of game time (the phase of that clock is saved, so
// a loaded game explores exactly as the unbroken one would): owned ground and the box around
// the home core are always seen; every friendly unit and tower spreads its sight
// breadth first over king moves, and solid ground is seen but stops it. The
// spread stamps a per-tile counter with a number per source, so no source clears
// anything; the scratch lists live per thread and are reused.
namespace vt {

struct Game;

inline constexpr float VISION_INTERVAL = 0.4f;

// Starts fog afresh for a new or newly loaded world: nothing explored but the box
// around the portal nearest the viewer's core, then sight at once.
void reset_fog(Game& game);

// Advances the vision timer by dt; when it runs out, recomputes `visible` and
// extends `explored`.
void update_vision(Game& game, float dt);

// Fills `visible` from where things stand now without extending `explored` or
// touching the timer: a loaded world shows its sight at once, and explores only
// when its saved timer runs out.
void refresh_visible(Game& game);

}  // namespace vt
