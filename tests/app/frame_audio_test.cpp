// The frame loop's sound choices: music by mood, the ambience, and when the world
// is autosaved.
#include <gtest/gtest.h>

#include <algorithm>

#include "../game/game_fixture.h"
#include "app/ambience_sounds.h"
#include "app/app_state.h"
#include "app/music_mood.h"
#include "app/world_step.h"
#include "storage/store.h"
#include "storage/temp_data_dir.h"
#include "xm/songs.h"

namespace vt {
namespace {

using testing::place_unit;

// Checks, without a window, how the game's state is turned into sound and saving. The tests on
// this fixture share one small pocket-map game: they repaint tiles, open the sky, place units or
// set the weather, then ask the mood, song and ambience functions what they would choose. Those
// functions keep no memory of their own here; the song counters, the next due times and the
// autosave timers are passed in and changed by the call, so the order of calls within a test
// matters. The autosave test alone runs a whole AppState through step_world.
struct AppSounds : ::testing::Test {
  Game game = new_game(testing::pocket_map(), 3);
  void paint(TileKind kind, std::int32_t x0, std::int32_t y0, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) game.map.t[tile_index(x0 + i, y0)].k = kind;
  }
  void open_sky() { game.map.sky.assign(game.map.t.size(), 1); }
  std::uint8_t mood() const { return music_mood(game, 27.5f, 27.5f); }
};

// The steps build on one another: the temple tiles stay to the end, so a fall back to mood_temple
// shows that the stronger rule just tested has stopped holding.
TEST_F(AppSounds, MusicMoodTakesTheFirstRuleThatHolds) {
  using C = MusicCategory;
  const auto is = [](C c) { return static_cast<std::uint8_t>(c); };
  EXPECT_EQ(mood(), is(C::build));
  paint(TileKind::Temple, 25, 26, 4);
  EXPECT_EQ(mood(), is(C::mood_temple));
  paint(TileKind::Torture, 25, 27, 4);
  EXPECT_EQ(mood(), is(C::mood_torture)) << "torture before temple";
  // Three of the four tiles are torture already; the next line turns the fourth, at (28,27), into
  // floor, which puts the count just below what the rule needs.
  paint(TileKind::Torture, 25, 27, 3);
  paint(TileKind::Floor, 28, 27, 1);
  EXPECT_EQ(mood(), is(C::mood_temple)) << "three torture tiles are not many";

  Ent& knight = game.ents[place_unit(game, CreatureKind::Knight, true, 10.5f, 10.5f, 1)];
  EXPECT_EQ(mood(), is(C::battle));
  // At (10.5, 10.5) the guard stands about 29.7 tiles from the core's centre, 21 along each axis.
  knight.guard = true;
  EXPECT_EQ(mood(), is(C::mood_temple)) << "a guard far from the core is no battle";
  knight.x = knight.y = 31.6f;  // on the core's centre (31.5, 31.5)
  EXPECT_EQ(mood(), is(C::assault));
  // A captive no longer counts as an attacker, even on the core.
  knight.captive = 1;
  EXPECT_EQ(mood(), is(C::mood_temple));
  game.time = 100.0f;
  // 100 - 88 = 12 s still counts as a fresh fight, while 12.1 s does not; the blow alone gives
  // assault, as the only knight is captive.
  game.last_fight_t = 88.0f;
  EXPECT_EQ(mood(), is(C::assault)) << "a blow 12 s ago";
  game.last_fight_t = 87.9f;
  EXPECT_EQ(mood(), is(C::mood_temple));

  // Placing a second unit may move the entities, so the knight's reference is not used from here
  // on.
  Ent& paladin = game.ents[place_unit(game, CreatureKind::Paladin, true, 10.5f, 10.5f, 1)];
  EXPECT_EQ(mood(), is(C::boss_paladin));
  paladin.guard = true;
  EXPECT_EQ(mood(), is(C::boss_warden));
  // The paladin is still there: the match result is asked before the units.
  game.state = STATE_LOST;
  EXPECT_EQ(mood(), is(C::defeat));
  game.state = STATE_WON;
  EXPECT_EQ(mood(), is(C::victory));
}

TEST_F(AppSounds, SurfaceTurnsTheMusic) {
  open_sky();
  EXPECT_EQ(mood(), static_cast<std::uint8_t>(MusicCategory::surface));
  // The same four tiles gave mood_torture under rock; beneath open sky they change nothing.
  paint(TileKind::Torture, 25, 27, 4);
  EXPECT_EQ(mood(), static_cast<std::uint8_t>(MusicCategory::surface));
  place_unit(game, CreatureKind::Knight, true, 10.5f, 10.5f, 1);
  EXPECT_EQ(mood(), static_cast<std::uint8_t>(MusicCategory::surface_battle));
  // Twelve sky tiles around the view centre are not yet the surface.
  game.map.sky.assign(game.map.t.size(), 0);
  // Fills x 23 to 31 of row 23, then x 23 to 25 of row 24, all in the nine by nine block around
  // tile (27,27).
  for (std::int32_t i = 0; i < 12; ++i) game.map.sky[tile_index(23 + i % 9, 23 + i / 9)] = 1;
  EXPECT_FALSE(on_surface(game, 27.5f, 27.5f));
  // The opposite corner of that block is the thirteenth tile and tips the answer, so the corners
  // are counted too.
  game.map.sky[tile_index(31, 31)] = 1;
  EXPECT_TRUE(on_surface(game, 27.5f, 27.5f));
}

TEST_F(AppSounds, FixedTrackAndRoundRobin) {
  EXPECT_FALSE(fixed_track(""));
  EXPECT_FALSE(fixed_track("no such song"));
  EXPECT_EQ(fixed_track(SONGS[3].name), 3u);
  std::map<std::uint8_t, std::uint64_t> counters;
  // Category 1 is build, as the count below expects.
  const auto first = next_song(1, counters);
  ASSERT_TRUE(first);
  std::uint64_t n = 1;
  while (next_song(1, counters) != first) ++n;
  // With three build songs, n goes from 1 to 3 before the first returns, so a full round plays
  // each song once.
  EXPECT_EQ(n, static_cast<std::uint64_t>(std::ranges::count(SONGS, MusicCategory::build, &SongEntry::category)));
}

// The title songs play on the title menu and the pages reached from it; a page
// over a running match keeps the match's mood. Each row starts from what plays now.
TEST_F(AppSounds, MenuPagesPlayTheTitleMusic) {
  using C = MusicCategory;
  const auto is = [](C c) { return static_cast<std::uint8_t>(c); };
  const auto first_of = [](C c) {
    return static_cast<std::uint64_t>(std::ranges::find(SONGS, c, &SongEntry::category) - SONGS.begin());
  };
  // What the opener means depends on the page: for Settings 1 leads to the title songs, for
  // Briefing 1 means a running mission and keeps its mood.
  const auto page = [](PageKind kind, std::uint8_t opener) { return std::optional(Page{.kind = kind, .opener = opener}); };
  struct Case {
    const char* what;
    std::optional<Page> page;
    C playing;  // category now playing, its first song requested
    C mood;     // the running match's mood
    C category;
    float fade;
  };
  // Fades depend on both ends of the change: to or from surface takes 4.0, into victory 1.0, yet
  // victory back to title takes 2.5. In each row the playing category differs from the wanted one,
  // so a pick must come.
  const Case cases[] = {
      {"title menu over the demo battle", page(PageKind::Main, 0), C::battle, C::battle, C::title, 2.5f},
      {"new game page", page(PageKind::NewGame, 0), C::build, C::build, C::title, 2.5f},
      {"settings from the title", page(PageKind::Settings, 1), C::surface, C::surface, C::title, 4.0f},
      {"settings from the pause menu", page(PageKind::Settings, 0), C::title, C::build, C::build, 2.5f},
      {"bestiary from the title", page(PageKind::Bestiary, 1), C::victory, C::victory, C::title, 2.5f},
      {"briefing from the campaign map", page(PageKind::Briefing, 0), C::build, C::build, C::title, 2.5f},
      {"briefing of a running mission", page(PageKind::Briefing, 1), C::title, C::assault, C::assault, 2.5f},
      {"pause menu", page(PageKind::Pause, 0), C::title, C::surface, C::surface, 4.0f},
      {"playing", std::nullopt, C::title, C::victory, C::victory, 1.0f},
  };
  for (const Case& c : cases) {
    // Fresh counters keep one row's turns from shifting the song of the next.
    std::map<std::uint8_t, std::uint64_t> counters;
    const MusicFrame frame{.menu = page_stops_tracker(c.page), .fixed = std::nullopt, .requested = first_of(c.playing), .current = is(c.playing)};
    const auto pick = choose_music(frame, is(c.mood), counters);
    ASSERT_TRUE(pick) << c.what;
    EXPECT_EQ(pick->category, is(c.category)) << c.what;
    EXPECT_EQ(SONGS[pick->song].category, c.category) << c.what;
    EXPECT_EQ(pick->fade, c.fade) << c.what;
  }

  // Once a title song plays, the menu asks for nothing more; the two title songs take turns.
  std::map<std::uint8_t, std::uint64_t> counters;
  MusicFrame title{.menu = true, .fixed = std::nullopt, .requested = std::nullopt, .current = 255};
  const auto first = choose_music(title, is(C::battle), counters);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->song, 0u);
  // The pick is fed back as the frame loop would hold it; with the right category already
  // requested there is nothing to choose.
  title.requested = first->song;
  title.current = first->category;
  EXPECT_FALSE(choose_music(title, is(C::battle), counters));
  title.requested.reset();  // the song ended
  EXPECT_EQ(choose_music(title, is(C::battle), counters)->song, 1u);

  // A fixed track wins in the menus too, and leaves a won match quickly.
  MusicFrame fixed{.menu = true, .fixed = 5, .requested = 0, .current = is(C::victory)};
  const auto pick = choose_music(fixed, is(C::victory), counters);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->song, 5u);
  EXPECT_EQ(pick->fade, 1.0f);
  // Once the fixed song is the requested one, a change of mood to build no longer matters.
  fixed.requested = 5;
  EXPECT_FALSE(choose_music(fixed, is(C::build), counters));
}

TEST_F(AppSounds, AmbienceByWeatherSkyAndGroves) {
  // Carries the due times from call to call, so the clock values below must rise.
  AmbienceTimes next;
  EXPECT_TRUE(due_ambience(game, 30.5f, 30.5f, 10.0, next).empty()) << "fair weather, no grove";
  EXPECT_GE(next.grove, 13.0) << "the grove is asked again 3 to 6 s later";

  game.weather.shown = 3;  // storm
  game.weather.level = 0.8f;
  EXPECT_TRUE(due_ambience(game, 30.5f, 30.5f, 20.0, next).empty()) << "under rock";
  open_sky();
  // The silent call at 20.0 must not have moved the wind's time: 1.25 s added then would give
  // 21.25, and nothing would sound now.
  const auto storm = due_ambience(game, 30.5f, 30.5f, 21.0, next);
  ASSERT_EQ(storm.size(), 2u);
  EXPECT_EQ(storm[0].id, SOUND_WIND);
  EXPECT_FLOAT_EQ(storm[0].volume, 0.8f * 0.55f);
  EXPECT_EQ(storm[1].id, SOUND_RAIN);
  EXPECT_FLOAT_EQ(storm[1].volume, 0.8f * 0.45f);
  EXPECT_EQ(next.wind, 22.25);
  // The wind is next due at 21 + 1.25 = 22.25, so 22.0 is too early.
  EXPECT_TRUE(due_ambience(game, 30.5f, 30.5f, 22.0, next).empty()) << "each waits its pace";

  game.weather.shown = 2;  // fog: rain at half the level, no wind
  const auto fog = due_ambience(game, 30.5f, 30.5f, 30.0, next);
  ASSERT_EQ(fog.size(), 1u);
  EXPECT_FLOAT_EQ(fog[0].volume, 0.8f * 0.5f * 0.45f);

  // Every second tile is sampled: three groves on the sampled ones.
  for (std::int32_t x = 27; x < 33; x += 2) game.map.t[tile_index(x, 27)].k = TileKind::Grove;
  // Without the weather sounds only the grove can answer; at 40.0 its wait, at most 6 s from the
  // call at 30.0, is over.
  game.weather.shown = 0;
  const auto grove = due_ambience(game, 30.5f, 30.5f, 40.0, next);
  ASSERT_EQ(grove.size(), 1u);
  EXPECT_EQ(grove[0].id, SOUND_GROVE);
}

TEST_F(AppSounds, AutosaveOnlyWhileALocalMatchIsPlayed) {
  testing::TempDataDir dir;
  AppState app;
  // Sixteen seconds in steps of 0.1 s pass the 15 s interval once, with room for rounding in the
  // float sum.
  const auto play = [&](float seconds, bool covered) {
    for (float t = 0.0f; t < seconds; t += 0.1f) step_world(app, 0.1f, covered);
  };
  // The new game drops the demo, lockstep and lost state of the row before; online_match lies
  // outside the game and is cleared by hand. The "none" text makes any write to the store visible.
  const auto reset = [&] {
    app.game = new_game(testing::pocket_map(), 3);
    app.autosave_fast = app.autosave_slow = 0.0f;
    app.online_match = false;
    store_set("vt.autosave", "none");
  };
  struct Case {
    const char* what;
    void (*set_up)(AppState&);
    bool covered;
  };
  const Case refusals[] = {
      {"under a menu", [](AppState&) {}, true},
      {"online", [](AppState& a) { a.online_match = true; }, false},
      {"over the relay", [](AppState& a) { a.game.lockstep = 0; }, false},
      {"in the demo", [](AppState& a) { a.game.demo.emplace(); }, false},
      {"after the end", [](AppState& a) { a.game.state = STATE_LOST; }, false},
  };
  for (const Case& c : refusals) {
    reset();
    c.set_up(app);
    play(16.0f, c.covered);
    EXPECT_EQ(store_get("vt.autosave"), "none") << c.what;
  }
  reset();
  const float before = app.game.time;
  play(16.0f, true);
  EXPECT_EQ(app.game.time, before) << "a page stops the local world";
  play(16.0f, false);
  EXPECT_NE(store_get("vt.autosave"), "none");
  // The fast save alone does not offer Continue.
  EXPECT_FALSE(app.continue_available);
  // 16 + 105 = 121 s of play, just past the slow interval.
  play(105.0f, false);
  EXPECT_TRUE(app.continue_available) << "the 120 s save offers Continue";
}

TEST_F(AppSounds, AutosaveTimers) {
  // 14.95 + 0.1 passes 15 and sets the fast timer to zero, dropping the excess; slow reaches
  // 119.1, then 120.1 on the second call.
  float fast = 14.95f, slow = 119.0f;
  AutosaveDue due = advance_autosave(fast, slow, 0.1f);
  EXPECT_TRUE(due.fast);
  EXPECT_FALSE(due.slow);
  EXPECT_EQ(fast, 0.0f);
  due = advance_autosave(fast, slow, 1.0f);
  EXPECT_TRUE(due.slow);
}

}  // namespace
}  // namespace vt
