#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/simrun.h"
#include "game/step.h"
#include "game/world.h"
#include "game_fixture.h"
#include "map/map_fixture.h"
#include "game/step.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "script/scripts_file.h"
#include "savegame/validate.h"
#include "savegame_fixture.h"

namespace vt {
namespace {

// Edits that reach the checks: numbers swapped for sizes, indices and counts at and
// past every limit, besides plain byte damage.
void mutate(std::string& s, std::mt19937& rng) {
  static constexpr std::string_view kNumbers[] = {"0",    "1",          "3",  "4",    "-1", "65536", "65537",
                                                  "255",  "256",        "99999999999", "4294967296", "1e39",
                                                  "null", "18446744073709551615"};
  static constexpr char kBytes[] = "{}[],:\"-0123456789eE:=/+ntf\xff";
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  const std::size_t at = pick(s.size());
  switch (pick(4)) {
    case 0: {  // a number, or the count of a flag list, replaced
      std::size_t b = at;
      while (b < s.size() && !(s[b] >= '0' && s[b] <= '9')) ++b;
      std::size_t e = b;
      while (e < s.size() && s[e] >= '0' && s[e] <= '9') ++e;
      s.replace(b, e - b, kNumbers[pick(std::size(kNumbers))]);
      break;
    }
    case 1: s[at] = kBytes[pick(sizeof kBytes - 1)]; break;
    case 2: s.erase(at, 1 + pick(8)); break;
    default: s.insert(at, s.substr(pick(s.size()), 1 + pick(24)));
  }
}

// Whatever a loaded world holds, indexing by it stays inside its lists.
void touch_everything(const testing::MapAndUnits& w) {
  testing::MapSizeGuard guard(w.map.w, w.map.h);
  std::size_t sum = 0;
  for (const Ent& e : w.ents) {
    for (std::uint64_t i : e.path) sum += static_cast<std::size_t>(w.map.t[i].k);
    if (e.bed) sum += w.map.t[*e.bed].b;
    if (job_arg_kind(e.job.kind) == JobArg::Tile) sum += w.map.t[e.job.arg].r;
    for (TilePos p : e.patrol) sum += w.map.t[tile_index(p.x, p.y)].g != 0;
  }
  for (std::size_t i = 0; i < w.map.explored.size(); ++i) sum += w.map.t[i].v & w.map.explored[i];
  (void)sum;
}

TEST(SavegameFuzz, DamagedDocumentsFailCleanly) {
  Game dug = new_game(earth_pocket_map(9, 64, 64), 9);
  add_workers(dug, 3);
  const std::string seeds[] = {testing::fixture_text("good.json"),
                               testing::map_and_units_text(dug.map, dug.ents)};
  std::mt19937 rng(1213);
  int loaded = 0;
  for (int iter = 0; iter < 4000; ++iter) {
    std::string doc = seeds[iter % 4 == 3 ? 1 : 0];
    for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) mutate(doc, rng);
    const auto world = testing::load_map_and_units(doc);
    if (!world) continue;
    ++loaded;
    touch_everything(*world);
    const std::string text = testing::map_and_units_text(world->map, world->ents);
    const auto again = testing::load_map_and_units(text);
    ASSERT_TRUE(again) << doc << "\n" << again.error();
    ASSERT_EQ(testing::map_and_units_text(again->map, again->ents), text);
  }
  EXPECT_GT(loaded, 100);
}

// A dug-out free game whose scripts have fired a one-shot timer (kept at infinity)
// and keep a repeating one running.
Game fired_timer_world() {
  Game g = save_check_world(5, 64, 64);
  const auto file = read_mission_scripts_file(R"({"zones":[],"scripts":{"triggers":[
    {"name":"once","kind":["Timer",1,false],"script":[["SetVar","v",["Num",2]]]},
    {"name":"beat","kind":["Timer",2,true],"once":false,"script":[["AddVar","beat",["Num",1]]]}]}})");
  EXPECT_TRUE(file) << file.error();
  if (file) start_mission_scripts(g, *file, 5);
  for (int i = 0; i < 150; ++i) step_game(g, {}, 1);
  return g;
}

// Whatever a loaded save holds, what the game indexes by lies inside its lists, and
// the world, played on a few ticks, writes a save that reads back to the same text.
TEST(SavegameFuzz, DamagedSavesFailCleanly) {
  testing::MapSizeGuard guard(64, 64);
  const std::string seeds[] = {testing::fixture_text("save_good.vtsave"),
                               save_game_text(testing::rich_world()), save_game_text(fired_timer_world())};
  std::mt19937 rng(3011);
  int loaded = 0;
  for (int iter = 0; iter < 3000; ++iter) {
    std::string doc = seeds[iter % 5 == 4 ? 1 : iter % 5 == 3 ? 2 : 0];
    for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) mutate(doc, rng);
    const auto save = read_save(doc);
    if (!save) {
      ASSERT_TRUE(save.error() == "save.err_invalid" || save.error() == "save.err_version");
      continue;
    }
    ++loaded;
    const Game& g = save->game;
    ASSERT_TRUE(validate_game(g));
    touch_everything({g.map, g.ents});
    Game played = g;
    // A few ticks of play meet every value the checks let in (the sanitised build
    // reports what the rules would make of one they should not have).
    for (int t = 0; t < 5; ++t) step_game(played, {}, 1);
    const Game* worlds[] = {&g, &played};
    for (const Game* w : worlds) {
      const std::string text = save_game_text(*w);
      const auto again = read_save(text);
      ASSERT_TRUE(again) << doc;
      ASSERT_EQ(save_game_text(again->game), text);
    }
  }
  EXPECT_GT(loaded, 100);
}

}  // namespace
}  // namespace vt
