// The player's Workers reach a free portal by walking and digging, and a map where
// rivers or rock cut every free portal off gets a ford of earth on the cheapest way.
#include "campaign/portal_way.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/builtin_campaign.h"
#include "campaign/coop_campaign.h"
#include "campaign/mission_setup.h"
#include "game/sides.h"
#include "i18n/i18n.h"
#include "storage/settings.h"

namespace vt {
namespace {

// A map drawn as rows: '#' rock, ':' earth, '~' water, '%' lava, '0' the player's
// floor, '.' nobody's floor, 'h' the heroes' floor, 'P' a free portal, 'R' a
// rival's portal. The drawing's outer ring is the inner ring of the map's two-tile
// frame: the map gets one more ring of rock around it.
Map drawn(std::vector<std::string> rows) {
  for (std::string& row : rows) row = "#" + row + "#";
  rows.insert(rows.begin(), std::string(rows[0].size(), '#'));
  rows.push_back(rows[0]);
  Map map;
  map.h = rows.size();
  map.w = rows[0].size();
  for (const std::string& row : rows) {
    for (const char c : row) {
      Tile t;
      t.h = 6.0f;
      switch (c) {
        case '#': t.k = TileKind::Rock; break;
        case ':': t.k = TileKind::Earth; break;
        case '~': t.k = TileKind::Water; break;
        case '%': t.k = TileKind::Lava; break;
        case '0': t.k = TileKind::Floor; t.o = Side::Player; break;
        case '.': t.k = TileKind::Floor; break;
        case 'h': t.k = TileKind::Floor; t.o = Side::Hero; break;
        case 'P': t.k = TileKind::Portal; break;
        case 'R': t.k = TileKind::Portal; t.o = Side::Rival1; break;
        default: ADD_FAILURE() << "unknown tile " << c;
      }
      map.t.push_back(t);
    }
  }
  return map;
}

// The map drawn back, earth where a ford was laid.
std::vector<std::string> drawing(const Map& map) {
  std::vector<std::string> rows(map.h, std::string(map.w, '?'));
  for (std::size_t i = 0; i < map.t.size(); ++i) {
    const Tile& t = map.t[i];
    char c = '?';
    switch (t.k) {
      case TileKind::Rock: c = '#'; break;
      case TileKind::Earth: c = ':'; break;
      case TileKind::Water: c = '~'; break;
      case TileKind::Lava: c = '%'; break;
      case TileKind::Floor: c = t.o == Side::Player ? '0' : t.o == Side::Hero ? 'h' : '.'; break;
      case TileKind::Portal: c = t.o == Side::None ? 'P' : 'R'; break;
      default: break;
    }
    rows[i / map.w][i % map.w] = c;
  }
  rows.erase(rows.begin());
  rows.pop_back();
  for (std::string& row : rows) row = row.substr(1, row.size() - 2);
  return rows;
}

struct FordCase {
  const char* name;
  std::vector<std::string> before, after;
  bool reachable_after;
};

TEST(PortalWay, FordsOpenOnlyWhereNoFreePortalIsWithinDig) {
  const std::vector<FordCase> cases = {
      {"portal in a river: the fewest drowned tiles become earth",
       {"##########", "##::~~::##", "#0::~P::.#", "#0::~~::##", "##########"},
       {"##########", "##::~~::##", "#0:::P::.#", "#0::~~::##", "##########"},
       true},
      {"a portal within dig keeps the map as it is",
       {"##########", "##::~~::##", "#0:::P~~.#", "#0::~~::##", "##########"},
       {"##########", "##::~~::##", "#0:::P~~.#", "#0::~~::##", "##########"},
       true},
      {"the nearer of two portals behind water or rock, by its cheapest ford",
       {"############", "#0:~P####~P#", "#0::#:::::##", "############"},
       {"############", "#0::P####~P#", "#0::#:::::##", "############"},
       true},
      {"lava and rock are forded as water is",
       {"#########", "#0:%#P:.#", "#########"},
       {"#########", "#0:::P:.#", "#########"},
       true},
      {"no way through the heroes' ground and the frame: nothing opened",
       {"#######", "#0:hP:#", "##:h::#", "#######"},
       {"#######", "#0:hP:#", "##:h::#", "#######"},
       false},
      {"a rival's portal is not the player's to reach",
       {"########", "#0::~R:#", "########"},
       {"########", "#0::~R:#", "########"},
       false},
  };
  for (const FordCase& c : cases) {
    SCOPED_TRACE(c.name);
    Map map = drawn(c.before);
    const bool before = portal_within_dig(map);
    const std::size_t opened = open_way_to_portal(map);
    EXPECT_EQ(drawing(map), c.after);
    EXPECT_EQ(portal_within_dig(map), c.reachable_after);
    EXPECT_EQ(opened > 0, !before && c.reachable_after);
  }
}

// Every story mission and every league mission, as it starts: the imps can dig to a
// portal of their own (the league's rivers drowned the portal on the player's bank
// in c02, c04, c06, c08, c10, c11, c12 and c15).
TEST(PortalWay, EveryMissionStartsWithAPortalWithinDig) {
  for (std::uint64_t pos = 0; pos < BUILTIN_MISSION_COUNT; ++pos) {
    const Game game = start_builtin_mission(pos, std::nullopt, false);
    // The one mission without a portal fields its creatures from the start list.
    if (game.map.portals.empty()) continue;
    EXPECT_TRUE(portal_within_dig(game.map)) << "story position " << pos;
  }
  choose_language("en");
  const CampaignDoc league = coop_campaign();
  for (std::size_t i = 0; i < league.missions.size(); ++i) {
    const std::optional<Game> game = league_world(league, i, 1, Settings{}.difficulty);
    ASSERT_TRUE(game);
    EXPECT_TRUE(portal_within_dig(game->map)) << league.missions[i].key;
  }
}

}  // namespace
}  // namespace vt
