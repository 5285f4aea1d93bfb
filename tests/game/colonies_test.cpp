#include "game/colonies.h"

#include <gtest/gtest.h>

#include "game/rules.h"
#include "game/sides.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace colonies_test {  // named: its using-declarations stay inside it in a batch

using enum CreatureKind;
using testing::place_unit;
using testing::pocket_map;

struct GameColonies : ::testing::Test {
  Game game = new_game(pocket_map(), 7);
  GameColonies() {
    game.ents.clear();  // no Workers: the army is what a test puts in
    game.dwarf_caves.push_back({{10, 10}, 0});
    game.dwarf_t = 0.02f;  // the check falls due on the next tick
  }
  std::size_t dwarf(std::uint32_t level, float home_x = 10.5f) {
    const std::size_t i = place_unit(game, Dwarf, false, 10.5f, 10.5f, SIDE_WILD, level);
    game.ents[i].home = std::pair{home_x, 10.5f};
    return i;
  }
  void strong_army() {
    for (int i = 0; i < 6; ++i) place_unit(game, Ogre, false, 31.5f, 28.5f, 0, 5);
  }
};

TEST_F(GameColonies, AWeakColonyTrainsItsFirstWeakestIdleDwarf) {
  strong_army();
  const std::size_t a = dwarf(10), b = dwarf(2), c = dwarf(2), d = dwarf(1);
  game.ents[d].job.kind = JobKind::Attack;
  const float old_max = game.ents[b].max_hp, old_hp = game.ents[b].hp - 10.0f;
  game.ents[b].hp = old_hp;
  colonies_tick(game);
  EXPECT_EQ(game.dwarf_t, COLONY_CHECK_SECONDS);
  EXPECT_EQ(game.ents[a].level, 10u);  // level 10 is never trained
  EXPECT_EQ(game.ents[b].level, 3u);   // the first of two equals
  EXPECT_EQ(game.ents[c].level, 2u);
  EXPECT_EQ(game.ents[d].level, 1u);  // fighting
  const float max_hp = unit_kind_info(Dwarf).hp * 1.3f;
  EXPECT_FLOAT_EQ(game.ents[b].max_hp, max_hp);
  EXPECT_FLOAT_EQ(game.ents[b].hp, old_hp + (max_hp - old_max));
}

TEST_F(GameColonies, NoTrainingWhenFightingAtArmyZeroOrFromAnotherHome) {
  const std::size_t lone = dwarf(1);
  colonies_tick(game);  // army strength 0
  EXPECT_EQ(game.ents[lone].level, 1u);

  strong_army();
  game.ents[lone].job.kind = JobKind::Attack;
  game.dwarf_t = 0.02f;
  colonies_tick(game);
  EXPECT_EQ(game.ents[lone].level, 1u);

  game.ents[lone].job.kind = JobKind::None;
  game.ents[lone].home = std::pair{10.5f, 11.0f};  // moved away from the cave's centre
  game.dwarf_t = 0.02f;
  colonies_tick(game);
  EXPECT_EQ(game.ents[lone].level, 1u);
}

TEST_F(GameColonies, TheClockRunsEveryThirtySeconds) {
  strong_army();
  const std::size_t d = dwarf(1);
  game.dwarf_t = 30.0f;
  for (int i = 0; i < 1499; ++i) colonies_tick(game);
  EXPECT_EQ(game.ents[d].level, 1u);
  for (int i = 0; i < 2; ++i) colonies_tick(game);
  EXPECT_EQ(game.ents[d].level, 2u);
}

}  // namespace
}  // namespace vt
