// Heroes dig from where they come to the player's Soul Core on every generated world:
// where rivers and rock cut the way, a ford is opened, and sound maps stay as they are.
#include "mapgen/hero_way.h"

#include <gtest/gtest.h>

#include <string>

#include "base/num.h"
#include "campaign/builtin_campaign.h"
#include "campaign/coop_campaign.h"
#include "campaign/mission_setup.h"
#include "game/waves.h"
#include "i18n/i18n.h"
#include "map/path.h"
#include "storage/settings.h"

namespace vt {
namespace {

bool core_within_dig(const Map& map, std::int32_t x, std::int32_t y) {
  return in_map(x, y) && find_dig_path_to_core(map.t, tile_index(x, y), Side::Player).has_value();
}

// A 24 x 11 map in a rock frame: the player's core at the west, ground for the
// heroes at the east, and between them a river from frame to frame with a wall of
// rock along its east bank, as a river whose bridges land in rock pockets leaves it.
Map cut_map(bool bridged) {
  set_map_size(24, 11);
  Map map;
  map.w = 24;
  map.h = 11;
  map.t.resize(24 * 11);
  for (std::int32_t y = 0; y < 11; ++y) {
    for (std::int32_t x = 0; x < 24; ++x) {
      Tile& t = map.t[tile_index(x, y)];
      const bool frame = x < 2 || y < 2 || x > 21 || y > 8;
      t.k = frame || x == 12 ? TileKind::Rock : x == 11 ? TileKind::Water : TileKind::Earth;
      if (x >= 3 && x <= 5 && y >= 4 && y <= 6) {
        t.k = TileKind::Core;
        t.o = Side::Player;
      }
    }
  }
  if (bridged) {
    map.t[tile_index(11, 5)].k = TileKind::Bridge;
    map.t[tile_index(12, 5)].k = TileKind::Floor;
  }
  return map;
}

TEST(HeroWay, AFordOpensOnlyWhereNoWayIsDug) {
  Map cut = cut_map(false);
  ASSERT_FALSE(core_within_dig(cut, 18, 5));
  EXPECT_EQ(open_way_to_core(cut, tile_index(18, 5)), 2u);  // one tile of rock, one of water
  EXPECT_TRUE(core_within_dig(cut, 18, 5));
  for (std::int32_t y = 0; y < 11; ++y) {
    EXPECT_EQ(cut.t[tile_index(0, y)].k, TileKind::Rock);  // the frame stays shut
    EXPECT_EQ(cut.t[tile_index(1, y)].k, TileKind::Rock);
  }

  Map bridged = cut_map(true);
  const std::vector<Tile> before = bridged.t;
  EXPECT_EQ(open_way_to_core(bridged, tile_index(18, 5)), 0u);
  EXPECT_TRUE(std::ranges::equal(bridged.t, before, [](const Tile& a, const Tile& b) { return a.k == b.k; }));
}

TEST(HeroWay, TowersAcrossTheWayAreNeverOpened) {
  Map map = cut_map(false);
  // A line of towers from frame to frame: no ford opens a tower.
  for (std::int32_t y = 2; y <= 8; ++y) map.t[tile_index(15, y)].k = TileKind::Tower;
  EXPECT_EQ(open_way_to_core(map, tile_index(18, 5)), 0u);
}

// Waves leave the gate (or the corner of a map without one) of every story mission
// that has a gate or waves, and of every league mission; the league's raiders leave
// its three zones. From each of them the heroes can dig to the core (the league's
// "Hold the Line" and story position 25 had none: their waves stood at the gate).
TEST(HeroWay, EveryMissionsHeroesCanDigToTheCore) {
  const std::vector<MissionSpec> missions = builtin_missions();
  for (std::uint64_t pos = 0; pos < BUILTIN_MISSION_COUNT; ++pos) {
    const MissionSpec& spec = missions[pos];
    const bool fort_gate = std::ranges::any_of(spec.forts, [](const FortSpec& f) { return f.gate; });
    if (!spec.gate && !spec.waves && !fort_gate) continue;
    const Game game = start_builtin_mission(pos, std::nullopt, false);
    const TilePos o = wave_origin(game);
    EXPECT_TRUE(core_within_dig(game.map, o.x + 1, o.y + 1)) << "story position " << pos;
  }
  choose_language("en");
  const CampaignDoc league = coop_campaign();
  for (std::size_t i = 0; i < league.missions.size(); ++i) {
    const std::optional<Game> game = league_world(league, i, 1, Settings{}.difficulty);
    ASSERT_TRUE(game);
    const MissionDoc& m = league.missions[i];
    if (m.waves) {
      const TilePos o = wave_origin(*game);
      EXPECT_TRUE(core_within_dig(game->map, o.x + 1, o.y + 1)) << m.key << " gate";
    }
    for (const ZoneDoc& z : m.zones) {
      const auto x = sat_cast<std::int32_t>((z.from->first + z.to->first) * 0.5f);
      const auto y = sat_cast<std::int32_t>((z.from->second + z.to->second) * 0.5f);
      EXPECT_TRUE(core_within_dig(game->map, x, y)) << m.key << " zone " << z.name;
    }
  }
}

}  // namespace
}  // namespace vt
