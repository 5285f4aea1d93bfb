#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ai/think.h"
#include "economy/research.h"
#include "economy/rival.h"
#include "game/sides.h"
#include "game/world.h"
#include "economy/rival_fixture.h"

namespace vt {
namespace {

using testing::RIVAL_X;
using testing::RIVAL_Y;
using testing::RivalWorld;

// An open floor, the player without creatures, the rival with the gold for its wages
// and no tool to spend it on (its strength is its army alone): every attack the rival
// may start, it starts.
struct ArmyWorld {
  RivalWorld w{TileKind::Floor, 2};
  std::vector<std::size_t> army;
  ArmyWorld() {
    w.game.time = 1000.0f;
    MasterState& rival = *parked_state(w.game, 2);
    rival.mana = 0.0f;
    rival.gold = 5000.0f;
    rival.known.assign(TOOL_COUNT, false);
    recruit(10);
  }
  void recruit(int n) {
    for (int i = 0; i < n; ++i) army.push_back(w.add(CreatureKind::Ogre, RIVAL_X + 2.5f, RIVAL_Y + 2.5f, 2));
  }
  void lose(int n) {
    for (int i = 0; i < n; ++i) {
      w.game.ents[army.back()].alive = false;
      army.pop_back();
    }
  }
};

// An army beaten back (ten Ogres down to four) is not sent again while it is smaller
// than it was when it set out: six Ogres stay at home; ten go again.
TEST(EconomyAiWar, AnArmyBeatenBackGoesAgainOnlyWithTheStrengthItSetOutWith) {
  ArmyWorld a;
  a.w.think_now();
  ASSERT_TRUE(a.w.rival().attacking);
  a.lose(6);
  a.w.think_now();
  ASSERT_FALSE(a.w.rival().attacking);

  a.recruit(2);
  a.w.think_now();
  EXPECT_FALSE(a.w.rival().attacking) << "six Ogres after ten were beaten back";
  EXPECT_FALSE(parked_state(a.w.game, 2)->flag.has_value());

  a.recruit(4);
  a.w.think_now();
  EXPECT_TRUE(a.w.rival().attacking) << "ten Ogres again";
}

// A master whose gold falls short of one round of its wages keeps its army at home;
// with the gold for them, it sets out.
TEST(EconomyAiWar, AnArmyStaysHomeWhileItsWagesCannotBePaid) {
  ArmyWorld a;  // ten Ogres: 1,500 gold of wages
  parked_state(a.w.game, 2)->gold = 1499.0f;
  a.w.think_now();
  EXPECT_FALSE(a.w.rival().attacking) << "a coin short";
  EXPECT_FALSE(parked_state(a.w.game, 2)->flag.has_value());

  parked_state(a.w.game, 2)->gold = 1500.0f;
  a.w.think_now();
  EXPECT_TRUE(a.w.rival().attacking) << "the wages in hand";
}

// The margin over the foe is asked of the creatures that would answer the flag. Four
// Ogres of the player's, at the hard margin of 1.35, take more than five of the
// rival's ten: with five unfit (hungry, tired, hurt or unhappy) the army stays home,
// with four it sets out.
TEST(EconomyAiWar, OnlyTheCreaturesFitToMarchOutweighTheFoe) {
  struct Case {
    const char* why;
    void (*unfit)(Ent&);
    int count;
    bool attacks;
  };
  const Case cases[] = {
      {"hungry", [](Ent& u) { u.hunger = 1.9f; }, 5, false},
      {"tired", [](Ent& u) { u.energy = 0.1f; }, 5, false},
      {"hurt", [](Ent& u) { u.hp = u.max_hp * 0.4f; }, 5, false},
      {"unhappy", [](Ent& u) { u.happy = 0.0f; }, 5, false},
      {"hungry", [](Ent& u) { u.hunger = 1.9f; }, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.why) + " x" + std::to_string(c.count));
    ArmyWorld a;
    for (int i = 0; i < 4; ++i) a.w.add(CreatureKind::Ogre, 10.5f, 34.5f, 0);
    for (int i = 0; i < c.count; ++i) c.unfit(a.w.game.ents[a.army[static_cast<std::size_t>(i)]]);
    a.w.think_now();
    EXPECT_EQ(a.w.rival().attacking, c.attacks);
    EXPECT_EQ(parked_state(a.w.game, 2)->flag.has_value(), c.attacks);
  }
}

// An attack whose goal fell teaches nothing: the next one sets out with what is left.
TEST(EconomyAiWar, AnAttackThatTookItsCoreLeavesNoStrengthToMakeUp) {
  ArmyWorld a;
  place_rival(a.w.game, 3, RIVAL_X, RIVAL_Y + 18, 2);  // nearer than the player
  a.w.think_now();
  ASSERT_TRUE(a.w.rival().attacking);
  a.w.gather_at_flag();
  const TileXY first = tile_xy(*parked_state(a.w.game, 2)->flag);
  ASSERT_GT(first.y, static_cast<std::uint32_t>(RIVAL_Y + 10));  // at side 3's Core
  parked_state(a.w.game, 3)->core_hp = 0.0f;
  a.w.think_now();
  ASSERT_FALSE(a.w.rival().attacking);

  a.lose(6);
  a.w.think_now();
  EXPECT_TRUE(a.w.rival().attacking) << "four Ogres at the player after side 3 fell";
  a.w.gather_at_flag();
  EXPECT_LE(tile_xy(*parked_state(a.w.game, 2)->flag).x, 15u);
}

// An attack broken off to fight foes on the own ground was not beaten back: once the
// ground is clear, what is left of the army may set out again.
TEST(EconomyAiWar, AnAttackBrokenOffToDefendLeavesNoStrengthToMakeUp) {
  ArmyWorld a;
  a.w.think_now();
  ASSERT_TRUE(a.w.rival().attacking);
  const std::size_t intruder = a.w.add(CreatureKind::Ogre, RIVAL_X - 2.5f, RIVAL_Y + 0.5f, 0);
  a.w.think_now();
  ASSERT_TRUE(a.w.rival().defending);
  ASSERT_FALSE(a.w.rival().attacking);

  a.w.game.ents[intruder].alive = false;
  a.lose(6);
  a.w.think_now();
  EXPECT_FALSE(a.w.rival().defending);
  EXPECT_TRUE(a.w.rival().attacking) << "four Ogres after the raid";
}

// An army that bled on its way before foes on the own ground called it home was beaten
// back all the same (the foe's creatures that broke it come after it): six Ogres left of
// ten stay at home once the ground is clear; ten go again.
TEST(EconomyAiWar, AnArmyThatBledBeforeItWasCalledHomeWasBeatenBack) {
  ArmyWorld a;
  a.w.think_now();
  ASSERT_TRUE(a.w.rival().attacking);
  a.lose(4);  // still above 45 % of what set out: the attack itself goes on
  const std::size_t intruder = a.w.add(CreatureKind::Ogre, RIVAL_X - 2.5f, RIVAL_Y + 0.5f, 0);
  a.w.think_now();
  ASSERT_TRUE(a.w.rival().defending);
  ASSERT_FALSE(a.w.rival().attacking);

  a.w.game.ents[intruder].alive = false;
  a.w.think_now();
  EXPECT_FALSE(a.w.rival().defending);
  EXPECT_FALSE(a.w.rival().attacking) << "six Ogres after ten bled";

  a.recruit(4);
  a.w.think_now();
  EXPECT_TRUE(a.w.rival().attacking) << "ten Ogres again";
}

// An attack that has not taken its core in three minutes has stalled: it ends, and the
// next must outgrow the army the foe held by a quarter (twelve Ogres after ten stay at
// home; thirteen go).
TEST(EconomyAiWar, AStalledAttackEndsAndTheNextMustOutgrowTheArmyTheFoeHeld) {
  ArmyWorld a;
  a.w.think_now();
  ASSERT_TRUE(a.w.rival().attacking);
  a.w.game.time += 30.0f;  // the army gathers, then marches: its three minutes count from then
  a.w.gather_at_flag();
  a.w.game.time += 179.0f;
  a.w.think_now();
  EXPECT_TRUE(a.w.rival().attacking) << "under three minutes";
  a.w.game.time += 2.0f;
  a.w.think_now();
  EXPECT_FALSE(a.w.rival().attacking) << "over three minutes";
  EXPECT_FALSE(parked_state(a.w.game, 2)->flag.has_value());

  a.recruit(2);
  parked_state(a.w.game, 2)->gold = 5000.0f;  // the thinks build rooms with it: keep the wages in hand
  a.w.think_now();
  EXPECT_FALSE(a.w.rival().attacking) << "twelve Ogres after ten were held";
  a.recruit(1);
  parked_state(a.w.game, 2)->gold = 5000.0f;
  a.w.think_now();
  EXPECT_TRUE(a.w.rival().attacking) << "thirteen Ogres";

  a.w.gather_at_flag();
  a.w.game.time += 179.0f;
  a.w.think_now();
  EXPECT_TRUE(a.w.rival().attacking) << "the new attack's three minutes count from its own start";
}

// An attack gathers its army at the edge of its own ground on the way to the foe, and
// marches at the foe's core once most of the creatures fit to follow the flag stand
// there (eight of ten; the wounded not counted), or after 45 seconds whatever stands.
TEST(EconomyAiWar, AnArmyGathersAtTheEdgeOfItsGroundBeforeItMarches) {
  struct Case {
    const char* what;
    int at_edge;  // of the ten Ogres, this many stand at the flag
    int wounded;  // of the others, this many are below half their hit points
    float later;  // seconds after the attack set out
    bool marches;
  };
  const Case cases[] = {
      {"all at home", 0, 0, 10.0f, false},
      {"seven at the edge", 7, 0, 10.0f, false},
      {"eight at the edge", 8, 0, 10.0f, true},
      {"seven at the edge, two of the others wounded", 7, 2, 10.0f, true},
      {"all at home, 45 seconds on", 0, 0, 45.0f, false},
      {"all at home, 46 seconds on", 0, 0, 46.0f, true},
  };
  for (const Case& c : cases) {
    ArmyWorld a;
    a.w.think_now();
    ASSERT_TRUE(a.w.rival().attacking) << c.what;
    const std::size_t edge = *parked_state(a.w.game, 2)->flag;
    const TileXY e = tile_xy(edge);
    EXPECT_EQ(a.w.game.map.t[edge].o, Side::Rival1) << c.what;
    EXPECT_EQ(a.w.game.map.t[edge - 1].o, Side::None) << c.what << ": the last own tile toward the player";
    EXPECT_LT(e.x, static_cast<std::uint32_t>(RIVAL_X)) << c.what;

    for (int k = 0; k < c.at_edge; ++k)
      place_unit(a.w.game.ents[a.army[k]], a.w.game.map, static_cast<float>(e.x) + 0.5f, static_cast<float>(e.y) + 0.5f);
    for (int k = 0; k < c.wounded; ++k) a.w.game.ents[a.army[9 - k]].hp = 0.4f * a.w.game.ents[a.army[9 - k]].max_hp;
    a.w.game.time += c.later;
    a.w.think_now();
    ASSERT_TRUE(a.w.rival().attacking) << c.what;
    const TileXY f = tile_xy(*parked_state(a.w.game, 2)->flag);
    EXPECT_EQ(f.x <= 15u, c.marches) << c.what << ": flag at " << f.x << "," << f.y;
    EXPECT_EQ(f.x == e.x && f.y == e.y, !c.marches) << c.what;
  }
}

}  // namespace
}  // namespace vt
