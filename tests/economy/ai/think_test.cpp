#include "economy/ai/think.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/rival.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/stats.h"
#include "game/towers.h"
#include "game/world.h"
#include "map/path.h"
#include "economy/rival_fixture.h"

namespace vt {
namespace {

using testing::RIVAL_X;
using testing::RIVAL_Y;
using testing::RivalWorld;

std::size_t workers_of(const Game& game, std::uint8_t side) {
  return static_cast<std::size_t>(std::count_if(game.ents.begin(), game.ents.end(), [&](const Ent& u) {
    return u.alive && !u.hero && u.side == side && u.kind == CreatureKind::Worker;
  }));
}

std::size_t marks_of(const Game& game, Side team) {
  return static_cast<std::size_t>(std::count_if(game.map.t.begin(), game.map.t.end(), [&](const Tile& t) {
    return t.m && t.mb == mark_code(team);
  }));
}

// Leaves the rival `workers` Workers: of the start's four, or with more beside the core.
void set_workers(RivalWorld& w, std::uint32_t workers) {
  std::uint32_t kept = 0;
  for (Ent& u : w.game.ents)
    if (u.alive && !u.hero && u.side == 2 && u.kind == CreatureKind::Worker && kept++ >= workers) u.alive = false;
  const TilePos core = w.rival().core;
  for (std::uint32_t n = 4; n < workers; ++n)
    w.add(CreatureKind::Worker, static_cast<float>(core.x) - 1.5f, static_cast<float>(core.y) - 1.5f, 2);
  ASSERT_EQ(workers_of(w.game, 2), workers);
}

// A master without Workers summons one for its cost (80); with one or more it also
// leaves 80 behind, the mana for the next Worker should a raid take every one (a
// sixth costs 100).
TEST(EconomyAi, SummonsAtOnceOnlyWithoutWorkersAndElseKeepsTheManaForOne) {
  struct Case {
    std::uint32_t workers;
    float mana;
    bool summoned;
  };
  for (const Case c : {Case{0, 80.0f, true}, Case{0, 79.0f, false}, Case{1, 160.0f, true}, Case{1, 159.0f, false},
                       Case{4, 160.0f, true}, Case{4, 159.0f, false}, Case{5, 180.0f, true}, Case{5, 179.0f, false}}) {
    RivalWorld w(TileKind::Rock);  // nothing to dig, nothing to build on but the start
    // The start's 81 tiles allow a sixth Worker.
    set_workers(w, c.workers);
    parked_state(w.game, 2)->mana = c.mana;
    parked_state(w.game, 2)->gold = 0.0f;
    w.think_now();
    EXPECT_EQ(workers_of(w.game, 2), c.workers + (c.summoned ? 1u : 0u)) << c.workers << " " << c.mana;
    if (c.summoned) {
      const Ent& u = w.game.ents.back();
      EXPECT_EQ(u.x, static_cast<float>(w.rival().core.x) + 1.5f);
      EXPECT_EQ(u.y, static_cast<float>(w.rival().core.y) + 3.5f);
    }
  }
}

// The tile before the Core's south side taken by a foe: the Worker appears on the
// nearest own ground instead, and the mana goes on it, not on nothing.
TEST(EconomyAi, SummonsBesideTheCoreWhenAFoeHoldsTheSummoningTile) {
  RivalWorld w(TileKind::Rock);
  parked_state(w.game, 2)->mana = 160.0f;
  parked_state(w.game, 2)->gold = 0.0f;
  const TilePos core = w.rival().core;
  w.game.map.t[tile_index(core.x + 1, core.y + 3)].o = Side::Player;
  w.think_now();
  ASSERT_EQ(workers_of(w.game, 2), 5u);
  const Ent& u = w.game.ents.back();
  const Tile& under = w.game.map.t[pos_to_tile(u.x, u.y)];
  EXPECT_EQ(under.o, Side::Rival1);
  EXPECT_LE(std::max(std::abs(u.x - static_cast<float>(core.x) - 1.5f), std::abs(u.y - static_cast<float>(core.y) - 1.5f)),
            2.5f);
}

TEST(EconomyAi, MarksAtMostElevenTilesPerThinkAndWidensOnlyWhenNothingIsLeft) {
  RivalWorld w(TileKind::Earth);
  parked_state(w.game, 2)->mana = 0.0f;
  w.think_now();
  EXPECT_EQ(marks_of(w.game, Side::Rival1), 11u);
  EXPECT_EQ(w.rival().radius, 5);

  RivalWorld bare(TileKind::Rock);
  parked_state(bare.game, 2)->mana = 0.0f;
  bare.think_now();
  EXPECT_EQ(marks_of(bare.game, Side::Rival1), 0u);
  EXPECT_EQ(bare.rival().radius, 7);
  bare.think_now();
  EXPECT_EQ(bare.rival().radius, 9);
}

TEST(EconomyAi, OneGameplayDrawPerThink) {
  RivalWorld w(TileKind::Rock);
  parked_state(w.game, 2)->mana = 0.0f;
  const std::uint32_t before = w.game.rng;
  w.rival().think_t = 0.5f;
  w.as_rival([&] { rival_think(w.game, 0); });
  EXPECT_EQ(w.game.rng, before);  // not yet time
  w.think_now();
  std::uint32_t once = before;
  const float r = rand_float(once);
  EXPECT_EQ(w.game.rng, once);
  EXPECT_FLOAT_EQ(w.rival().think_t, (0.85f + 0.3f * r) * 3.25f);
}

// An open floor between the two cores, the rival's army standing at home.
struct AttackCase {
  const char* what;
  std::uint8_t difficulty;
  float time;
  int rival_ogres;
  int player_ogres;
  bool intruder;
  bool attacks;
};

TEST(EconomyAi, AttacksOnlyAfterItsTimeWithMoreThanThreeCreaturesAndEnoughStrength) {
  const AttackCase cases[] = {
      {"strong but too early", 2, 429.0f, 8, 0, false, false},
      {"at the hard attack time", 2, 430.0f, 8, 0, false, true},
      {"three creatures", 2, 1000.0f, 3, 0, false, false},
      {"four creatures", 2, 1000.0f, 4, 0, false, true},
      {"equal strength, margin 1.2", 1, 1000.0f, 5, 5, false, false},
      {"equal strength, margin 1.0", 0, 1000.0f, 5, 5, false, true},
      {"intruders at home", 2, 1000.0f, 8, 0, true, false},
  };
  for (const AttackCase& c : cases) {
    RivalWorld w(TileKind::Floor, c.difficulty);
    w.game.time = c.time;
    parked_state(w.game, 2)->mana = 0.0f;
    for (int i = 0; i < c.rival_ogres; ++i) w.add(CreatureKind::Ogre, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 2);
    for (int i = 0; i < c.player_ogres; ++i) w.add(CreatureKind::Ogre, 12.5f, 33.5f, 0);
    if (c.intruder) w.add(CreatureKind::Ogre, RIVAL_X - 2.5f, RIVAL_Y + 0.5f, 0);
    w.think_now();
    EXPECT_EQ(w.rival().attacking, c.attacks) << c.what;
    EXPECT_EQ(w.rival().defending, c.intruder) << c.what;
    if (c.attacks) {
      w.gather_at_flag();
      const MasterState* m = parked_state(w.game, 2);
      ASSERT_TRUE(m->flag.has_value()) << c.what;
      const TileXY f = tile_xy(*m->flag);
      EXPECT_LE(std::abs(static_cast<int>(f.x) - 11), 4) << c.what;  // beside the player's Core centre
      EXPECT_GT(w.rival().army0, 0.0f) << c.what;
      EXPECT_TRUE(std::any_of(w.game.messages.begin(), w.game.messages.end(),
                              [](const Message& msg) { return msg.key == "msg.rival1_attack"; }))
          << c.what;
    }
  }
}

TEST(EconomyAi, AnAttackEndsWhenTheArmyFallsBelowFortyFivePercent) {
  RivalWorld w(TileKind::Floor, 2);
  w.game.time = 1000.0f;
  parked_state(w.game, 2)->mana = 0.0f;
  std::vector<std::size_t> army;
  for (int i = 0; i < 6; ++i) army.push_back(w.add(CreatureKind::Ogre, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 2));
  w.think_now();
  ASSERT_TRUE(w.rival().attacking);
  for (int i = 0; i < 4; ++i) w.game.ents[army[i]].alive = false;  // a third of the army is left
  w.think_now();
  EXPECT_FALSE(w.rival().attacking);
  EXPECT_FALSE(parked_state(w.game, 2)->flag.has_value());
}

TEST(EconomyAi, NoSideToGoForMeansNoAttackAndNoTunnel) {
  RivalWorld w(TileKind::Earth, 2);
  w.game.time = 1000.0f;
  w.game.out_sides.push_back(0);
  for (int i = 0; i < 6; ++i) w.add(CreatureKind::Ogre, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 2);
  parked_state(w.game, 2)->mana = 0.0f;
  parked_state(w.game, 2)->gold = 100000.0f;  // no ore tunnel either
  w.think_now();
  EXPECT_FALSE(w.rival().attacking);
  // Only the dig square's eleven marks: nothing toward the west.
  EXPECT_EQ(marks_of(w.game, Side::Rival1), 11u);
}

TEST(EconomyAi, TalentPointsFollowTheFocusOrSpreadInOrder) {
  struct Case {
    std::optional<std::uint8_t> focus;
    int budget;
    std::array<std::uint8_t, 4> before;  // Builder, Warlord, Warlock, Merchant
    std::array<std::uint8_t, 4> after;
  };
  const Case cases[] = {
      {2, 6, {0, 0, 4, 0}, {0, 0, 5, 0}},
      {std::nullopt, 2, {0, 0, 0, 0}, {1, 1, 0, 0}},
      {std::nullopt, 1, {0, 0, 0, 0}, {0, 1, 0, 0}},
      {std::nullopt, 3, {0, 0, 0, 0}, {1, 1, 0, 1}},
      {std::nullopt, 20, {5, 5, 5, 0}, {5, 5, 5, 5}},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Rock);
    w.rival().focus = c.focus;
    MasterState& m = *parked_state(w.game, 2);
    m.mana = 0.0f;
    m.talents.lv = c.before;
    m.talents.xp = c.budget == 0 ? 0.0f : talent_thresholds()[static_cast<std::size_t>(c.budget - 1)];
    w.think_now();
    EXPECT_EQ(parked_state(w.game, 2)->talents.lv, c.after) << c.budget;
  }
}

TEST(EconomyAi, BuildSpotIsTheNearestOwnFloorRectangleMoreThanThreeAway) {
  RivalWorld w(TileKind::Rock);
  // The rival's start: floor from (66, 27) to (74, 35), the Core at (69..71, 30..32).
  w.as_rival([&] {
    EXPECT_EQ(find_build_spot(w.game, RIVAL_X, RIVAL_Y, 3, 3), (TilePos{68, 27}));
    EXPECT_EQ(find_build_spot(w.game, RIVAL_X, RIVAL_Y, 4, 3), (TilePos{67, 27}));
    EXPECT_FALSE(find_build_spot(w.game, RIVAL_X, RIVAL_Y, 9, 9).has_value());
  });
}

TEST(EconomyAi, ReachIsFiveKingStepsFromOwnGround) {
  RivalWorld w(TileKind::Rock, 1, false);
  const std::vector<std::uint8_t> reach = territory_reach(w.game);
  // Own ground spans x 7..15 and y 27..35.
  EXPECT_TRUE(reach[tile_index(2, 22)]);
  EXPECT_TRUE(reach[tile_index(20, 40)]);
  EXPECT_FALSE(reach[tile_index(21, 31)]);
  EXPECT_FALSE(reach[tile_index(11, 41)]);
  EXPECT_FALSE(reach[tile_index(1, 21)]);
}

TEST(EconomyAi, TowerSitesEdgeOwnGroundAwayFromTheCore) {
  RivalWorld w(TileKind::Floor, 1, false);
  const TilePos c{11, 31};
  EXPECT_TRUE(tower_site(w.game, tile_index(15, 31), c));   // beside unowned floor
  EXPECT_FALSE(tower_site(w.game, tile_index(14, 31), c));  // within 3 of the core centre
  EXPECT_FALSE(tower_site(w.game, tile_index(16, 31), c));  // not own
}

Tile& at(RivalWorld& w, std::int32_t x, std::int32_t y) { return w.game.map.t[tile_index(x, y)]; }
bool marked_by_rival(RivalWorld& w, std::int32_t x, std::int32_t y) {
  return at(w, x, y).m && at(w, x, y).mb == mark_code(Side::Rival1);
}
// Every tool unknown to the rival but those listed.
void know_only(RivalWorld& w, std::initializer_list<std::size_t> tools) {
  std::vector<bool>& known = parked_state(w.game, 2)->known;
  known.assign(64, false);
  for (std::size_t t : tools) known[t] = true;
}

TEST(EconomyAi, TunnelsToTheNearestOreOnlyWhenGoldRunsShort) {
  // Rock all round the rival's start (x 66..74), but for an earth seam west along
  // row 33 that ends in gold, with silver beside the gold. Another master's mark on
  // the seam leaves the way to it: the tunnel could never be dug through.
  struct Case {
    float gold;
    bool others_mark;
    bool tunnel;
  };
  for (const Case c : {Case{0.0f, false, true}, Case{100000.0f, false, false}, Case{0.0f, true, false}}) {
    RivalWorld w(TileKind::Rock);
    for (std::int32_t x = 62; x <= 65; ++x) at(w, x, 33) = Tile{.k = TileKind::Earth, .h = 3.0f};
    at(w, 61, 33) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    at(w, 61, 34) = Tile{.k = TileKind::Silver, .h = 3.0f, .g = 100};
    if (c.others_mark) {
      at(w, 63, 33).m = true;
      at(w, 63, 33).mb = mark_code(Side::Rival2);
    }
    parked_state(w.game, 2)->mana = 0.0f;
    parked_state(w.game, 2)->gold = c.gold;
    w.think_now();
    EXPECT_TRUE(marked_by_rival(w, 65, 33)) << c.gold;  // the dig square's own mark
    for (std::int32_t x = 61; x <= 64; ++x) {
      if (x == 63 && c.others_mark) {
        EXPECT_EQ(at(w, x, 33).mb, mark_code(Side::Rival2));  // left as it was
      } else {
        EXPECT_EQ(marked_by_rival(w, x, 33), c.tunnel) << x << " " << c.gold;
      }
    }
    EXPECT_EQ(marked_by_rival(w, 61, 34), c.tunnel) << c.gold;
  }
}

TEST(EconomyAi, PastTheSearchRangeTunnelsToOreByTheCheapestWayButNotThroughOthersGround) {
  // A road west along row 33 from the start to a tree, two earth tiles and gold
  // 46 tiles from the Core centre: past the near search's range. Under the sky or
  // in a mined-out dungeon alike the rival goes for it, unless another master has
  // marked the only way or the road runs through another master's ground.
  struct Case {
    bool sky;
    bool others_mark;
    bool others_ground;
  };
  for (const Case c : {Case{true, false, false}, Case{false, false, false}, Case{false, true, false},
                       Case{false, false, true}}) {
    RivalWorld w(TileKind::Rock);
    for (std::int32_t x = 28; x <= 65; ++x) at(w, x, 33) = Tile{.k = TileKind::Floor, .h = 0.0f};
    at(w, 27, 33) = Tile{.k = TileKind::Tree, .h = 6.0f};
    for (std::int32_t x = 25; x <= 26; ++x) at(w, x, 33) = Tile{.k = TileKind::Earth, .h = 3.0f};
    at(w, 24, 33) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    if (c.others_mark) {
      at(w, 26, 33).m = true;
      at(w, 26, 33).mb = mark_code(Side::Player);
    }
    if (c.others_ground) at(w, 40, 33).o = Side::Player;
    if (c.sky) w.game.map.sky.assign(w.game.map.t.size(), 1);
    parked_state(w.game, 2)->mana = 0.0f;
    parked_state(w.game, 2)->gold = 0.0f;
    w.think_now();
    const bool tunnel = !c.others_mark && !c.others_ground;
    for (const std::int32_t x : {24, 25, 27}) EXPECT_EQ(marked_by_rival(w, x, 33), tunnel) << x << " " << c.sky;
    EXPECT_FALSE(marked_by_rival(w, 40, 33)) << c.sky;  // the road itself needs no digging
  }
}

// A unit of `kind` for `side` at (x, y); a wild one guards `home`.
void place(RivalWorld& w, CreatureKind kind, std::uint8_t side, float x, float y,
           std::optional<std::pair<float, float>> home = std::nullopt) {
  spawn_unit(w.game, kind, false, x, y, 1);
  w.game.ents.back().side = side;
  w.game.ents.back().home = home;
}

TEST(EconomyAi, TunnelsToOreOnlyClearOfTheGroundFoesGuard) {
  // The seam west along row 33 ends in gold at (61, 33). A colony whose home lies 7
  // tiles from the gold guards it wherever its dwarf stands; a foe's Worker, or the
  // rival's own creature there, guards nothing.
  struct Case {
    CreatureKind kind;
    std::uint8_t side;
    bool tunnel;
  };
  for (const Case c : {Case{CreatureKind::Dwarf, SIDE_WILD, false}, Case{CreatureKind::Worker, 0, true},
                       Case{CreatureKind::Kobold, 2, true}}) {
    RivalWorld w(TileKind::Rock);
    for (std::int32_t x = 62; x <= 65; ++x) at(w, x, 33) = Tile{.k = TileKind::Earth, .h = 3.0f};
    at(w, 61, 33) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    place(w, c.kind, c.side, 40.5f, 20.5f, std::pair{54.5f, 33.5f});
    parked_state(w.game, 2)->mana = 0.0f;
    parked_state(w.game, 2)->gold = 0.0f;
    w.think_now();
    EXPECT_TRUE(marked_by_rival(w, 65, 33));  // the dig square's own mark, out of the colony's reach
    for (std::int32_t x = 61; x <= 64; ++x) EXPECT_EQ(marked_by_rival(w, x, 33), c.tunnel) << x << " " << int(c.side);
  }
}

// Dig marks and claims read one map of guarded ground: ore under a foe's tower is
// neither tunnelled to nor claimed around; under the rival's own tower it is.
TEST(EconomyAi, TunnelsClearOfAFoesTowerAsItsClaimsDo) {
  for (const Side owner : {Side::Player, Side::Rival1}) {
    RivalWorld w(TileKind::Rock);
    for (std::int32_t x = 62; x <= 65; ++x) at(w, x, 33) = Tile{.k = TileKind::Earth, .h = 3.0f};
    at(w, 61, 33) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    at(w, 56, 33) = Tile{.k = TileKind::Floor, .o = owner};
    Tower tower;  // an Arrow tower: 6 tiles of range, to (62, 33)
    tower.tile = tile_index(56, 33);
    w.game.towers.push_back(tower);
    parked_state(w.game, 2)->mana = 0.0f;
    parked_state(w.game, 2)->gold = 0.0f;
    w.think_now();
    const bool foes = owner == Side::Player;
    EXPECT_EQ(marked_by_rival(w, 61, 33), !foes);
    EXPECT_EQ(marked_by_rival(w, 62, 33), !foes);
    w.as_rival([&] { EXPECT_EQ(guarded_ground(w.game)[tile_index(61, 33)] != 0, foes); });
  }
}

// A tunnel to ore is marked all the way whenever a tile on it would be left
// unmarked: ore across open ground farther from the own ground than its reach, or a
// tree on the way to near ore (the near marks take earth and ore only). Else the way
// would be found at every think and never dug.
TEST(EconomyAi, MarksTheWholeWayToOreWhenPartOfItWouldStayUnmarked) {
  struct Case {
    const char* what;
    std::int32_t floor_from, tree, earth, ore;  // along row 33, west of the own ground
  };
  for (const Case c : {Case{"far ore across open ground", 50, 52, 49, 48}, Case{"a tree before near ore", 63, 62, -1, 61}}) {
    RivalWorld w(TileKind::Rock);
    for (std::int32_t x = c.floor_from; x <= 65; ++x) at(w, x, 33) = Tile{.k = TileKind::Floor, .h = 0.0f};
    at(w, c.tree, 33) = Tile{.k = TileKind::Tree, .h = 6.0f};
    if (c.earth >= 0) at(w, c.earth, 33) = Tile{.k = TileKind::Earth, .h = 3.0f};
    at(w, c.ore, 33) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    parked_state(w.game, 2)->mana = 0.0f;
    parked_state(w.game, 2)->gold = 0.0f;
    w.think_now();
    for (const std::int32_t x : {c.ore, c.earth, c.tree})
      if (x >= 0) {
        EXPECT_TRUE(marked_by_rival(w, x, 33)) << c.what << ": " << x;
      }
  }
}

// A tunnel to ore counts while its Workers can dig their way to the ore, whatever
// lies between: marks not yet dug, or open ground nobody owns. Counted only once the
// ore lay beside the own floor, each think would mark a tunnel to the next ore.
TEST(EconomyAi, KeepsToTheTunnelItMarkedWhileItsWorkersCanReachTheOre) {
  struct Case {
    const char* what;
    TileKind way;  // row 33 west of the own ground, from `ore` + 1 to 65
    std::int32_t ore;
  };
  for (const Case c : {Case{"a tunnel of marks not yet dug", TileKind::Earth, 61},
                       Case{"ore across open ground nobody owns", TileKind::Floor, 49}}) {
    RivalWorld w(TileKind::Rock);
    for (std::int32_t x = c.ore + 1; x <= 65; ++x)
      at(w, x, 33) = Tile{.k = c.way, .h = c.way == TileKind::Floor ? 0.0f : 3.0f};
    // A vein of gold, a tile for each of the rival's Workers and one more.
    const std::size_t workers = workers_of(w.game, 2);
    for (std::int32_t y = 33; y < 34 + static_cast<std::int32_t>(workers); ++y)
      at(w, c.ore, y) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    // The next ore, east along a dearer seam.
    for (std::int32_t x = 76; x <= 88; ++x) at(w, x, 33) = Tile{.k = TileKind::Earth, .h = 3.0f};
    at(w, 89, 33) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    parked_state(w.game, 2)->mana = 0.0f;
    parked_state(w.game, 2)->gold = 0.0f;
    for (std::size_t think = 0; think < workers + 3; ++think) w.think_now();
    EXPECT_TRUE(marked_by_rival(w, c.ore, 33)) << c.what;
    // The dig square may reach the seam's first tiles; no tunnel runs along it.
    for (std::int32_t x = 80; x <= 89; ++x) EXPECT_FALSE(marked_by_rival(w, x, 33)) << c.what << ": " << x;
  }
}

// Ore is sought while the gold falls short of the next room of the plan, not only
// below a fixed sum: a master with no creature to pay, its gold just short of a
// Farm, would else sit for good.
TEST(EconomyAi, SeeksOreWhileShortOfTheNextRoom) {
  for (const float gold : {1300.0f, 5000.0f}) {
    RivalWorld w(TileKind::Rock);
    for (std::int32_t x = 62; x <= 65; ++x) at(w, x, 33) = Tile{.k = TileKind::Earth, .h = 3.0f};
    at(w, 61, 33) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
    parked_state(w.game, 2)->mana = 0.0f;
    parked_state(w.game, 2)->gold = gold;
    w.as_rival([&] {
      // The treasury and the lair stand: a Farm (1,400 with its margin) is next.
      w.game.counts[ROOM_TREASURY] = 9;
      w.game.counts[ROOM_LAIR] = 12;
    });
    w.think_now();
    EXPECT_EQ(marked_by_rival(w, 61, 33), gold < 1400.0f) << gold;
  }
}

// A summoned Worker appears before the Core, or where foes standing in the dungeon
// do not guard the ground; with all of it guarded the mana waits.
TEST(EconomyAi, SummonsWhereNoFoeGuardsTheGround) {
  struct Case {
    float ogre_x, ogre_y;
    bool summoned;
    bool at_door;
  };
  for (const Case c : {Case{86.5f, 31.5f, true, true}, Case{78.5f, 40.5f, true, false},
                       Case{70.5f, 34.5f, false, false}}) {
    RivalWorld w(TileKind::Rock);
    w.add(CreatureKind::Ogre, c.ogre_x, c.ogre_y, 0);
    parked_state(w.game, 2)->mana = 160.0f;
    parked_state(w.game, 2)->gold = 0.0f;
    w.think_now();
    ASSERT_EQ(workers_of(w.game, 2), c.summoned ? 5u : 4u) << c.ogre_x;
    if (!c.summoned) continue;
    const Ent& worker = w.game.ents.back();
    EXPECT_EQ(worker.kind, CreatureKind::Worker);
    EXPECT_EQ(worker.x == RIVAL_X + 0.5f && worker.y == RIVAL_Y + 2.5f, c.at_door) << worker.x << " " << worker.y;
    if (!c.at_door) {
      EXPECT_TRUE(worker.x < c.ogre_x - 8.0f || worker.y < c.ogre_y - 8.0f) << worker.x << " " << worker.y;
    }
  }
}

// Open floor all round, where the tunnel can go round a colony's leash but the
// Workers would walk straight through it to the dwarves: no tunnel whose walk passes
// guards is marked, and the next nearest ore is sought instead.
TEST(EconomyAi, TunnelsOnlyWhereTheWorkersWalkClearOfGuards) {
  struct Case {
    const char* what;
    TilePos first, second;  // the nearest gold and the next; (0, 0) for none
    Point home;             // of the colony on the straight way to `first`
  };
  const Case cases[] = {
      // Past the near search, a colony on the straight way: no far tunnel at all.
      {"far gold, 45 tiles west", {25, 31}, {0, 0}, {50.5f, 34.5f}},
      // 15 tiles west of the door (70, 33), 8.6 from the home: clear of its leash,
      // but walked to past it.
      {"near gold passed over for the next", {55, 33}, {90, 40}, {62.5f, 38.5f}},
  };
  for (const Case& c : cases) {
    for (const bool colony : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (colony ? ", a colony by the way" : ", no colony"));
      RivalWorld w(TileKind::Floor);
      for (const TilePos p : {c.first, c.second})
        if (p.x != 0) at(w, p.x, p.y) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100};
      if (colony) place(w, CreatureKind::Dwarf, SIDE_WILD, c.home.x, c.home.y, std::pair{c.home.x, c.home.y});
      parked_state(w.game, 2)->mana = 0.0f;
      parked_state(w.game, 2)->gold = 0.0f;
      w.think_now();
      EXPECT_EQ(marked_by_rival(w, c.first.x, c.first.y), !colony);
      if (c.second.x != 0) {
        EXPECT_EQ(marked_by_rival(w, c.second.x, c.second.y), colony);
      }
    }
  }
}

TEST(EconomyAi, DropsFarMarksFoesCameToGuardButNotThoseBesideItsGround) {
  // A road west from the start to a marked earth tile at (27, 33), and a marked earth
  // tile beside the start at (65, 29); a foe's creature stands near each.
  RivalWorld w(TileKind::Rock);
  for (std::int32_t x = 28; x <= 65; ++x) at(w, x, 33) = Tile{.k = TileKind::Floor, .h = 0.0f};
  for (const TilePos p : {TilePos{27, 33}, TilePos{65, 29}})
    at(w, p.x, p.y) = Tile{.k = TileKind::Earth, .h = 3.0f, .m = true, .mb = mark_code(Side::Rival1)};
  place(w, CreatureKind::Kobold, 0, 29.5f, 33.5f);
  place(w, CreatureKind::Kobold, 0, 63.5f, 29.5f);
  parked_state(w.game, 2)->mana = 0.0f;
  parked_state(w.game, 2)->gold = 100000.0f;  // no ore tunnel
  w.think_now();
  EXPECT_FALSE(marked_by_rival(w, 27, 33));
  EXPECT_TRUE(marked_by_rival(w, 65, 29));
}

TEST(EconomyAi, BuildsThePlanRowByRowWhenItCanPay) {
  struct Case {
    const char* what;
    std::uint64_t treasury_tiles;
    float gold;
    std::optional<TilePos> spot;  // top-left of the new room
    TileKind kind;
  };
  const Case cases[] = {
      {"a Treasury first, at its price and 200 more", 0, 740.0f, TilePos{68, 27}, TileKind::Treasury},
      {"one gold short: nothing, and no later row either", 0, 739.0f, std::nullopt, TileKind::Floor},
      {"with a Treasury, a 4 x 3 Lair next", 9, 1160.0f, TilePos{67, 27}, TileKind::Lair},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Rock);
    MasterState& m = *parked_state(w.game, 2);
    m.mana = 0.0f;
    m.gold = c.gold;
    m.counts[ROOM_TREASURY] = c.treasury_tiles;
    w.think_now();
    std::size_t rooms = 0;
    for (const Tile& t : w.game.map.t)
      if (t.o == Side::Rival1 && t.k != TileKind::Floor && t.k != TileKind::Core && t.k != TileKind::Portal) ++rooms;
    EXPECT_EQ(rooms, c.spot ? (c.kind == TileKind::Lair ? 12u : 9u) : 0u) << c.what;
    if (c.spot) {
      EXPECT_EQ(at(w, c.spot->x, c.spot->y).k, c.kind) << c.what;
    }
  }
}

TEST(EconomyAi, TowerGoesToTheNearestEdgeThatDoesNotCutTheWayOut) {
  // The start opens north through a one-tile corridor from (70, 26) and east onto a
  // wide passage along x = 75. A tower at the corridor's mouth (70, 27), the nearest
  // edge tile, would shut everything north of it out.
  RivalWorld w(TileKind::Rock);
  for (std::int32_t y = 20; y <= 26; ++y) at(w, 70, y) = Tile{.k = TileKind::Floor};
  for (std::int32_t y = 27; y <= 35; ++y) at(w, 75, y) = Tile{.k = TileKind::Floor};
  EXPECT_TRUE(tower_cuts_ground(w.game, tile_index(70, 27)));
  EXPECT_FALSE(tower_cuts_ground(w.game, tile_index(74, 31)));
  EXPECT_FALSE(tower_cuts_ground(w.game, tile_index(72, 29)));  // inside the open start
  MasterState& m = *parked_state(w.game, 2);
  m.mana = 0.0f;
  m.gold = 5000.0f;
  m.counts[ROOM_TREASURY] = 9;
  m.counts[ROOM_LAIR] = 80;  // beds enough: no room to build first
  know_only(w, {14});        // the Arrow tower
  w.as_rival([&] {
    EXPECT_TRUE(tower_edge_site(w.game, tile_index(70, 27), TilePos{70, 31}));
    EXPECT_FALSE(tower_site(w.game, tile_index(70, 27), TilePos{70, 31}));
  });
  w.think_now();
  ASSERT_EQ(w.game.towers.size(), 1u);
  EXPECT_EQ(w.game.towers.front().tile, tile_index(74, 31));
}

TEST(EconomyAi, GuardMarkBeforeTheDoorFromNormalWithThreeCreatures) {
  struct Case {
    std::uint8_t difficulty;
    int creatures;
    bool marks;
  };
  for (const Case c : {Case{1, 3, true}, Case{0, 3, false}, Case{2, 2, false}}) {
    RivalWorld w(TileKind::Rock, c.difficulty);
    parked_state(w.game, 2)->mana = 0.0f;
    parked_state(w.game, 2)->gold = 0.0f;
    for (int i = 0; i < c.creatures; ++i) w.add(CreatureKind::Ogre, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 2);
    w.think_now();
    const std::vector<std::uint64_t>& marks = parked_state(w.game, 2)->guard_marks;
    ASSERT_EQ(marks.size(), c.marks ? 1u : 0u) << int(c.difficulty) << " " << c.creatures;
    if (c.marks) {
      EXPECT_EQ(marks.front(), tile_index(w.rival().core.x + 2, w.rival().core.y + 4));
    }
  }
}

// Lightning costs 50 and Heal 60. The spells leave the mana for one Worker, and while
// the master has one to four Workers, the next one's too: it summons those first.
TEST(EconomyAi, DefendsWithLightningAndHealsTheWoundedNearTheIntruder) {
  struct Case {
    const char* what;
    std::uint32_t workers;
    float mana;
    bool spells_known;
    bool summons, strikes, heals;
  };
  const Case cases[] = {
      {"mana and spells", 4, 1000.0f, true, true, true, true},
      {"no mana", 4, 0.0f, true, false, false, false},
      {"mana for a Worker and a spell but not for a Worker beside", 4, 200.0f, true, true, false, false},
      {"spells not learnt", 4, 1000.0f, false, true, false, false},
      {"one Worker: the mana waits for the second", 1, 159.0f, true, false, false, false},
      {"one Worker: mana for the second, one kept and a spell", 1, 370.0f, true, true, true, true},
      {"five Workers: the spells come before a sixth", 5, 179.0f, true, false, true, false},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Rock);
    set_workers(w, c.workers);
    MasterState& m = *parked_state(w.game, 2);
    m.mana = c.mana;
    m.gold = 0.0f;
    know_only(w, c.spells_known ? std::initializer_list<std::size_t>{9, 10} : std::initializer_list<std::size_t>{});
    spawn_unit(w.game, CreatureKind::Knight, true, RIVAL_X - 2.5f, RIVAL_Y + 0.5f, 1);  // lightning strikes heroes
    const std::size_t foe = w.game.ents.size() - 1;
    const std::size_t hurt = w.add(CreatureKind::Ogre, RIVAL_X - 1.5f, RIVAL_Y + 2.5f, 2);
    w.game.ents[hurt].hp = 0.3f * w.game.ents[hurt].max_hp;
    const float foe_hp = w.game.ents[foe].hp, hurt_hp = w.game.ents[hurt].hp;
    w.think_now();
    EXPECT_TRUE(w.rival().defending) << c.what;
    EXPECT_EQ(workers_of(w.game, 2), c.workers + (c.summons ? 1u : 0u)) << c.what;
    EXPECT_EQ(w.game.ents[foe].hp < foe_hp, c.strikes) << c.what;
    EXPECT_EQ(w.game.ents[hurt].hp > hurt_hp, c.heals) << c.what;
  }
}

// The bolt sets a wooden bridge under it alight, and a bridge on the own ground is the
// master's way across: the defence strikes the nearest raider off the bridges, or none.
TEST(EconomyAi, TheDefenceNeverStrikesARaiderOnItsOwnBridge) {
  struct Case {
    const char* what;
    bool floor_knight;
  };
  for (const Case c : {Case{"one knight, on the bridge", false}, Case{"another knight off the bridge", true}}) {
    RivalWorld w(TileKind::Rock);
    set_workers(w, 4);
    MasterState& m = *parked_state(w.game, 2);
    m.mana = 1000.0f;
    know_only(w, {9, 10});
    Tile& bridge = w.game.map.t[tile_index(RIVAL_X - 3, RIVAL_Y)];
    bridge.k = TileKind::Bridge;
    bridge.o = Side::Rival1;  // side 2's ground
    spawn_unit(w.game, CreatureKind::Knight, true, RIVAL_X - 2.5f, RIVAL_Y + 0.5f, 1);
    const std::size_t on_bridge = w.game.ents.size() - 1;
    std::optional<std::size_t> off_bridge;
    if (c.floor_knight) {
      spawn_unit(w.game, CreatureKind::Knight, true, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 1);
      off_bridge = w.game.ents.size() - 1;
    }
    const float hp = w.game.ents[on_bridge].hp;
    w.think_now();
    EXPECT_TRUE(w.rival().defending) << c.what;
    EXPECT_TRUE(w.game.bridgework.burning.empty()) << c.what;
    EXPECT_EQ(w.game.ents[on_bridge].hp, hp) << c.what;
    if (off_bridge) {
      EXPECT_LT(w.game.ents[*off_bridge].hp, hp) << c.what;
    }
  }
}

// The rival as the player's partner, the player's flag planted at (12, 34).
void seat_as_partner(RivalWorld& w) {
  w.game.all_allied = true;
  w.game.remote_sides = {2};
  parked_state(w.game, 2)->mana = 0.0f;
  w.game.flag = tile_index(12, 34);
}

TEST(EconomyAi, APartnerFollowsItsAllysRallyFlag) {
  RivalWorld w(TileKind::Rock);
  seat_as_partner(w);
  w.think_now();
  EXPECT_EQ(parked_state(w.game, 2)->flag, std::optional<std::size_t>(tile_index(12, 34)));
  w.game.flag.reset();
  w.think_now();
  EXPECT_FALSE(parked_state(w.game, 2)->flag.has_value());
}

// Heroes inside the partner's dungeon come first: left to the ally's flag alone it
// would watch a raid take its Workers and its core.
TEST(EconomyAi, APartnerDefendsItsOwnGroundBeforeFollowingItsAllysFlag) {
  RivalWorld w(TileKind::Rock);
  seat_as_partner(w);
  spawn_unit(w.game, CreatureKind::Knight, true, RIVAL_X - 2.5f, RIVAL_Y + 0.5f, 1);
  const std::size_t knight = w.game.ents.size() - 1;
  w.think_now();
  EXPECT_TRUE(w.rival().defending);
  EXPECT_EQ(parked_state(w.game, 2)->flag, std::optional<std::size_t>(pos_to_tile(RIVAL_X - 2.5f, RIVAL_Y + 0.5f)));
  w.game.ents[knight].alive = false;
  w.think_now();
  EXPECT_FALSE(w.rival().defending);
  EXPECT_EQ(parked_state(w.game, 2)->flag, std::optional<std::size_t>(tile_index(12, 34)));
}

// The ally's flag in a hall of the heroes west of the partner's start, walled off by a
// band of `wall` between them (or joined by a floor corridor), a knight guarding the
// hall when asked. A partner whose army cannot walk to the flag marks the cheapest
// way there to dig, up to the guard's hall; with nothing its Workers can dig between,
// or a way already open, it marks nothing out there. Nor does it dig into a hall
// raiders walk (they would take the tunnel to its core) or one the ally's core opens
// onto (the two dungeons would be one for every raid).
TEST(EconomyAi, APartnerTunnelsToItsAllysFlagWhereItsArmyCannotWalk) {
  struct Case {
    const char* what;
    TileKind wall;
    bool corridor, guard, raider, ally_way, tunnels;
  };
  const Case cases[] = {
      {"earth between", TileKind::Earth, false, false, false, false, true},
      {"earth between, the hall guarded", TileKind::Earth, false, true, false, false, true},
      {"a corridor open", TileKind::Earth, true, false, false, false, false},
      {"rock between", TileKind::Rock, false, false, false, false, false},
      {"water between", TileKind::Water, false, false, false, false, false},
      {"earth between, a raider in the hall", TileKind::Earth, false, false, true, false, false},
      {"earth between, the hall open to the ally's core", TileKind::Earth, false, false, false, true, false},
  };
  constexpr std::int32_t HALL_X0 = 40, HALL_X1 = 45, WALL_X0 = 46, WALL_X1 = 50, Y0 = 28, Y1 = 34;
  const TilePos flag{42, 31};
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Rock);
    seat_as_partner(w);
    for (std::int32_t y = Y0; y <= Y1; ++y) {
      for (std::int32_t x = HALL_X0; x <= HALL_X1; ++x) at(w, x, y) = Tile{.k = TileKind::Floor, .o = Side::Hero};
      // Earth from the band on to the partner's start, the band itself of the case's kind.
      for (std::int32_t x = WALL_X0; x < RIVAL_X; ++x)
        if (at(w, x, y).k == TileKind::Rock) at(w, x, y) = Tile{.k = TileKind::Earth, .h = 3.0f};
      for (std::int32_t x = WALL_X0; x <= WALL_X1; ++x) at(w, x, y) = Tile{.k = c.wall, .h = 3.0f};
    }
    if (c.corridor)
      for (std::int32_t x = WALL_X0; x < RIVAL_X && !is_walkable(w.game.map.t, x, RIVAL_Y); ++x)
        at(w, x, RIVAL_Y) = Tile{.k = TileKind::Floor};
    if (c.ally_way)
      for (std::int32_t x = HALL_X0 - 1; x > 0 && !is_walkable(w.game.map.t, x, 31); --x)
        at(w, x, 31) = Tile{.k = TileKind::Floor};
    if (c.guard || c.raider) {
      spawn_unit(w.game, CreatureKind::Knight, true, 44.5f, 31.5f, 3);
      w.game.ents.back().guard = c.guard;
    }
    w.game.flag = tile_index(flag.x, flag.y);
    w.think_now();
    // Marks on the band and the earth just past it, far beyond the dig square.
    std::size_t far_marks = 0;
    for (std::int32_t y = Y0; y <= Y1; ++y)
      for (std::int32_t x = WALL_X0; x <= WALL_X1 + 5; ++x) far_marks += at(w, x, y).m && at(w, x, y).mb == mark_code(Side::Rival1);
    EXPECT_EQ(far_marks > 0, c.tunnels) << c.what;
    if (!c.tunnels) continue;
    // The marks dug, the army walks from the core's door to the flag.
    for (Tile& t : w.game.map.t)
      if (t.m && t.mb == mark_code(Side::Rival1)) t = Tile{.k = TileKind::Floor, .o = Side::Rival1};
    EXPECT_TRUE(find_walk_path(w.game.map.t, tile_index(RIVAL_X, RIVAL_Y + 2), tile_index(flag.x, flag.y))) << c.what;
  }
}

TEST(EconomyAi, AMarkNoWorkerCanReachIsDroppedAndTheSquareGrows) {
  // Gold sealed in rock north of the start, marked for the rival: no Worker can
  // ever dig to it.
  RivalWorld w(TileKind::Rock);
  at(w, 70, 24) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 100, .m = true, .mb = mark_code(Side::Rival1)};
  parked_state(w.game, 2)->mana = 0.0f;
  w.think_now();
  EXPECT_FALSE(at(w, 70, 24).m);
  EXPECT_EQ(w.rival().radius, 7);
  w.think_now();
  EXPECT_FALSE(at(w, 70, 24).m);  // not marked again
  EXPECT_EQ(w.rival().radius, 9);
}

TEST(EconomyAi, OpensItsOwnReinforcedRingWhenNothingElseIsLeftToDig) {
  // The rival's start (x 66..74, y 27..35) in earth, its surrounding ring reinforced.
  RivalWorld w(TileKind::Earth);
  for (std::int32_t y = 26; y <= 36; ++y)
    for (std::int32_t x = 65; x <= 75; ++x)
      if (x == 65 || x == 75 || y == 26 || y == 36) at(w, x, y).rf = true;
  parked_state(w.game, 2)->mana = 0.0f;
  w.think_now();
  std::size_t ring = 0;
  for (std::int32_t y = 26; y <= 36; ++y)
    for (std::int32_t x = 65; x <= 75; ++x) {
      if (!marked_by_rival(w, x, y)) continue;
      EXPECT_TRUE(at(w, x, y).rf) << x << "," << y;
      EXPECT_FALSE((x == 65 || x == 75) && (y == 26 || y == 36)) << "a corner opens nothing";
      ++ring;
    }
  EXPECT_EQ(ring, 11u);
  EXPECT_EQ(marks_of(w.game, Side::Rival1), 11u);  // nothing behind the ring yet
}

// Whether the own marks and walkable ground lead from the tile before the rival's Core
// to (tx, ty): the way its Workers dig, mark after mark.
bool marks_lead_to(RivalWorld& w, std::int32_t tx, std::int32_t ty) {
  const TilePos core = w.rival().core;
  std::vector<std::uint8_t> seen(w.game.map.t.size(), 0);
  std::vector<std::size_t> open{tile_index(core.x + 1, core.y + 3)};
  seen[open.front()] = 1;
  while (!open.empty()) {
    const TileXY p = tile_xy(open.back());
    open.pop_back();
    if (static_cast<std::int32_t>(p.x) == tx && static_cast<std::int32_t>(p.y) == ty) return true;
    for (const Dir d : DIRS4) {
      const std::int32_t x = static_cast<std::int32_t>(p.x) + d.dx, y = static_cast<std::int32_t>(p.y) + d.dy;
      const std::size_t j = tile_index(x, y);
      if (seen[j] || !(is_walkable_tile(at(w, x, y)) || marked_by_rival(w, x, y))) continue;
      seen[j] = 1;
      open.push_back(j);
    }
  }
  return false;
}

// Three of the master's seven Workers stand in a pocket of its own floor (x 84-86,
// y 50-52) far from its dig square, as when a bridge they crossed burnt behind them,
// and one more, first of the four, on a tile of its own floor sealed in rock. Walled
// off by earth, the master marks a way home to the three: the sealed one, for whom no
// way leads anywhere, does not hold it up. Ringed by water, with no wood on the map to
// bridge it, no way leads to the three either. Either way the four do not count toward
// its Workers until they can walk home, and it summons the next (its 91 tiles allow
// seven). With all seven at home it marks no way and summons nobody.
TEST(EconomyAi, WorkersCutOffFromHomeAreShownAWayBackAndDoNotCountUntilThen) {
  struct Case {
    TileKind ring;
    bool cut_off, way_home;
  };
  for (const Case c : {Case{TileKind::Earth, true, true}, Case{TileKind::Water, true, false},
                       Case{TileKind::Earth, false, false}}) {
    RivalWorld w(TileKind::Earth);
    for (std::int32_t y = 49; y <= 53; ++y)
      for (std::int32_t x = 83; x <= 87; ++x)
        at(w, x, y) = x == 83 || x == 87 || y == 49 || y == 53 ? Tile{.k = c.ring, .h = 3.0f}
                                                               : Tile{.k = TileKind::Floor, .o = Side::Rival1, .h = 3.0f};
    for (std::int32_t y = 54; y <= 56; ++y)
      for (std::int32_t x = 59; x <= 61; ++x)
        at(w, x, y) = x == 60 && y == 55 ? Tile{.k = TileKind::Floor, .o = Side::Rival1, .h = 3.0f}
                                         : Tile{.k = TileKind::Rock, .h = 1000.0f};
    set_workers(w, 3);
    for (int k = 0; k < 4; ++k) {
      const std::size_t u = k == 0 ? w.add(CreatureKind::Worker, 60.5f, 55.5f, 2)
                                   : w.add(CreatureKind::Worker, 83.5f + static_cast<float>(k), 51.5f, 2);
      if (!c.cut_off) {
        w.game.ents[u].x = static_cast<float>(w.rival().core.x) - 1.5f;
        w.game.ents[u].y = static_cast<float>(w.rival().core.y) - 1.5f;
      }
    }
    parked_state(w.game, 2)->mana = 1000.0f;
    parked_state(w.game, 2)->gold = 0.0f;
    w.think_now();
    const auto label = [&] { return std::to_string(static_cast<int>(c.ring)) + " " + std::to_string(c.cut_off); };
    EXPECT_EQ(workers_of(w.game, 2), c.cut_off ? 8u : 7u) << label();
    EXPECT_EQ(marks_lead_to(w, 85, 51), c.way_home) << label();
  }
}

}  // namespace
}  // namespace vt
