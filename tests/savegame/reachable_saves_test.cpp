// Every save the game writes, it reads back: worlds at the limits of what a loaded
// world may hold (edge_worlds.h), played with hero waves and mission scripts. Each
// save written along the way passes the loader's checks, and a game loaded from one
// goes on as if never saved. The wider sweep of sizes runs in the soak
// (savecheck --edges).
#include <gtest/gtest.h>

#include <string>

#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "map/map_fixture.h"
#include "savegame/edge_worlds.h"

namespace vt {
namespace {

// The smallest maps, a thin strip each way and a small square: every layout of the
// core, gate, portals and treasures on the edges and in the corners.
TEST(SavegameReachable, EdgeWorldsSaveLoadAndPlayOnEqual) {
  testing::MapSizeGuard guard(64, 64);
  const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 1}, {12, 2}, {2, 9}, {3, 3}, {7, 5}};
  for (const auto& [w, h] : sizes) {
    for (std::uint32_t layout = 0; layout < EDGE_LAYOUTS; ++layout) {
      const EdgeWorld world = edge_world(w, h, layout, 40 + layout);
      EXPECT_EQ(saves_read_back(world, 24, 3), "") << world.name;
    }
  }
}

// The worlds of a field report: five level-0 Arrow towers on a map two rows high, and
// the tutorial whose knights' zone was moved onto the map's rock frame.
TEST(SavegameReachable, ReportedWorldsSaveLoadAndPlayOnEqual) {
  testing::MapSizeGuard guard(64, 64);
  EXPECT_EQ(saves_read_back(two_row_towers(), 40, 2), "");

  CampaignDoc doc = tutorial_campaign();
  MissionDoc& mission = doc.missions.at(0);
  for (ZoneDoc& zone : mission.zones)
    if (zone.name == "knights") zone.at->first = 1.0f;
  EdgeWorld tutorial{"tutorial, knights at the edge", start_doc_mission(mission, 0, 1, false), std::nullopt, 1};
  EXPECT_EQ(saves_read_back(tutorial, 40, 5), "");
}

}  // namespace
}  // namespace vt
