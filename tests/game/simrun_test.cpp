#include "game/simrun.h"
#include "savegame/world_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/step.h"
#include "game/world.h"
#include "savegame/save_doc.h"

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

// A command a run script gives is told refused exactly when the step with it leaves
// the saved world as the step without it does, command after command on one world:
// every kind of building command, carried out, refused, and carried out in ways that
// leave the gold and the lists' lengths as they were (a plan moved along a wall keeps
// their count and the gold), and commands of other kinds. The world the run goes on
// with is the one the step with the command gives.
TEST(GameSimrun, ARefusedCommandIsOneThatLeavesTheWorldAsItWas) {
  Game world = new_game(earth_pocket_map(5, 64, 64), 5);
  add_workers(world, 2);
  const TilePos c = world.map.core;  // own floor from (c.x - 3, c.y - 3) to (c.x + 5, c.y + 5)
  const std::int32_t x = c.x, y = c.y;
  struct Case {
    const char* what;
    Action act;
    bool carried_out;
    std::function<void(Game&)> before = {};
  };
  const Case cases[] = {
      {"dig earth beside own ground", act::Dig{Rect{x + 6, y, x + 8, y + 2}}, true},
      {"dig from a marked tile: unmarks", act::Dig{Rect{x + 6, y, x + 8, y + 2}}, true},
      {"dig rock", act::Dig{Rect{0, 0, 1, 1}}, false},
      {"dig own floor", act::Dig{Rect{x - 3, y - 3, x - 2, y - 2}}, false},
      {"dig off the map", act::Dig{Rect{-200, -200, -150, -150}}, false},
      {"a room on own floor", act::Room{1, Rect{x - 3, y - 3, x - 2, y - 2}}, true},
      {"a room on the room", act::Room{1, Rect{x - 3, y - 3, x - 2, y - 2}}, false},
      {"sell a room tile", act::Sell{Rect{x - 3, y - 3, x - 3, y - 3}}, true},
      {"sell floor", act::Sell{Rect{x - 3, y - 3, x - 3, y - 3}}, false},
      {"plan walls", act::Wall{Rect{x - 3, y + 4, x - 2, y + 4}}, true},
      {"a plan taken back and one made", act::Wall{Rect{x - 2, y + 4, x - 1, y + 4}}, true},
      {"plan walls on earth", act::Wall{Rect{x + 7, y + 7, x + 8, y + 7}}, false},
      {"a tower on own floor", act::Tower{TowerKind::Arrow, x + 4, y - 3}, true},
      {"the tower's second level", act::Tower{TowerKind::Arrow, x + 4, y - 3}, true},
      {"another kind on the tower", act::Tower{TowerKind::Cannon, x + 4, y - 3}, false},
      {"a tower on earth", act::Tower{TowerKind::Arrow, x + 7, y - 3}, false},
      {"steel on earth beside own ground", act::Steel{Rect{x - 4, y + 1, x - 4, y + 1}}, true},
      {"a drawbridge without water", act::Drawbridge{Rect{x - 3, y + 2, x - 1, y + 2}}, false},
      {"a ram without a forge", act::Siege{0, x - 3, y + 5}, false},
      {"a room without gold", act::Room{1, Rect{x - 3, y - 3, x - 2, y - 2}}, false,
       [](Game& g) { g.gold = 0.0f; }},
      {"a tower without gold", act::Tower{TowerKind::Magic, x - 3, y + 3}, false},
      {"steel without gold", act::Steel{Rect{x - 4, y + 2, x - 4, y + 2}}, false},
      // Commands of other kinds, which may act on any unit: the world is compared whole.
      {"the rally flag on own floor", act::Flag{x - 2, y + 2}, true},
      {"a slap at nobody", act::Slap{999'999}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    if (k.before) k.before(world);
    const Command command{k.act, world.command_seq++, world.local_side};
    Game with = world, without = world;
    step_game(with, {command}, 1);
    step_game(without, {}, 1);
    const std::string stepped = save_game_text(with);
    ASSERT_EQ(stepped != save_game_text(without), k.carried_out) << "the case is not what it says";
    EXPECT_EQ(give_sim_command(world, command), k.carried_out);
    step_game(world, {}, 1);
    ASSERT_EQ(save_game_text(world), stepped);
  }
}

}  // namespace
}  // namespace vt
