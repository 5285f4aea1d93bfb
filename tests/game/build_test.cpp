#include "game/build.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/commands.h"
#include "game/dig.h"
#include "game/messages.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace build_test {  // named: its using-declarations stay inside it in a batch

using enum TileKind;

// The pocket fixture, its floor claimed by the player; a rival master (side 2) is
// parked beside it.
struct GameBuild : ::testing::Test {
  Game game = [] {
    Map map = testing::pocket_map();
    for (Tile& t : map.t)
      if (t.k == Floor) t.o = Side::Player;
    Game g = new_game(std::move(map), 3);
    add_side(g, 2, 5, 5);
    return g;
  }();

  Tile& at(std::int32_t x, std::int32_t y) { return game.map.t[tile_index(x, y)]; }
  void run(Action a) { do_command(game, Command{a, 0, game.side}); }
  bool said(const std::string& key) {
    return std::any_of(game.messages.begin(), game.messages.end(), [&](const Message& m) { return m.key == key; });
  }
  bool sounded(std::uint8_t id) {
    return std::any_of(game.sounds.begin(), game.sounds.end(), [&](const SoundEvent& s) { return s.id == id; });
  }
  void forget() {
    game.messages.clear();
    game.sounds.clear();
  }
  void as_rival(auto&& f) {
    swap_in_side(game, 2);
    f();
    swap_in_side(game, 0);
  }
};

// --- Dig marks

TEST_F(GameBuild, DigMarksDiggableKindsAndDragFromAMarkUnmarksOnlyOwnMarks) {
  for (std::int32_t x = 10; x <= 14; ++x) at(x, 10) = Tile{.k = Earth};
  // The Workers' way from the pocket to the marks.
  for (std::int32_t x = 10; x <= 24; ++x) at(x, 11) = Tile{.k = Floor};
  for (std::int32_t y = 12; y <= 24; ++y) at(24, y) = Tile{.k = Floor};
  at(13, 10) = Tile{.k = Mushroom, .f = 1.0f};  // stock left: not yet diggable
  at(14, 10) = Tile{.k = Mushroom, .f = 0.0f};
  run(act::Dig{Rect{10, 10, 14, 10}});
  EXPECT_TRUE(at(10, 10).m);
  EXPECT_EQ(at(10, 10).mb, 0);
  EXPECT_FALSE(at(13, 10).m);
  EXPECT_TRUE(at(14, 10).m);
  EXPECT_FALSE(at(9, 10).m);  // rock

  as_rival([&] {
    at(12, 10).m = false;
    run(act::Dig{Rect{12, 10, 12, 10}});  // the rival marks one tile with its own code
  });
  EXPECT_EQ(at(12, 10).mb, 2);

  // The drag starts on a marked tile: every own mark in the rectangle goes, the
  // rival's stays.
  run(act::Dig{Rect{11, 10, 14, 10}});
  EXPECT_TRUE(at(10, 10).m);  // outside the drag
  EXPECT_FALSE(at(11, 10).m);
  EXPECT_TRUE(at(12, 10).m);
  EXPECT_EQ(at(12, 10).mb, 2);
  EXPECT_FALSE(at(14, 10).m);

  // Starting outside the map unmarks.
  run(act::Dig{Rect{-1, 10, 10, 10}});
  EXPECT_FALSE(at(10, 10).m);
  EXPECT_TRUE(game.messages.empty());
  EXPECT_TRUE(game.sounds.empty());
}

// A mark is in reach when an orthogonal neighbour is ground the Workers walk to, or
// another mark in reach (ground once dug). West of the pocket (x 24 on) lie: a
// corridor of Earth (y 27, x 18-23) that opens on the pocket, a floor room no way
// leads to (x 10-12, y 30-32), and Earth across a water tile (y 34).
TEST_F(GameBuild, DigMarksNoWorkerCanReachAreSaidOnceWhenMade) {
  for (std::int32_t x = 18; x <= 23; ++x) at(x, 27) = Tile{.k = Earth};
  for (std::int32_t y = 30; y <= 32; ++y)
    for (std::int32_t x = 10; x <= 12; ++x) at(x, y) = Tile{.k = Floor};
  at(13, 31) = Tile{.k = Gold, .g = 100};
  at(23, 34) = Tile{.k = Water};
  at(22, 34) = Tile{.k = Earth};
  at(22, 35) = Tile{.k = Earth};
  struct Case {
    const char* what;
    Rect drag;
    bool said;
  };
  const Case cases[] = {
      {"earth beside the pocket", Rect{23, 27, 23, 27}, false},
      {"a corridor dug from the pocket outwards, its far end first", Rect{18, 27, 23, 27}, false},
      {"the far end of the corridor alone", Rect{18, 27, 18, 27}, true},
      {"gold beside a room no way leads to", Rect{13, 31, 13, 31}, true},
      {"earth across water", Rect{22, 34, 22, 35}, true},
      {"rock only: nothing is marked", Rect{5, 5, 6, 6}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Tile& t : game.map.t) t.m = false;
    forget();
    run(act::Dig{c.drag});
    const auto told = std::ranges::count_if(game.messages, [](const Message& m) { return m.key == "msg.dig_unreachable"; });
    EXPECT_EQ(told, c.said ? 1 : 0) << "said once for the whole drag, or not at all";
  }

  // Said when made, not again: a drag in mark mode over the standing mark adds none.
  run(act::Dig{Rect{22, 34, 22, 35}});
  forget();
  run(act::Dig{Rect{21, 34, 22, 35}});  // (21, 34) is rock: the drag marks
  EXPECT_TRUE(at(22, 34).m);
  EXPECT_FALSE(said("msg.dig_unreachable"));
  // With every Worker in the hand, the marks are reached from where they can be
  // dropped: the team's ground, which the room is not.
  for (Ent& u : game.ents)
    if (u.kind == CreatureKind::Worker) u.held = true;
  for (const auto& [drag, said_so] : {std::pair{Rect{23, 27, 23, 27}, false}, std::pair{Rect{13, 31, 13, 31}, true}}) {
    for (Tile& t : game.map.t) t.m = false;
    forget();
    run(act::Dig{drag});
    EXPECT_EQ(said("msg.dig_unreachable"), said_so) << drag.x0;
  }
  for (Ent& u : game.ents) u.held = false;
  // Once a Worker stands in the room, its gold is in reach.
  for (Tile& t : game.map.t) t.m = false;
  forget();
  testing::place_unit(game, CreatureKind::Worker, false, 11.5f, 31.5f);
  run(act::Dig{Rect{13, 31, 13, 31}});
  EXPECT_FALSE(said("msg.dig_unreachable"));
  // A rival's marks tell the player nothing.
  forget();
  as_rival([&] { run(act::Dig{Rect{5, 40, 5, 40}}); });
  EXPECT_FALSE(said("msg.dig_unreachable"));
}

// A mark the Workers cannot make says why, once for the drag: a drag over rock,
// water or another side's ground left nothing on the map and nothing on screen.
// Row y 40, x 5-11: rock, water, lava, the rival's floor, earth the rival marked,
// earth, nobody's floor.
TEST_F(GameBuild, DigMarksRefusedSayWhyOncePerDrag) {
  const Tile row[] = {Tile{.k = Rock}, Tile{.k = Water}, Tile{.k = Lava}, Tile{.k = Floor, .o = Side::Rival1},
                      Tile{.k = Earth, .m = true, .mb = mark_code(Side::Rival1)}, Tile{.k = Earth}, Tile{.k = Floor}};
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(std::size(row)); ++k) at(5 + k, 40) = row[k];
  at(11, 41) = Tile{.k = Obsidian};
  struct Case {
    const char* what;
    Rect drag;
    std::vector<std::string> said;
    bool refusal_sound;
  };
  const Case cases[] = {
      {"rock", Rect{5, 40, 5, 40}, {"msg.dig_rock"}, true},
      {"obsidian is rock", Rect{11, 41, 11, 41}, {"msg.dig_rock"}, true},
      {"water and lava", Rect{6, 40, 7, 40}, {"msg.dig_liquid"}, true},
      {"the rival's floor", Rect{8, 40, 8, 40}, {"msg.dig_foreign"}, true},
      {"the rival's mark, earth beside it marked", Rect{10, 40, 9, 40}, {"msg.dig_foreign"}, false},
      {"every reason once, earth marked beside them", Rect{5, 40, 11, 41},
       {"msg.dig_rock", "msg.dig_liquid", "msg.dig_foreign"}, false},
      {"nobody's floor has nothing to dig", Rect{11, 40, 11, 40}, {}, false},
      {"the player's own floor has nothing to dig", Rect{30, 26, 33, 27}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    at(10, 40).m = false;
    forget();
    run(act::Dig{c.drag});
    std::vector<std::string> said;
    for (const Message& m : game.messages)
      if (m.key != "msg.dig_unreachable") said.push_back(m.key);
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(sounded(REFUSAL_SOUND), c.refusal_sound);
  }
  // An unmarking drag refuses nothing; nor is the rival told of the player's ground.
  run(act::Dig{Rect{10, 40, 10, 40}});
  forget();
  run(act::Dig{Rect{10, 40, 5, 40}});
  EXPECT_FALSE(at(10, 40).m);
  as_rival([&] { run(act::Dig{Rect{30, 30, 30, 30}}); });
  EXPECT_TRUE(game.messages.empty());
}

TEST_F(GameBuild, DiggingOutATileClearsItsMarkSoItCanBeMarkedAgain) {
  at(10, 10) = Tile{.k = Earth, .o = Side::Player, .rf = true};
  run(act::Dig{Rect{10, 10, 10, 10}});
  dig_tile(game, tile_index(10, 10));
  EXPECT_EQ(at(10, 10).k, Floor);
  EXPECT_EQ(at(10, 10).o, Side::None);
  EXPECT_FALSE(at(10, 10).m);
  EXPECT_EQ(at(10, 10).mb, 0);
  EXPECT_FALSE(at(10, 10).rf);
  // Walled up again, the tile can be marked by another side: the old mark is gone.
  at(10, 10).k = Earth;
  as_rival([&] { run(act::Dig{Rect{10, 10, 10, 10}}); });
  EXPECT_TRUE(at(10, 10).m);
  EXPECT_EQ(at(10, 10).mb, 2);
}

// --- Rooms

TEST_F(GameBuild, RoomCostFollowsTheBuilderTalent) {
  struct Case {
    std::uint8_t builder;
    std::size_t room;
    float cost;
  };
  for (const Case c : {Case{0, 0, 60}, Case{3, 0, 42}, Case{3, 13, 175}, Case{1, 1, 72}, Case{2, 2, 80}}) {
    game.talents.lv[0] = c.builder;
    EXPECT_FLOAT_EQ(room_tile_cost(game, c.room), c.cost) << int(c.builder) << " " << c.room;
  }
}

TEST_F(GameBuild, RoomBuildsWhatTheGoldPaysForInRowOrder) {
  game.gold = 3 * 80.0f + 10.0f;
  run(act::Room{1, Rect{28, 26, 24, 26}});  // corners swapped: the row is walked left to right
  for (std::int32_t x = 24; x <= 26; ++x) EXPECT_EQ(at(x, 26).k, Lair) << x;
  EXPECT_EQ(at(27, 26).k, Floor);
  EXPECT_FLOAT_EQ(game.gold, 10.0f);
  EXPECT_EQ(game.counts[ROOM_LAIR], 3u);
  EXPECT_EQ(std::count_if(game.messages.begin(), game.messages.end(),
                          [](const Message& m) { return m.key == "msg.no_gold"; }),
            1);
  EXPECT_TRUE(sounded(28));
}

TEST_F(GameBuild, RoomOnForeignGroundHintsAtMostEveryThirtySeconds) {
  game.time = 100.0f;
  run(act::Room{0, Rect{2, 2, 4, 4}});
  EXPECT_TRUE(said("hint.build_where"));
  forget();
  game.time = 120.0f;
  run(act::Room{0, Rect{2, 2, 4, 4}});
  EXPECT_FALSE(said("hint.build_where"));
}

// --- Towers

TEST_F(GameBuild, TowerUpgradeKeepsDamageAndCapsAtLevelThree) {
  run(act::Tower{TowerKind::Cannon, 26, 26});
  ASSERT_EQ(game.towers.size(), 1u);
  EXPECT_EQ(at(26, 26).k, TileKind::Tower);
  EXPECT_FLOAT_EQ(game.gold, 1500.0f - 450.0f);
  game.towers[0].hp = 200.0f;
  run(act::Tower{TowerKind::Cannon, 26, 26});
  EXPECT_EQ(game.towers[0].level, 2u);
  EXPECT_NEAR(game.towers[0].hp, 380.0f, 1e-3f);
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{"@tower.cannon", "2"}));
  run(act::Tower{TowerKind::Cannon, 26, 26});
  forget();
  run(act::Tower{TowerKind::Cannon, 26, 26});
  EXPECT_TRUE(said("hint.tower_max"));
  game.time = 1000.0f;
  run(act::Tower{TowerKind::Arrow, 26, 26});
  EXPECT_TRUE(said("hint.tower_other"));
}

TEST_F(GameBuild, RuneTowerNeedsAPlan) {
  run(act::Tower{TowerKind::Rune, 26, 26});
  EXPECT_TRUE(game.towers.empty());
  EXPECT_TRUE(said("hint.rune_none"));
  EXPECT_TRUE(sounded(28));
  game.rune_free = 1;
  game.rune_final = 1;
  run(act::Tower{TowerKind::Rune, 26, 26});
  ASSERT_EQ(game.towers.size(), 1u);
  EXPECT_EQ(game.rune_free, 0u);
  EXPECT_FALSE(game.towers[0].rune_final);
  run(act::Tower{TowerKind::Rune, 27, 26});
  EXPECT_EQ(game.rune_final, 0u);
  EXPECT_TRUE(game.towers[1].rune_final);
}

TEST_F(GameBuild, TowerPushesAUnitToTheFirstWalkableNeighbour) {
  game.ents[0].x = 26.5f;
  game.ents[0].y = 27.5f;
  game.ents[0].path = {1, 2};
  run(act::Tower{TowerKind::Arrow, 26, 27});
  EXPECT_FLOAT_EQ(game.ents[0].x, 26.5f);
  EXPECT_FLOAT_EQ(game.ents[0].y, 26.5f);
  EXPECT_TRUE(game.ents[0].path.empty());
}

// --- Selling

TEST_F(GameBuild, SellRefundsHalfOfRoomsAndTheBridgePrices) {
  struct Case {
    Tile before;
    TileKind after;
    float refund;
  };
  const Case cases[] = {
      {Tile{.k = Treasury, .o = Side::Player}, Floor, 30.0f},
      {Tile{.k = Altar, .o = Side::Player, .f = 2.0f, .b = 9}, Floor, 125.0f},
      {Tile{.k = Bridge, .o = Side::Player}, Water, 5.0f},
      {Tile{.k = LavaBridge, .o = Side::Player}, Lava, 37.5f},
      {Tile{.k = Drawbridge, .o = Side::Player, .rs = RS_OVER_LAVA}, Lava, 75.0f},
      {Tile{.k = Drawbridge, .o = Side::Player, .rs = RS_RAISED_OR_LOCKED}, Water, 60.0f},
      {Tile{.k = Steel, .o = Side::None, .rf = true}, Earth, 20.0f},
      {Tile{.k = Lair, .o = Side::Rival1}, Lair, 0.0f},  // not ours
      {Tile{.k = Floor, .o = Side::Player}, Floor, 0.0f},
  };
  for (const Case& c : cases) {
    at(24, 27) = c.before;
    game.gold = 1000.0f;
    game.incoming.clear();
    forget();
    run(act::Sell{Rect{24, 27, 24, 27}});
    const Tile& t = at(24, 27);
    EXPECT_EQ(t.k, c.after) << tile_kind_name(c.before.k);
    EXPECT_FLOAT_EQ(game.gold, 1000.0f + c.refund) << tile_kind_name(c.before.k);
    EXPECT_EQ(said("msg.sold"), c.refund > 0.0f) << tile_kind_name(c.before.k);
    if (c.after == Floor && c.refund > 0.0f) {
      EXPECT_EQ(t.f, 0.0f);
      EXPECT_EQ(t.b, 0u);
    }
    if (c.before.k == Steel) {
      EXPECT_TRUE(t.rf);
      EXPECT_FLOAT_EQ(t.h, 12.0f);
    }
    if (c.after == Water || c.after == Lava) {
      EXPECT_EQ(t.o, Side::None);
      EXPECT_EQ(t.rs, 0);
    }
  }
}

TEST_F(GameBuild, SoldBridgesDriveTheirWalkersOffOrBurnThem) {
  // A bridge over water: the worker on it steps to the first walkable neighbour.
  at(24, 27) = Tile{.k = Bridge, .o = Side::Player};
  game.ents[0].x = 24.5f;
  game.ents[0].y = 27.5f;
  game.ents[0].path = {5};
  run(act::Sell{Rect{24, 27, 24, 27}});
  EXPECT_FLOAT_EQ(game.ents[0].x, 24.5f);
  EXPECT_FLOAT_EQ(game.ents[0].y, 26.5f);
  EXPECT_TRUE(game.ents[0].path.empty());
  // A lava bridge: the walker on it burns.
  at(24, 27) = Tile{.k = LavaBridge, .o = Side::Player};
  game.ents[1].x = 24.5f;
  game.ents[1].y = 27.5f;
  run(act::Sell{Rect{24, 27, 24, 27}});
  EXPECT_FALSE(game.ents[1].alive);
}

TEST_F(GameBuild, SellRefundsHalfOfWhatATowerCost) {
  struct Case {
    TowerKind kind;
    std::uint32_t level;
    float refund;
  };
  for (const Case c : {Case{TowerKind::Arrow, 1, 125}, Case{TowerKind::Arrow, 2, 225}, Case{TowerKind::Cannon, 3, 650},
                       Case{TowerKind::Magic, 2, 325}}) {
    at(26, 26).k = TileKind::Tower;
    game.towers = {vt::Tower{.id = 99, .kind = c.kind, .tile = tile_index(26, 26), .level = c.level}};
    game.gold = 1000.0f;
    run(act::Sell{Rect{26, 26, 26, 26}});
    EXPECT_TRUE(game.towers.empty());
    EXPECT_EQ(at(26, 26).k, Floor);
    EXPECT_FLOAT_EQ(game.gold, 1000.0f + c.refund) << int(c.kind) << " " << c.level;
  }
}

TEST_F(GameBuild, SellingAFreeRuneTowerGivesThePlanBack) {
  at(26, 26).k = TileKind::Tower;
  const vt::Tower rune{.id = 99, .kind = TowerKind::Rune, .tile = tile_index(26, 26), .level = 1};
  game.towers = {rune};
  run(act::Sell{Rect{26, 26, 26, 26}});
  EXPECT_EQ(game.rune_final, 1u);
  EXPECT_TRUE(said("msg.rune_back"));
  EXPECT_FALSE(said("msg.sold"));  // nothing paid for a level-1 rune tower

  game.mission = MissionState{};
  at(26, 26).k = TileKind::Tower;
  game.towers = {rune};
  run(act::Sell{Rect{26, 26, 26, 26}});
  EXPECT_EQ(game.rune_next, 1u);
  EXPECT_TRUE(said("msg.rune_next"));

  vt::Tower last = rune;
  last.rune_final = true;
  at(26, 26).k = TileKind::Tower;
  game.towers = {last};
  run(act::Sell{Rect{26, 26, 26, 26}});
  EXPECT_EQ(game.rune_next, 1u);
  EXPECT_EQ(game.rune_final, 1u);
}

TEST_F(GameBuild, SellingATrapTileTakesOnlyTheTrap) {
  at(24, 27).k = Lair;
  game.traps.push_back(Trap{.id = 50, .kind = TrapKind::Spikes, .tile = tile_index(24, 27)});
  game.gold = 1000.0f;
  run(act::Sell{Rect{24, 27, 24, 27}});
  EXPECT_TRUE(game.traps.empty());
  EXPECT_EQ(at(24, 27).k, Lair);
  EXPECT_FLOAT_EQ(game.gold, 1000.0f);

  at(25, 27).k = Door;
  at(25, 27).rs = RS_RAISED_OR_LOCKED;
  game.traps.push_back(Trap{.id = 51, .kind = TrapKind::IronDoor, .tile = tile_index(25, 27), .stage = TrapStage::Armed});
  run(act::Sell{Rect{25, 27, 25, 27}});
  EXPECT_EQ(at(25, 27).k, Floor);
  EXPECT_EQ(at(25, 27).rs, 0);
}

TEST_F(GameBuild, SellRefusesWhatAnotherMasterOwns) {
  // A rival's room, tower, door and steel stand on its own ground.
  for (std::int32_t x = 2; x <= 6; ++x) at(x, 2) = Tile{.k = Floor, .o = Side::Rival1};
  at(2, 2).k = Lair;
  at(3, 2).k = TileKind::Tower;
  game.towers.push_back(vt::Tower{.id = 90, .kind = TowerKind::Arrow, .tile = tile_index(3, 2), .level = 3});
  at(4, 2).k = Door;
  game.traps.push_back(Trap{.id = 91, .kind = TrapKind::WoodDoor, .tile = tile_index(4, 2), .stage = TrapStage::Armed});
  at(5, 3) = Tile{.k = Steel, .rf = true};  // plated by the rival beside its floor
  at(6, 2) = Tile{.k = Steel, .o = Side::Rival1, .rf = true};
  game.gold = 1000.0f;
  run(act::Sell{Rect{2, 2, 6, 3}});
  EXPECT_EQ(at(2, 2).k, Lair);
  EXPECT_EQ(at(3, 2).k, TileKind::Tower);
  EXPECT_EQ(game.towers.size(), 1u);
  EXPECT_EQ(at(4, 2).k, Door);
  EXPECT_EQ(game.traps.size(), 1u);
  EXPECT_EQ(at(5, 3).k, Steel);
  EXPECT_EQ(at(6, 2).k, Steel);
  EXPECT_FLOAT_EQ(game.gold, 1000.0f);
  EXPECT_FALSE(said("msg.sold"));

  // The rival sells its own.
  as_rival([&] {
    const float before = game.gold;
    run(act::Sell{Rect{2, 2, 6, 3}});
    EXPECT_EQ(at(2, 2).k, Floor);
    EXPECT_TRUE(game.towers.empty());
    EXPECT_TRUE(game.traps.empty());
    EXPECT_EQ(at(5, 3).k, Earth);
    EXPECT_EQ(at(6, 2).k, Earth);
    EXPECT_FLOAT_EQ(game.gold, before + 40.0f + 375.0f + 20.0f + 20.0f);  // a level-3 arrow tower gives 375
  });
}

TEST_F(GameBuild, SaleIntoAFullTreasuryStillSells) {
  at(24, 27).k = Lair;
  game.gold = 2000.0f + 500.0f * static_cast<float>(game.counts[ROOM_TREASURY]);
  game.incoming.clear();
  run(act::Sell{Rect{24, 27, 24, 27}});
  EXPECT_EQ(at(24, 27).k, Floor);
  ASSERT_TRUE(said("msg.sold"));
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{"0"}));
  EXPECT_TRUE(game.incoming.empty());
}

// --- Steel, walls, siege, drawbridges

TEST_F(GameBuild, SteelPlatesWhatTheGoldAllowsThenReportsTheLack) {
  // Earth along the pocket's north edge: plain, reinforced, plain.
  at(24, 24) = Tile{.k = Earth};
  at(25, 24) = Tile{.k = Earth, .rf = true};
  at(26, 24) = Tile{.k = Earth};
  at(27, 24) = Tile{.k = Earth, .o = Side::Hero};
  game.gold = 60.0f;
  run(act::Steel{Rect{24, 24, 27, 24}});
  EXPECT_EQ(at(24, 24).k, Earth);
  EXPECT_EQ(at(25, 24).k, Steel);
  EXPECT_FLOAT_EQ(at(25, 24).h, 40.0f);
  EXPECT_EQ(at(26, 24).k, Earth);
  EXPECT_EQ(at(27, 24).k, Earth);
  EXPECT_FLOAT_EQ(game.gold, 20.0f);
  EXPECT_TRUE(said("msg.no_gold"));
  EXPECT_TRUE(sounded(29));

  forget();
  run(act::Steel{Rect{2, 2, 3, 3}});  // nothing there to plate
  EXPECT_TRUE(said("hint.steel_where"));
  EXPECT_FALSE(sounded(28));
}

TEST_F(GameBuild, WallPlansCostAndRefundFifty) {
  game.gold = 1000.0f;
  run(act::Wall{Rect{24, 26, 26, 26}});
  EXPECT_EQ(game.wall_plans.size(), 3u);
  EXPECT_FLOAT_EQ(game.gold, 850.0f);
  EXPECT_TRUE(sounded(24));
  forget();
  run(act::Wall{Rect{24, 26, 26, 26}});
  EXPECT_TRUE(game.wall_plans.empty());
  EXPECT_FLOAT_EQ(game.gold, 1000.0f);
  EXPECT_TRUE(sounded(24));

  game.gold = 120.0f;
  forget();
  run(act::Wall{Rect{24, 26, 26, 26}});
  EXPECT_EQ(game.wall_plans.size(), 2u);
  EXPECT_TRUE(said("msg.no_gold"));

  forget();
  run(act::Wall{Rect{2, 2, 2, 2}});
  EXPECT_TRUE(said("hint.wall_where"));
}

TEST_F(GameBuild, SiegeRefusalsComeInOrder) {
  struct Case {
    std::int32_t x, y;
    bool forge;
    float gold, wood;
    const char* key;
  };
  const Case cases[] = {
      {2, 2, true, 1000, 50, "hint.siege_where"},
      {-5, 2, true, 1000, 50, "hint.siege_where"},
      {26, 26, false, 1000, 50, "hint.need_forge"},
      {26, 26, true, 100, 50, "msg.no_gold"},
      {26, 26, true, 1000, 14.0f, "msg.no_wood"},
  };
  for (const Case& c : cases) {
    game.counts[8] = c.forge ? 4 : 0;
    game.gold = c.gold;
    game.wood = c.wood;
    game.time += 100.0f;
    forget();
    const std::size_t units = game.ents.size();
    run(act::Siege{0, c.x, c.y});
    EXPECT_TRUE(said(c.key)) << c.key;
    EXPECT_TRUE(sounded(28)) << c.key;
    EXPECT_EQ(game.ents.size(), units);
  }
  game.counts[8] = 1;
  game.gold = 1000.0f;
  game.wood = 14.9995f;  // within the rounding allowance
  run(act::Siege{0, 26, 26});
  ASSERT_EQ(game.ents.back().kind, CreatureKind::Ram);
  EXPECT_FLOAT_EQ(game.gold, 750.0f);
  EXPECT_FLOAT_EQ(game.wood, 0.0f);
  EXPECT_TRUE(game.ents.back().home.has_value());
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{"@unit.ram"}));
}

TEST_F(GameBuild, DrawbridgeCyclesRaisedAutomaticLowered) {
  at(24, 27) = Tile{.k = Drawbridge, .o = Side::Player};
  at(25, 27) = Tile{.k = Drawbridge, .o = Side::Player, .rs = RS_OVER_LAVA};
  const char* keys[] = {"msg.drawbridge_up", "msg.drawbridge_auto", "msg.drawbridge_down"};
  const std::uint8_t states[] = {RS_RAISED_OR_LOCKED, RS_AUTOMATIC, 0};
  for (int i = 0; i < 3; ++i) {
    run(act::Drawbridge{Rect{24, 27, 24, 27}});
    EXPECT_EQ(game.messages.back().key, keys[i]);
    EXPECT_EQ(at(24, 27).rs, states[i]);
    EXPECT_EQ(at(25, 27).rs, states[i] | RS_OVER_LAVA);  // the span moves as one
    EXPECT_TRUE(sounded(27));
  }
}

TEST_F(GameBuild, ActionsOfLaterRulesLeaveTheWorldAlone) {
  const Game before = game;
  run(act::Trap{TrapKind::Spikes, 26, 26});
  run(act::Bridge{Rect{24, 26, 26, 26}});
  run(act::Cast{SpellKind::Eye, 26.5f, 26.5f});
  run(act::Talent{0});
  EXPECT_EQ(game.map, before.map);
  EXPECT_EQ(game.gold, before.gold);
  EXPECT_TRUE(game.traps.empty());
}

}  // namespace
}  // namespace vt
