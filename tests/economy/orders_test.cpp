/*
 * Checks how guard and attack marks, direct attack orders and the rally flag become jobs for the
 * player's creatures. Commands set or toggle marks; update_marks then hands out March and Guard
 * jobs to those that are fit. Some tests place marks directly and call it once to see the
 * distribution, while the test of unreachable targets plays minutes of the full game. The last
 * test covers the script lines that produce these commands.
 */
#include "economy/orders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/simrun.h"
#include "game/step.h"
#include "game/world.h"

namespace vt {
namespace {

using CK = CreatureKind;

// Hints are switched on because several tests read them from the message feed. The floor is
// claimed so that the pocket is the player's own ground.
struct EconomyOrders : testing::PocketWorld, ::testing::Test {
  EconomyOrders() : PocketWorld(5) {
    game.ents.clear();
    game.hints_on = true;
    for (Tile& t : game.map.t)
      if (t.k == TileKind::Floor) t.o = Side::Player;
  }
};

TEST_F(EconomyOrders, MarksToggleWithinATileAndStopAtEight) {
  run(act::Guard{26, 27});
  EXPECT_EQ(game.guard_marks.size(), 1u);
  run(act::Guard{27, 28});  // within a tile: removes
  EXPECT_TRUE(game.guard_marks.empty());
  EXPECT_EQ(last_key(), "msg.mark_removed");
  // The marks lie two columns or three rows apart, six in the first row and two in the next.
  // Closer than a tile, a new one would remove its neighbour instead of adding to the count.
  for (std::int32_t i = 0; i < 8; ++i) run(act::Attack{std::nullopt, 24.5f + 2.0f * static_cast<float>(i % 6), 25.5f + 3.0f * static_cast<float>(i / 6)});
  EXPECT_EQ(game.attack_marks.size(), 8u);
  run(act::Attack{std::nullopt, 30.5f, 35.5f});
  EXPECT_EQ(game.attack_marks.size(), 8u);
  EXPECT_EQ(last_key(), "hint.marks_full");
  // The fresh times keep the hint shown just before from holding back the next one.
  game.hint_times = fresh_hint_times();
  run(act::Attack{std::nullopt, 10.5f, 10.5f});  // rock
  EXPECT_EQ(last_key(), "hint.order_attack");
}

TEST_F(EconomyOrders, ReadyCreaturesSpreadOverAttackMarksByQuota) {
  // All five ogres stand beside the first mark. Going by distance alone they would crowd there;
  // the quota splits five over two marks as 3 and 2.
  for (int i = 0; i < 5; ++i) add(CK::Ogre, false, 25.5f + static_cast<float>(i) * 0.1f, 26.5f);
  game.attack_marks = {tile_index(25, 27), tile_index(36, 36)};
  update_marks(game);
  int near = 0, far = 0;
  for (const Ent& u : game.ents) {
    near += u.job == Job::of(JobKind::March, tile_index(25, 27));
    far += u.job == Job::of(JobKind::March, tile_index(36, 36));
  }
  EXPECT_EQ(near, 3);
  EXPECT_EQ(far, 2);
}

TEST_F(EconomyOrders, GuardsTakeTheNearestSpotsAndCancelReleasesThem) {
  for (int i = 0; i < 4; ++i) add(CK::Ogre, false, 35.5f, 35.5f - static_cast<float>(i));
  // This ogre is the nearest to the mark, so the weak one would be chosen first if health were not
  // checked.
  at(3).hp = 0.2f * at(3).max_hp;  // too weak for any order
  game.guard_marks = {tile_index(28, 28)};
  update_marks(game);
  // The nearest creature takes the mark's own tile, the next ones the nearest spots,
  // the upper row first.
  EXPECT_EQ(at(2).job.arg, tile_index(28, 28));
  EXPECT_EQ(at(1).job.arg, tile_index(28, 27));
  EXPECT_EQ(at(0).job.arg, tile_index(27, 28));
  // A reservation stores the id plus one, which keeps 0 free to mean that nobody holds the tile.
  EXPECT_EQ(game.map.t[tile_index(28, 28)].r, at(2).id + 1);
  EXPECT_EQ(at(3).job.kind, JobKind::None);
  run(act::CancelOrders{});
  EXPECT_EQ(last_key(), "msg.orders_cancelled");
  for (const Ent& u : game.ents) EXPECT_NE(u.job.kind, JobKind::Guard);
  // Cancelling must release the tile too, or it would stay taken with no guard coming.
  EXPECT_EQ(game.map.t[tile_index(28, 28)].r, 0u);
}

TEST_F(EconomyOrders, AttackOrderSendsFightersWithinEighteenTiles) {
  const std::size_t h = add(CK::Knight, true, 30.5f, 27.5f, 1);
  const std::size_t near = add(CK::Ogre, false, 26.5f, 27.5f), worker = add(CK::Worker, false, 26.5f, 28.5f);
  // The point is about 0.57 from the knight, so the order picks the knight as its target and sets
  // no mark on the ground.
  run(act::Attack{std::nullopt, 30.9f, 27.9f});
  // The job holds the target's id, not its index in ents.
  EXPECT_EQ(at(near).job, Job::of(JobKind::Attack, at(h).id));
  EXPECT_NE(at(worker).job.kind, JobKind::Attack);
  EXPECT_EQ(last_key(), "msg.order_attack");
}

// A rally flag or an attack mark that no way leads to is named in the feed and told
// once however long it stands (its creatures try again every few seconds); set anew
// (taken away and set again, moved, or a second mark) it is told once more. The
// creatures, a flier among them, are kept ready all along.
TEST(EconomyOrdersTargets, AnUnreachableFlagOrMarkIsNamedAndToldOncePerSetting) {
  struct Case {
    const char* what;
    Action set;
    std::vector<Action> anew;
    const char* told;
  };
  const Action mark = act::Attack{std::nullopt, 8.5f, 8.5f}, flag = act::Flag{8, 8};
  // Marks and flags toggle, so sending the same action twice takes it away and sets it anew.
  const Case cases[] = {
      {"attack mark taken away and set again", mark, {mark, mark}, "hint.mark_unreachable"},
      {"a second attack mark", mark, {act::Attack{std::nullopt, 11.5f, 11.5f}}, "hint.mark_unreachable"},
      {"rally flag taken away and set again", flag, {flag, flag}, "hint.flag_unreachable"},
      {"rally flag moved", flag, {act::Flag{11, 11}}, "hint.flag_unreachable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::PocketWorld w(5);
    Game& game = w.game;
    game.ents.clear();
    game.hints_on = true;
    // A sealed hall in the rock, away from the pocket where the creatures live.
    for (std::int32_t y = 8; y < 12; ++y)
      for (std::int32_t x = 8; x < 12; ++x) game.map.t[tile_index(x, y)].k = TileKind::Floor;
    for (float x : {26.5f, 27.5f, 28.5f}) w.add(CreatureKind::Ogre, false, x, 27.5f);
    w.add(CreatureKind::Bat, false, 29.5f, 27.5f);
    std::map<std::string, int> said;
    const auto play = [&](int seconds) {
      for (int s = 0; s < seconds; ++s) {
        // Tired, hungry or unhappy creatures could turn to other things. Refilling these each
        // second keeps them ready to try the order again.
        for (Ent& u : game.ents) u.energy = 1.0f, u.hunger = 0.0f, u.happy = 1.0f;
        step_game(game, {}, 50);
        for (const Message& m : game.messages) ++said[m.key];
        // Emptying the feed after each second makes sure that no message is counted twice.
        game.messages.clear();
      }
    };
    // Zero ticks apply the command without letting time pass.
    step_game(game, {Command{c.set, 0, 0}}, 0);
    play(360);
    EXPECT_EQ(said[c.told], 1) << "six minutes of one cause";
    for (const char* other : {"hint.mark_unreachable", "hint.flag_unreachable"})
      if (std::string(other) != c.told) {
        EXPECT_EQ(said[other], 0) << "names what it is about";
      }
    for (const Action& a : c.anew) step_game(game, {Command{a, 0, 0}}, 0);
    play(120);
    // The counts are never reset, so 2 means exactly one more telling after the new setting.
    EXPECT_EQ(said[c.told], 2);
  }
}

TEST(EconomyOrdersVerbs, ScriptLinesBecomeOrderAndTrapCommands) {
  auto lines = parse_sim_script("0 trap WoodDoor 3 4\n1 attack 5.5 6.5 9\n2 guard 7.2 8.9\n3 unmark 1.5 2.5\n4 cancel\n");
  ASSERT_TRUE(lines) << lines.error();
  ASSERT_EQ(lines->size(), 5u);
  EXPECT_EQ(std::get<act::Trap>(*(*lines)[0].act).kind, TrapKind::WoodDoor);
  EXPECT_EQ(std::get<act::Attack>(*(*lines)[1].act).ent, 9u);
  // Guard takes tiles, so 8.9 is cut down to row 8; attack and unmark keep their fractions.
  EXPECT_EQ(std::get<act::Guard>(*(*lines)[2].act).y, 8);
  EXPECT_FLOAT_EQ(std::get<act::Unmark>(*(*lines)[3].act).x, 1.5f);
  EXPECT_TRUE(std::holds_alternative<act::CancelOrders>(*(*lines)[4].act));
  // Refused in turn: an unknown trap kind, a missing coordinate, and two lines with a number too
  // many.
  for (const char* bad : {"0 trap Nothing 1 2\n", "0 attack 1\n", "0 cancel 3\n", "0 guard 1 2 3\n"})
    EXPECT_FALSE(parse_sim_script(bad)) << bad;
}

}  // namespace
}  // namespace vt
