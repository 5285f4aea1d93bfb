#pragma once
// The work of a Worker on each tick while it holds a job and has no path left to
// walk. Private to the worker behaviour.
#include <cstddef>
#include <cstdint>

namespace vt {

struct Game;

namespace worker_jobs {

// The tile under the worker, its reservation mark (id + 1) and the tick length.
struct Turn {
  std::size_t unit;
  std::size_t here;
  std::uint32_t mark;
  float dt;
};

// Clears every tile reservation that carries the mark.
void release(Game& game, std::uint32_t mark);

void dig(Game& game, const Turn& turn);
void claim(Game& game, const Turn& turn);
void deliver(Game& game, const Turn& turn);
void wander(Game& game, const Turn& turn);
void reinforce(Game& game, const Turn& turn);
void raise_wall(Game& game, const Turn& turn);
void repair(Game& game, const Turn& turn);
void carry(Game& game, const Turn& turn);
void install(Game& game, const Turn& turn);
void mend_bridge(Game& game, const Turn& turn);
void help(Game& game, const Turn& turn);

}  // namespace worker_jobs
}  // namespace vt
