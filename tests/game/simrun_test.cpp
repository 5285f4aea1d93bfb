#include "game/simrun.h"
#include "savegame/world_check.h"

#include <gtest/gtest.h>

#include "game/step.h"
#include "game/world.h"

namespace vt {
namespace {

TEST(GameSimrun, ScriptLinesAreReadAndSortedByTime) {
  auto lines = parse_sim_script(
      "# a comment line\n"
      "5 tower Cannon 10 11   # trailing comment\n"
      "0 dig 1 2 3 4\n"
      "\n"
      "0 room Lair 1 1 2 2\n"
      "2.5 workers 12\n"
      "1 siege catapult 7 8\n");
  ASSERT_TRUE(lines) << lines.error();
  ASSERT_EQ(lines->size(), 5u);
  EXPECT_EQ(std::get<act::Dig>(*(*lines)[0].act).r, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(std::get<act::Room>(*(*lines)[1].act).room, 1);
  EXPECT_EQ(std::get<act::Siege>(*(*lines)[2].act).which, 1);
  EXPECT_FALSE((*lines)[3].act);
  EXPECT_EQ((*lines)[3].workers, 12u);
  EXPECT_EQ(std::get<act::Tower>(*(*lines)[4].act).kind, TowerKind::Cannon);
}

TEST(GameSimrun, BadScriptsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"0 dig 1 2 3\n", "line 1: bad arguments for dig"},
      {"\n-1 dig 1 2 3 4\n", "line 2: bad time \"-1\""},
      {"0 room Rock 1 1 2 2\n", "line 1: bad arguments for room"},
      {"0 room 14 1 1 2 2\n", "line 1: bad arguments for room"},
      {"0 tower Laser 1 1\n", "line 1: bad arguments for tower"},
      {"0 workers 0\n", "line 1: bad arguments for workers"},
      {"0 fly 1 1\n", "line 1: unknown action \"fly\""},
      {"nan dig 1 1 1 1\n", "line 1: bad time \"nan\""},
  };
  for (const auto& [text, error] : cases) {
    auto lines = parse_sim_script(text);
    ASSERT_FALSE(lines) << text;
    EXPECT_EQ(lines.error(), error);
  }
}

// The same seed and commands give the same world, tick for tick.
TEST(GameSimrun, RunsAreDeterministic) {
  auto run = [] {
    Game game = new_game(earth_pocket_map(5, 64, 64), 5);
    add_workers(game, 4);
    const TilePos c = game.map.core;
    step_game(game, {Command{act::Dig{Rect{c.x - 8, c.y - 8, c.x + 10, c.y - 5}}, 0, 0}}, 1500);
    return world_hash(game);
  };
  const std::uint64_t first = run();
  EXPECT_EQ(run(), first);
  Game idle = new_game(earth_pocket_map(5, 64, 64), 5);
  EXPECT_NE(world_hash(idle), first);
}

}  // namespace
}  // namespace vt
