// Saves made by hand to break the game: each value the rules would turn into an
// index, a loop bound or an integer is refused with its text when the world is
// checked, and what is accepted plays, saves and loads again.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/units.h"
#include "game_fixture.h"
#include "map/map_fixture.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/validate.h"

namespace vt {
namespace hostile_save_test {  // named: its helpers stay apart from other test files' in a batch

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(SavegameHostile, RefusedWithTheirTexts) {
  testing::MapSizeGuard guard(64, 64);
  const Game base = testing::rich_world();
  ASSERT_FALSE(base.ents.empty());
  struct Case {
    const char* text;  // of validate_game
    void (*edit)(Game&);
  };
  const Case cases[] = {
      {"unit 0: position off the map", [](Game& g) { g.ents[0].x = NaN; }},
      {"unit 0: position off the map", [](Game& g) { g.ents[0].y = -INF; }},
      {"unit 0: position off the map", [](Game& g) { g.ents[0].x = 1e30f; }},
      {"unit 0: position off the map", [](Game& g) { g.ents[0].y = -0.5f; }},
      {"unit 0: home off the map", [](Game& g) { g.ents[0].home = {3.0f, NaN}; }},
      {"unit 0: home off the map", [](Game& g) { g.ents[0].home = {3e9f, 3.0f}; }},
      {"core or gate off the map", [](Game& g) { g.map.core = {std::numeric_limits<std::int32_t>::max(), 3}; }},
      {"core or gate off the map", [](Game& g) { g.map.gate = {5, -1}; }},
      {"core or gate off the map", [](Game& g) { g.map.core = {64, 0}; }},
      {"portal or treasure off the map", [](Game& g) { g.map.portals.push_back({-2000000000, 5}); }},
      {"portal or treasure off the map", [](Game& g) { g.map.treasures.push_back({3, 64}); }},
      {"portal or treasure off the map", [](Game& g) { g.map.portal = TilePos{64, 64}; }},
      {"revealed place off the map", [](Game& g) { g.reveals.push_back({2e9f, 1.0f, 5.0f}); }},
      {"revealed place off the map", [](Game& g) { g.reveals.push_back({1.0f, -65.0f, 5.0f}); }},
      {"roller of an unknown side, off the map or too fast", [](Game& g) { g.rollers[0].x = INF; }},
      {"roller of an unknown side, off the map or too fast", [](Game& g) { g.rollers[0].dx = 1e30f; }},
      {"cloud of an unknown side or off the map", [](Game& g) { g.clouds[0].y = -1e20f; }},
      // Few enough tiles, but no side the game builds or draws.
      {"map side past 256 tiles",
       [](Game& g) {
         g.map.w = MAX_MAP_TILES, g.map.h = 1;
         g.map.t.resize(MAX_MAP_TILES);
         g.map.explored.clear(), g.map.sky.clear(), g.map.visible.clear();
       }},
  };
  for (const Case& c : cases) {
    Game g = base;
    c.edit(g);
    const auto checked = validate_game(g);
    ASSERT_FALSE(checked) << c.text;
    EXPECT_EQ(checked.error(), c.text);
    if (g.map.portal) continue;  // the legacy portal is read, never written
    // As a file: refused whole, by the reader (a non-finite number is written as
    // null, which no number field takes) or by the checks.
    const auto loaded = check_save_bytes(save_game_text(g));
    ASSERT_FALSE(loaded) << c.text;
    EXPECT_TRUE(loaded.error().starts_with("save.err_invalid: ")) << c.text << ": " << loaded.error();
    EXPECT_EQ(map_size().w, 64u) << c.text;
  }
}

// A tower of level 0 is no level the game builds, but saves have carried one: it
// counts as the top level everywhere, fog of war included, and plays on.
TEST(SavegameHostile, AcceptedWorldsPlayTenSecondsAndSaveAgain) {
  testing::MapSizeGuard guard(64, 64);
  const Game base = testing::rich_world();
  struct Case {
    const char* name;
    void (*edit)(Game&);
  };
  const Case cases[] = {
      {"as saved", [](Game&) {}},
      {"an eye cast beyond the edge", [](Game& g) { g.reveals.push_back({-60.0f, 120.0f, 5.0f}); }},
      {"tower of level 0", [](Game& g) { g.towers[0].level = 0, g.towers[0].hero = false; }},
      {"units on the map's far edges",
       [](Game& g) {
         g.ents[0].x = static_cast<float>(g.map.w), g.ents[0].y = static_cast<float>(g.map.h);
         g.ents[0].home = {0.0f, static_cast<float>(g.map.h)};
       }},
  };
  for (const Case& c : cases) {
    Game g = base;
    c.edit(g);
    const auto played = check_save_bytes(save_game_text(g));
    EXPECT_TRUE(played) << c.name << ": " << played.error();
  }
}

}  // namespace hostile_save_test
}  // namespace vt
