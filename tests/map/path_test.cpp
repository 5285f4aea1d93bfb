#include "map/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <random>

#include "map_fixture.h"

namespace vt {
namespace {

using testing::DrawnMap;

std::size_t at(std::int32_t x, std::int32_t y) { return tile_index(x, y); }

// The cost of a walking path from start, recomputed from its steps.
std::uint32_t walk_cost(std::size_t start, const Path& path) {
  std::uint32_t cost = 0;
  std::size_t prev = start;
  for (std::size_t i : path) {
    const TileXY a = tile_xy(prev);
    const TileXY b = tile_xy(i);
    cost += (a.x != b.x && a.y != b.y) ? 14 : 10;
    prev = i;
  }
  return cost;
}

TEST(PathSearch, StartIsGoalGivesEmptyPathEvenInsideAWall) {
  DrawnMap m({"E.", ".."});
  EXPECT_EQ(find_path(m.tiles, at(0, 0), at(0, 0), false), Path{});
  EXPECT_EQ(find_dig_path(std::nullopt, m.tiles, at(0, 0), at(0, 0)), Path{});
}

TEST(PathSearch, OpenFloorTakesTheDiagonalsUnlessACornerIsBlocked) {
  DrawnMap m({"...", "...", "..."});
  auto open = find_walk_path_cost(m.tiles, at(0, 0), at(2, 2));
  ASSERT_TRUE(open);
  EXPECT_EQ(open->path, (Path{at(1, 1), at(2, 2)}));
  EXPECT_EQ(open->cost, 28u);

  m.at(1, 0) = testing::tile_from_char('E');
  auto blocked = find_walk_path_cost(m.tiles, at(0, 0), at(2, 2));
  ASSERT_TRUE(blocked);
  // The diagonal (0, 0) to (1, 1) would pass the earth: a straight step comes first.
  EXPECT_EQ(blocked->path, (Path{at(0, 1), at(1, 1), at(2, 2)}));
  EXPECT_EQ(blocked->cost, 34u);
}

TEST(PathSearch, WallGoalIsReachedOnlyBesideIt) {
  DrawnMap m({"....", ".#E.", "...."});
  EXPECT_EQ(find_walk_path(m.tiles, at(0, 0), at(2, 1)), std::nullopt);
  auto beside = find_path_beside(m.tiles, at(0, 0), at(2, 1));
  ASSERT_TRUE(beside);
  // Of the tiles beside it, (2, 0) is reached first (cost 20).
  EXPECT_EQ(beside->back(), at(2, 0));
}

// A tile keeps the first popped predecessor that offered its lowest cost, and equal
// costs leave the open list by smaller tile index: repeated calls agree, and of two
// equally near goals the one with the smaller index wins.
TEST(PathSearch, TiesGoToTheSmallerTileIndex) {
  DrawnMap m({"...", "...", "..."});
  // From the centre, the free Lair tiles at (1, 0) and (0, 1) are both 10 away: (1, 0) has the smaller index.
  m.at(1, 0).k = TileKind::Lair;
  m.at(0, 1).k = TileKind::Lair;
  EXPECT_EQ(find_nearest(m.tiles, at(1, 1), false, TileKind::Lair, Side::None), (Path{at(1, 0)}));
  // Diagonal neighbours (0, 0) and (2, 2) at cost 14 each: index 0 wins.
  m.at(1, 0).k = TileKind::Floor;
  m.at(0, 1).k = TileKind::Floor;
  m.at(2, 2).k = TileKind::Lair;
  m.at(0, 0).k = TileKind::Lair;
  EXPECT_EQ(find_nearest(m.tiles, at(1, 1), false, TileKind::Lair, Side::None), (Path{at(0, 0)}));
  // A bed with an owner is not free.
  m.at(0, 0).b = 4;
  EXPECT_EQ(find_free_bed(m.tiles, at(1, 1), false, TileKind::Lair, Side::None), (Path{at(2, 2)}));
  // Equal-cost detours: around a rock from (0, 1) to (2, 1) the north and the south way both cost 40.
  m.at(1, 1).k = TileKind::Rock;
  m.at(2, 2).k = TileKind::Floor;
  m.at(0, 0).k = TileKind::Floor;
  const auto detour = find_walk_path(m.tiles, at(0, 1), at(2, 1));
  EXPECT_EQ(detour, (Path{at(0, 0), at(1, 0), at(2, 0), at(2, 1)}));
  EXPECT_EQ(find_walk_path(m.tiles, at(0, 1), at(2, 1)), detour);
  // From (1, 0) to (1, 2) the east way is explored first, but the west way's last
  // tile (0, 2) has the smaller index than (2, 2) at the same cost, so it is the
  // predecessor of the goal.
  const auto west = find_walk_path(m.tiles, at(1, 0), at(1, 2));
  EXPECT_EQ(west, (Path{at(0, 0), at(0, 1), at(0, 2), at(1, 2)}));
}

struct GateCase {
  const char* name;
  char middle;
  bool walker_passes;
  bool flyer_passes;
};

TEST(PathSearch, DoorsDrawbridgesWaterAndLava) {
  const GateCase cases[] = {
      {"unlocked door", 'D', true, true},   {"locked door", 'd', false, false},
      {"lowered drawbridge", 'B', true, true}, {"raised drawbridge", 'b', false, false},
      {"water", 'W', false, true},          {"lava", 'L', false, true},
      {"earth", 'E', false, false},
  };
  for (const GateCase& c : cases) {
    DrawnMap m({std::string("#.") + c.middle + ".#"});
    EXPECT_EQ(find_walk_path(m.tiles, at(1, 0), at(3, 0)).has_value(), c.walker_passes) << c.name;
    EXPECT_EQ(find_fly_path(m.tiles, at(1, 0), at(3, 0)).has_value(), c.flyer_passes) << c.name;
    EXPECT_EQ(find_path(m.tiles, at(1, 0), at(3, 0), true).has_value(), c.flyer_passes) << c.name;
  }
}

TEST(PathSearch, WalkersDoNotCutCornersPastWaterButFlyersDo) {
  DrawnMap m({"..", "W."});
  EXPECT_EQ(find_walk_path(m.tiles, at(0, 0), at(1, 1)), (Path{at(1, 0), at(1, 1)}));
  EXPECT_EQ(find_fly_path(m.tiles, at(0, 0), at(1, 1)), (Path{at(1, 1)}));
}

struct DigCase {
  const char* name;
  std::vector<std::string> rows;  // from the left end of the middle row to its right end
  std::uint32_t cost;
};

TEST(PathSearch, DigCosts) {
  const DigCase cases[] = {
      {"earth, earth, reinforced", {"#####", ".EER.", "#####"}, 70 + 70 + 700 + 10},
      {"gold", {"###", ".G.", "###"}, 120 + 10},
      {"steel", {"###", ".S.", "###"}, 3000 + 10},
      {"door", {"###", ".d.", "###"}, 100 + 10},
      {"tree and mushroom", {"####", ".TM.", "####"}, 60 + 60 + 10},
      {"lowered drawbridge", {"###", ".B.", "###"}, 10 + 10},
  };
  for (const DigCase& c : cases) {
    DrawnMap m(c.rows);
    const auto w = static_cast<std::int32_t>(c.rows[0].size());
    const std::size_t start = at(0, 1);
    const std::size_t goal = at(w - 1, 1);
    auto path = find_dig_path(std::nullopt, m.tiles, start, goal);
    ASSERT_TRUE(path) << c.name;
    std::uint32_t cost = 0;
    for (std::size_t i : *path) cost += dig_cost(m.tiles[i]);  // all steps are straight here
    EXPECT_EQ(cost, c.cost) << c.name;
    EXPECT_EQ(path->size(), static_cast<std::size_t>(w - 1)) << c.name;
  }
}

TEST(PathSearch, DiggingRefusesImpassableKinds) {
  for (char wall : {'#', 'C', 'W', 'L', 'b'}) {
    DrawnMap m({"###", std::string(".") + wall + ".", "###"});
    EXPECT_EQ(find_dig_path(std::nullopt, m.tiles, at(0, 1), at(2, 1)), std::nullopt) << wall;
  }
}

TEST(PathSearch, DiggingNeverStepsDiagonallyIntoWallsOrPastDoors) {
  // Diagonal into earth would cost 14 + 70; the search must go straight twice.
  DrawnMap m({".#", "#E"});
  m.at(1, 0).k = TileKind::Floor;
  auto path = find_dig_path(std::nullopt, m.tiles, at(0, 0), at(1, 1));
  EXPECT_EQ(path, (Path{at(1, 0), at(1, 1)}));

  DrawnMap door({"..", "D."});
  auto past_door = find_dig_path(std::nullopt, door.tiles, at(0, 0), at(1, 1));
  EXPECT_EQ(past_door, (Path{at(1, 0), at(1, 1)}));
  auto open = find_dig_path(std::nullopt, door.tiles, at(1, 0), at(0, 1));
  // Never diagonally into the door either: two straight ways of 110, the one by index 0 wins.
  EXPECT_EQ(open, (Path{at(0, 0), at(0, 1)}));
}

TEST(PathSearch, DigPathKeepsAPathFoundFirst) {
  DrawnMap m({"...", "..."});
  const Path given = {at(2, 0), at(2, 1)};
  EXPECT_EQ(find_dig_path(given, m.tiles, at(0, 0), at(1, 1)), given);
}

TEST(PathSearch, DigPathToCoreEndsBesideThePlayersCore) {
  DrawnMap m({"....E", "EEEEE", "..CC."});
  m.at(3, 2).o = Side::Rival1;
  auto path = find_dig_path_to_core(m.tiles, at(0, 0));
  ASSERT_TRUE(path);
  EXPECT_TRUE(core_next_to(m.tiles, path->back(), Side::Player));
  EXPECT_EQ(path->back(), at(2, 1));
}

TEST(PathSearch, TreasuryWithGold) {
  DrawnMap m({"t...C", "....C"});
  m.at(0, 0).o = Side::Player;
  // No gold on the treasury: with no treasury room at all the core serves.
  EXPECT_EQ(find_treasury_with_gold(m.tiles, at(1, 1), false, Side::Player, false)->back(), at(3, 1));
  // The side owns a treasury tile, so the core is no goal; the empty treasury is none either.
  EXPECT_EQ(find_treasury_with_gold(m.tiles, at(1, 1), false, Side::Player, true), std::nullopt);
  m.at(0, 0).g = 5;
  EXPECT_EQ(find_treasury_with_gold(m.tiles, at(1, 1), false, Side::Player, true)->back(), at(0, 0));
  EXPECT_EQ(find_treasury_with_gold(m.tiles, at(1, 1), false, Side::Rival1, true), std::nullopt);
  // A rival without a treasury is paid at its own core, never at the player's.
  EXPECT_EQ(find_treasury_with_gold(m.tiles, at(1, 1), false, Side::Rival1, false), std::nullopt);
  m.at(4, 1).o = Side::Rival1;
  EXPECT_EQ(find_treasury_with_gold(m.tiles, at(1, 1), false, Side::Rival1, false)->back(), at(3, 1));
}

TEST(PathSearch, GuardPostFreeOrOwnReservation) {
  DrawnMap m({"....."});
  m.at(1, 0) = Tile{.k = TileKind::GuardPost, .o = Side::Player, .r = 3};
  m.at(4, 0) = Tile{.k = TileKind::GuardPost, .o = Side::Player};
  EXPECT_EQ(find_guard_post(m.tiles, at(0, 0), Side::Player, 8)->back(), at(4, 0));
  EXPECT_EQ(find_guard_post(m.tiles, at(0, 0), Side::Player, 3)->back(), at(1, 0));
  EXPECT_EQ(find_guard_post(m.tiles, at(0, 0), Side::Rival2, 3), std::nullopt);
}

TEST(PathSearch, PointGoalsAndCallerGoals) {
  DrawnMap m({"......", "......"});
  const TilePos captive[] = {{5, 1}};
  EXPECT_EQ(find_captive_hero(m.tiles, at(0, 0), captive)->back(), at(4, 0));
  EXPECT_EQ(find_captive_hero(m.tiles, at(0, 0), {}), std::nullopt);
  EXPECT_EQ(find_tower_to_repair(m.tiles, at(0, 0), captive)->back(), at(4, 0));

  const std::vector<WallPlan> plans = {{at(3, 1), 0}};
  EXPECT_EQ(find_wall_plan_spot(m.tiles, at(0, 0), plans, 0, 1)->back(), at(2, 1));
  EXPECT_EQ(find_wall_plan_spot(m.tiles, at(0, 0), plans, 2, 1), std::nullopt);

  std::vector<std::size_t> asked;
  auto goal = [&](std::size_t i) {
    asked.push_back(i);
    return i == at(2, 0);
  };
  EXPECT_EQ(find_claim_spot(m.tiles, at(0, 0), goal), (Path{at(1, 0), at(2, 0)}));
  EXPECT_EQ(asked.front(), at(0, 0)) << "the start is tested first";
  EXPECT_EQ(find_march_route(m.tiles, at(0, 0), false, [](std::size_t) { return false; }), std::nullopt);
}

// Kept-off tiles are never stepped onto, the goal included; a way round through a
// gap is taken; the start is left freely even when it is kept off itself.
TEST(PathSearch, KeptOffGroundIsWalkedRoundNeverInto) {
  DrawnMap m({"......", "......", "......"});
  std::vector<std::uint8_t> mask(m.tiles.size(), 0);
  const KeepOff keep_off{mask, 0x01};
  for (std::int32_t y = 0; y < 3; ++y) mask[at(2, y)] = 0x01;  // a band across the map at x 2
  auto reach = [&](std::size_t start, std::size_t goal) {
    return find_nearest_where(m.tiles, start, false, [goal](std::size_t i) { return i == goal; }, keep_off);
  };
  EXPECT_EQ(reach(at(0, 1), at(5, 1)), std::nullopt) << "the band closes the way";
  EXPECT_EQ(reach(at(0, 1), at(2, 1)), std::nullopt) << "a goal on the band is never reached";
  EXPECT_EQ(find_walk_path_cost(m.tiles, at(0, 1), at(2, 1), keep_off), std::nullopt);
  const KeepOff other_bit{mask, 0x04};
  EXPECT_EQ(find_nearest_where(m.tiles, at(0, 1), false, [&](std::size_t i) { return i == at(5, 1); }, other_bit)
                ->size(),
            5u)
      << "another side's bit keeps nothing off";
  EXPECT_EQ(reach(at(2, 1), at(5, 1))->size(), 3u) << "a walker standing on the band walks off it";
  mask[at(2, 2)] = 0;  // a gap at the bottom
  const auto round = reach(at(0, 1), at(5, 1));
  ASSERT_TRUE(round);
  EXPECT_NE(std::find(round->begin(), round->end(), at(2, 2)), round->end());
  for (std::size_t i : *round) EXPECT_FALSE(keep_off.holds(i));
  const std::vector<std::uint8_t> short_mask(3, 0xff);
  EXPECT_TRUE(find_claim_spot(m.tiles, at(0, 1), [&](std::size_t i) { return i == at(5, 1); },
                              KeepOff{short_mask, 0x01}))
      << "a mask not sized to the map keeps nothing off";
}

TEST(PathSearch, GoalTestMaySearchAgain) {
  DrawnMap m({"....", "...."});
  auto goal = [&](std::size_t i) {
    auto inner = find_walk_path(m.tiles, i, at(3, 1));
    return inner && inner->size() == 1;
  };
  EXPECT_EQ(find_reinforce_spot(m.tiles, at(0, 0), goal)->back(), at(2, 0));
  EXPECT_EQ(find_walk_path(m.tiles, at(0, 0), at(3, 0))->size(), 3u);
}

// --- Rival routes

TEST(PathSearch, RivalRouteNeedsAWalkableStart) {
  DrawnMap m({"EEEEE", "EEEEE", "EE.EE", "EEEEE", "EEEEE"});
  const auto before = m.tiles;
  const std::vector<std::uint8_t> reach(m.tiles.size(), 1);
  find_rival_route(m.tiles, TilePos{2, 2}, Side::Player, TilePos{0, 0}, Side::Rival1, reach);
  EXPECT_EQ(m.tiles, before);
}

TEST(PathSearch, RivalRouteMarksTheTunnelAndTheTouchedVein) {
  DrawnMap m({"##GG###",
              "..GE...",
              "##G####",
              "#######"});
  m.at(2, 2).o = Side::Player;  // owned ore beside the route stays unmarked
  const std::vector<std::uint8_t> reach(m.tiles.size(), 1);
  // Nothing of the target team and a target box outside the map: no route, no marks.
  find_rival_route(m.tiles, TilePos{0, 3}, Side::Hero, TilePos{20, 20}, Side::Rival1, reach);
  for (const Tile& t : m.tiles) EXPECT_FALSE(t.m);

  // Origin (0, 3): the start is (0, 1); the box around (5, 1) holds the floor at (4, 1).
  find_rival_route(m.tiles, TilePos{0, 3}, Side::Hero, TilePos{5, 1}, Side::Rival1, reach);
  std::vector<std::size_t> marked;
  for (std::size_t i = 0; i < m.tiles.size(); ++i) {
    if (!m.tiles[i].m) continue;
    EXPECT_EQ(m.tiles[i].mb, mark_code(Side::Rival1));
    marked.push_back(i);
  }
  // The gold and earth of the tunnel, then the unowned gold touching the marked gold.
  EXPECT_EQ(marked, (std::vector<std::size_t>{at(2, 0), at(3, 0), at(2, 1), at(3, 1)}));
}

TEST(PathSearch, RivalRouteRespectsOtherMarksOwnersAndReach) {
  DrawnMap m({"#######",
              "#######",
              ".EEEEE."});
  m.at(1, 2).o = Side::Player;  // another master's earth
  m.at(2, 2).m = true;          // already marked by another side
  m.at(2, 2).mb = mark_code(Side::Rival2);
  m.at(3, 2).o = Side::Player;  // reinforced walls are fair game whoever owns them
  m.at(3, 2).rf = true;
  std::vector<std::uint8_t> reach(m.tiles.size(), 1);
  reach.resize(at(5, 2));  // (5, 2) lies beyond the reach field
  find_rival_route(m.tiles, TilePos{0, 0}, Side::Rival3, TilePos{5, 1}, Side::Rival1, reach);
  const std::uint8_t ours = mark_code(Side::Rival1);
  EXPECT_FALSE(m.at(1, 2).m);
  EXPECT_EQ(m.at(2, 2).mb, mark_code(Side::Rival2));
  EXPECT_TRUE(m.at(3, 2).m && m.at(3, 2).mb == ours);
  EXPECT_TRUE(m.at(4, 2).m && m.at(4, 2).mb == ours);
  EXPECT_FALSE(m.at(5, 2).m);
}

// --- Equivalence with a plain reading of the search on random maps

// A straightforward Dijkstra with per-call arrays and the standard priority queue;
// the fast search must give exactly its paths.
std::optional<Path> reference_search(const std::vector<Tile>& tiles, std::size_t start, bool dig, bool flyer,
                                     const std::function<bool(std::size_t)>& goal) {
  const auto w = static_cast<std::int32_t>(map_size().w);
  const auto h = static_cast<std::int32_t>(map_size().h);
  auto kind = [&](std::int32_t x, std::int32_t y) { return tiles[tile_index(x, y)].k; };
  auto walk_ok = [&](std::int32_t x, std::int32_t y) {
    const Tile& t = tiles[tile_index(x, y)];
    if (kind_in(PASSABLE_KINDS, t.k)) return true;
    if ((t.k == TileKind::Door || t.k == TileKind::Drawbridge) && (t.rs & 1) == 0) return true;
    return flyer && (t.k == TileKind::Water || t.k == TileKind::Lava);
  };
  auto dig_straight = [&](std::int32_t x, std::int32_t y) -> std::uint32_t {
    const Tile& t = tiles[tile_index(x, y)];
    switch (t.k) {
      case TileKind::Rock: case TileKind::Core: case TileKind::Tower: case TileKind::Water: case TileKind::Lava:
        return 0;
      case TileKind::Earth: return t.rf ? 700 : 70;
      case TileKind::Gold: case TileKind::Silver: case TileKind::Ruby: case TileKind::Diamond: return 120;
      case TileKind::Steel: return 3000;
      case TileKind::Door: return 100;
      case TileKind::Mushroom: case TileKind::Tree: return 60;
      case TileKind::Drawbridge: return (t.rs & 1) ? 0 : 10;
      default: return 10;
    }
  };
  auto corner_blocks = [&](std::int32_t x, std::int32_t y) {
    const Tile& t = tiles[tile_index(x, y)];
    return kind_in(CORNER_BLOCKING_KINDS, kind(x, y)) || (t.k == TileKind::Drawbridge && (t.rs & 1));
  };
  const std::size_t n = tiles.size();
  std::vector<std::uint32_t> best(n, UINT32_MAX);
  std::vector<std::size_t> prev(n, SIZE_MAX);
  using Entry = std::pair<std::uint32_t, std::size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  best[start] = 0;
  open.push({0, start});
  while (!open.empty()) {
    const auto [cost, i] = open.top();
    open.pop();
    if (cost > best[i]) continue;
    if (goal(i)) {
      Path path;
      for (std::size_t j = i; j != start; j = prev[j]) path.push_back(j);
      return Path(path.rbegin(), path.rend());
    }
    const auto x = static_cast<std::int32_t>(tile_xy(i).x);
    const auto y = static_cast<std::int32_t>(tile_xy(i).y);
    for (std::size_t d = 0; d < 8; ++d) {
      const std::int32_t nx = x + DIRS8[d].dx;
      const std::int32_t ny = y + DIRS8[d].dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      std::uint32_t step = 0;
      if (dig) {
        step = dig_straight(nx, ny);
        if (d >= 4) step = (step == 10 && !corner_blocks(nx, y) && !corner_blocks(x, ny)) ? 14 : 0;
      } else if (walk_ok(nx, ny)) {
        step = d < 4 ? 10 : (walk_ok(nx, y) && walk_ok(x, ny) ? 14 : 0);
      }
      if (step == 0) continue;
      const std::size_t j = tile_index(nx, ny);
      if (cost + step < best[j]) {
        best[j] = cost + step;
        prev[j] = i;
        open.push({cost + step, j});
      }
    }
  }
  return std::nullopt;
}

TEST(PathSearch, SameResultsAsAPlainDijkstraOnRandomMaps) {
  std::mt19937 rng(12345);
  const char palette[] = "....................EEERGSWLDdBbTMC#";
  int found = 0;
  for (int round = 0; round < 40; ++round) {
    const std::int32_t w = 5 + static_cast<std::int32_t>(rng() % 20);
    const std::int32_t h = 5 + static_cast<std::int32_t>(rng() % 20);
    std::vector<std::string> rows(h);
    for (auto& row : rows) {
      for (std::int32_t x = 0; x < w; ++x) row += palette[rng() % (sizeof(palette) - 1)];
    }
    DrawnMap m(rows);
    for (int q = 0; q < 10; ++q) {
      const std::size_t s = rng() % m.tiles.size();
      const std::size_t g = rng() % m.tiles.size();
      auto is_goal = [g](std::size_t i) { return i == g; };
      EXPECT_EQ(find_walk_path(m.tiles, s, g), reference_search(m.tiles, s, false, false, is_goal));
      EXPECT_EQ(find_fly_path(m.tiles, s, g), reference_search(m.tiles, s, false, true, is_goal));
      EXPECT_EQ(find_dig_path(std::nullopt, m.tiles, s, g), reference_search(m.tiles, s, true, false, is_goal));
      auto walked = find_walk_path_cost(m.tiles, s, g);
      found += walked.has_value();
      if (walked) {
        EXPECT_EQ(walked->cost, walk_cost(s, walked->path));
      }
      auto near_core = [&](std::size_t i) { return core_next_to(m.tiles, i, Side::Player).has_value(); };
      EXPECT_EQ(find_dig_path_to_core(m.tiles, s), reference_search(m.tiles, s, true, false, near_core));
      auto free_floor = [&](std::size_t i) { return m.tiles[i].k == TileKind::Floor && m.tiles[i].b == 0; };
      EXPECT_EQ(find_nearest(m.tiles, s, true, TileKind::Floor, Side::None),
                reference_search(m.tiles, s, false, true, free_floor));
      EXPECT_EQ(find_nearest(m.tiles, s, false, TileKind::Floor, Side::Player), std::nullopt);
    }
  }
  EXPECT_GT(found, 100) << "the random maps should hold reachable goals";
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Wide open ground gives long frontiers (large buckets of equal cost); steel gives
// costs that wrap the bucket ring many times over.
TEST(PathSearch, SameResultsAsAPlainDijkstraOnLargeMaps) {
  std::mt19937 rng(777);
  for (const char* palette : {"..................#EW", "....EEEESSG#"}) {
    const std::size_t kinds = std::string_view(palette).size();
    std::vector<std::string> rows(90, std::string(110, '.'));
    for (auto& row : rows) {
      for (char& c : row) c = palette[rng() % kinds];
    }
    DrawnMap m(rows);
    for (int q = 0; q < 4; ++q) {
      const std::size_t s = rng() % m.tiles.size();
      const std::size_t g = rng() % m.tiles.size();
      auto is_goal = [g](std::size_t i) { return i == g; };
      EXPECT_EQ(find_walk_path(m.tiles, s, g), reference_search(m.tiles, s, false, false, is_goal));
      EXPECT_EQ(find_dig_path(std::nullopt, m.tiles, s, g), reference_search(m.tiles, s, true, false, is_goal));
    }
  }
}

}  // namespace
}  // namespace vt
