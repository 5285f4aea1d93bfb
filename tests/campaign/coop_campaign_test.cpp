// The co-op league played as the game plays it: each mission started as a match
// beside the computer partner on side 2. Every goal is kept and within reach, the
// partner starts on clear ground and lives to play, and cheats win every mission.
// (The twenty-minute runs of every mission are ./dev soak's.)
#include "campaign/coop_campaign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <set>
#include <string>

#include "campaign/campaign_texts.h"
#include "campaign/goal_reach.h"
#include "economy/rival.h"
#include "economy/ai/think.h"
#include "economy/side_tally.h"
#include "game/cheat_play.h"
#include "game/rules.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/step.h"
#include "i18n/i18n.h"
#include "map/path.h"
#include "script/zones.h"
#include "storage/settings.h"

namespace vt {
namespace {

constexpr std::uint32_t SEED = 1;
constexpr std::size_t MISSIONS = 20;

const CampaignDoc& league() {
  static const CampaignDoc doc = [] {
    choose_language("en");
    return coop_campaign();
  }();
  return doc;
}

Game league_mission(std::size_t index) {
  std::optional<Game> world = league_world(league(), index, SEED, Settings{}.difficulty);
  EXPECT_TRUE(world) << league().missions[index].key;
  return world ? std::move(*world) : Game{};
}

const MasterState& partner(const Game& game) {
  const MasterState* state = parked_state(game, LEAGUE_PARTNER);
  EXPECT_NE(state, nullptr);
  static const MasterState none;
  return state ? *state : none;
}

TEST(CoopCampaign, EveryGoalIsKeptAndWithinReachOfThePlayer) {
  for (std::size_t i = 0; i < MISSIONS; ++i) {
    const MissionDoc& m = league().missions[i];
    SCOPED_TRACE(m.key);
    const Game game = league_mission(i);
    ASSERT_TRUE(game.mission);
    // Nothing the document asks for is dropped: c09 and c19 ask for nothing and are
    // won by their bosses.
    EXPECT_EQ(game.mission->goals.size(), parse_goals(m.goals).size());
    if (m.goals.empty()) {
      EXPECT_TRUE(mission_scripts_can_win(m.scripts));
    }
    goal_reach::expect_goals_within_reach(game, m.key);
  }
}

// The partner's start keeps its place in the north-east where that ground is clear.
// It moves where a fort's garrison (c10, c18, c19, c20: the second fort stands
// there), a dwarf colony (c03, c16), a pool (c11) or a pool of lava and a wild
// beast (c15) is; no raid zone lies within the reach of heroes' eyes of its core.
TEST(CoopCampaign, EveryPartnerStartsOnClearGround) {
  const std::set<std::string> moved = {"c03", "c08", "c10", "c11", "c12", "c15", "c16", "c18", "c19", "c20"};
  for (std::size_t i = 0; i < MISSIONS; ++i) {
    const MissionDoc& m = league().missions[i];
    SCOPED_TRACE(m.key);
    const Game game = league_mission(i);
    const TilePos core = partner(game).core;
    EXPECT_EQ(core != coop_start(LEAGUE_PARTNER, game.map.w, game.map.h), moved.contains(m.key))
        << "(" << core.x << ", " << core.y << ")";
    const float cx = static_cast<float>(core.x) + 1.5f, cy = static_cast<float>(core.y) + 1.5f;
    for (const Ent& u : game.ents) {
      if (!u.alive || !((u.hero && u.captive == 0) || u.side == SIDE_WILD)) continue;
      EXPECT_GE(std::hypot(u.x - cx, u.y - cy), 16.0f) << creature_kind_name(u.kind) << " at " << u.x << ", " << u.y;
    }
    for (const ZoneDoc& z : m.zones) {
      for (std::uint64_t t : zone_tiles(z)) {
        const TileXY p = tile_xy(t);
        const float x = static_cast<float>(p.x) + 0.5f, y = static_cast<float>(p.y) + 0.5f;
        EXPECT_GE(std::hypot(x - cx, y - cy), START_FOE_DISTANCE) << z.name << " at " << p.x << ", " << p.y;
      }
    }
  }
}

TEST(CoopCampaign, EveryMissionIsWonByCheats) {
  for (std::size_t i = 0; i < MISSIONS; ++i) {
    SCOPED_TRACE(league().missions[i].key);
    Game game = league_mission(i);
    play_by_cheats(game, 160);
    EXPECT_EQ(game.state, STATE_WON);
    ASSERT_TRUE(game.mission);
    for (const Goal& goal : game.mission->goals)
      EXPECT_TRUE(goal_met_any_side(game, goal.kind, goal.arg)) << goal_to_text(goal);
  }
}

// League mission 2 played from what the screen shows: the river drowns the portal on
// the player's bank, and a ford of earth leads to it. Marking only explored ground on
// a way from the player's ground to a free portal, with a Lair and a Garden on the
// first ground, fields creatures within ten minutes.
TEST(CoopCampaign, RiverPostFieldsCreaturesFromWhatTheScreenShows) {
  Game game = league_mission(1);
  const Map& map = game.map;
  ASSERT_EQ(map.explored.size(), map.t.size());
  // The shortest way over explored tiles the Workers walk or dig.
  const std::size_t n = map.t.size();
  std::vector<std::size_t> from(n, n);
  std::vector<bool> seen(n, false);
  std::deque<std::size_t> open;
  std::vector<std::size_t> floor;
  for (std::size_t i = 0; i < n; ++i)
    if (map.t[i].o == Side::Player && is_walkable_tile(map.t[i])) {
      seen[i] = true;
      open.push_back(i);
      if (map.t[i].k == TileKind::Floor) floor.push_back(i);
    }
  std::optional<std::size_t> portal;
  while (!open.empty() && !portal) {
    const std::size_t i = open.front();
    open.pop_front();
    const TileXY p = tile_xy(i);
    for (const Dir& d : DIRS4) {
      const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx, y = static_cast<std::int32_t>(p.y) + d.dy;
      if (!in_map(x, y) || seen[tile_index(x, y)] || !map.explored[tile_index(x, y)]) continue;
      const std::size_t j = tile_index(x, y);
      const Tile& t = map.t[j];
      seen[j] = true;
      if (t.k == TileKind::Portal && (t.o == Side::None || t.o == Side::Player)) {
        from[j] = i;
        portal = j;
        break;
      }
      if (t.o != Side::None && t.o != Side::Player) continue;
      if (!is_walkable_tile(t) && !worker_can_dig(t)) continue;
      from[j] = i;
      open.push_back(j);
    }
  }
  ASSERT_TRUE(portal) << "no way to a portal over what the screen shows";
  std::vector<Command> orders;
  for (std::size_t i = from[*portal]; i < n && from[i] < n; i = from[i]) {
    if (!worker_can_dig(map.t[i])) continue;
    const TileXY p = tile_xy(i);
    const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
    orders.push_back(Command{act::Dig{Rect{x, y, x, y}}, game.command_seq++, SIDE_PLAYER});
  }
  ASSERT_GE(floor.size(), 12u);
  for (std::size_t k = 0; k < 12; ++k) {
    const TileXY p = tile_xy(floor[k]);
    const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
    const auto room = static_cast<std::uint8_t>(k < 6 ? ROOM_LAIR : ROOM_FARM);
    orders.push_back(Command{act::Room{room, Rect{x, y, x, y}}, game.command_seq++, SIDE_PLAYER});
  }
  step_game(game, std::move(orders), 1);
  for (int second = 0; second < 600; ++second) step_game(game, {}, 50);
  ASSERT_EQ(game.state, STATE_PLAYING);
  const auto fielded = std::ranges::count_if(game.ents, [](const Ent& u) {
    return u.alive && !u.hero && u.side == SIDE_PLAYER && u.kind != CreatureKind::Worker;
  });
  EXPECT_GT(fielded, 0);
}

// The rally flag set beside each knights' tower of every mission with a Towers goal,
// at the start: the partner, whose army follows the flag, marks a way there that its
// army walks once the Workers have dug it, however sealed the fort.
TEST(CoopCampaign, ThePartnerDigsAWayToAFlagBesideEveryKnightsTower) {
  for (std::size_t i = 0; i < MISSIONS; ++i) {
    const Game world = league_mission(i);
    if (!world.mission || std::ranges::none_of(world.mission->goals, [](const Goal& g) { return g.kind == GoalKind::Towers; }))
      continue;
    SCOPED_TRACE(league().missions[i].key);
    const auto partner_rival = std::ranges::find(world.rivals, LEAGUE_PARTNER, &Rival::side);
    ASSERT_NE(partner_rival, world.rivals.end());
    const auto k = static_cast<std::size_t>(partner_rival - world.rivals.begin());
    for (const Tower& tower : world.towers) {
      if (!tower.hero) continue;
      const TileXY t = tile_xy(tower.tile);
      std::optional<std::size_t> flag;
      for (const Dir& d : DIRS4)
        if (!flag && is_walkable(world.map.t, static_cast<std::int32_t>(t.x) + d.dx, static_cast<std::int32_t>(t.y) + d.dy))
          flag = tile_index(static_cast<std::int32_t>(t.x) + d.dx, static_cast<std::int32_t>(t.y) + d.dy);
      ASSERT_TRUE(flag) << "open floor beside the tower at " << t.x << ", " << t.y;
      Game game = world;
      game.flag = *flag;
      game.rivals[k].think_t = 0.0f;
      swap_in_side(game, LEAGUE_PARTNER);
      rival_think(game, k);
      swap_in_side(game, SIDE_PLAYER);
      for (Tile& tile : game.map.t)
        if (tile.m && tile.mb == mark_code(static_cast<Side>(default_team(LEAGUE_PARTNER))))
          tile = Tile{.k = TileKind::Floor, .o = static_cast<Side>(default_team(LEAGUE_PARTNER))};
      const TilePos core = game.rivals[k].core;
      EXPECT_TRUE(find_walk_path(game.map.t, tile_index(core.x + 1, core.y + 3), *flag))
          << "the tower at " << t.x << ", " << t.y;
    }
  }
}

// Ten minutes of every mission with nobody playing at the player's side, whose core
// is kept whole (some missions' raids take an empty dungeon in three minutes): the
// partner digs, builds, summons and defends, and still has Workers and creatures of
// its own.
class CoopCampaignPartner : public ::testing::TestWithParam<std::size_t> {};

TEST_P(CoopCampaignPartner, HasWorkersAndCreaturesAtTenMinutes) {
  Game game = league_mission(GetParam());
  for (int second = 0; second < 600; ++second) {
    step_game(game, {}, 50);
    ASSERT_EQ(game.side, 0);
    game.core_hp = 2000.0f;
  }
  ASSERT_EQ(game.state, STATE_PLAYING);
  const SideTally tally = tally_side(game, LEAGUE_PARTNER);
  EXPECT_GT(tally.workers, 0u) << side_line(LEAGUE_PARTNER, tally);
  EXPECT_GT(tally.creatures, 0u) << side_line(LEAGUE_PARTNER, tally);
}

INSTANTIATE_TEST_SUITE_P(League, CoopCampaignPartner, ::testing::Range<std::size_t>(0, MISSIONS),
                         [](const auto& info) { return "c" + std::string(info.param < 9 ? "0" : "") +
                                                       std::to_string(info.param + 1); });

}  // namespace
}  // namespace vt
