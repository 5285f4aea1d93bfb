/*
 * Loads small stored documents through the reader and then the map and unit checks, and compares
 * the exact error text, so both the rule that refuses and its wording are held fixed. The second
 * test loads the one good document and changes it in memory to stand just inside and just outside
 * each limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "savegame/validate.h"
#include "savegame_fixture.h"

namespace vt {
namespace {

// One small damaged file per fault: each is refused with an error, never a crash.
TEST(SavegameValidate, DamagedFixturesAreRefused) {
  const std::pair<std::string, std::string_view> cases[] = {
      {"good.json", ""},
      {"path_past_end.json", "unit 0: path tile off the map"},
      {"bed_past_end.json", "unit 0: bed off the map"},
      {"job_tile_past_end.json", "unit 0: job tile off the map"},
      {"width_100000.json", "tile count does not match map size"},
      {"short_tiles.json", "tile count does not match map size"},
      {"explored_count_huge.json", "flag list longer than the map at line 11 column 30"},
      {"room_20.json", "upgrade of an unknown room"},
      {"waypoint_off_map.json", "unit 1: waypoint off the map"},
      {"patrol_off_map.json", "unit 1: patrol point off the map"},
      {"boss_5.json", "unit 1: unknown boss"},
  };
  // An empty expected text means the file must load. Only an error raised while reading carries a
  // line and column; the later checks give none.
  for (const auto& [file, error] : cases) {
    const std::string doc = testing::fixture_text(file);
    // A fixture that can't be opened comes back as an empty string, so it is named here instead of
    // failing later as a parse error.
    ASSERT_FALSE(doc.empty()) << file;
    const auto world = testing::load_map_and_units(doc);
    EXPECT_EQ(world ? "" : world.error(), error) << file;
  }
}

TEST(SavegameValidate, EdgesOfTheMap) {
  auto world = testing::load_map_and_units(testing::fixture_text("good.json"));
  ASSERT_TRUE(world);
  const Map& map = world->map;
  // Each change is made to a fresh copy of the units, so no case sees the one before.
  auto check = [&](auto change) {
    std::vector<Ent> units = world->ents;
    change(units[1]);
    const auto ok = validate_units(map, units);
    return ok ? std::string() : ok.error();
  };
  EXPECT_EQ(check([](Ent& e) { e.path = {0, 3}; }), "");
  EXPECT_EQ(check([](Ent& e) { e.bed = 3; }), "");
  EXPECT_EQ(check([](Ent& e) { e.waypoint = TilePos{1, 1}; }), "");
  EXPECT_EQ(check([](Ent& e) { e.boss = 0; }), "");
  EXPECT_EQ(check([](Ent& e) { e.waypoint = TilePos{-1, 0}; }), "unit 1: waypoint off the map");
  EXPECT_EQ(check([](Ent& e) { e.patrol = {{1, 2}}; }), "unit 1: patrol point off the map");
  // Tile 3 passed above and tile 4 is refused: the map has four tiles, numbered 0 to 3.
  EXPECT_EQ(check([](Ent& e) { e.job = Job::of(JobKind::Claim, 4); }), "unit 1: job tile off the map");
  // Ids in jobs are not tiles: an id past the tile count is no fault here.
  EXPECT_EQ(check([](Ent& e) { e.job = Job::of(JobKind::Attack, 400); }), "");

  Map empty = map;
  // Size and tiles go to zero together; otherwise the tile count would not match the size.
  empty.w = empty.h = 0, empty.t.clear();
  EXPECT_EQ(validate_map(empty).error(), "map has no tiles");
  Map long_sky = map;
  long_sky.sky.assign(5, 1);
  EXPECT_EQ(validate_map(long_sky).error(), "flag list longer than the map");
  Map top_room = map;
  top_room.upgrades = {{0, 13, 3}};
  EXPECT_TRUE(validate_map(top_room));
}

}  // namespace
}  // namespace vt
