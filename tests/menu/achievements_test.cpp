// The profile's achievements, texts, number format, JSON form, the tracker's
// baselines and end-of-match rules, the storing cadence and the cloud merge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/stats.h"
#include "i18n/i18n.h"
#include "menu/achievements.h"
#include "menu/profile_tracker.h"

namespace vt {
namespace {

class Achievements : public ::testing::Test {
 protected:
  Achievements() { choose_language("en"); }
};

// Adds up the tiers of the series and the singles, so a table entry added without adjusting
// ACHIEVEMENT_COUNT is noticed.
TEST_F(Achievements, TableCountsSixtyFour) {
  std::size_t tiers = 0;
  for (const AchievementSeries& s : ACHIEVEMENTS) tiers += s.tiers;
  EXPECT_EQ(tiers, 56u);
  EXPECT_EQ(tiers + SINGLE_ACHIEVEMENTS.size(), ACHIEVEMENT_COUNT);
}

TEST_F(Achievements, EveryReachedTierOnceInOrder) {
  Profile p;
  p.totals["heroes"] = 250.0;
  // A total of 250 passes several thresholds in one go, and each tier is reported, lowest first;
  // the fourth needs 1.000. The second argument is the time stored with each.
  EXPECT_EQ(check_achievements(p, 77), (std::vector<std::string>{"heroes.1", "heroes.2", "heroes.3"}));
  EXPECT_EQ(p.unlocked.at("heroes.2"), 77u);
  EXPECT_FALSE(p.unlocked.contains("heroes.4"));
  EXPECT_TRUE(check_achievements(p, 99).empty()) << "a second check earns nothing";
  EXPECT_EQ(p.unlocked.at("heroes.1"), 77u) << "the first time stays";
  // The return value tells whether the achievement is new. A repeated call returns false and
  // leaves the stored time at 5.
  EXPECT_TRUE(unlock_achievement(p, "legend", 5));
  EXPECT_FALSE(unlock_achievement(p, "legend", 6));
  EXPECT_EQ(p.unlocked.at("legend"), 5u);
}

TEST_F(Achievements, Texts) {
  EXPECT_EQ(achievement_text("gold.2"), std::make_pair(std::string("Hoarder II"), std::string("Collect 100.000 gold.")));
  EXPECT_EQ(achievement_text("towers.3"), std::make_pair(std::string("Tower Breaker III"), std::string("Raze 0 knight towers.")));
  EXPECT_EQ(achievement_text("legend").first, "Living Legend");
  EXPECT_EQ(achievement_text("legend").second, "Raise a creature to level 10.");
  // The text after the dot is read leniently: "+4" counts as 4, something that is no number as 1,
  // and a tier past the end as the highest, V.
  EXPECT_EQ(achievement_text("heroes.+4").first, "Hero Bane IV");
  EXPECT_EQ(achievement_text("heroes.x").first, "Hero Bane I") << "a tier that is no number is the first";
  EXPECT_EQ(achievement_text("heroes.9").first, "Hero Bane V");
}

// A description's counted words follow the threshold in the language's own forms,
// the grouped number included ("1.000" takes its form from 1000, not from "1.000").
TEST_F(Achievements, CountedWordsFollowTheThreshold) {
  struct Case {
    std::string_view lang, id, desc;
  };
  // The rows pick thresholds that fall into different plural classes: Czech has one form for 1 and
  // another for 10, and Romanian puts "de" before the noun at 30 but not at 10.
  const Case cases[] = {
      {"en", "heroes.1", "Defeat 1 hero."},
      {"en", "heroes.4", "Defeat 1.000 heroes."},
      {"de", "bosses.1", "Besiege 1 Champion des Ordens."},
      {"es", "drowned.1", "Deja que se ahogue 1 héroe."},
      {"it", "drowned.2", "Fai annegare 25 eroi."},
      {"cs", "wins.1", "Vyhraj 1 zápas."},
      {"cs", "wins.2", "Vyhraj 10 zápasů."},
      {"sk", "coop.3", "Vyhraj 20 kooperatívnych misií."},
      {"ru", "captured.1", "Возьмите в плен 1 героя."},
      {"ru", "captured.2", "Возьмите в плен 25 героев."},
      {"hr", "walls.1", "Podigni 10 zidova."},
      {"ro", "wins.2", "Câștigă 10 meciuri."},
      {"ro", "missions.3", "Îndeplinește 30 de misiuni."},
      {"ro", "heroes.4", "Învinge 1.000 de eroi."},
  };
  for (const auto& [lang, id, desc] : cases) {
    ASSERT_TRUE(choose_language(lang));
    EXPECT_EQ(achievement_text(id).second, desc) << lang << " " << id;
  }
}

// Every language counts one hero and one match in the singular: a tier whose
// threshold is 1 must not read like the plural ones.
TEST_F(Achievements, FirstTiersReadInTheSingularEverywhere) {
  struct Case {
    std::string_view lang, heroes, wins;
  };
  const Case cases[] = {
      {"en", "Defeat 1 hero.", "Win 1 match."},
      {"de", "Besiege 1 Helden.", "Gewinne 1 Partie."},
      {"es", "Derrota a 1 héroe.", "Gana 1 partida."},
      {"ru", "Победите 1 героя.", "Выиграйте 1 матч."},
      {"it", "Sconfiggi 1 eroe.", "Vinci 1 partita."},
      {"pt", "Derrote 1 herói.", "Vença 1 partida."},
      {"nl", "Versla 1 held.", "Win 1 partij."},
      {"da", "Besejr 1 helt.", "Vind 1 kamp."},
      {"no", "Beseir 1 helt.", "Vinn 1 kamp."},
      {"sv", "Besegra 1 hjälte.", "Vinn 1 match."},
      {"fi", "Kukista 1 sankari.", "Voita 1 ottelu."},
      {"hr", "Pobijedi 1 junaka.", "Dobij 1 meč."},
      {"hu", "Győzz le 1 hőst.", "Nyerj meg 1 meccset."},
      {"sr", "Победи 1 хероја.", "Добиј 1 меч."},
      {"ro", "Învinge 1 erou.", "Câștigă 1 meci."},
      {"sk", "Poraz 1 hrdinu.", "Vyhraj 1 zápas."},
      {"cs", "Poraz 1 hrdinu.", "Vyhraj 1 zápas."},
      {"el", "Νίκησε 1 ήρωα.", "Κέρδισε 1 αγώνα."},
  };
  // A language added to LANGUAGE_CODES fails here until it gets its own row, and choose_language
  // below rejects a row with an unknown code.
  ASSERT_EQ(std::size(cases), LANGUAGE_CODES.size());
  for (const auto& [lang, heroes, wins] : cases) {
    ASSERT_TRUE(choose_language(lang));
    EXPECT_EQ(achievement_text("heroes.1").second, heroes) << lang;
    EXPECT_EQ(achievement_text("wins.1").second, wins) << lang;
  }
}

// The grouped number the player reads and the plain one a counted word goes by.
TEST_F(Achievements, FormatThousands) {
  struct Case {
    double x;
    std::string_view grouped, plain;
  };
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The sign is no digit for the
  // grouping: -100 gets no dot, -1000 becomes -1.000. NaN reads as 0, and values beyond the range
  // of a 64-bit integer stop at its limits.
  const Case cases[] = {
      {2.5, "3", "3"},
      {-2.5, "-3", "-3"},
      {-1000.0, "-1.000", "-1000"},
      {-100.0, "-100", "-100"},
      {1234567.0, "1.234.567", "1234567"},
      {999.0, "999", "999"},
      {1000000.0, "1.000.000", "1000000"},
      {0.0, "0", "0"},
      {std::nan(""), "0", "0"},
      {1e300, "9.223.372.036.854.775.807", "9223372036854775807"},
      {-1e300, "-9.223.372.036.854.775.808", "-9223372036854775808"},
  };
  for (const auto& [x, grouped, plain] : cases) {
    // Both functions get the same input, so they must agree on rounding and limits and differ in
    // the dots alone.
    EXPECT_EQ(format_thousands(x), grouped) << x;
    EXPECT_EQ(whole_count(x), plain) << x;
  }
}

TEST_F(Achievements, JsonRoundTripAndForms) {
  Profile p;
  p.totals = {{"minutes", 12.5}, {"dug", 1520.0}};
  // The exact text is pinned: keys come out sorted although minutes was given first, whole numbers
  // keep ".0", and empty parts are still written.
  EXPECT_EQ(save_profile(p), R"({"totals":{"dug":1520.0,"minutes":12.5},"unlocked":{},"hall":[]})");
  p.unlocked = {{"dug.1", 1700000000}};
  p.hall = {Fallen{.kind = CreatureKind::Ogre, .name = 41, .level = 3, .kills = 2, .bane = 1, .time = 75.5f, .when = 9}};
  const auto back = load_profile(save_profile(p));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, p);

  // An array is accepted in place of an object and fills the fields by position, totals first;
  // fields past its end stay empty.
  const auto positional = load_profile(R"([{"dug":3}])");
  ASSERT_TRUE(positional) << positional.error();
  EXPECT_EQ(positional->totals.at("dug"), 3.0);
  EXPECT_TRUE(positional->unlocked.empty());
  // Keys may come in any order, and an unknown one such as "x" is skipped with its value.
  const auto other_order = load_profile(R"({"x":[1],"unlocked":{"legend":4},"totals":{}})");
  ASSERT_TRUE(other_order) << other_order.error();
  EXPECT_EQ(other_order->unlocked.at("legend"), 4u);
  EXPECT_TRUE(load_profile("{}"));

  // In turn: a repeated key, an array where totals needs an object, a negative time, a cut-off
  // text, text after the end, and a value that is neither object nor array.
  for (const char* bad : {R"({"totals":{},"totals":{}})", R"({"totals":[]})", R"({"unlocked":{"a":-1}})", "{", "{} x", "7"})
    EXPECT_FALSE(load_profile(bad)) << bad;
}

// JSON has no infinity, so it is written as null and read back as 0. One bad total thus costs its
// own value and not the whole profile.
TEST_F(Achievements, NonFiniteTotalReadsBackAsZero) {
  Profile p;
  p.totals["gold"] = std::numeric_limits<double>::infinity();
  const std::string text = save_profile(p);
  EXPECT_NE(text.find("\"gold\":null"), std::string::npos);
  const auto back = load_profile(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->totals.at("gold"), 0.0);
}

// A world with a counter list, stepped through the tracker.
class ProfileTrackerSteps : public ::testing::Test {
 protected:
  // Gives every counter a slot at 0 and starts the clock at 100, so a test can move time backwards
  // and can tell a remembered time from a forgotten one, which is 0.
  ProfileTrackerSteps() {
    choose_language("en");
    game.stats.c.assign(STAT_COUNT, 0.0f);
    game.time = 100.0f;
  }
  Profile profile;
  ProfileTracker tracker;
  Game game;

  // Sets the elapsed time and the date 1000 and passes the other flags through. It leaves
  // game.time alone, so a test that needs the match clock to move must do so itself.
  std::vector<std::string> step(float dt, TrackerFrame f = {}) {
    f.dt = dt;
    f.now = 1000;
    return profile_tracker_step(profile, tracker, game, f);
  }
  // A missing key reads as 0, so "never counted" and "counted nothing" look the same to the
  // checks.
  double total(const std::string& k) const { return profile.totals.contains(k) ? profile.totals.at(k) : 0.0; }
};

TEST_F(ProfileTrackerSteps, BaselineThenGrowthEveryFiveSeconds) {
  game.stats.c[STAT_DUG] = 40.0f;
  step(0.1f);  // baseline at 40
  EXPECT_EQ(total("dug"), 0.0);
  game.stats.c[STAT_DUG] = 140.0f;
  game.time += 4.0f;
  EXPECT_TRUE(step(4.0f).empty()) << "under five seconds nothing is counted";
  game.time += 1.0f;
  // The steps now add up to 0.1 + 4 + 1 = 5.1 seconds, past the limit of five. The counter grew
  // from the baseline of 40 to 140, so 100 is added, which is just what dug.1 needs. The minutes
  // include the step that took the baseline.
  const auto earned = step(1.0f);
  EXPECT_EQ(total("dug"), 100.0);
  EXPECT_NEAR(total("minutes"), 5.1 / 60.0, 1e-6);
  EXPECT_EQ(earned, std::vector<std::string>{"dug.1"});
  ASSERT_EQ(game.messages.size(), 1u);
  EXPECT_EQ(game.messages[0].key, "msg.achievement");
  EXPECT_EQ(game.messages[0].args, std::vector<std::string>{"Deep Digger I"});
  // A new achievement marks the profile both as changed and as urgent, which StoreCadence below
  // shows to mean storing without delay.
  EXPECT_TRUE(tracker.dirty && tracker.urgent);
}

TEST_F(ProfileTrackerSteps, WorldsThatCountNothing) {
  // The demo battle and a test play forget the time and count nothing.
  game.demo = DemoBattle{};
  game.stats.c[STAT_HEROES] = 5.0f;
  // Six seconds exceed the counting interval, so it is the kind of world, not the timing, that
  // keeps the total at 0.
  step(6.0f);
  EXPECT_EQ(tracker.seen_time, 0.0f);
  game.demo.reset();
  step(6.0f, {.test_play = true});
  EXPECT_EQ(total("heroes"), 0.0);
  // A menu over a running match pauses the tracker.
  step(0.1f);
  game.stats.c[STAT_HEROES] = 9.0f;
  step(6.0f, {.covered = true});
  EXPECT_EQ(total("heroes"), 0.0);
  step(6.0f);
  // Growth under the menu is postponed, not lost: 9 - 5 = 4 is added once the match is uncovered.
  EXPECT_EQ(total("heroes"), 4.0);
}

TEST_F(ProfileTrackerSteps, NewBaselineForOlderAndReplacedWorlds) {
  step(0.1f);
  game.stats.c[STAT_WOOD] = 10.0f;
  step(5.0f);
  EXPECT_EQ(total("wood"), 10.0);
  // An older save: time goes back, its counters are not added again.
  game.time = 20.0f;
  game.stats.c[STAT_WOOD] = 300.0f;
  // The clock fell from 100 to 20, which marks another world, so 300 becomes the new baseline and
  // 290 is not added.
  step(5.0f);
  EXPECT_EQ(total("wood"), 10.0);
  // A later save loaded mid-game: time goes on, but the world was replaced.
  game.time = 5000.0f;
  game.stats.c[STAT_WOOD] = 900.0f;
  game.hall.assign(4, Fallen{});
  // With the time going forward, the jump from 300 to 900 would look like growth, so the tracker
  // has to be told. The four fallen of the loaded world are skipped as well.
  profile_world_replaced(tracker);
  step(5.0f);
  EXPECT_EQ(total("wood"), 10.0);
  EXPECT_TRUE(profile.hall.empty());
  // A counter that went down is not counted until it passes its old value.
  game.stats.c[STAT_WOOD] = 800.0f;
  step(5.0f);
  game.stats.c[STAT_WOOD] = 950.0f;
  step(5.0f);
  // The baseline stays at 900 while the counter is at 800, so 950 adds 50 to the earlier 10. Had
  // it followed the counter down, 150 would have been added.
  EXPECT_EQ(total("wood"), 60.0);
}

TEST_F(ProfileTrackerSteps, HallEntriesCopiedWithTheirDate) {
  step(0.1f);
  game.hall.push_back(Fallen{.kind = CreatureKind::Kobold, .name = 7, .level = 2});
  step(5.0f);
  ASSERT_EQ(profile.hall.size(), 1u);
  // The fallen comes from the match without a date; the tracker stamps the profile's copy with the
  // frame's time, 1000 in step().
  EXPECT_EQ(profile.hall[0].when, 1000u);
  // Filled to the limit with name 1, so that the next arrival must push one out and can be
  // recognised by name 2.
  profile.hall.assign(PROFILE_HALL_MAX, Fallen{.name = 1});
  game.hall.push_back(Fallen{.name = 2});
  step(5.0f);
  EXPECT_EQ(profile.hall.size(), PROFILE_HALL_MAX);
  EXPECT_EQ(profile.hall.back().name, 2u) << "the oldest entry goes";
}

TEST_F(ProfileTrackerSteps, WinningTheLastMissionFast) {
  step(0.1f);
  game.mission = MissionState{};
  game.mission->index = 29;
  game.time = 600.0f;
  game.state = STATE_WON;
  // An ended match is handled at once, although 0.1 seconds is far below the counting interval and
  // covered would pause a running match.
  const auto earned = step(0.1f, {.covered = true});  // the end screen counts
  EXPECT_EQ(earned, (std::vector<std::string>{"flawless", "speedrun", "campaign", "missions.1"}));
  EXPECT_EQ(total("missions"), 1.0);
  EXPECT_TRUE(step(5.0f).empty()) << "the end is handled once";
}

TEST_F(ProfileTrackerSteps, EndsOfOtherMatches) {
  step(0.1f);
  game.stats.c[STAT_LOST] = 2.0f;
  game.time = 1000.0f;
  game.map.sky.assign(4, 0);
  game.state = STATE_WON;
  // flawless and speedrun, earned above with nothing lost at time 600, are missing here with 2
  // lost at 1000. A sky list brings surface, and the win goes to coop, not to wins.
  EXPECT_EQ(step(0.1f, {.coop = true}), (std::vector<std::string>{"surface", "coop.1"}));
  Profile fresh;
  profile = fresh;
  // A new tracker forgets that an end was already handled; the step while playing then lets it see
  // the second match before that one is lost.
  tracker = {};
  game.state = STATE_PLAYING;
  step(0.1f);
  game.state = STATE_LOST;
  EXPECT_EQ(step(0.1f), std::vector<std::string>{"defeat"});
  EXPECT_EQ(total("wins"), 0.0);
}

TEST_F(ProfileTrackerSteps, SinglesOfTheLivingArmy) {
  step(0.1f);
  // One unit earns two singles, legend by its level 10 and wyrm by its kind, while the hand of
  // eight on the next line earns fullhand.
  spawn_unit(game, CreatureKind::Wyrm, false, 3.5f, 3.5f, 10);
  game.hand.assign(8, 1);
  EXPECT_EQ(step(5.0f), (std::vector<std::string>{"legend", "wyrm", "fullhand"}));
}

// The calls build on each other, as profile_store_due adds up the time it is given and clears
// dirty when it returns true. 6 seconds are not enough, 6 + 4.5 = 10.5 are.
TEST_F(ProfileTrackerSteps, StoreCadence) {
  tracker.dirty = true;
  EXPECT_FALSE(profile_store_due(tracker, profile, 6.0f));
  EXPECT_TRUE(profile_store_due(tracker, profile, 4.5f)) << "after more than 10 s";
  EXPECT_FALSE(profile_store_due(tracker, profile, 20.0f)) << "nothing changed";
  tracker.dirty = tracker.urgent = true;
  EXPECT_TRUE(profile_store_due(tracker, profile, 0.0f)) << "urgent stores at once";
  // dirty has to be set again because the store just reported cleared it; urgent was left standing
  // and makes this one due at once too.
  tracker.dirty = true;
  EXPECT_TRUE(profile_store_due(tracker, profile, 0.0f)) << "urgent stays set until the cloud has it";
  EXPECT_FALSE(profile_cloud_due(tracker, false, true));
  EXPECT_TRUE(profile_cloud_due(tracker, true, true));
  // The cloud call that came back true is what takes urgent away, after two local stores had left
  // it set.
  EXPECT_FALSE(tracker.urgent);
}

// Each key covers one rule: the larger total wins, a number beats NaN from either side, NaN alone
// becomes 0, and the earlier unlock time is kept.
TEST_F(ProfileTrackerSteps, MergeRules) {
  profile.totals = {{"dug", 50.0}, {"gold", std::nan("")}, {"wood", 9.0}};
  profile.unlocked = {{"dug.1", 500}, {"wins.1", 10}};
  profile.hall = {Fallen{.name = 1, .when = 30}, Fallen{.name = 2, .when = 10}};
  Profile incoming;
  incoming.totals = {{"dug", 120.0}, {"gold", 5.0}, {"wood", std::nan("")}, {"slaps", std::nan("")}, {"heroes", 60.0}};
  incoming.unlocked = {{"dug.1", 200}, {"wins.1", 40}};
  incoming.hall = {Fallen{.name = 2, .when = 10}, Fallen{.name = 3, .when = 20}};
  merge_profile(profile, tracker, incoming, 7000);
  EXPECT_EQ(profile.totals.at("dug"), 120.0);
  EXPECT_EQ(profile.totals.at("gold"), 5.0);
  EXPECT_EQ(profile.totals.at("wood"), 9.0);
  EXPECT_EQ(profile.totals.at("slaps"), 0.0);
  EXPECT_EQ(profile.unlocked.at("dug.1"), 200u);
  EXPECT_EQ(profile.unlocked.at("wins.1"), 10u);
  // heroes arrives as a bare total of 60 without its achievements. It passes the second threshold,
  // 50, so the merge unlocks the tier itself with the time 7000.
  EXPECT_EQ(profile.unlocked.at("heroes.2"), 7000u) << "the series are checked after the merge";
  // Four entries become three because the fallen named 2 is in both halls. The result is sorted by
  // date, 10, 20, 30, which keeps the oldest first.
  ASSERT_EQ(profile.hall.size(), 3u);
  EXPECT_EQ(profile.hall[0].name, 2u);
  EXPECT_EQ(profile.hall[1].name, 3u);
  EXPECT_EQ(profile.hall[2].name, 1u);
  EXPECT_TRUE(tracker.dirty && tracker.urgent);

  Profile same;
  same.totals = {{"dug", 1.0}};
  Profile mine = same;
  // Set beforehand so that the check shows the merge clearing the flag, not merely leaving it
  // unset.
  tracker.urgent = true;
  merge_profile(mine, tracker, same, 1);
  EXPECT_FALSE(tracker.urgent) << "nothing for the cloud when the copies agree";
}

}  // namespace
}  // namespace vt
