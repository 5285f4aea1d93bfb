// The end of a match booked once, and the end screen's buttons.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "app/frame_loop.h"
#include "app/match_end.h"
#include "app/mission_start.h"
#include "app/progress_store.h"
#include "app/save_files.h"
#include "app/world_step.h"
#include "campaign/builtin_campaign.h"
#include "campaign/templates.h"
#include "i18n/i18n.h"
#include "savegame/save_doc.h"
#include "storage/store.h"
#include "storage/temp_data_dir.h"
#include "ui/end_screen.h"

namespace vt {
namespace {

// Three small generated missions that follow one another in list order.
CampaignDoc three_missions() {
  CampaignDoc doc;
  // The name is also a storage key: ALoadedMatchEndsAsTheUnbrokenOne stores a co-op run under
  // "Below" for its league document case. Renaming it here alone would leave that stored run
  // belonging to no document.
  doc.name = "Below";
  // The list holds plain literals, so each pass builds a string, which the concatenations below
  // need. Key "m02" gives "Title m02" and "Story of m02", the texts RetryFollowsThePlayedDocument
  // expects word for word.
  for (const std::string key : {"m01", "m02", "m03"}) {
    MissionDoc m;
    m.key = key;
    m.title = "Title " + key;
    m.story = "Story of " + key;
    m.size = {64, 64};
    m.goals = {"KillAll"};
    doc.missions.push_back(std::move(m));
  }
  return doc;
}

class AppMatchEnd : public ::testing::Test {
 public:  // the cases of a table set the app up through the fixture
  // Both members exist before this body runs, so the data folder is in place. The cache is emptied
  // first, so that the lines after it cannot work from values of another folder. Each test then
  // begins in a free game on the fixed seed 5.
  AppMatchEnd() {
    store_forget_cached();  // values cached from another test's data folder
    choose_language("en");
    replace_world(app, new_free_game(app.settings, 5));
  }
  // Runs before the members are destroyed, so the cached values go while their folder is still
  // held, and the next test starts without them.
  ~AppMatchEnd() override { store_forget_cached(); }
  // Only labels the running world as built-in mission n: no map is built and no start path is
  // taken, which is enough for booking by index. It leaves played_doc, the match flags and
  // end_handled as they were, so a test that needs them otherwise has to set them itself.
  void play_mission(std::uint64_t n) {
    app.game.demo.reset();
    MissionState mission;
    mission.index = n;
    app.game.mission = mission;
  }
  // Mission k of `doc` played on this machine, in a fresh run.
  void play_doc(const CampaignDoc& doc, std::uint64_t k) {
    // The new run is sized to the document, so its done list has one entry per mission. This goes
    // through the real start, unlike play_mission, so the map, the pending story and the played
    // document are all set.
    start_played_mission(app, PlayedDoc{doc, new_campaign_run(doc.missions.size()), std::nullopt}, k);
  }
  // Takes the place of the frame loop: the state is forced and booked in one go. The end screen's
  // fields are not refreshed here, so a test that reads app.hud calls set_end_screen_fields
  // afterwards.
  void end_as(std::uint8_t state) {
    app.game.state = state;
    book_match_end(app);
  }
  // Declared before app, hence constructed before it and destroyed after it: the folder outlives
  // the state that works on it.
  testing::TempDataDir dir;
  AppState app;
};

TEST_F(AppMatchEnd, AWonMissionIsBookedOnceAlsoUnderThePauseMenu) {
  play_mission(3);
  app.menu.page = page_of(PageKind::Pause);
  app.game.state = STATE_WON;
  book_match_end(app);
  EXPECT_TRUE(app.end_handled);
  Progress progress = load_campaign_progress();
  // An assertion rather than an expectation, because done[3] on a shorter vector would read past
  // its end.
  ASSERT_GT(progress.done.size(), 3u);
  EXPECT_TRUE(progress.done[3]);

  // Booked once: a progress changed since then is not written over.
  progress.done[3] = false;
  // Written behind the app's back while end_handled is still true. A second booking would turn
  // done[3] true again, so the false read back below proves that the call left the store alone.
  save_campaign_progress(progress);
  book_match_end(app);
  EXPECT_FALSE(load_campaign_progress().done[3]);
}

TEST_F(AppMatchEnd, AFreeGameBooksNothing) {
  app.game.demo.reset();
  app.game.mission.reset();
  // The key may be absent here. Comparing the optionals covers both cases: an absent value has to
  // stay absent, and a present one has to stay the same.
  const auto before = store_get("vt.campaign30");
  app.game.state = STATE_WON;
  book_match_end(app);
  EXPECT_FALSE(app.end_handled);
  EXPECT_EQ(store_get("vt.campaign30"), before);
}

TEST_F(AppMatchEnd, AWinAfterALoadIsBooked) {
  play_mission(2);
  app.game.state = STATE_LOST;
  book_match_end(app);
  EXPECT_TRUE(app.end_handled);
  // A copy of the lost game set back to playing stands for a save made before the defeat. The
  // league flag is raised just before the load so that there is something for the load to clear.
  // Were end_handled to survive the load, the win that follows would count as booked already and
  // mission 2 would stay undone.
  Game saved = app.game;
  saved.state = STATE_PLAYING;
  app.league_match = true;
  load_save(app, save_game_text(saved));
  EXPECT_FALSE(app.end_handled);
  EXPECT_FALSE(app.league_match);
  app.game.state = STATE_WON;
  book_match_end(app);
  const Progress progress = load_campaign_progress();
  ASSERT_GT(progress.done.size(), 2u);
  EXPECT_TRUE(progress.done[2]);
}

TEST_F(AppMatchEnd, RetryAndLeavePerCase) {
  // Retry after a won story mission opens the briefing of the next index, here 4 + 1 = 5; it does
  // not start the match by itself.
  play_mission(4);
  app.game.state = STATE_WON;
  app.menu.page.reset();
  end_retry(app);
  ASSERT_TRUE(app.menu.page);
  EXPECT_EQ(app.menu.page->kind, PageKind::Briefing);
  EXPECT_EQ(app.menu.page->index, 5u);

  // Nothing follows mission 29, so the win leads to the campaign map and not to a briefing with
  // index 30.
  play_mission(29);
  app.game.state = STATE_WON;
  end_retry(app);
  EXPECT_EQ(app.menu.page->kind, PageKind::CampaignMap);

  app.menu.page.reset();
  app.game.mission.reset();  // a free game: Retry does nothing
  end_retry(app);
  EXPECT_FALSE(app.menu.page);

  // Read before leaving, since end_leave moves the demo seed on by one step of next_demo_seed.
  // Leaving also opens the title page, drops the online flag and puts the state back to playing.
  const std::uint32_t seed = app.demo_seed;
  app.online_match = true;
  end_leave(app);
  EXPECT_EQ(app.menu.page->kind, PageKind::Main);
  EXPECT_EQ(app.demo_seed, next_demo_seed(seed));
  EXPECT_FALSE(app.online_match);
  EXPECT_EQ(app.game.state, STATE_PLAYING);
}

TEST_F(AppMatchEnd, APlayedDocumentIsBookedInItsOwnRunNeverInTheCampaign) {
  const CampaignDoc doc = three_missions();
  // One row for each way a document's mission can end. `done` is the whole list expected after
  // booking, and an empty `next` means that Retry has no mission to go to. A defeat keeps `next`
  // on the mission just lost: row three loses mission 0 and expects 0.
  struct Case {
    const char* what;
    bool tutorial, test_play;
    std::uint64_t mission;
    std::uint8_t state;
    std::vector<bool> done;
    std::optional<std::uint64_t> next;
  };
  const Case cases[] = {
      {"a won mission leads to the following one", false, false, 1, STATE_WON, {false, true, false}, 2},
      {"the last mission leads nowhere", false, false, 2, STATE_WON, {false, false, true}, std::nullopt},
      {"a lost mission is played again", false, false, 0, STATE_LOST, {false, false, false}, 0},
      {"a test play from the editor", false, true, 1, STATE_WON, {false, true, false}, 2},
      {"the tutorial", true, false, 0, STATE_WON, {true}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.tutorial) {
      start_tutorial(app);
    } else {
      play_doc(doc, c.mission);
    }
    if (c.test_play) {
      app.test_play = true;
      // The seed comes from the run that play_doc has just made, so this must follow the start.
      // With both a played document and a campaign run present, the booking still has to land in
      // played_doc->run, which is what the checks below read.
      app.campaign_run = DocRun{doc, {}, c.mission, app.played_doc->run.run_seed};  // as the editor starts it
    }
    ASSERT_TRUE(app.game.mission);
    EXPECT_EQ(app.game.mission->index, c.mission);
    end_as(c.state);
    EXPECT_TRUE(app.end_handled);
    ASSERT_TRUE(app.played_doc);
    EXPECT_EQ(app.played_doc->run.done, c.done);
    EXPECT_EQ(app.played_doc->run.next, c.next);
    EXPECT_FALSE(store_get("vt.campaign30")) << "the built-in mission of the same index stays as it was";
    // All rows share one app, so the marks of a test play are taken off by hand before the next
    // row starts.
    app.test_play = false;
    app.campaign_run.reset();
  }

  // Neither does a built-in mission played as a match book anything.
  end_leave(app);
  play_mission(1);
  app.league_match = app.mission_match = true;
  end_as(STATE_WON);
  EXPECT_FALSE(store_get("vt.campaign30"));

  // Once the document is left, the built-in campaign books its own missions again.
  end_leave(app);
  EXPECT_FALSE(app.played_doc);
  // The real start of a story mission, after end_leave has dropped the document and the match
  // flags. Since the key was still absent a few lines above, the progress read below can only come
  // from this win.
  start_briefed_mission(app, 1);
  end_as(STATE_WON);
  const Progress progress = load_campaign_progress();
  ASSERT_GT(progress.done.size(), 1u);
  EXPECT_TRUE(progress.done[1]);
}

TEST_F(AppMatchEnd, RetryFollowsThePlayedDocument) {
  const CampaignDoc doc = three_missions();
  play_doc(doc, 0);
  // Kept for the map comparison further down: the retried mission must be built from the seed
  // drawn when the run began, not from a new one.
  const std::uint32_t seed = app.played_doc->run.run_seed;
  end_as(STATE_WON);
  // The start has already left a story here. Clearing it makes sure that the text compared below
  // was set by end_retry. With m01 won, the run's next is 1, so Retry starts m02 and keeps done at
  // {true, false, false}.
  app.pending_text.reset();
  end_retry(app);
  ASSERT_TRUE(app.game.mission && app.played_doc);
  EXPECT_EQ(app.game.mission->index, 1u) << "the booked next mission";
  EXPECT_EQ(app.played_doc->mission, 1u);
  EXPECT_EQ(app.played_doc->run.done, (std::vector<bool>{true, false, false})) << "the run goes on";
  EXPECT_EQ(app.pending_text, (StoryText{"Title m02", "Story of m02"}));
  EXPECT_FALSE(app.end_handled);
  EXPECT_FALSE(app.menu.page);

  end_as(STATE_LOST);
  app.pending_text.reset();
  end_retry(app);
  ASSERT_TRUE(app.game.mission);
  EXPECT_EQ(app.game.mission->index, 1u) << "the same mission again";
  // Builds mission 1 a second time from the document and the run's seed and compares the whole
  // map, so a retry that drew a fresh seed would show up here.
  EXPECT_TRUE(app.game.map == start_editor_mission(doc.missions, 1, seed).game.map) << "on the run's seed";
  EXPECT_EQ(app.pending_text, (StoryText{"Title m02", "Story of m02"}));

  // A fresh run that begins at the last mission: winning index 2 leaves next empty, and Retry then
  // takes the same way out as Leave, demo seed step included.
  play_doc(doc, 2);
  end_as(STATE_WON);
  const std::uint32_t demo_seed = app.demo_seed;
  end_retry(app);
  EXPECT_FALSE(app.played_doc) << "a won mission that leads nowhere ends as Leave";
  EXPECT_TRUE(app.game.demo);
  EXPECT_EQ(app.menu.page->kind, PageKind::Main);
  EXPECT_EQ(app.demo_seed, next_demo_seed(demo_seed));

  // The tutorial: a defeat plays it again with its story; a win leads on to the story
  // campaign's map, over the title's world.
  start_tutorial(app);
  end_as(STATE_LOST);
  app.pending_text.reset();
  end_retry(app);
  ASSERT_TRUE(app.played_doc && app.game.mission);
  EXPECT_TRUE(app.played_doc->tutorial);
  EXPECT_EQ(app.game.mission->index, 0u);
  EXPECT_EQ(app.pending_text, mission_story(tutorial_campaign().missions, 0));
  end_as(STATE_WON);
  end_retry(app);
  EXPECT_FALSE(app.played_doc);
  EXPECT_TRUE(app.game.demo);
  EXPECT_EQ(app.menu.page->kind, PageKind::CampaignMap);

  // A test play of the whole campaign whose won mission leads nowhere goes back to the editor.
  play_doc(doc, 2);
  app.test_play = true;
  app.menu.from_editor = true;
  end_as(STATE_WON);
  end_retry(app);
  EXPECT_FALSE(app.test_play || app.menu.from_editor || app.played_doc);
  EXPECT_EQ(app.menu.page->kind, PageKind::Main);
}

TEST_F(AppMatchEnd, PanelsOfAMatchCloseWhenItEndsAndWhenAnotherReplacesIt) {
  HudLayout& hud = app.hud;
  const auto open_all = [&] {
    hud.panel_open = hud.tip_hold = hud.overview_open = hud.master_open = true;
    hud.open_category = 2;
  };
  const auto any_open = [&] { return hud.panel_open || hud.tip_hold || hud.overview_open || hud.master_open; };
  open_all();
  set_end_screen_fields(app);  // as every frame does while the match runs
  EXPECT_TRUE(hud.panel_open && hud.tip_hold && hud.overview_open && hud.master_open);
  for (const std::uint8_t state : {STATE_WON, STATE_LOST}) {
    // The pass before left the state at won, so it is set back to playing before the panels are
    // opened again.
    app.game.state = STATE_PLAYING;
    open_all();
    end_as(state);
    set_end_screen_fields(app);
    EXPECT_FALSE(any_open()) << int{state};
  }
  struct Start {
    const char* what;
    // A plain function pointer: only lambdas without captures convert to it, which is why each one
    // takes the fixture as its argument.
    void (*start)(AppMatchEnd&);
  };
  const Start starts[] = {
      {"a new free game", [](AppMatchEnd& t) { replace_world(t.app, new_free_game(t.app.settings, 6)); }},
      {"a document's mission", [](AppMatchEnd& t) { t.play_doc(three_missions(), 0); }},
      {"leaving for the title", [](AppMatchEnd& t) { end_leave(t.app); }},
  };
  for (const Start& s : starts) {
    app.game.state = STATE_PLAYING;
    open_all();
    // set_end_screen_fields is not called in this loop, so the panels have to be closed by the
    // start or the leave itself and not by the next frame.
    s.start(*this);
    EXPECT_FALSE(any_open()) << s.what;
  }
}

TEST_F(AppMatchEnd, TheEndScreenShowsTheKindOfMatch) {
  const std::vector<std::uint64_t> league = match_missions();
  // Two rows need different missions: front() must have a league mission after it, and back() must
  // have none. With a single entry they would be the same match.
  ASSERT_GE(league.size(), 2u);
  struct Case {
    const char* what;
    void (*set_up)(AppMatchEnd&, std::uint64_t);
    std::uint64_t mission;
    std::uint8_t state;
    std::uint8_t end_mode;
    std::vector<std::string_view> buttons;
    std::string_view story;
  };
  const auto builtin = [](AppMatchEnd& t, std::uint64_t n) { t.play_mission(n); };
  const auto document = [](AppMatchEnd& t, std::uint64_t n) {
    t.play_mission(n);
    // Placed by hand and given the index of the last built-in mission, far from what a document of
    // three holds. The row expects "end.next" and not "end.to_campaign", so the index must not be
    // taken for the end of the story campaign while a document is being played.
    t.app.played_doc = PlayedDoc{three_missions(), new_campaign_run(3), n};
  };
  const auto league_match = [](AppMatchEnd& t, std::uint64_t n) {
    t.play_mission(n);
    t.app.league_match = t.app.mission_match = true;
  };
  const auto league_run = [](AppMatchEnd& t, std::uint64_t) {
    CampaignDoc doc = three_missions();
    // Cut to one mission, so that winning index 0 already ends the run. The row then expects the
    // same single button as the last match of the built-in league.
    doc.missions.resize(1);
    t.play_mission(0);
    t.app.league_match = t.app.mission_match = true;
    t.app.campaign_run = DocRun{doc, {}, 0, 9};
  };
  const auto tutorial = [](AppMatchEnd& t, std::uint64_t) { start_tutorial(t.app); };
  const std::uint64_t last = BUILTIN_MISSION_COUNT - 1;
  const Case cases[] = {
      {"a free game", [](AppMatchEnd& t, std::uint64_t) { t.app.game.mission.reset(); }, 0, STATE_WON, END_SOLO,
       {"end.new"}, "end.victory_sub"},
      {"the campaign's last mission", builtin, last, STATE_WON, END_SOLO, {"end.to_campaign", "end.campaign"},
       "camp.epilogue"},
      {"a document mission of the same index", document, last, STATE_WON, END_SOLO, {"end.next", "end.campaign"},
       "end.mission_won_sub"},
      {"a lost league match", league_match, league.back(), STATE_LOST, END_COOP_HOST, {"end.again", "net.leave"},
       "end.league_lost_sub"},
      {"a won league match with one after it", league_match, league.front(), STATE_WON, END_COOP_HOST,
       {"end.next", "net.leave"}, "end.league_won_sub"},
      {"the league's last match won", league_match, league.back(), STATE_WON, END_COOP_HOST, {"net.coop_run_over"},
       "end.league_done_sub"},
      {"a league document run won at its end", league_run, 0, STATE_WON, END_COOP_HOST, {"net.coop_run_over"},
       "end.league_done_sub"},
      {"the tutorial won", tutorial, 0, STATE_WON, END_SOLO, {"end.to_campaign", "menu.main"}, "end.tutorial_won_sub"},
      {"the tutorial lost", tutorial, 0, STATE_LOST, END_SOLO, {"end.again", "menu.main"}, "end.mission_lost_sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows run in one app, so what the row before left is cleared before set_up puts its own
    // marks in place. Clearing after set_up would wipe the very case under test.
    reset_match_records(app);
    app.campaign_run.reset();
    app.game.state = STATE_PLAYING;
    c.set_up(*this, c.mission);
    end_as(c.state);
    set_end_screen_fields(app);
    EXPECT_EQ(app.hud.end_mode, c.end_mode);
    EXPECT_FALSE(app.hud.coop_next_requested);
    std::vector<std::string_view> labels;
    // Collected in the order of the row, so the comparison covers the number and the order of the
    // buttons as well as their labels.
    for (const EndButtonSpec& b : end_button_row(app.hud, app.game).buttons) labels.push_back(b.label_key);
    EXPECT_EQ(labels, c.buttons);
    EXPECT_EQ(end_texts(app.hud, app.game).story_key, c.story);
  }
}

// What a match end and the Retry after it leave behind, as one text to compare: the
// stored progress, the played document's run, the end screen and the game Retry starts.
std::string outcome(AppState& app) {
  // Order matters in this function: the store, the run and the end screen are read first, because
  // end_retry further down changes the app. It can therefore be called once per match end. A key
  // never written shows as "-", apart from one that holds a text.
  std::string out = "campaign " + store_get("vt.campaign30").value_or("-");
  out += " coop " + store_get("vt.coop_editor_progress").value_or("-");
  out += app.end_handled ? " handled" : " open";
  if (const auto& played = app.played_doc) {
    out += played->tutorial ? " tutorial" : " document";
    // One digit per mission. The second of three missions won gives " document010 next 2"; a run
    // that leads nowhere ends in "next -".
    for (bool done : played->run.done) out += done ? "1" : "0";
    out += " next " + (played->run.next ? std::to_string(*played->run.next) : "-");
  }
  set_end_screen_fields(app);
  out += " end " + std::to_string(app.hud.end_mode) + (app.hud.builtin_campaign ? " campaign" : "") +
         (app.hud.coop_next ? " coop_next" : "");
  end_retry(app);
  out += " then mission " + (app.game.mission ? std::to_string(app.game.mission->index) : "-");
  if (app.menu.page) out += " page " + std::to_string(static_cast<int>(app.menu.page->kind)) + "/" +
                            std::to_string(app.menu.page->index);
  if (app.league_match) out += " league";
  return out;
}

// Every kind of game saved, loaded (as Continue does) and then won or lost books and
// retries exactly what the same match played unbroken does.
TEST_F(AppMatchEnd, ALoadedMatchEndsAsTheUnbrokenOne) {
  const std::uint64_t league = match_missions().front();
  struct Case {
    const char* what;
    void (*set_up)(AppMatchEnd&, std::uint64_t league);
  };
  const Case cases[] = {
      {"a free game", [](AppMatchEnd& t, std::uint64_t) { t.app.game.mission.reset(); }},
      {"a story mission", [](AppMatchEnd& t, std::uint64_t) { t.play_mission(4); }},
      {"a document mission", [](AppMatchEnd& t, std::uint64_t) { t.play_doc(three_missions(), 1); }},
      {"the tutorial", [](AppMatchEnd& t, std::uint64_t) { start_tutorial(t.app); }},
      {"a test play of the whole campaign",
       [](AppMatchEnd& t, std::uint64_t) {
         t.play_doc(three_missions(), 0);
         t.app.test_play = true;
         t.app.campaign_run = DocRun{three_missions(), {}, 0, t.app.played_doc->run.run_seed};
       }},
      {"a league match",
       [](AppMatchEnd& t, std::uint64_t league) {
         t.play_mission(league);
         t.app.league_match = t.app.mission_match = true;
       }},
      {"a league document run",
       [](AppMatchEnd& t, std::uint64_t) {
         t.play_mission(0);
         t.app.league_match = t.app.mission_match = true;
         Carry carry;
         // A carry that is not empty gives the save something to bring back beyond the mission
         // index.
         carry.gold = 40.0f;
         t.app.campaign_run = DocRun{three_missions(), {{0, carry}}, 0, 9};
       }},
  };
  for (const Case& c : cases) {
    for (const std::uint8_t state : {STATE_WON, STATE_LOST}) {
      SCOPED_TRACE(std::string(c.what) + (state == STATE_WON ? ", won" : ", lost"));
      // Brings the app to the same start on each call: title, demo seed, both stored progresses
      // and the world are set anew. The two calls below may thus run in either order, and their
      // texts can differ only through the trip through the save.
      const auto play = [&](bool through_save) {
        end_leave(app);
        app.demo_seed = 7;
        store_set("vt.campaign30", progress_text(Progress{}));
        // A stored run of the co-op document, so that no clock seed comes into it.
        store_set("vt.coop_editor_progress", coop_progress_text({{"Below", new_campaign_run(3, 1)}}));
        replace_world(app, new_free_game(app.settings, 5));
        c.set_up(*this, league);
        app.menu.page.reset();
        if (through_save) {
          // The text has to be taken before end_leave, which replaces the game. After that the
          // title stands between save and load, so the match can come back only out of the text.
          const std::string text = app_save_text(app);
          end_leave(app);
          load_save(app, text);
          // The streamed part is evaluated only when the check fails, that is when the optional
          // does hold a text to print.
          EXPECT_FALSE(app.status_text) << *app.status_text;
        }
        end_as(state);
        return outcome(app);
      };
      EXPECT_EQ(play(true), play(false));
    }
  }
}

// A test play is a throwaway: neither its autosave timers nor leaving it write over the
// player's own game, which Continue then brings back.
TEST_F(AppMatchEnd, ContinueAfterATestPlayResumesThePlayersOwnGame) {
  play_mission(3);
  // A mark of the player's own game, looked for again after the load at the end.
  app.game.wave = 6;
  write_autosave(app);
  const std::optional<std::string> own = store_get("vt.autosave");
  ASSERT_TRUE(own);

  play_doc(three_missions(), 0);
  app.test_play = true;
  // Ten short steps make one second of play, and the step after them lasts the whole
  // AUTOSAVE_SLOW_SECONDS, so that timer runs out during the test play. The direct write_autosave
  // that follows must leave the stored text alone too.
  for (int i = 0; i < 10; ++i) step_world(app, 0.1f, false);
  step_world(app, AUTOSAVE_SLOW_SECONDS, false);
  write_autosave(app);
  EXPECT_EQ(store_get("vt.autosave"), own);

  leave_game(app);
  load_save(app, *store_get("vt.autosave"));
  ASSERT_TRUE(app.game.mission);
  EXPECT_EQ(app.game.mission->index, 3u);
  EXPECT_EQ(app.game.wave, 6u);
  EXPECT_FALSE(app.played_doc);
  EXPECT_EQ(app.menu.running_mission, 3u) << "the Goals click of the loaded story mission";
}

}  // namespace
}  // namespace vt
