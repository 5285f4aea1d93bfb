/*
 * Runs the special abilities of champions, inquisitors, priests and fairies on a small map and
 * checks the state they leave behind. Each test places units by hand, calls one ability function
 * directly with a chosen time step or none, then reads hit points, cooldowns, sides and messages.
 * Units are handled by their index in game.ents, so an index holds while units are appended and
 * goes stale once the list is cleared.
 */
#include "game/bosses.h"

#include <gtest/gtest.h>

#include "game/sides.h"
#include "game/world.h"
#include "game_fixture.h"

namespace vt {
namespace {

struct BossesTest : ::testing::Test, testing::PocketWorld {
  BossesTest() : PocketWorld(2) { game.ents.clear(); }  // no Workers in the way
  std::size_t champion(std::uint8_t boss, float x = 26.5f, float y = 27.5f) {
    // Level 3 matters to the call test, which expects the summoned knights at level 2.
    std::size_t b = add(CreatureKind::Paladin, true, x, y, 1, 3);
    at(b).boss = boss;
    return b;
  }
};

TEST_F(BossesTest, ChampionCooldowns) {
  struct Case {
    const char* name;
    std::uint8_t boss;
    bool enemy_near;
    float cooldown;
  };
  const Case cases[] = {
      {"heal, nobody hurt", 1, false, 12.0f},
      {"fire ring, nobody near", 2, false, 1.0f},
      {"fire ring", 2, true, 10.0f},
      {"call knights", 3, false, 18.0f},
      {"leap, nobody near", 4, false, 1.0f},
      {"leap", 4, true, 9.0f},
  };
  // A cooldown of 1 means the ability found no target and tries again in a second; the heal and
  // the call spend their full cooldown even with nobody hurt or near.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ents.clear();
    std::size_t b = champion(c.boss);
    if (c.enemy_near) add(CreatureKind::Ogre, false, 28.5f, 27.5f);
    boss_ability(game, b, 0.02f);
    // The 0.02 step is not taken off the fresh cooldown, while the 0.5 step below comes off in
    // full.
    EXPECT_FLOAT_EQ(at(b).ab_cd, c.cooldown);
    boss_ability(game, b, 0.5f);  // not yet again
    EXPECT_FLOAT_EQ(at(b).ab_cd, c.cooldown - 0.5f);
  }
}

TEST_F(BossesTest, ChampionFeats) {
  // Heal: every hero within 4, himself included.
  std::size_t healer = champion(1);
  std::size_t hurt = add(CreatureKind::Knight, true, 29.5f, 27.5f, 1);
  at(healer).hp = 100.0f;
  at(hurt).hp = 100.0f;
  boss_ability(game, healer, 0.02f);
  EXPECT_FLOAT_EQ(at(healer).hp, 160.0f);
  EXPECT_FLOAT_EQ(at(hurt).hp, 140.0f);
  EXPECT_FLOAT_EQ(at(hurt).shield, 6.0f);

  // Call: two knights one level below, on the champion's march.
  std::size_t caller = champion(3, 30.5f, 26.5f);
  at(caller).target = 2;
  boss_ability(game, caller, 0.02f);
  // The summoned knights are appended to the list, so they are its last two entries.
  for (std::size_t k : {game.ents.size() - 2, game.ents.size() - 1}) {
    EXPECT_EQ(at(k).kind, CreatureKind::Knight);
    EXPECT_TRUE(at(k).hero);
    EXPECT_EQ(at(k).level, 2u);
    EXPECT_EQ(at(k).target, std::optional<std::uint8_t>(2));
  }
  EXPECT_FLOAT_EQ(at(game.ents.size() - 2).x, 31.5f);

  // Leap: lands 0.8 short of the nearest enemy, or strikes from where it stands
  // when that spot is a wall.
  for (bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "wall" : "open");
    game.ents.clear();
    std::size_t leaper = champion(4, 26.5f, 35.5f);
    std::size_t foe = add(CreatureKind::Ogre, false, 31.5f, 35.5f);
    add(CreatureKind::Ogre, false, 31.5f, 36.5f);  // farther
    // The landing spot is x 31.5 - 0.8 = 30.7, which lies in tile (30, 35), so this one tile
    // decides between the two cases.
    game.map.t[tile_index(30, 35)].k = wall ? TileKind::Earth : TileKind::Floor;
    boss_ability(game, leaper, 0.02f);
    EXPECT_FLOAT_EQ(at(leaper).x, wall ? 26.5f : 30.7f);
    // Damage and stun are the same whether or not the champion could move.
    EXPECT_FLOAT_EQ(at(foe).hp, at(foe).max_hp - 50.0f);
    EXPECT_FLOAT_EQ(at(foe).stun, 1.5f);
  }
}

TEST_F(BossesTest, InquisitorTurnsSeenKoboldsAndSpiders) {
  add_side(game, 2, 10, 10);
  std::size_t q = add(CreatureKind::Inquisitor, true, 25.5f, 30.5f, 1);
  at(q).target = 0;
  std::size_t hidden = add(CreatureKind::Kobold, false, 27.5f, 30.5f);
  // Earth between the two blocks the view of the kobold two tiles east. The ogre stands in plain
  // sight but is not a kind that can be turned, so the step ends with the one-second retry.
  game.map.t[tile_index(26, 30)].k = TileKind::Earth;
  std::size_t ogre = add(CreatureKind::Ogre, false, 25.5f, 31.5f);
  inquisitor_step(game, q);
  EXPECT_FALSE(at(hidden).hero);
  EXPECT_FALSE(at(ogre).hero);
  EXPECT_FLOAT_EQ(at(q).skill_cd, 1.0f);

  std::size_t open = add(CreatureKind::Spider, false, 25.5f, 25.6f);  // 4.9 tiles north
  // The tile's b field holds a unit's id plus one, with 0 for nobody. Turning the spider must
  // release the tile it had reserved.
  game.map.t[tile_index(25, 27)].b = at(open).id + 1;
  inquisitor_step(game, q);  // still waiting
  EXPECT_FALSE(at(open).hero);
  at(q).skill_cd = 0.0f;
  inquisitor_step(game, q);
  EXPECT_TRUE(at(open).hero);
  EXPECT_EQ(at(open).side, 1);
  // The convert takes over the inquisitor's own target, here side 0.
  EXPECT_EQ(at(open).target, std::optional<std::uint8_t>(0));
  EXPECT_EQ(game.map.t[tile_index(25, 27)].b, 0u);
  EXPECT_FLOAT_EQ(at(q).skill_cd, 20.0f);
  ASSERT_FALSE(game.messages.empty());
  EXPECT_EQ(game.messages.back().key, "msg.converted");
  EXPECT_EQ(game.messages.back().args, std::vector<std::string>{"@unit.spider"});

  // Another master's creature changes sides without a word to the player.
  game.messages.clear();
  // The first kobold is still behind the earth and the spider is already a hero, which leaves this
  // one to turn.
  std::size_t theirs = add(CreatureKind::Kobold, false, 25.5f, 29.5f, 2);
  at(q).skill_cd = 0.0f;
  inquisitor_step(game, q);
  EXPECT_TRUE(at(theirs).hero);
  EXPECT_TRUE(game.messages.empty());
}

TEST_F(BossesTest, HealersOfTheOrder) {
  struct Case {
    float knight_health;
    bool healed;
  };
  // The two cases bracket the health limit below which a priest heals: 94% is treated, 96% is not
  // and costs no cooldown.
  for (const Case c : {Case{0.94f, true}, Case{0.96f, false}}) {
    game.ents.clear();
    std::size_t priest = add(CreatureKind::Priest, true, 26.5f, 27.5f, 1);
    std::size_t knight = add(CreatureKind::Knight, true, 27.5f, 27.5f, 1);
    at(knight).hp = c.knight_health * at(knight).max_hp;
    const float before = at(knight).hp;
    priest_heal(game, priest);
    // The heal of 25 stops at full health.
    EXPECT_FLOAT_EQ(at(knight).hp, c.healed ? std::min<float>(before + 25.0f, at(knight).max_hp) : before);
    EXPECT_FLOAT_EQ(at(priest).cd, c.healed ? 2.5f : 0.0f);
  }

  std::size_t fairy = add(CreatureKind::Fairy, true, 26.5f, 30.5f, 1);
  std::size_t near = add(CreatureKind::Knight, true, 28.5f, 30.5f, 1);
  // The captive stands one tile from the fairy, nearer than the other knight at two, so distance
  // cannot be why it goes unhealed.
  std::size_t captive = add(CreatureKind::Knight, true, 26.5f, 31.5f, 1);
  at(captive).captive = 1;
  at(near).hp = at(captive).hp = 100.0f;
  fairy_heal(game, fairy, 0.5f);
  // Half a second gives 3 points, a rate of 6 per second.
  EXPECT_FLOAT_EQ(at(near).hp, 103.0f);
  EXPECT_FLOAT_EQ(at(captive).hp, 100.0f);
}

}  // namespace
}  // namespace vt
