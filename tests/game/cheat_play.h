#pragma once
// Missions won by simrun's cheat lines through the game's own rules: every cheat
// once, then six waves, each beaten a second after it comes, and once more the
// heroes a mission's raid brings at 150 s. Shared by the story's and the league's tests.
#include <gtest/gtest.h>

#include "game/simrun.h"
#include "game/step.h"
#include "game/world.h"

namespace vt {

inline constexpr const char* CHEAT_WIN_SCRIPT =
    "0.5 cheat claim Shard\n"
    "0.5 cheat claim Treasury\n"
    "0.5 cheat claim ManaSpring\n"
    "0.5 cheat free\n"
    "0.5 cheat raze-towers\n"
    "0.5 cheat break-gate\n"
    "0.5 cheat break-rivals\n"
    "2 cheat wave\n3 cheat kill-heroes\n4 cheat wave\n5 cheat kill-heroes\n6 cheat wave\n7 cheat kill-heroes\n"
    "8 cheat wave\n9 cheat kill-heroes\n10 cheat wave\n11 cheat kill-heroes\n12 cheat wave\n13 cheat kill-heroes\n"
    "14 cheat kill-heroes\n"
    "151 cheat kill-heroes\n";

// Plays the cheat lines at their times for at most `seconds`, or until the match ends.
inline void play_by_cheats(Game& game, float seconds) {
  static const auto script = parse_sim_script(CHEAT_WIN_SCRIPT);
  ASSERT_TRUE(script) << script.error();
  std::size_t next = 0;
  for (int tick = 0; tick < static_cast<int>(seconds * 50.0f) && game.state == STATE_PLAYING; ++tick) {
    for (; next < script->size() && (*script)[next].time <= game.time + 1e-4f; ++next) (*script)[next].setup(game);
    step_game(game, {}, 1);
  }
}

}  // namespace vt
