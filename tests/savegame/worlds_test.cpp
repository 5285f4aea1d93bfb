/*
 * Writes whole worlds as text, loads them with the checks a loader makes, and compares the result
 * with what went in. One kind of world comes from the generator, with extra map records filled in
 * by hand; the other is played for a while so that its units are in the middle of their work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/simrun.h"
#include "game/step.h"
#include "game/world.h"
#include "map/map_fixture.h"
#include "mapgen/sample_world.h"
#include "savegame_fixture.h"

namespace vt {
namespace {

// A generated world with fortress heroes, dwarves and beasts, the player's explored
// ground and room upgrades.
Game generated_world(std::uint32_t seed) {
  Game game = generate_sample_world({.seed = seed, .width = 128, .height = 112, .fortresses = 2, .dwarves = true,
                                     .wilds = true, .surface = true, .rivers = true});
  // The flag list is only half as long as the tile list, so the round trip must also keep a short
  // list's length.
  game.map.explored.assign(game.map.t.size() / 2, 0);
  for (std::size_t i = 0; i < game.map.explored.size(); i += 3) game.map.explored[i] = 1;
  game.map.upgrades = {{0, 4, 2}, {2, 13, 3}};
  return game;
}

// Workers after a few seconds of digging: jobs with tiles, paths, carried gold.
Game digging_world() {
  Game game = new_game(earth_pocket_map(5, 64, 64), 5);
  add_workers(game, 6);
  const TilePos c = game.map.core;
  step_game(game, {Command{act::Dig{Rect{c.x - 8, c.y - 8, c.x + 10, c.y - 5}}, 0, 0}}, 600);
  return game;
}

void expect_round_trip(const Game& game) {
  const std::string text = testing::map_and_units_text(game.map, game.ents);
  const auto back = testing::load_map_and_units(text);
  ASSERT_TRUE(back) << back.error();
  Map want = game.map;
  // The visible flags do not come back from the text, so they are dropped from the expected map
  // before comparing.
  want.visible.clear();
  EXPECT_EQ(back->map, want);
  // Units are compared by writing them again: the same text means the reader kept everything the
  // writer put out.
  EXPECT_EQ(testing::map_and_units_text(back->map, back->ents), text);
}

TEST(SavegameWorlds, RealWorldsRoundTrip) {
  testing::MapSizeGuard guard(64, 64);
  for (std::uint32_t seed : {3u, 11u}) {
    const Game game = generated_world(seed);
    ASSERT_GT(game.ents.size(), 10u);
    expect_round_trip(game);
  }
  const Game dug = digging_world();
  const bool some_path = std::ranges::any_of(dug.ents, [](const Ent& e) { return !e.path.empty(); });
  const bool some_tile_job =
      std::ranges::any_of(dug.ents, [](const Ent& e) { return job_arg_kind(e.job.kind) == JobArg::Tile; });
  // Without a path and a tile job somewhere among the units, the round trip below would pass
  // without testing them.
  EXPECT_TRUE(some_path && some_tile_job);
  expect_round_trip(dug);
}

}  // namespace
}  // namespace vt
