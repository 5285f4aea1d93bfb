#include "game/workers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/commands.h"
#include "game/dig.h"
#include "game/searches.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/unit_update.h"
#include "game/world.h"
#include "game/world_tick.h"
#include "game_fixture.h"

namespace vt {
namespace workers_test {  // named: its using-declarations stay inside it in a batch

using enum TileKind;

// The pocket fixture with its floor already claimed and a block of earth east of it
// (x 38..41, y 28..34) holding one gold tile.
Game claimed_pocket_with_earth() {
  Map map = testing::pocket_map();
  for (Tile& t : map.t)
    if (t.k == Floor) t.o = Side::Player;
  for (std::int32_t y = 28; y <= 34; ++y)
    for (std::int32_t x = 38; x <= 41; ++x) map.t[tile_index(x, y)] = Tile{.k = Earth, .h = 2.0f};
  map.t[tile_index(39, 31)] = Tile{.k = Gold, .h = 2.0f, .g = 60};
  return new_game(std::move(map), 7);
}

void run_seconds(Game& game, float seconds) {
  step_game(game, {}, static_cast<std::uint32_t>(seconds / TICK));
}

TEST(GameWorkers, DigRectangleIsDugClaimedMinedAndLit) {
  Game game = claimed_pocket_with_earth();
  const float gold_before = game.gold;
  step_game(game, {Command{act::Dig{Rect{38, 30, 40, 32}}, 0, 0}}, 0);
  for (std::int32_t y = 30; y <= 32; ++y)
    for (std::int32_t x = 38; x <= 40; ++x) ASSERT_TRUE(game.map.t[tile_index(x, y)].m);

  run_seconds(game, 60.0f);

  for (std::int32_t y = 30; y <= 32; ++y) {
    for (std::int32_t x = 38; x <= 40; ++x) {
      const Tile& t = game.map.t[tile_index(x, y)];
      EXPECT_EQ(t.k, Floor) << x << "," << y;
      EXPECT_EQ(t.o, Side::Player) << x << "," << y;
      EXPECT_FALSE(t.m);
    }
  }
  // The ore came home: 60 gold of the vein lie in the treasury.
  EXPECT_FLOAT_EQ(game.gold, gold_before + 60.0f);
  for (const Ent& u : game.ents) EXPECT_EQ(u.carry, 0);
  // Torches hang on the walls of the new ground.
  const bool lit = std::any_of(game.torches.begin(), game.torches.end(), [](const Torch& torch) {
    if (torch.stand) return false;
    const auto [x, y] = tile_xy(torch.wall);
    const std::int32_t fx = static_cast<std::int32_t>(x) + DIRS4[torch.dir % 4].dx;
    const std::int32_t fy = static_cast<std::int32_t>(y) + DIRS4[torch.dir % 4].dy;
    return fx >= 38 && fx <= 40 && fy >= 30 && fy <= 32;
  });
  EXPECT_TRUE(lit);
  // No reservation is left behind once the work is done.
  for (const Tile& t : game.map.t) EXPECT_EQ(t.r, 0u);
}

// A tunnel dug toward a portal that ends a tile short of it, or at its corner, never
// lets the Workers claim it (they claim from ground beside a side), and a mission
// with no other way to creatures was lost with nothing saying so. East of the pocket:
// two columns of earth (x 38, 39), then a portal (x 40..42, y 30..32).
TEST(GameWorkers, ATunnelThatStopsShortOfAPortalSaysSo) {
  struct Case {
    const char* what;
    std::vector<Rect> marks;
    Side portal_owner;
    bool said;
  };
  const Case cases[] = {
      {"one tile short", {Rect{38, 31, 38, 31}}, Side::None, true},
      {"up to the portal's side", {Rect{38, 31, 39, 31}}, Side::None, false},
      {"up to the portal's corner", {Rect{38, 29, 39, 29}}, Side::None, true},
      {"short of a portal already the player's", {Rect{38, 31, 38, 31}}, Side::Player, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game = claimed_pocket_with_earth();
    game.map.t[tile_index(39, 31)] = Tile{.k = Earth, .h = 2.0f};
    for (std::int32_t y = 30; y <= 32; ++y)
      for (std::int32_t x = 40; x <= 42; ++x) game.map.t[tile_index(x, y)] = Tile{.k = Portal, .o = c.portal_owner};
    game.map.portals = {TilePos{40, 30}};
    std::vector<Command> marks;
    for (const Rect& r : c.marks) marks.push_back(Command{act::Dig{r}, game.command_seq++, 0});
    step_game(game, marks, 0);
    bool said = false;
    for (int second = 0; second < 60; ++second) {
      run_seconds(game, 1.0f);
      said = said || std::ranges::any_of(game.messages, [](const Message& m) { return m.key == "msg.portal_short"; });
      game.messages.clear();
    }
    for (const Rect& r : c.marks) EXPECT_EQ(game.map.t[tile_index(r.x1, r.y1)].k, Floor) << "the marks were dug";
    EXPECT_EQ(said, c.said);
  }
}

// The Workers reinforce the earth beside their floor, the one wall before a portal's
// room too; the portal then stays nobody's a tile away, and a league mission was lost
// with nothing saying why. East of the pocket: a wall (x 38), a room of nobody's floor
// (x 39) and a portal (x 40..42, y 30..32); the room's own way round, a portal already
// held, or a room without a portal say nothing.
TEST(GameWorkers, AWallReinforcedBeforeAPortalsRoomSaysSo) {
  struct Case {
    const char* what;
    bool portal;
    Side portal_owner;
    bool way_round;
    bool said;
  };
  const Case cases[] = {
      {"the room's one wall", true, Side::None, false, true},
      {"a room the player's floor also reaches", true, Side::None, true, false},
      {"a portal already the player's", true, Side::Player, false, false},
      {"a room without a portal", false, Side::None, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game game = claimed_pocket_with_earth();
    game.map.t[tile_index(39, 31)] = Tile{.k = Earth, .h = 2.0f};
    for (std::int32_t y = 29; y <= 33; ++y) {
      game.map.t[tile_index(39, y)] = Tile{.k = Floor};
      for (std::int32_t x = 40; x <= 42; ++x)
        game.map.t[tile_index(x, y)] =
            c.portal && y >= 30 && y <= 32 ? Tile{.k = Portal, .o = c.portal_owner} : Tile{.k = Floor};
    }
    if (c.portal) game.map.portals = {TilePos{40, 30}};
    if (c.way_round) game.map.t[tile_index(38, 33)] = Tile{.k = Floor};
    bool said = false, reinforced = false;
    for (int second = 0; second < 40; ++second) {
      run_seconds(game, 1.0f);
      said = said || std::ranges::any_of(game.messages, [](const Message& m) { return m.key == "msg.portal_walled"; });
      reinforced = reinforced || game.map.t[tile_index(38, 31)].rf;
      game.messages.clear();
    }
    ASSERT_TRUE(reinforced || c.way_round) << "the Workers reinforced the wall";
    EXPECT_EQ(said, c.said);
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace workers_test {

// A worker standing at a tile centre, idle and ready to choose.
struct GameWorkersJobs : ::testing::Test {
  Game game = claimed_pocket_with_earth();
  Tile& at(std::int32_t x, std::int32_t y) { return game.map.t[tile_index(x, y)]; }
  std::size_t worker(std::int32_t x, std::int32_t y) {
    spawn_unit(game, CreatureKind::Worker, false, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 1);
    Ent& w = game.ents.back();
    w.think = 0.0f;
    return game.ents.size() - 1;
  }
  // One turn as the unit update gives it: the decision timer runs down first.
  void turn(std::size_t i) {
    game.ents[i].think -= TICK;
    game.ents[i].anim += TICK;
    worker_ai(game, i, TICK);
  }
  void keep_only(std::size_t n) { game.ents.resize(n); }
};

TEST_F(GameWorkersJobs, AFullLoadGoesHomeBeforeDigging) {
  keep_only(0);
  at(38, 30).m = true;  // Earth marked by the player, next to the claimed pocket
  for (const std::int32_t load : {300, 120}) {
    const std::size_t w = worker(37, 30);
    game.ents[w].carry = load;
    // Keep the claim quota busy so the choice comes down to digging or delivering.
    game.ents.push_back(game.ents[w]);
    game.ents.back().id = 999;
    game.ents.back().job = Job::of(JobKind::Claim, 0);
    turn(w);
    EXPECT_EQ(game.ents[w].job.kind, load >= 300 ? JobKind::Deliver : JobKind::Dig) << load;
    keep_only(0);
    for (Tile& t : game.map.t) t.r = 0;
  }
}

TEST_F(GameWorkersJobs, ClaimQuotaGrowsWithTheWorkforce) {
  at(24, 25).o = Side::None;  // something to claim
  struct Case {
    std::size_t workers;  // including the chooser
    std::size_t claiming;
    JobKind expected;
  };
  at(38, 30).m = true;  // and something to dig: past the quota digging comes first
  for (const Case c : {Case{9, 0, JobKind::Claim}, Case{9, 1, JobKind::Dig}, Case{10, 1, JobKind::Claim},
                       Case{19, 2, JobKind::Dig}, Case{20, 2, JobKind::Claim}, Case{29, 2, JobKind::Claim},
                       Case{29, 3, JobKind::Dig}}) {
    keep_only(0);
    for (Tile& t : game.map.t) t.r = 0;
    const std::size_t w = worker(30, 27);
    for (std::size_t k = 1; k < c.workers; ++k) {
      worker(35, 35);
      game.ents.back().job = k <= c.claiming ? Job::of(JobKind::Claim, 0) : Job::of(JobKind::Wander);
    }
    turn(w);
    EXPECT_EQ(game.ents[w].job.kind, c.expected) << c.workers << " workers, " << c.claiming << " claiming";
  }
}

TEST_F(GameWorkersJobs, NothingToDoMeansWanderingAndThinkingAgainInASecond) {
  keep_only(0);
  for (Tile& t : game.map.t)
    if (t.k == Earth) t.rf = true;
  const std::size_t w = worker(26, 26);
  turn(w);
  const Ent& u = game.ents[w];
  EXPECT_EQ(u.job.kind, JobKind::Wander);
  EXPECT_GE(u.timer, 1.0f);
  EXPECT_LT(u.timer, 3.0f);
  EXPECT_FLOAT_EQ(u.think, 1.0f);
}

TEST_F(GameWorkersJobs, DeliveryIntoANearlyFullTreasuryLosesTheRest) {
  keep_only(0);
  const std::size_t w = worker(29, 29);  // a Treasury tile beside the core
  ASSERT_EQ(at(29, 29).k, Treasury);
  game.gold = 2000.0f + 500.0f * static_cast<float>(game.counts[0]) - 100.0f;
  game.ents[w].carry = 400;
  game.ents[w].job = Job::of(JobKind::Deliver);
  turn(w);
  EXPECT_FLOAT_EQ(game.gold, 2000.0f + 500.0f * static_cast<float>(game.counts[0]));
  EXPECT_EQ(game.ents[w].carry, 0);
  EXPECT_EQ(game.ents[w].job.kind, JobKind::None);
  EXPECT_EQ(game.messages.back().key, "hint.treasury_full");
}

TEST_F(GameWorkersJobs, AGoldLoadMinesGoldButNotSilver) {
  keep_only(0);
  at(38, 31) = Tile{.k = Silver, .h = 2.0f, .g = 100, .m = true};
  const std::size_t w = worker(37, 31);
  game.ents[w].carry = 50;
  game.ents[w].carry_res = 0;
  game.ents[w].job = Job::of(JobKind::Dig, tile_index(38, 31));
  at(38, 31).r = game.ents[w].id + 1;
  turn(w);
  EXPECT_EQ(game.ents[w].job.kind, JobKind::Deliver);
  EXPECT_EQ(at(38, 31).r, 0u);

  at(38, 31).k = Gold;
  game.ents[w].path.clear();
  game.ents[w].job = Job::of(JobKind::Dig, tile_index(38, 31));
  for (int i = 0; i < 23; ++i) turn(w);  // 0.46 s: one hit
  EXPECT_EQ(game.ents[w].carry, 75);
  EXPECT_EQ(at(38, 31).g, 75);
}

TEST_F(GameWorkersJobs, AFelledTreeGivesWoodAndAMushroomGrowsBack) {
  keep_only(0);
  at(38, 31) = Tile{.k = Tree, .h = 1.0f, .m = true};
  at(38, 32) = Tile{.k = Mushroom, .h = 1.0f, .m = true};
  const float wood = game.wood;
  for (const std::int32_t y : {31, 32}) {
    const std::size_t w = worker(37, y);
    game.ents[w].job = Job::of(JobKind::Dig, tile_index(38, y));
    for (int i = 0; i < 23; ++i) turn(w);
    EXPECT_EQ(at(38, y).k, Floor) << y;
  }
  EXPECT_FLOAT_EQ(game.wood, wood + 3.0f + 4.0f);
  ASSERT_EQ(game.woodwork.regrow.size(), 1u);
  EXPECT_EQ(game.woodwork.regrow[0].first, tile_index(38, 32));
}

TEST_F(GameWorkersJobs, HelpersAbilityAndTalentSpeedUpDigging) {
  keep_only(0);
  at(38, 31) = Tile{.k = Earth, .h = 100.0f, .m = true};
  const std::size_t t = tile_index(38, 31);
  const std::size_t w = worker(37, 31);
  game.ents[w].level = 3;
  game.ents[w].job = Job::of(JobKind::Dig, t);
  game.talents.lv[0] = 2;
  for (int k = 0; k < 4; ++k) {
    worker(37, 31);
    game.ents.back().job = Job::of(JobKind::Help, t);
  }
  EXPECT_FLOAT_EQ(assist_factor(game.ents, t), 2.0f);
  int ticks = 0;
  while (at(38, 31).h == 100.0f && ticks < 100) {
    turn(w);
    ++ticks;
  }
  EXPECT_EQ(ticks, 7);  // 0.45 / (2.0 x 1.25 x 1.3) s
}

TEST_F(GameWorkersJobs, ClaimingOnePortalTileTakesTheWholePortal) {
  keep_only(0);
  for (std::int32_t y = 26; y < 29; ++y)
    for (std::int32_t x = 34; x < 37; ++x) at(x, y) = Tile{.k = Portal};
  game.map.portals.push_back({34, 26});
  at(33, 27).o = Side::Player;
  const std::size_t w = worker(34, 27);
  game.ents[w].job = Job::of(JobKind::Claim, tile_index(34, 27));
  for (int i = 0; i < 51; ++i) turn(w);
  for (std::int32_t y = 26; y < 29; ++y)
    for (std::int32_t x = 34; x < 37; ++x) EXPECT_EQ(at(x, y).o, Side::Player) << x << "," << y;
  EXPECT_EQ(game.messages.back().key, "msg.portal_claimed");
}

TEST_F(GameWorkersJobs, ARaisedWallPushesUnitsAside) {
  keep_only(0);
  game.wall_plans.push_back({tile_index(26, 27), 0});
  spawn_unit(game, CreatureKind::Kobold, false, 26.5f, 27.5f, 1);
  const std::size_t w = worker(25, 27);
  game.ents[w].job = Job::of(JobKind::RaiseWall, tile_index(26, 27));
  for (int i = 0; i < 151; ++i) turn(w);
  EXPECT_EQ(at(26, 27).k, Earth);
  EXPECT_TRUE(at(26, 27).rf);
  EXPECT_TRUE(game.wall_plans.empty());
  EXPECT_FLOAT_EQ(game.ents[0].x, 26.5f);  // north of the wall
  EXPECT_FLOAT_EQ(game.ents[0].y, 26.5f);
}

TEST_F(GameWorkersJobs, AVoidWallPlanIsPaidBack) {
  keep_only(0);
  game.wall_plans.push_back({tile_index(26, 27), 0});
  at(26, 27).k = Lair;
  const std::size_t w = worker(25, 27);
  game.ents[w].job = Job::of(JobKind::RaiseWall, tile_index(26, 27));
  const float gold = game.gold;
  turn(w);
  EXPECT_TRUE(game.wall_plans.empty());
  EXPECT_FLOAT_EQ(game.gold, gold + 50.0f);
  EXPECT_EQ(game.ents[w].job.kind, JobKind::None);
}

TEST_F(GameWorkersJobs, AWorkerDropsACreatureJob) {
  keep_only(0);
  const std::size_t w = worker(26, 26);
  game.ents[w].job = Job::of(JobKind::Attack, 5);
  game.ents[w].think = 5.0f;
  turn(w);
  EXPECT_EQ(game.ents[w].job, Job::none());
}

TEST_F(GameWorkersJobs, AKnockedOutHeroIsCarriedToACell) {
  keep_only(0);
  for (std::int32_t x = 24; x <= 26; ++x) at(x, 36).k = Torture;
  spawn_unit(game, CreatureKind::Knight, true, 34.5f, 34.5f, 1);
  Ent& knight = game.ents.back();
  knight.captive = 1;
  knight.hp = 3.0f;
  const std::uint32_t knight_id = knight.id;
  const std::size_t w = worker(33, 34);
  // Carried heroes follow their carrier in the prisoner step; here the test moves it.
  for (int i = 0; i < 600 && game.ents[0].captive != 3; ++i) {
    turn(w);
    if (game.ents[0].captive == 2) {
      game.ents[0].x = game.ents[w].x;
      game.ents[0].y = game.ents[w].y;
    }
  }
  const Ent& hero = game.ents[0];
  EXPECT_EQ(hero.captive, 3);
  EXPECT_EQ(hero.carrier, 0u);
  EXPECT_FLOAT_EQ(hero.hp, hero.max_hp);
  const std::size_t cell = pos_to_tile(hero.x, hero.y);
  EXPECT_EQ(game.map.t[cell].k, Torture);
  EXPECT_EQ(game.map.t[cell].b, knight_id + 1);
}

TEST_F(GameWorkersJobs, AHeroIsFetchedOnlyWhileATortureCellIsFree) {
  keep_only(0);
  for (std::int32_t x = 24; x <= 26; ++x) at(x, 36).k = Prison;
  spawn_unit(game, CreatureKind::Knight, true, 34.5f, 34.5f, 1);
  game.ents.back().captive = 1;
  const std::size_t w = worker(33, 34);
  turn(w);
  EXPECT_NE(game.ents[w].job.kind, JobKind::Carry);
  EXPECT_EQ(game.ents[0].carrier, 0u);
}

TEST_F(GameWorkersJobs, ACrateIsFetchedCarriedAndInstalled) {
  keep_only(0);
  game.traps.push_back(Trap{.id = 500, .kind = TrapKind::WoodDoor, .tile = tile_index(26, 27),
                            .stage = TrapStage::Crated, .crate_tile = tile_index(34, 34)});
  const std::size_t w = worker(30, 27);
  for (int i = 0; i < 1000 && game.traps[0].stage != TrapStage::Armed; ++i) turn(w);
  EXPECT_EQ(game.traps[0].stage, TrapStage::Armed);
  EXPECT_EQ(game.traps[0].carrier, 0u);
  EXPECT_EQ(at(26, 27).k, Door);
  EXPECT_EQ(at(26, 27).rs, 0);
  EXPECT_EQ(game.ents[w].job.kind, JobKind::None);
}

TEST_F(GameWorkersJobs, DamagedTowersAndWornBridgesAreMended) {
  keep_only(0);
  at(26, 26).k = TileKind::Tower;
  game.towers.push_back(vt::Tower{.id = 600, .kind = TowerKind::Arrow, .tile = tile_index(26, 26), .level = 1,
                                  .hp = 240.0f});
  at(33, 33) = Tile{.k = Bridge, .o = Side::Player};
  game.bridgework.wear.push_back({tile_index(33, 33), 0.5f});
  const std::size_t w = worker(30, 27);
  for (int i = 0; i < 600; ++i) turn(w);
  EXPECT_FLOAT_EQ(game.towers[0].hp, 300.0f);
  EXPECT_TRUE(game.bridgework.wear.empty());
}

}  // namespace
}  // namespace vt

namespace vt {
namespace workers_test {

// Foes guarding a Worker's way to a job. A corridor of own floor along y 20 from x 2
// to x 39 (away from the pocket) ends in marked Earth at both ends: (40, 20) is 18
// tiles east of a Worker at x 22, (1, 20) 21 tiles west. A Knight at x 31 guards
// x 23..39 of it: the way east, not the Worker.
struct DangerCorridor {
  Game game = claimed_pocket_with_earth();
  const std::size_t east = tile_index(40, 20), west = tile_index(1, 20);

  DangerCorridor() {
    game.ents.clear();
    for (std::int32_t x = 2; x <= 39; ++x) game.map.t[tile_index(x, 20)] = Tile{.k = Floor, .o = Side::Player};
    for (const std::size_t end : {east, west}) game.map.t[end] = Tile{.k = Earth, .h = 2.0f, .m = true};
  }
  std::size_t worker(float x) {
    spawn_unit(game, CreatureKind::Worker, false, x, 20.5f, 1);
    game.ents.back().think = 0.0f;
    return game.ents.size() - 1;
  }
  std::size_t knight(bool garrison = false) {
    const std::size_t k = testing::place_unit(game, CreatureKind::Knight, true, 31.5f, 20.5f, 1);
    game.ents[k].guard = garrison;
    build_danger_mask(game);
    return k;
  }
  void turn(std::size_t i) {
    game.ents[i].think -= TICK;
    worker_ai(game, i, TICK);
  }
  void played_by_rival() { game.rivals.push_back(Rival{}); }  // side 0, as the Worker
};
struct GameWorkersDanger : DangerCorridor, ::testing::Test {};

// A player's Worker takes its jobs in the fixed order, the nearest mark first,
// wherever the foes are: the player sees them and picks it up. A Worker of a side the
// think step plays (a rival master's, or side 0 under the tools' AI player) takes no
// job whose way crosses ground where foes roam.
TEST_F(GameWorkersDanger, OnlyTheThinkStepsWorkersTakeNoJobWhoseWayFoesRoam) {
  enum class Played : std::uint8_t { Player, Rival, ThinkSide };
  struct Case {
    const char* what;
    bool foe;
    bool garrison;
    bool west_mark;
    float worker_x;
    Job expected;
    Played played = Played::Player;
    bool walled = false;  // rock at x 22: the foe's ground is all the Worker can walk
  };
  const Job east = Job::of(JobKind::Dig, tile_index(40, 20)), west = Job::of(JobKind::Dig, tile_index(1, 20));
  const Case cases[] = {
      {"no foe: the nearer mark", false, false, true, 22.5f, east},
      {"no foe, a rival's Worker: the nearer mark", false, false, true, 22.5f, east, Played::Rival},
      {"a foe on the way, the player's Worker: the nearer mark", true, false, true, 22.5f, east},
      {"a foe on the way, a rival's Worker: the mark clear of it", true, false, true, 22.5f, west, Played::Rival},
      {"a foe on the way, the think step's side 0: the mark clear of it", true, false, true, 22.5f, west,
       Played::ThinkSide},
      {"a foe on the way and nothing else to do, the player's Worker: the mark", true, false, false, 22.5f, east},
      {"a foe on the way and nothing else to do, a rival's Worker: it waits", true, false, false, 22.5f,
       Job::of(JobKind::Wander), Played::Rival},
      {"a player's Worker among the foes: it goes on", true, false, true, 24.5f, east},
      {"a rival's Worker among the foes: it walks off their ground first", true, false, true, 24.5f,
       Job::of(JobKind::Wander), Played::Rival},
      {"a rival's Worker among the foes with no way off: it goes on", true, false, true, 24.5f, east, Played::Rival,
       true},
      {"a Worker of a side the think step plays among the foes: it walks off their ground first", true, false, true,
       24.5f, Job::of(JobKind::Wander), Played::ThinkSide},
      // A garrison stays at its post: masters dig up to it too.
      {"a garrison by the way, a rival's Worker: the nearer mark", true, true, true, 22.5f, east, Played::Rival},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DangerCorridor world;
    Game& g = world.game;
    if (!c.west_mark) g.map.t[world.west] = Tile{.k = Rock};
    if (c.walled) g.map.t[tile_index(22, 20)] = Tile{.k = Rock};
    if (c.played == Played::Rival) world.played_by_rival();
    if (c.played == Played::ThinkSide) g.think_sides.push_back(0);
    if (c.foe) world.knight(c.garrison);
    const std::size_t w = world.worker(c.worker_x);
    world.turn(w);
    EXPECT_EQ(g.ents[w].job, c.expected);
    EXPECT_EQ(g.map.t[world.east].r, c.expected.arg == world.east ? g.ents[w].id + 1 : 0u);
    if (c.played == Played::Player) continue;
    const KeepOff hunted = hunted_ground_of(g, 0);
    if (c.worker_x < 23.0f) {
      for (const std::uint64_t t : g.ents[w].path) EXPECT_FALSE(hunted.holds(static_cast<std::size_t>(t))) << t;
    } else if (c.expected.kind == JobKind::Wander) {
      ASSERT_FALSE(g.ents[w].path.empty());
      EXPECT_EQ(g.ents[w].path.back(), tile_index(22, 20)) << "the nearest ground clear of the foe";
    }
  }
}

// A foe that comes to stand on the way makes a rival's Worker drop the job and free
// its tile, and the next choice takes the job clear of it; once the foe is gone, the
// guarded mark is taken again. The player's Worker walks on to its mark.
TEST_F(GameWorkersDanger, AJobIsDroppedWhenFoesComeToGuardItsWay) {
  for (const bool rival : {false, true}) {
    SCOPED_TRACE(rival ? "a rival's Worker" : "the player's Worker");
    DangerCorridor world;
    Game& g = world.game;
    if (rival) world.played_by_rival();
    g.map.t[world.west].m = false;
    const std::size_t w = world.worker(22.5f);
    world.turn(w);
    ASSERT_EQ(g.ents[w].job, Job::of(JobKind::Dig, world.east));
    for (int i = 0; i < 5; ++i) world.turn(w);  // a few steps, still short of x 23
    ASSERT_LT(g.ents[w].x, 23.0f);
    const std::size_t k = world.knight();
    g.map.t[world.west].m = true;
    world.turn(w);
    if (!rival) {
      EXPECT_EQ(g.ents[w].job, Job::of(JobKind::Dig, world.east));
      EXPECT_EQ(g.map.t[world.east].r, g.ents[w].id + 1);
      continue;
    }
    EXPECT_NE(g.ents[w].job, Job::of(JobKind::Dig, world.east));
    EXPECT_EQ(g.map.t[world.east].r, 0u);
    for (int i = 0; i < 50; ++i) world.turn(w);
    EXPECT_EQ(g.ents[w].job, Job::of(JobKind::Dig, world.west));

    // The foe dies: the mark beyond it is taken again.
    g.ents[k].alive = false;
    build_danger_mask(g);
    g.map.t[world.west].m = false;
    g.map.t[world.west].r = 0;
    g.ents[w].job = Job::none();
    g.ents[w].path.clear();
    for (int i = 0; i < 50 && g.ents[w].job.kind != JobKind::Dig; ++i) world.turn(w);
    EXPECT_EQ(g.ents[w].job, Job::of(JobKind::Dig, world.east)) << "the foe is gone";
  }
}

// A foe that comes upon a rival master's Worker at its work makes it drop the job and
// walk off the foe's ground; cornered, it works on and looks for a way off again a
// while later.
TEST_F(GameWorkersDanger, ARivalsWorkerAtWorkWalksOffWhenFoesComeUponIt) {
  for (const bool walled : {false, true}) {
    SCOPED_TRACE(walled ? "no way off" : "a way off");
    DangerCorridor world;
    Game& g = world.game;
    world.played_by_rival();
    g.map.t[world.west] = Tile{.k = Rock};
    if (walled) g.map.t[tile_index(22, 20)] = Tile{.k = Rock};
    const std::size_t w = world.worker(39.5f);
    world.turn(w);
    ASSERT_EQ(g.ents[w].job, Job::of(JobKind::Dig, world.east));
    for (int i = 0; i < 30; ++i) world.turn(w);
    ASSERT_TRUE(g.ents[w].path.empty());
    ASSERT_GT(g.ents[w].timer, 0.0f) << "digging";

    world.knight();
    for (int i = 0; i < 2; ++i) world.turn(w);
    if (walled) {
      EXPECT_EQ(g.ents[w].job, Job::of(JobKind::Dig, world.east)) << "nowhere to go: it digs on";
      continue;
    }
    EXPECT_EQ(g.map.t[world.east].r, 0u) << "the mark is free again";
    for (int i = 0; i < 30 && g.ents[w].job.kind == JobKind::None; ++i) world.turn(w);
    EXPECT_EQ(g.ents[w].job, Job::of(JobKind::Wander));
    ASSERT_FALSE(g.ents[w].path.empty());
    EXPECT_EQ(g.ents[w].path.back(), tile_index(22, 20));
  }
}

// A rival's Worker among the foes walks off their ground when its walk ends there,
// though its path, cut at the most a path holds, ends short of its job on ground clear
// of them.
TEST_F(GameWorkersDanger, ARivalsWorkerWhoseCutPathLeadsAmongTheFoesWalksOff) {
  played_by_rival();
  knight();
  const std::size_t w = worker(24.5f);
  game.ents[w].job = Job::of(JobKind::Claim, tile_index(30, 20));
  std::vector<std::size_t> path;
  for (std::size_t k = 0; k < UNIT_PATH_MAX; ++k) path.push_back(tile_index(k % 2 == 0 ? 23 : 22, 20));
  set_path(game.ents[w], path);
  ASSERT_FALSE(hunted_ground_of(game, 0).holds(tile_index(22, 20)));
  turn(w);
  EXPECT_EQ(game.ents[w].job, Job::of(JobKind::Wander));
}

}  // namespace workers_test
}  // namespace vt
