#pragma once
// The end of a match, the last steps of every world tick. In clock-driven local
// play the mission's rules decide: a shattered core, the time limit, the goals, or
// without a mission the fall of every rival and of the heroes' gate. In a co-op
// match of human masters a master whose core falls is put out first (its units
// fight on), then the match is judged by teams. `state` moves once, from playing
// to won or lost, with a message and a sound for the player at this machine.
namespace vt {

struct Game;

// Co-op only: puts out every master whose core has no hit points left.
void masters_out(Game& game);

// With the local side current: the local-play tests in local play, the co-op tests
// otherwise.
void match_end_tests(Game& game);

}  // namespace vt
