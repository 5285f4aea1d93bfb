#pragma once
namespace vt {
struct Game;
// One side's economy step (portal arrivals, payday, jobs, workshop, library, armory),
// run every tick with that side swapped in.
void run_economy(Game& game);
}  // namespace vt
