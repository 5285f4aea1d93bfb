#pragma once
// The job steps of a creature: what it does at its work place once it has got there,
// how fast work turns into experience, mana, research, forge work and healing, and
// when a job ends. A step ends a job by setting it to None; the next idle step
// chooses again (job_choice.h).
#include <cstddef>

namespace vt {
struct Game;
// One step of the creature's current job, the last step of its behaviour.
void creature_job_step(Game& game, std::size_t unit, float dt);
// One step of job Rest: walk to the rest tile, then heal until three quarters of
// the hit points are back.
void rest_step(Game& game, std::size_t unit, float dt);
}  // namespace vt
