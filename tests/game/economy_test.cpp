/*
 * Tests the dungeon's economy, from single rules up to a long run of the whole simulation. The
 * short tests start from creature_dungeon, set a timer, purse, tile or stock just short of the
 * event they want, and then call run_economy or one of its neighbours once or twice. The last test
 * furnishes more rooms, steps the full game for twenty minutes while a Watch gathers what
 * happened, and then repeats the run to compare world hashes.
 */
#include "game/economy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "campaign/tool_unlock.h"
#include "dungeon_fixture.h"
#include "economy/armory.h"
#include "game/simrun.h"
#include "savegame/world_check.h"

namespace vt {
namespace economy_test {  // named: its using-declarations stay inside it in a batch

using namespace vt::testing;
using enum CreatureKind;

// Keeps the order of the rows, so the comparisons below also fix the order in which candidates are
// listed.
std::vector<CreatureKind> kinds_of(const std::vector<PortalArrival>& rows) {
  std::vector<CreatureKind> kinds;
  for (const PortalArrival& r : rows) kinds.push_back(r.kind);
  return kinds;
}

TEST(GameEconomy, ArrivalCandidatesFollowRoomsAndRoom) {
  Game game = creature_dungeon();
  // The counts are written by hand and not taken from the map, so the three rooms set here alone
  // decide which kinds may come; beds and nests are passed in as free places.
  game.counts.fill(0);
  game.counts[ROOM_AERIE] = 16;
  game.counts[ROOM_TREASURY] = 16;
  game.counts[ROOM_FARM] = 6;
  struct Case {
    const char* what;
    std::int64_t beds, nests;
    bool wyrm_lives;
    std::vector<CreatureKind> kinds;
  };
  const Case cases[] = {
      {"full lair, free nests: flyers only", 0, 5, false, {Bat, Wyrm}},
      {"beds, no nest: no flyer", 3, 0, false, {Kobold, Spider}},
      {"a second Wyrm never", 0, 5, true, {Bat}},
      {"no room at all", 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    game.ents.clear();
    // The last argument is the side: the living Wyrm belongs to side 2 and still keeps another
    // from being offered.
    if (c.wyrm_lives) place_unit(game, Wyrm, false, 28.5f, 28.5f, 2);
    EXPECT_EQ(kinds_of(arrival_candidates(game, c.beds, c.nests)), c.kinds) << c.what;
  }
}

TEST(GameEconomy, PortalTimerDrawsEvenWhenNobodyComes) {
  Game game = creature_dungeon();
  game.ents.clear();
  // A hundred kobolds leave no place for a newcomer, so the expired timer brings nobody. The
  // random state must move and the timer restart all the same.
  for (int i = 0; i < 100; ++i) place_unit(game, Kobold, false, 28.5f, 28.5f);
  game.portal_timer = 0.01f;
  const std::uint32_t rng = game.rng;
  run_economy(game);
  EXPECT_NE(game.rng, rng);
  EXPECT_GT(game.portal_timer, 0.0f);
  EXPECT_EQ(game.ents.size(), 100u);
}

// A player who holds no portal hears, once the mission's first words are read, that
// creatures come only through a portal the imps claim; a portal held, none free to
// claim, or hints off say nothing.
TEST(GameEconomy, APlayerWithoutAPortalIsToldToDigToOne) {
  struct Case {
    const char* what;
    Side portal_owner;
    float time;
    bool hints_on, said;
  };
  const Case cases[] = {
      {"a free portal, a minute in", Side::None, 61.0f, true, true},
      {"a free portal, the mission's first words", Side::None, 30.0f, true, false},
      {"the portal is the player's", Side::Player, 61.0f, true, false},
      {"the only portal is a rival's", Side::Rival1, 61.0f, true, false},
      {"hints off", Side::None, 61.0f, false, false},
  };
  for (const Case& c : cases) {
    Game game = creature_dungeon();
    // The fixture gives the portal to the player, so each case hands all nine of its tiles to the
    // owner under test.
    for (std::int32_t y = PORTAL.y0; y <= PORTAL.y1; ++y)
      for (std::int32_t x = PORTAL.x0; x <= PORTAL.x1; ++x) game.map.t[tile_index(x, y)].o = c.portal_owner;
    game.time = c.time;
    game.hints_on = c.hints_on;
    game.messages.clear();
    run_economy(game);
    const bool said = std::ranges::any_of(game.messages, [](const Message& m) { return m.key == "hint.no_portal"; });
    EXPECT_EQ(said, c.said) << c.what;
  }
}

TEST(GameEconomy, PaydayWarnsOncePerCycleAndRecordsWages) {
  struct Case {
    std::size_t kobolds;
    bool warned;
  };
  for (const Case c : {Case{0, false}, Case{2, true}}) {
    Game game = creature_dungeon();
    for (std::size_t i = 0; i < c.kobolds; ++i) place_unit(game, Kobold, false, 28.5f, 28.5f);
    // Just above the 20 s mark, so the first run crosses it and the second finds the warning
    // already given.
    game.payday = 20.01f;
    game.messages.clear();
    run_economy(game);
    run_economy(game);
    const auto warnings = std::count_if(game.messages.begin(), game.messages.end(),
                                        [](const Message& m) { return m.key == "msg.payday_soon"; });
    EXPECT_EQ(warnings, c.warned ? 1 : 0) << c.kobolds;
    // The flag is set even with no creature to pay, when no message goes out.
    EXPECT_TRUE(game.payday_warned);
  }
  // Payday with an empty purse: every wage is owed all the same; the bill is cleared.
  Game game = creature_dungeon();
  // One run takes the timer past zero. The kobold's wage goes to pay_due although there is no
  // gold, the training bill of 30 drops to zero, and the next cycle starts at 150 s with its
  // warning unspent.
  const std::size_t k = place_unit(game, Kobold, false, 28.5f, 28.5f);
  game.gold = 0.0f;
  game.training_bill = 30.0f;
  game.payday = 0.01f;
  run_economy(game);
  EXPECT_FLOAT_EQ(game.ents[k].pay_due, static_cast<float>(unit_kind_info(Kobold).wage));
  EXPECT_FLOAT_EQ(game.training_bill, 0.0f);
  EXPECT_FLOAT_EQ(game.payday, 150.0f);
  EXPECT_FALSE(game.payday_warned);
}

TEST(GameEconomy, CornersNeedBothSideWallsAndNoDigMark) {
  struct Case {
    bool left_wall, top_wall, marked, reinforced;
  };
  // Only the first row has both walls reinforced and no dig mark. The other two each break one
  // condition.
  for (const Case c : {Case{true, true, false, true}, Case{true, false, false, false}, Case{true, true, true, false}}) {
    Game game = creature_dungeon();
    // The claimed floor tile (24, 25) sits at the pocket's corner; (23, 24) is the corner.
    Tile& corner = game.map.t[tile_index(23, 24)];
    // The corner touches the floor only diagonally. The tiles (24, 24) and (23, 25), set next,
    // each border both the corner and the floor tile, and their rf flags are what the rule looks
    // at. A reinforced corner goes from 5 to 12 in h, a refused one keeps its 5.
    corner = Tile{.k = TileKind::Earth, .h = 5.0f, .m = c.marked};
    game.map.t[tile_index(24, 24)] = Tile{.k = TileKind::Earth, .rf = c.left_wall};
    game.map.t[tile_index(23, 25)] = Tile{.k = TileKind::Earth, .rf = c.top_wall};
    reinforce_corners(game);
    EXPECT_EQ(game.map.t[tile_index(23, 24)].rf, c.reinforced);
    EXPECT_FLOAT_EQ(game.map.t[tile_index(23, 24)].h, c.reinforced ? 12.0f : 5.0f);
  }
}

TEST(GameEconomy, ArmoryArmsTheStrongestFirst) {
  Game game = creature_dungeon();
  game.known.clear();  // a list too short to say: tier 3 is made, tier 1 is in stock
  const std::size_t weak = place_unit(game, Kobold, false, 28.5f, 28.5f, 0, 2);
  const std::size_t strong = place_unit(game, Ogre, false, 28.5f, 28.5f, 0, 3);
  const std::size_t tie = place_unit(game, Kobold, false, 28.5f, 28.5f, 0, 2);
  // Two pieces of tier 1 for three unarmed creatures, so one has to go without and the order
  // shows.
  game.gear_stock = {2};
  const float hp = game.ents[strong].max_hp;
  // No time passes, so nothing new can be made and only the stock is handed out: first to the
  // level 3 Ogre, then to one of the two level 2 kobolds.
  armory_step(game, 0.0f);
  EXPECT_EQ(game.ents[strong].gear, 1);
  EXPECT_FLOAT_EQ(game.ents[strong].max_hp, hp * 1.1f);
  EXPECT_EQ(game.ents[tie].gear, 1);  // equal to `weak`: the later one
  EXPECT_EQ(game.ents[weak].gear, 0);
  // Knowing neither Steel nor Magic doors, work and gold make iron gear.
  unlock_tools(game, UNLOCK_FREE_GAME, 0);
  game.gold = 1000.0f;
  armory_step(game, 40.0f);
  EXPECT_EQ(game.ents[weak].gear, 1);
  // The one piece made costs 60 gold, 1000 - 60 = 940, and is worn at once, which leaves the stock
  // of every tier at zero.
  EXPECT_FLOAT_EQ(game.gold, 940.0f);
  EXPECT_EQ(game.gear_stock, (std::vector<std::uint16_t>{0, 0, 0}));
}

// A furnished dungeon run for twenty minutes of game time.
Game furnished_dungeon() {
  Game game = creature_dungeon(9);
  paint(game.map, Box{28, 25, 33, 26}, TileKind::Library);
  paint(game.map, Box{24, 28, 26, 32}, TileKind::Aerie);
  paint(game.map, Box{35, 29, 37, 31}, TileKind::Forge);
  unlock_tools(game, UNLOCK_FREE_GAME, 0);
  // The rooms painted above came after the fixture's own count, so they must be counted again
  // before the economy can see them.
  recount_rooms(game);
  // Replaces the fixture's endless timer, so that creatures do arrive in this run.
  game.portal_timer = 10.0f;
  return game;
}

// The two flags latch: once seen true during a run, they stay true.
struct Watch {
  std::map<std::string, int> keys;
  std::vector<CreatureKind> arrived;
  bool payday_owed = false, geared = false;
};

Watch run_dungeon(Game& game, float seconds) {
  Watch w;
  for (float t = 0.0f; t < seconds; t += TICK) {
    step_game(game, {}, 1);
    for (const Message& m : game.messages) w.keys[m.key] += 1;
    // Cleared after each tick so that no message is counted twice.
    game.messages.clear();
    // The timer stands this high just after a payday, and the bound on time leaves out the start
    // of the run. At that moment each living creature of the player's must have wages due; the
    // dead and all others are passed over.
    if (game.payday > 149.9f && game.time > 100.0f && !w.payday_owed)
      w.payday_owed = std::all_of(game.ents.begin(), game.ents.end(),
                                  [](const Ent& u) { return !u.alive || !is_own_creature(u) || u.pay_due > 0.0f; });
    w.geared = w.geared || std::any_of(game.ents.begin(), game.ents.end(), [](const Ent& u) { return u.gear == 1; });
  }
  // Gathered once at the end, so a creature already removed from the list does not appear.
  for (const Ent& u : game.ents)
    if (is_own_creature(u)) w.arrived.push_back(u.kind);
  return w;
}

TEST(GameEconomy, TwentyMinutesOfAFurnishedDungeon) {
  Game game = furnished_dungeon();
  const Watch w = run_dungeon(game, 1200.0f);
  // The loop below would pass on an empty list, so an arrival is required first.
  ASSERT_FALSE(w.arrived.empty());
  for (CreatureKind k : w.arrived)
    EXPECT_TRUE(k == Kobold || k == Spider || k == Mage || k == Ogre || k == Cogling || k == Bat || k == Owl)
        << static_cast<int>(k);
  for (const Ent& u : game.ents)
    if (u.alive && is_own_creature(u) && u.settled) {
      EXPECT_TRUE(u.bed.has_value());
    }
  // The map is const, so at() is used: a message that never came throws and fails the test.
  EXPECT_GT(w.keys.at("msg.creature_arrived"), 0);
  EXPECT_TRUE(w.payday_owed);
  EXPECT_GT(w.keys.at("msg.payday_walk"), 0);
  EXPECT_TRUE(game.known[5]);  // Training first
  EXPECT_GT(w.keys.at("msg.researched"), 0);
  EXPECT_TRUE(w.geared);

  // The same seed and no commands must lead to the same world, so any hidden source of chance or
  // order would show as a different hash.
  Game again = furnished_dungeon();
  run_dungeon(again, 1200.0f);
  EXPECT_EQ(world_hash(again), world_hash(game));
}

}  // namespace
}  // namespace vt
