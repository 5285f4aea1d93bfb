/*
 * Tests the rally flag and the attack on the heroes' gate. A flag command goes through step_game
 * and changes game.flag and the jobs of creatures; follow_flag then decides for one creature
 * whether it walks, strikes or gives up. Blows lower gate_hp, from which the stage follows, and
 * raise_gate_defenders brings a group for every stage newly reached, with gate_stage remembering
 * how far it got. Most tests call these functions directly, so the rest of a game step cannot
 * disturb the result.
 */
#include "game/siege.h"

#include <gtest/gtest.h>

#include "game/simrun.h"
#include "game/step.h"
#include "game/world.h"
#include "hero_fixture.h"

namespace vt {
namespace siege_test {  // named: its using-declarations stay inside it in a batch

using enum CreatureKind;
using testing::gate_world;

// Sets the creature rested, fed and ready to strike and to look for a path at once, so that a test
// changes just the value it is about. The index returned stays good as more units are appended.
std::size_t add_creature(Game& game, CreatureKind kind, float x, float y, JobKind job = JobKind::Rally) {
  spawn_unit(game, kind, false, x, y, 1);
  Ent& u = game.ents.back();
  u.job = Job::of(job, 0);
  u.energy = 1.0f;
  u.hunger = 0.0f;
  u.cd = 0.0f;
  u.repath = 0.0f;
  return game.ents.size() - 1;
}

// Runs the command with a step count of 0, so jobs, paths and reservations can be read as the
// command left them, before any unit acts on them.
void flag_command(Game& game, std::int32_t x, std::int32_t y) {
  step_game(game, {Command{act::Flag{x, y}, 0, 0}}, 0);
}

TEST(GameSiege, FlagIsPlantedMovedAndRemoved) {
  Game game = gate_world();
  const std::size_t rallying = add_creature(game, Ogre, 26.5f, 26.5f, JobKind::Rally);
  const std::size_t training = add_creature(game, Ogre, 27.5f, 26.5f, JobKind::Train);
  const std::size_t sleeping = add_creature(game, Ogre, 28.5f, 26.5f, JobKind::Sleep);
  game.ents[training].path = {tile_index(27, 27)};
  // A reservation is the unit's id plus one, which leaves 0 to mean a free tile.
  game.map.t[tile_index(27, 27)].r = game.ents[training].id + 1;
  game.map.t[tile_index(28, 27)].r = game.ents[sleeping].id + 1;

  flag_command(game, 33, 27);
  EXPECT_EQ(game.flag, tile_index(33, 27));
  EXPECT_EQ(game.messages.back().key, "msg.flag_set");
  EXPECT_EQ(game.sounds.back().id, 24);
  EXPECT_EQ(game.ents[rallying].job.kind, JobKind::None);
  EXPECT_EQ(game.ents[training].job.kind, JobKind::None);
  EXPECT_TRUE(game.ents[training].path.empty());
  EXPECT_EQ(game.map.t[tile_index(27, 27)].r, 0u);  // its reservation is freed
  // A sleeper is left alone: it keeps both its job and its reserved tile.
  EXPECT_EQ(game.ents[sleeping].job.kind, JobKind::Sleep);
  EXPECT_NE(game.map.t[tile_index(28, 27)].r, 0u);

  // Rock refuses the flag and the old one stays.
  flag_command(game, 5, 5);
  EXPECT_EQ(game.flag, tile_index(33, 27));
  EXPECT_EQ(game.messages.back().key, "hint.flag_ground");
  EXPECT_EQ(game.sounds.back().id, 28);

  flag_command(game, 34, 27);  // moves
  EXPECT_EQ(game.flag, tile_index(34, 27));

  // Planting the flag cleared this job, so it is set again to show that removing the flag clears
  // it too.
  game.ents[rallying].job = Job::of(JobKind::Rally);
  flag_command(game, 34, 27);  // the same tile: removed
  EXPECT_FALSE(game.flag);
  EXPECT_EQ(game.messages.back().key, "msg.flag_removed");
  EXPECT_EQ(game.sounds.back().id, 27);
  EXPECT_EQ(game.ents[rallying].job.kind, JobKind::None);

  flag_command(game, -1, 70);  // off the map: nothing
  EXPECT_FALSE(game.flag);
}

TEST(GameSiege, WeakCreaturesIgnoreTheFlag) {
  struct Case {
    float hp_ratio, energy, hunger;
    bool follows;
  };
  // Each refused row has a single bad value, so it shows which limit was crossed. For hit points
  // the limit lies between 0.29 and 0.31 of the maximum.
  const Case cases[] = {
      {0.29f, 1.0f, 0.0f, false}, {0.31f, 1.0f, 0.0f, true}, {1.0f, 0.09f, 0.0f, false}, {1.0f, 1.0f, 2.3f, false},
  };
  for (const Case& c : cases) {
    Game game = gate_world();
    const std::size_t u = add_creature(game, Ogre, 26.5f, 26.5f);
    game.ents[u].hp = c.hp_ratio * game.ents[u].max_hp;
    game.ents[u].energy = c.energy;
    game.ents[u].hunger = c.hunger;
    follow_flag(game, u, tile_index(33, 33), 0.02f);
    // The creature comes from add_creature with the Rally job already set, so a weak one must have
    // it taken away, not merely fail to get it.
    EXPECT_EQ(game.ents[u].job.kind == JobKind::Rally, c.follows) << c.hp_ratio << " " << c.energy;
    EXPECT_EQ(!game.ents[u].path.empty(), c.follows);
  }
}

TEST(GameSiege, FlagNearTheGateBringsCreaturesToBatterIt) {
  const std::size_t flag = tile_index(48, 30);
  // An Archer 5 tiles from the gate centre: earth in between blocks its shot.
  Game game = gate_world();
  // The gate's centre is at (51.5, 30.5), 5 tiles off and inside the reach of 6.1, so distance is
  // not what stops the shot.
  const std::size_t archer = add_creature(game, Archer, 46.5f, 30.5f);
  follow_flag(game, archer, flag, 0.02f);
  EXPECT_EQ(game.gate_hp, 3000.0f);
  EXPECT_FALSE(game.ents[archer].working);

  // With a clear line it shoots from there (reach 4.5 + 1.6).
  for (std::int32_t x = 45; x < 50; ++x) game.map.t[tile_index(x, 30)] = Tile{.k = TileKind::Floor};
  // A time that stands out, so that gate_hit_t below is known to come from this shot.
  game.time = 42.0f;
  follow_flag(game, archer, flag, 0.02f);
  const Ent& a = game.ents[archer];
  EXPECT_TRUE(a.working);
  EXPECT_EQ(a.face, 1.0f);
  EXPECT_EQ(a.cd, unit_kind_info(Archer).interval);
  // The blow varies by up to 15 percent either way, so the test works from the damage really done.
  // The experience is 0.3 of it: a blow of 10 would give 3.
  const float damage = 3000.0f - game.gate_hp;
  EXPECT_GE(damage, 0.85f * unit_damage(a));
  EXPECT_LE(damage, 1.15f * unit_damage(a));
  EXPECT_NEAR(a.xp, 0.3f * damage, 0.01f);
  EXPECT_EQ(game.gate_hit_t, 42.0f);
  EXPECT_EQ(game.messages.back().key, "hint.gate_attack");

  // A world without the gate has nothing there to batter: the Archer walks to the flag.
  game.gate_on = false;
  // Full hit points and no cooldown: a shot could be fired and would show, so its absence is due
  // to gate_on alone.
  game.gate_hp = 3000.0f;
  game.ents[archer].cd = 0.0f;
  game.ents[archer].working = false;  // the unit update clears it every tick
  follow_flag(game, archer, flag, 0.02f);
  EXPECT_EQ(game.gate_hp, 3000.0f);
  EXPECT_FALSE(game.ents[archer].working);
  EXPECT_FALSE(game.ents[archer].path.empty());

  // A rival's heart within 8 tiles of the flag comes first.
  Game rival = gate_world();
  rival.rivals.push_back(Rival{});
  rival.rivals.back().side = 2;
  // The low corner of the 3 x 3 heart, which covers x 44..46 and y 33..35. Its middle tile (45,
  // 34) is 3 and 4 tiles from the flag, so 5 in a straight line.
  rival.rivals.back().core = {44, 33};
  // Its heart stands in a dug-out hall the Ogre can walk through.
  for (std::int32_t y = 30; y < 37; ++y)
    for (std::int32_t x = 43; x < 48; ++x) {
      const bool core = y >= 33 && y < 36 && x >= 44 && x < 47;
      rival.map.t[tile_index(x, y)] = core ? Tile{.k = TileKind::Core, .o = Side::Rival1} : Tile{.k = TileKind::Floor};
    }
  const std::size_t ogre = add_creature(rival, Ogre, 46.5f, 30.5f);
  follow_flag(rival, ogre, flag, 0.02f);
  // target holds the side number of the rival here, not its index in rivals, which is 0.
  EXPECT_EQ(rival.ents[ogre].target, 2);
}

TEST(GameSiege, AnUnreachableFlagSendsTheCreatureWandering) {
  Game game = gate_world();
  const std::size_t u = add_creature(game, Ogre, 26.5f, 26.5f);
  // Hands over the tile directly. A flag command would refuse this rock, so the case could not be
  // set up that way.
  follow_flag(game, u, tile_index(5, 5), 0.02f);
  EXPECT_EQ(game.ents[u].job.kind, JobKind::Wander);
  EXPECT_EQ(game.ents[u].timer, 3.0f);
  EXPECT_EQ(game.messages.back().key, "hint.flag_unreachable");
}

TEST(GameSiege, GateStagesByHitPoints) {
  // The steps are quarters of 3000, and a value right on a border belongs to the later stage: 2251
  // is still stage 0, 2250 is stage 1. Below zero it stays at 3.
  const std::pair<float, std::uint32_t> cases[] = {
      {3000.0f, 0}, {2251.0f, 0}, {2250.0f, 1}, {1500.0f, 2}, {751.0f, 2}, {750.0f, 3}, {-5.0f, 3},
  };
  for (const auto& [hp, stage] : cases) EXPECT_EQ(gate_stage_for(hp), stage) << hp;
}

TEST(GameSiege, EachStageOfTheGateCallsDefenders) {
  Game game = gate_world();
  game.gate_hp = 1400.0f;  // from 2300 in one blow: stages 1 and 2 at once
  const std::size_t before = game.ents.size();
  raise_gate_defenders(game);
  EXPECT_EQ(game.gate_stage, 2u);
  // A message for each stage passed, so a heavy blow does not skip the defenders of stage 1.
  ASSERT_GE(game.messages.size(), 2u);
  EXPECT_EQ(game.messages[game.messages.size() - 2].key, "msg.gate_defenders");
  EXPECT_EQ(game.messages.back().key, "msg.gate_defenders");
  ASSERT_GE(game.ents.size(), before + 6);  // at least three each
  for (std::size_t i = before; i < game.ents.size(); ++i) {
    const Ent& d = game.ents[i];
    EXPECT_TRUE(d.hero && d.guard);
    EXPECT_EQ(d.home, (std::pair{51.5f, 30.5f}));
    EXPECT_GE(d.level, 3u);
    EXPECT_NE(d.kind, Paladin);
  }

  // The index at which the next group begins; its first unit is the Paladin.
  const std::size_t third = game.ents.size();
  game.gate_hp = 750.0f;
  raise_gate_defenders(game);
  EXPECT_EQ(game.gate_stage, 3u);
  EXPECT_EQ(game.ents[third].kind, Paladin);
  EXPECT_EQ(game.messages.back().key, "msg.gate_boss");
  // The message counts the Paladin's companions without him: a group of five gives "4".
  EXPECT_EQ(game.messages.back().args, (std::vector<std::string>{std::to_string(game.ents.size() - third - 1)}));

  const std::size_t after = game.ents.size();
  raise_gate_defenders(game);  // every stage comes once
  EXPECT_EQ(game.ents.size(), after);
}

TEST(GameSiege, BlowsRaiseDefendersUnlessTheMissionForbids) {
  for (bool forbid : {false, true}) {
    Game game = gate_world();
    // A mission with default values turns the defenders off, whereas a game with no mission at all
    // has them.
    if (forbid) game.mission = MissionState{};  // gate_defenders off
    const std::size_t u = add_creature(game, Ogre, 49.5f, 30.5f);
    // Already within stage 2, which runs from 1500 down to just above 750, while gate_stage is
    // still 0. One blow is thus enough to raise the defenders.
    game.gate_hp = 1000.0f;
    strike_gate(game, u);
    EXPECT_EQ(game.gate_stage, forbid ? 0u : 2u);
  }
}

TEST(GameSiege, RunScriptsPlantTheFlag) {
  auto lines = parse_sim_script("5 flag 3 4\n");
  ASSERT_TRUE(lines) << lines.error();
  EXPECT_EQ(std::get<act::Flag>(*(*lines)[0].act).x, 3);
  EXPECT_EQ(std::get<act::Flag>(*(*lines)[0].act).y, 4);
  // A coordinate is missing, so the script as a whole is refused, with an error that names the
  // line and the form wanted.
  auto bad = parse_sim_script("5 flag 3\n");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "line 1: flag: want X Y");
}

}  // namespace
}  // namespace vt
