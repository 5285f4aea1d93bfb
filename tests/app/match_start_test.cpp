// Matches from the shell: the launch's checks, the generated map with its first wave,
// the masters' sides and carried creatures, the document match's run and co-op
// progress, the league beside an AI partner and the way back to local play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/frame_loop.h"
#include "app/match_start.h"
#include "app/progress_store.h"
#include "campaign/builtin_campaign.h"
#include "economy/free_game.h"
#include "game/sides.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "mapgen/mapgen.h"
#include "savegame/save_doc.h"
#include "storage/temp_data_dir.h"

namespace vt {
namespace {

// The usual launch of these tests: this machine plays side 0 and side 2 is remote. Passing other
// sides does not change remote_sides, so a test with more masters sets that list itself. Callers
// that bring their own mission or world pass 0 by 0.
MatchLaunch generated(std::uint64_t w, std::uint64_t h, std::vector<std::uint8_t> sides = {0, 2}) {
  MatchLaunch launch;
  launch.sides = std::move(sides);
  launch.remote_sides = {2};
  launch.map_w = w;
  launch.map_h = h;
  launch.seed = 4711;
  launch.local_side = 0;
  return launch;
}

// A finished 96 by 96 world for apply_player_slots, which takes a ready game, so no launch size or
// mission is involved. The same seed serves the map and the game.
Game plain_world(std::uint32_t seed) {
  MapGenOptions options;
  options.hero_gate = true;
  return new_game(generate_map(seed, 96, 96, options), seed);
}

MissionDoc match_mission(std::vector<std::string> goals) {
  MissionDoc m;
  m.key = "m01";
  m.title = "The Deep Gate";
  // The leading spaces are deliberate: the pending story is compared with them still in place, so
  // the start must pass the text on untrimmed.
  m.story = "  Below the hills.";
  m.size = {96, 80};
  m.goals = std::move(goals);
  return m;
}

MatchLaunch doc_launch(CampaignDoc doc, std::uint64_t mission) {
  // The launch's own size stays 0 by 0, as a document mission brings its size along; the "map too
  // narrow" case changes it in the mission, not here.
  MatchLaunch launch = generated(0, 0);
  launch.doc = std::move(doc);
  launch.doc_mission = true;
  launch.mission = mission;
  return launch;
}

class MatchStart : public ::testing::Test {
 protected:
  MatchStart() {
    choose_language("en");
    // Set before the world is made, because the world is built from it. A fixed value also lets
    // the league test work out the seeds that follow.
    app.demo_seed = 9;
    replace_world(app, new_free_game(app.settings, app.demo_seed));
  }
  // The running world is kept exactly when its save text is.
  std::string running() const { return save_game_text(app.game); }

  testing::TempDataDir dir;
  AppState app;
};

TEST_F(MatchStart, ALaunchWithoutSideZeroStartsNothing) {
  // Both are set by hand to look like the remains of an earlier match, so the checks below can see
  // them dropped even though the launch is refused.
  app.campaign_run = DocRun{};
  app.campaign_match = true;
  const std::string before = running();
  EXPECT_FALSE(start_match(app, generated(96, 96, {2, 3})));
  EXPECT_EQ(running(), before);
  EXPECT_FALSE(app.online_match);
  EXPECT_FALSE(app.campaign_run) << "every start drops the document run of the match before";
  EXPECT_FALSE(app.campaign_match);
}

TEST_F(MatchStart, AGeneratedMapNeedsRoomForTheMasters) {
  struct Case {
    std::uint64_t w, h;
    bool starts;
  };
  // The limit is 72 on either axis: 71 fails as width and as height although the other side is
  // long, while 72 by 72 is just enough.
  for (const Case c : {Case{71, 200, false}, Case{200, 71, false}, Case{72, 72, true}}) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    const std::string before = running();
    EXPECT_EQ(start_match(app, generated(c.w, c.h)), c.starts);
    if (!c.starts) {
      EXPECT_EQ(running(), before);
    }
  }
}

TEST_F(MatchStart, FirstWaveWaitsLongerForAFarGate) {
  struct Case {
    TilePos gate;
    float seconds;
  };
  const TilePos core{10, 10};
  // The expected values fit 300 seconds plus 1.5 for each tile of |dx| + |dy| beyond 45, held
  // between 300 and 600. From (10, 10) to (50, 30) that is 40 + 20 = 60, so 300 + 15 * 1.5 =
  // 322.5. (40, 25) gives exactly 45 and 300, (200, 65) gives 245 and exactly 600, and (250, 250)
  // runs into the upper limit.
  for (const Case c : {Case{{50, 30}, 322.5f}, Case{{40, 25}, 300.0f}, Case{{12, 11}, 300.0f},
                       Case{{200, 65}, 600.0f}, Case{{250, 250}, 600.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.gate.x << ", " << c.gate.y);
    EXPECT_EQ(first_wave_time(c.gate, core), c.seconds);
  }
  ASSERT_TRUE(start_match(app, generated(96, 96)));
  EXPECT_EQ(app.game.wave_timer, first_wave_time(app.game.map.gate, app.game.map.core));
}

TEST_F(MatchStart, AGeneratedMatchIsInstalledWithItsSidesTeamsAndFlags) {
  MatchLaunch launch = generated(96, 96, {0, 2, 3});
  launch.remote_sides = {2, 3};
  // Sides 1 and 5 are not among the launch's sides 0, 2 and 3, so their entries have to vanish
  // while the others keep their order. With teams given, all_allied has to be off.
  launch.teams = {{0, 1}, {1, 7}, {2, 1}, {5, 2}, {3, 2}};
  launch.difficulty = 2;
  launch.events = true;
  app.settings.hints = false;
  ASSERT_TRUE(start_match(app, launch));
  const Game& g = app.game;
  EXPECT_EQ(g.teams, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0, 1}, {2, 1}, {3, 2}}))
      << "only the masters' sides keep their teams";
  EXPECT_FALSE(g.all_allied);
  EXPECT_EQ(g.mode, 2);
  EXPECT_EQ(g.remote_sides, (std::vector<std::uint8_t>{2, 3}));
  EXPECT_TRUE(side_exists(g, 2) && side_exists(g, 3));
  EXPECT_EQ(g.local_side, 0);
  EXPECT_TRUE(g.happenings);
  EXPECT_FALSE(g.hints_on);
  ASSERT_GE(g.messages.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(g.messages[i].key, "msg.welcome" + std::to_string(i + 1));

  EXPECT_TRUE(app.online_match) << "no autosave during a match";
  EXPECT_FALSE(app.mission_match);
  // 4711 * 31 is 146041, which is odd already, so the | 1 changes nothing here; it matters for an
  // even product.
  EXPECT_EQ(app.demo_seed, (4711u * 31u) | 1u);
  EXPECT_EQ(app.camera.tx, static_cast<float>(g.map.core.x) + 1.5f);
  EXPECT_EQ(app.camera.tz, static_cast<float>(g.map.core.y) + 1.5f);
  EXPECT_EQ(app.camera.zoom, 18.0f);
  EXPECT_TRUE(app.camera.view_set);
  // The view has to stand on its target from the start, with no distance left between the two.
  EXPECT_EQ(app.camera.view_x, app.camera.tx);

  launch.events = false;
  ASSERT_TRUE(start_match(app, launch));
  EXPECT_FALSE(app.game.happenings);
}

TEST_F(MatchStart, AGeneratedMapThatCannotTakeTheSidesHasReplacedTheWorld) {
  MatchLaunch launch = generated(96, 96, {0});  // one master and no alliance: no match
  // The opposite of the other refusals in these tests: the generated world is already in place
  // when the sides are turned down. A caller that gets false from a generated launch cannot count
  // on the old world still running.
  const std::string before = running();
  EXPECT_FALSE(start_match(app, launch));
  EXPECT_NE(running(), before);
  EXPECT_FALSE(app.online_match);
}

struct Carried {
  CreatureKind kind;
  std::uint32_t level;
  float xp;
};

// The talents are the same for every carry built here, so tests compare them with fixed numbers;
// only creatures and gold vary.
Carry carry_of(std::initializer_list<Carried> creatures, float gold) {
  Carry c;
  for (const Carried& k : creatures) c.creatures.push_back({k.kind, k.level, k.xp});
  c.gold = gold;
  c.talents.xp = 77.0f;
  c.talents.lv = {1, 0, 2, 0};
  return c;
}

// Leaves out the hero and the workers, which are not what a carry brings. The pointers lead into
// g.ents, so they hold only while that list is unchanged, and they keep its order, which the carry
// test uses to match creature i with carried entry i.
std::vector<const Ent*> creatures_of(const Game& g, std::uint8_t side) {
  std::vector<const Ent*> out;
  for (const Ent& u : g.ents)
    if (u.side == side && !u.hero && u.kind != CreatureKind::Worker) out.push_back(&u);
  return out;
}

TEST_F(MatchStart, SevenCarriedCreaturesGiveFiveAroundTheCore) {
  const Carry seven = carry_of({{CreatureKind::Ogre, 0, 12.0f},
                                {CreatureKind::Mage, 14, 3.5f},
                                {CreatureKind::Spider, 4, 0.0f},
                                {CreatureKind::Bat, 2, 1.0f},
                                {CreatureKind::Archer, 10, 9.0f},
                                {CreatureKind::Wyrm, 3, 0.0f},
                                {CreatureKind::Wyrm, 3, 0.0f}},
                               250.0f);
  MatchLaunch launch = generated(0, 0);
  // Three carries for three outcomes: side 0 gets the full one, side 4 is not in the launch, and
  // side 2 brings a debt that must not lower its starting gold.
  launch.carry = {{0, seven}, {4, seven}, {2, carry_of({{CreatureKind::Knight, 2, 0.0f}}, -500.0f)}};
  Game world = plain_world(31);
  // Read before the world is moved into the call; afterwards it could not be taken from there.
  const float gold = world.gold;
  ASSERT_TRUE(apply_player_slots(app, std::move(world), launch));

  const Game& g = app.game;
  EXPECT_EQ(g.side, 0) << "the local master is current again";
  EXPECT_TRUE(g.all_allied);
  EXPECT_EQ(g.gold, gold + 250.0f);
  EXPECT_EQ(g.talents.xp, 77.0f);
  const std::vector<const Ent*> mine = creatures_of(g, 0);
  ASSERT_EQ(mine.size(), 5u);
  const float cx = static_cast<float>(g.map.core.x) + 1.5f, cy = static_cast<float>(g.map.core.y) + 1.5f;
  // Levels are held between 1 and 10: the ogre's 0 becomes 1 and the mage's 14 becomes 10, while
  // 4, 2 and 10 stay. The list stops at five, so both wyrms at the end are left out.
  const std::uint32_t levels[] = {1, 10, 4, 2, 10};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mine[i]->kind, seven.creatures[i].kind);
    EXPECT_EQ(mine[i]->level, levels[i]);
    EXPECT_EQ(mine[i]->xp, seven.creatures[i].xp);
    EXPECT_EQ(mine[i]->happy, 1.0f);
    // The creatures stand on a circle of radius 3 around the core's centre, 1.1 radians apart in
    // carried order. The first has angle 0 and stands at (cx + 3, cy), which is also why the
    // partner's knight is expected at core.x + 1.5 + 3 = core.x + 4.5.
    const float angle = 1.1f * static_cast<float>(i);
    EXPECT_NEAR(mine[i]->x, cx + 3.0f * std::cos(angle), 1e-5f);
    EXPECT_NEAR(mine[i]->y, cy + 3.0f * std::sin(angle), 1e-5f);
  }
  EXPECT_TRUE(creatures_of(g, 4).empty()) << "side 4 has no master here: its carry is skipped";
  ASSERT_EQ(creatures_of(g, 2).size(), 1u);
  const MasterState& partner = *std::ranges::find(g.masters, std::uint8_t{2}, &MasterState::side);
  EXPECT_EQ(partner.gold, 1500.0f) << "a debt is not carried";
  const Ent& knight = *creatures_of(g, 2).front();
  EXPECT_NEAR(knight.x, static_cast<float>(partner.core.x) + 4.5f, 1e-5f) << "around the partner's own core";

  EXPECT_TRUE(app.online_match);
  EXPECT_TRUE(app.mission_match);
  EXPECT_EQ(app.demo_seed, (4711u * 31u) | 1u);
  EXPECT_EQ(app.camera.tx, cx);
}

TEST_F(MatchStart, ARefusedMissionWorldLeavesTheRunningOneAlone) {
  const std::string before = running();
  // Taken before plain_world builds another map: map_size() is shared by the whole program, so a
  // refusal has to put it back along with keeping the game.
  const MapSize size = map_size();
  MatchLaunch launch = generated(0, 0, {0, 2});
  launch.local_side = 3;  // not among the sides
  EXPECT_FALSE(apply_player_slots(app, plain_world(3), launch));
  EXPECT_EQ(running(), before);
  EXPECT_EQ(map_size().w, size.w) << "the running world's size is the one in use again";
  EXPECT_EQ(map_size().h, size.h);
  EXPECT_FALSE(app.online_match);
}

TEST_F(MatchStart, ADocumentMissionMustSuitAMatch) {
  struct Case {
    const char* why;
    std::vector<std::string> goals;
    DocMapSize size;
    std::uint64_t index;
  };
  // Each row spoils one thing and leaves the rest fit to play. "Rivals" is refused only when it
  // stands alone; the next test starts a mission that has "KillAll" beside it. The last row asks
  // for index 1 in a document of one mission, one past its end.
  const Case cases[] = {
      {"only rival masters to beat", {"Rivals"}, {96, 80}, 0},
      {"no goal at all", {}, {96, 80}, 0},
      {"goals that do not read", {"Conquer"}, {96, 80}, 0},
      {"a map too narrow", {"KillAll"}, {71, 200}, 0},
      {"no such mission", {"KillAll"}, {96, 80}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CampaignDoc doc;
    doc.missions.push_back(match_mission(c.goals));
    doc.missions.back().size = c.size;
    const std::string before = running();
    EXPECT_FALSE(start_match(app, doc_launch(doc, c.index)));
    EXPECT_EQ(running(), before);
  }
  MatchLaunch no_doc = doc_launch(CampaignDoc{}, 0);
  no_doc.doc.reset();
  EXPECT_FALSE(start_match(app, no_doc));
}

TEST_F(MatchStart, ADocumentMatchKeepsItsRunAndTheHostsCoopProgress) {
  CampaignDoc doc;
  doc.name = "Under the Hills";
  // The first mission could not be played as a match, yet the launch of the second succeeds: only
  // the mission being started has to suit.
  doc.missions = {match_mission({"Rivals"}), match_mission({"Rivals", "KillAll"}), match_mission({"KillAll"})};
  doc.missions[1].key = "m02";
  CampaignProgress stored;
  // Shorter than the document on purpose: one stored entry must grow to three, keeping the true in
  // front and filling up with false.
  stored.done = {true};
  stored.completed_choice = {"left"};
  save_coop_progress(doc.name, stored);

  MatchLaunch launch = doc_launch(doc, 1);
  launch.carry = {{0, carry_of({{CreatureKind::Ogre, 3, 1.0f}}, 10.0f)}};
  ASSERT_TRUE(start_match(app, launch));

  ASSERT_TRUE(app.campaign_run);
  EXPECT_EQ(app.campaign_run->doc, doc);
  EXPECT_EQ(app.campaign_run->mission, 1u);
  EXPECT_EQ(app.campaign_run->seed, 4711u);
  ASSERT_EQ(app.campaign_run->carry.size(), 1u);
  EXPECT_EQ(app.campaign_run->carry[0].second.gold, 10.0f);
  EXPECT_TRUE(app.campaign_match);
  EXPECT_TRUE(app.mission_match);
  EXPECT_FALSE(app.end_handled);
  EXPECT_EQ(app.pending_text, (StoryText{"The Deep Gate", "  Below the hills."}));

  const CoopProgressMap coop = load_coop_progress();
  ASSERT_TRUE(coop.contains(doc.name));
  const CampaignProgress& run = coop.at(doc.name);
  EXPECT_EQ(run.done, (std::vector<bool>{true, false, false})) << "the stored run, sized to the missions";
  EXPECT_EQ(run.completed_choice[0], "left");
  EXPECT_EQ(run.next, 1u);
  EXPECT_EQ(run.run_seed, 4711u);
  ASSERT_EQ(run.carry.size(), 1u);
  EXPECT_EQ(run.carry[0].first, 0);

  // A guest (local side not 0) and a launch without a local side record nothing.
  for (const std::optional<std::uint8_t> local : {std::optional<std::uint8_t>{}, std::optional<std::uint8_t>{2}}) {
    // Put back on each pass, because the host's start above has written next = 1. The stored
    // progress has no next, so finding none afterwards shows that this start, though it succeeds,
    // recorded nothing.
    save_coop_progress(doc.name, stored);
    MatchLaunch other = doc_launch(doc, 2);
    other.local_side = local;
    ASSERT_TRUE(start_match(app, other));
    EXPECT_EQ(load_coop_progress().at(doc.name).next, std::nullopt);
  }
}

TEST_F(MatchStart, TheLeagueRunsOnThisMachineWithAFreshSeedEachTime) {
  const std::vector<std::uint64_t> missions = match_missions();
  ASSERT_FALSE(missions.empty());
  const std::uint32_t demo = app.demo_seed;
  // No document means the built-in missions, and no seed means that one is drawn: the demo seed is
  // moved on one step and used as the match seed, which then goes through the same times 31, | 1
  // as in any other match.
  ASSERT_TRUE(start_league_match(app, std::nullopt, missions.front(), std::nullopt, {}));
  EXPECT_EQ(app.demo_seed, (next_demo_seed(demo) * 31u) | 1u) << "the seed follows the demo seed";
  EXPECT_EQ(app.game.lockstep, LOCKSTEP_LOCAL);
  EXPECT_TRUE(app.league_match);
  EXPECT_TRUE(side_exists(app.game, 2));
  const std::uint32_t after_first = app.demo_seed;
  ASSERT_TRUE(start_league_match(app, std::nullopt, missions.front(), std::nullopt, {}));
  EXPECT_NE(app.demo_seed, after_first) << "two league starts in a row use different seeds";

  ASSERT_TRUE(start_league_match(app, std::nullopt, missions.front(), 1234u, {}));
  // A seed that is given is used as it is: 1234 * 31 is 38254, an even number, so the | 1 makes it
  // 38255.
  EXPECT_EQ(app.demo_seed, (1234u * 31u) | 1u);

  const std::string before = running();
  // Both refusals ask for one index past the end, first of the built-in missions and then of a
  // document with a single one. Neither may touch the running world.
  EXPECT_FALSE(start_league_match(app, std::nullopt, BUILTIN_MISSION_COUNT, std::nullopt, {}));
  CampaignDoc doc;
  doc.missions.push_back(match_mission({"KillAll"}));
  EXPECT_FALSE(start_league_match(app, doc, 1, std::nullopt, {}));
  EXPECT_EQ(running(), before);
}

TEST_F(MatchStart, ResumingReturnsToLocalPlay) {
  ASSERT_TRUE(start_match(app, generated(96, 96)));
  // Raised by hand, since a generated match does not stand for a league or a campaign;
  // resume_match has to lower them together with the two flags of the match itself.
  app.league_match = app.campaign_match = true;
  app.lobby.reconnects = 3;
  resume_match(app);
  EXPECT_EQ(app.game.lockstep, LOCKSTEP_LOCAL);
  EXPECT_FALSE(app.game.all_allied);
  EXPECT_FALSE(app.online_match || app.mission_match || app.campaign_match || app.league_match);
  EXPECT_EQ(app.lobby.reconnects, 0u);

  // Already local: nothing to do.
  app.game.all_allied = true;
  // Marks for the second call: with lockstep already local, resume_match must return without
  // clearing the alliance or the reconnect count, both of which the first call did reset.
  app.lobby.reconnects = 2;
  resume_match(app);
  EXPECT_TRUE(app.game.all_allied);
  EXPECT_EQ(app.lobby.reconnects, 2u);
}

}  // namespace
}  // namespace vt
