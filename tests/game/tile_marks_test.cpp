#include "game/tile_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "dungeon_fixture.h"
#include "game/build.h"
#include "game/rng.h"
#include "game/step.h"
#include "game/units.h"
#include "game/world.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"

namespace vt {
namespace {

using enum CreatureKind;

// What a drop must do: every tile of the list that names the unit, wherever it lies.
void plain_drop(std::vector<Tile>& tiles, std::uint32_t id, bool beds) {
  for (Tile& t : tiles) {
    if (t.r == id + 1) t.r = 0;
    if (beds && t.b == id + 1) t.b = 0;
  }
}

// Marks written, overwritten and cleared by other rules and dropped, within updates and
// between them: after every drop the whole map is the one the whole-map walk leaves.
TEST(TileMarks, DropsClearWhatTheWholeMapWalkClears) {
  struct Size {
    std::uint32_t w, h;
  };
  for (const Size size : {Size{64, 64}, Size{97, 70}, Size{256, 256}}) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      set_map_size(size.w, size.h);
      Map map;
      map.w = size.w;
      map.h = size.h;
      map.t.assign(std::size_t{size.w} * size.h, Tile{.k = TileKind::Floor});
      Game game = new_game(std::move(map), seed);
      std::vector<Tile> plain = game.map.t;
      std::optional<TileMarkScope> update;
      std::uint32_t r = seed * 2654435761u;
      const auto tiles = static_cast<std::uint32_t>(game.map.t.size());
      for (int round = 0; round < 3000; ++round) {
        const std::size_t tile = rand_index(r, tiles);
        const std::uint32_t id = rand_index(r, 12), mark = id + 1;
        switch (rand_index(r, 9)) {
          case 0: case 1: case 2:
            reserve_tile(game, tile, mark);
            plain[tile].r = mark;
            continue;
          case 3:
            mark_bed(game, tile, mark);
            plain[tile].b = mark;
            continue;
          case 4:  // another rule ends a mark in place (a dug tile, a bed made over)
            game.map.t[tile].r = plain[tile].r = 0;
            game.map.t[tile].b = plain[tile].b = 0;
            continue;
          case 5:
            clear_tile_refs(game, id);
            plain_drop(plain, id, true);
            break;
          case 6: case 7:
            clear_reservations(game, id);
            plain_drop(plain, id, false);
            break;
          default:  // an update ends; the next, or a rule run outside one, begins
            update.reset();
            if (rand_index(r, 4) != 0) update.emplace(game);
            continue;
        }
        ASSERT_TRUE(game.map.t == plain) << size.w << " x " << size.h << " seed " << seed << " round " << round;
      }
    }
  }
}

// A fight in a furnished dungeon: creatures with beds, meals and training, workers
// digging, heroes and a crowd of both sides dying and leaving.
Game fight(std::uint32_t seed) {
  Game game = testing::creature_dungeon(seed);
  for (std::int32_t y = 21; y <= 41; ++y)
    for (std::int32_t x = 20; x <= 41; ++x) {
      Tile& t = game.map.t[tile_index(x, y)];
      if (t.k == TileKind::Rock) t = Tile{.k = TileKind::Earth, .h = 3.0f};
    }
  game.gold = 5000.0f;
  mark_dig(game, Rect{20, 21, 41, 24});
  mark_dig(game, Rect{20, 38, 41, 41});
  std::uint32_t r = seed * 7919u;
  constexpr CreatureKind CREATURES[] = {Worker, Ogre, Mage, Kobold, Spider, Worker};
  constexpr CreatureKind HEROES[] = {Knight, Archer, Priest, Fairy, Thief};
  for (int n = 0; n < 60; ++n) {
    const bool hero = n % 3 == 2;
    const CreatureKind kind = hero ? HEROES[n % 5] : CREATURES[n % 6];
    spawn_unit(game, kind, hero, 24.5f + 13.0f * rand_float(r), 25.5f + 12.0f * rand_float(r), 1 + n % 4);
    Ent& u = game.ents.back();
    u.energy = rand_float(r);
    u.hunger = 3.0f * rand_float(r);
    if (n % 4 == 0) u.hp = 0.2f * u.max_hp;
  }
  return game;
}

// Every mark on the map names a unit that still lives: none of the fallen or the gone
// keeps a tile.
::testing::AssertionResult marks_of_the_living(const Game& game) {
  std::vector<std::uint32_t> living;
  for (const Ent& u : game.ents)
    if (u.alive) living.push_back(u.id + 1);
  for (std::size_t i = 0; i < game.map.t.size(); ++i)
    for (const std::uint32_t mark : {game.map.t[i].r, game.map.t[i].b})
      if (mark != 0 && std::ranges::find(living, mark) == living.end())
        return ::testing::AssertionFailure() << "tile " << i << " holds the mark of unit " << mark - 1 << ", which is gone";
  return ::testing::AssertionSuccess();
}

TEST(TileMarks, FightsLeaveNoMarkOfTheFallenThroughASaveAndLoad) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    Game game = fight(seed);
    int marked = 0;
    std::uint32_t r = seed;
    for (int step = 0; step < 1500; ++step) {
      if (step % 50 == 0) {
        // Between steps a mark may be written by hand (a test, a tool): it is dropped too.
        const Ent& u = game.ents[rand_index(r, static_cast<std::uint32_t>(game.ents.size()))];
        game.map.t[rand_index(r, static_cast<std::uint32_t>(game.map.t.size()))].r = u.id + 1;
      }
      step_game(game, {}, 1);
      for (const Tile& t : game.map.t) marked += (t.r != 0) + (t.b != 0);
      ASSERT_TRUE(marks_of_the_living(game)) << "seed " << seed << " step " << step;
      if (step != 600) continue;
      // Loaded halfway, the world plays on as the unbroken one does.
      auto loaded = read_checked_save(save_game_text(game));
      ASSERT_TRUE(loaded) << loaded.error();
      Game again = std::move(loaded->game);
      Game unbroken = game;
      for (int more = 0; more < 900; ++more) {
        step_game(again, {}, 1);
        step_game(unbroken, {}, 1);
        ASSERT_TRUE(marks_of_the_living(again)) << "loaded, seed " << seed << " step " << more;
      }
      EXPECT_TRUE(again.map.t == unbroken.map.t) << "seed " << seed;
      EXPECT_EQ(save_game_text(again), save_game_text(unbroken)) << "seed " << seed;
    }
    EXPECT_GT(marked, 0) << "seed " << seed << ": the fight must mark tiles";
  }
}

}  // namespace
}  // namespace vt
