/*
 * Checks how saves, campaign files and stored progress are taken into the app. Most cases write a
 * document from a world with save_game_text, hand it to load_save or to one of the file-taking
 * functions, and read the outcome from AppState. A refusal leaves its reason in status_text and
 * the running game in place; a save that is accepted clears the status and replaces the game. Wave
 * numbers tell the two worlds apart: 4 for the running one, 9 for the saved one. Tests that touch
 * files or the store declare a TempDataDir first, and a MapSizeGuard stands before the first 64 by
 * 64 map is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_commands.h"
#include "app/app_state.h"
#include "app/frame_loop.h"
#include "app/mission_start.h"
#include "app/progress_store.h"
#include "app/save_files.h"
#include "campaign/campaign_run.h"
#include "campaign/campaign_texts.h"
#include "campaign/campaign_validate.h"
#include "campaign/coop_campaign.h"
#include "economy/rival.h"
#include "game/sides.h"
#include "game/simrun.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "map/map_fixture.h"
#include "platform/input.h"
#include "savegame/save_doc.h"
#include "savegame/save_kind.h"
#include "script/scripts_file.h"
#include "storage/store.h"
#include "storage/temp_data_dir.h"

namespace vt {
namespace {

TEST(AppSaveStore, ExportLandsInTheSavesFolderAndLoadsBack) {
  testing::TempDataDir dir;
  testing::MapSizeGuard guard(64, 64);
  const Game world = new_game(earth_pocket_map(3, 64, 64), 3);
  const std::string status = export_save(save_game_text(world));
  // The path is worked out here a second time, so the message has to name the place where the file
  // can really be opened.
  const std::string path = save_file_path(save_file_name());
  EXPECT_EQ(status, tr_args("save.saved", {path}));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto loaded = read_save(bytes.str());
  ASSERT_TRUE(loaded) << loaded.error();
  // Worlds are compared as written text: saving the loaded game again must give the same document,
  // which covers all that the writer puts out without an equality on Game.
  EXPECT_EQ(save_game_text(loaded->game), save_game_text(world));
}

TEST(AppSaveStore, FailedExportShowsAnError) {
  testing::TempDataDir dir;
  testing::MapSizeGuard guard(64, 64);
  // A plain file takes the folder's name, so the export fails whatever rights the user running the
  // test has. The temporary stream closes at the end of this statement, so the file exists before
  // the export starts.
  std::ofstream(dir.file("saves")) << "a file where the folder should be";
  const std::string status = export_save(save_game_text(new_game(earth_pocket_map(3, 64, 64), 3)));
  // rfind with position 0 tests for a prefix. The message is filled with an empty reason to get
  // its fixed beginning, since the reason that follows depends on the system.
  EXPECT_EQ(status.rfind(tr_args("save.err_write", {""}), 0), 0u) << status;
}

TEST(AppSaveStore, LoadingReplacesTheWorldOrOnlyReportsTheRefusal) {
  testing::MapSizeGuard guard(64, 64);
  AppState app;
  // The clock, page, match flag, feed and status all get values that differ from a fresh AppState,
  // so the checks below can tell a reset from a field that was left alone.
  app.time = 12.0;
  app.game = new_game(earth_pocket_map(3, 64, 64), 3);
  app.game.wave = 4;
  app.menu.page = page_of(PageKind::Pause);
  app.mission_match = true;
  app.hud.feed.push_back({"msg.old", {}, 1.0});
  app.status_text = "old status";

  // A document that is no save says why, as a refused campaign document does.
  struct Refusal {
    std::string doc, status;
  };
  // The columns follow from the texts: the closing brace of the second document is its 21st
  // character, and there the reader knows that `format` is missing. In "not json" the second
  // character already fails, because a JSON word starting with n can go on only as null.
  const Refusal refusals[] = {
      {"{\"format\":\"vellorinthas-save\",\"version\":9}", tr("save.err_version")},
      {"{\"name\":\"a campaign\"}", tr_args("save.err_invalid_why", {"missing field `format` at line 1 column 21"})},
      {"not json", tr_args("save.err_invalid_why", {"expected ident at line 1 column 2"})},
  };
  for (const Refusal& r : refusals) {
    load_save(app, r.doc);
    EXPECT_EQ(app.status_text, r.status) << r.doc;
    EXPECT_EQ(app.game.wave, 4u) << "the running world stays";
    EXPECT_TRUE(app.menu.page && app.menu.page->kind == PageKind::Pause);
  }

  Game saved = new_game(earth_pocket_map(3, 64, 64), 5);
  saved.wave = 9;
  load_save(app, save_game_text(saved));
  EXPECT_EQ(app.game.wave, 9u);
  EXPECT_FALSE(app.status_text);
  EXPECT_FALSE(app.menu.page) << "the menus close";
  EXPECT_FALSE(app.mission_match);
  // The old message is gone and the new one carries app.time, 12.0, so its age counts from the
  // moment of loading.
  ASSERT_EQ(app.hud.feed.size(), 1u);
  EXPECT_EQ(app.hud.feed[0].key, "save.loaded");
  EXPECT_EQ(app.hud.feed[0].time, 12.0);
  // No stored camera: over the core's centre, already there.
  EXPECT_EQ(app.camera.tx, static_cast<float>(saved.map.core.x) + 1.5f);
  // tx is where the camera is heading and view_z is where it looks now. Both being on the core
  // means that the view does not glide there from the old world.
  EXPECT_EQ(app.camera.view_z, static_cast<float>(saved.map.core.y) + 1.5f);
  EXPECT_EQ(app.camera.zoom, 18.0f);
}

// The campaign document a save brings is taken in as a picked file would be: one with
// problems (here a next mission that does not exist) refuses the whole save with them,
// and the running game stays as it was; a sound one comes in with the save.
TEST(AppSaveStore, ASaveBringsItsDocumentInOnlyWhenItIsValid) {
  testing::MapSizeGuard guard(64, 64);
  MissionDoc mission;
  mission.key = "m01";
  mission.title = "One";
  CampaignDoc sound;
  sound.missions = {mission};
  CampaignDoc broken = sound;
  broken.missions[0].next = "nowhere";
  // The expected text comes from the validator itself, so a change in its wording does not break
  // this test.
  const std::string reasons = tr_args("campaign.invalid", {joined_problems(validate_campaign(broken.missions))});
  Game saved = new_game(earth_pocket_map(3, 64, 64), 5);
  saved.wave = 9;
  // All three kinds carry a document, and each has to pass through the same check; a kind that
  // skipped it would show up under its name in the trace.
  for (const GameKind kind : {GameKind::Document, GameKind::TestPlay, GameKind::League}) {
    SCOPED_TRACE(GAME_KIND_NAMES[static_cast<std::size_t>(kind)]);
    AppState app;
    app.game = new_game(earth_pocket_map(3, 64, 64), 3);
    app.game.wave = 4;
    app.menu.page = page_of(PageKind::Pause);
    SaveKind k;
    k.kind = kind;
    k.doc = broken;
    k.mission = 0;
    k.run = new_campaign_run(1, 1);
    load_save(app, save_game_text(saved, k));
    EXPECT_EQ(app.status_text, reasons);
    EXPECT_EQ(app.game.wave, 4u) << "the running world stays";
    // Neither holder of a document may be filled by a refused save, or later code would take the
    // running game for a campaign.
    EXPECT_FALSE(app.played_doc || app.campaign_run);
    EXPECT_TRUE(app.menu.page && app.menu.page->kind == PageKind::Pause);

    // App, world and kind stay the same and the document alone changes, so the refusal above can
    // have come only from the document.
    k.doc = sound;
    load_save(app, save_game_text(saved, k));
    EXPECT_FALSE(app.status_text);
    EXPECT_EQ(app.game.wave, 9u);
    // Which of the two is set depends on the kind, so either one counts.
    EXPECT_TRUE(app.played_doc || app.campaign_run);
  }
}

// A save's running scripts meet a document's rules before the save is taken in: a
// trigger name longer than any the editor writes, a zone listing more tiles than a map
// holds, or a statement whose values could cost a large part of a run's work refuses
// the save with the reason, and the running game stays as it was.
TEST(AppSaveStore, ASaveIsTakenInOnlyWhenItsScriptsAreSound) {
  testing::MapSizeGuard guard(64, 64);
  // Builds a state by way of the scripts file reader, for the case that the reader accepts and the
  // check on a save's scripts must still refuse.
  const auto scripts_of = [](const std::string& zones, const std::string& scripts) {
    const auto file = read_mission_scripts_file(R"({"zones":)" + zones + R"(,"scripts":)" + scripts + "}");
    EXPECT_TRUE(file) << file.error();
    return new_script_state(file->scripts, file->zones, 1, 0);
  };
  // Past the table of bounds a scripts file is refused too: those are made in memory.
  MissionScripts named;
  // One character over the limit; the end of this test takes the same trigger with exactly
  // SCRIPT_NAME_MAX characters.
  named.triggers.push_back(TriggerDoc{std::string(SCRIPT_NAME_MAX + 1, 't'), TriggerKind{trig::Slap{}}, true, true, {}});
  ZoneDoc wide;
  wide.name = "z";
  wide.shape = "tiles";
  // The same tile repeated one time more than allowed: the length of the list is judged, not how
  // many different tiles it names.
  wide.tiles.emplace(ZONE_TILES_MAX + 1, ZoneTile{1, 1});
  std::string counts = R"(["Creatures",-1,""])";
  // Each pass wraps the expression so far in one more sum. After 40 passes the single SetVar holds
  // 41 creature counts under 40 nested additions, so one short statement stands for a lot of work.
  for (int i = 0; i < 40; ++i) counts = R"(["Math","+",)" + counts + R"(,["Creatures",-1,""]])";
  const ScriptState refused[] = {
      new_script_state(named, {}, 1, 0),
      new_script_state(MissionScripts{}, {wide}, 1, 0),
      scripts_of("[]", R"({"start":[["SetVar","n",)" + counts + "]]}"),
  };
  Game saved = new_game(earth_pocket_map(3, 64, 64), 5);
  saved.wave = 9;
  AppState app;
  app.game = new_game(earth_pocket_map(3, 64, 64), 3);
  app.game.wave = 4;
  for (const ScriptState& script : refused) {
    saved.script = script;
    load_save(app, save_game_text(saved));
    // The expected status is built from the same list of problems, so an empty list has to stop
    // the test before the comparison.
    ASSERT_FALSE(validate_script_state(*saved.script).empty());
    EXPECT_EQ(app.status_text, tr_args("save.err_scripts", {joined_problems(validate_script_state(*saved.script))}));
    EXPECT_EQ(app.game.wave, 4u) << "the running world stays";
    EXPECT_FALSE(app.game.script);
  }

  // The limit itself is allowed. With nothing else about the trigger changed, this also shows that
  // its length was the reason for the refusal.
  named.triggers[0].name = std::string(SCRIPT_NAME_MAX, 't');
  saved.script = new_script_state(named, {}, 1, 0);
  load_save(app, save_game_text(saved));
  EXPECT_FALSE(app.status_text);
  EXPECT_EQ(app.game.wave, 9u);
  EXPECT_TRUE(app.game.script);
}

// The reader drops a match's seating; a league save taken back must not turn the
// computer partner into an enemy master beside the player.
TEST(AppSaveStore, ALeagueSaveBringsThePartnerBackAsAnAlly) {
  testing::MapSizeGuard guard(64, 64);
  const CampaignDoc doc = coop_campaign();
  std::optional<Game> world = league_world(doc, 1, 7, Settings{}.difficulty);
  ASSERT_TRUE(world);
  SaveKind k;
  k.kind = GameKind::League;
  k.doc = doc;
  k.mission = 1;
  const std::string text = save_game_text(*world, k);

  AppState app;
  app.game = new_game(earth_pocket_map(3, 64, 64), 3);
  load_save(app, text);
  // The streamed part is evaluated only when the assertion fails, which is when status_text holds
  // a value to dereference.
  ASSERT_FALSE(app.status_text) << *app.status_text;
  ASSERT_TRUE(app.league_match);
  // Looked up by side, so the test does not depend on the order of the rivals.
  const auto partner = std::find_if(app.game.rivals.begin(), app.game.rivals.end(),
                                    [](const Rival& r) { return r.side == LEAGUE_PARTNER; });
  ASSERT_NE(partner, app.game.rivals.end());
  EXPECT_TRUE(is_partner(app.game, *partner));
  EXPECT_TRUE(are_allies(app.game, SIDE_PLAYER, LEAGUE_PARTNER));
}

TEST(AppSaveStore, ADropThatCouldNotBeReadSaysWhy) {
  testing::MapSizeGuard guard(64, 64);
  AppState app;
  app.game = new_game(earth_pocket_map(3, 64, 64), 3);
  app.game.wave = 4;
  // A file that could not be read arrives with no bytes and a reason in its last field; a readable
  // one has its bytes and an empty reason.
  const DroppedFile too_large{"/tmp/big.vtsave", {}, "file too large"};
  take_frame_files(app, std::nullopt, std::span(&too_large, 1));
  EXPECT_EQ(app.status_text, tr_args("save.err_read", {"file too large"}));
  EXPECT_EQ(app.game.wave, 4u);

  // A readable file dropped with it is still taken, and its outcome is what shows.
  Game saved = new_game(earth_pocket_map(3, 64, 64), 5);
  saved.wave = 9;
  const std::string text = save_game_text(saved);
  // The unreadable file comes first, so its error must not outlast the success of the file after
  // it.
  const DroppedFile both[] = {too_large, {"/tmp/good.vtsave", {text.begin(), text.end()}, ""}};
  take_frame_files(app, std::nullopt, both);
  EXPECT_EQ(app.game.wave, 9u);
  EXPECT_FALSE(app.status_text);
}

TEST(AppSaveStore, UnreadableProgressIsKeptAsideBeforeItIsReplaced) {
  testing::TempDataDir dir;
  // The text breaks off in the middle of a value, as a half-written file would.
  store_set(STORE_KEY_COOP_EDITOR_PROGRESS, "{\"old\":{\"done\":[tru");
  EXPECT_TRUE(load_coop_progress().empty());
  CampaignProgress p;
  p.done = {true};
  p.completed_choice = {std::nullopt};
  save_coop_progress("mine", p);
  EXPECT_EQ(store_get(std::string(STORE_KEY_COOP_EDITOR_PROGRESS) + ".unreadable"), "{\"old\":{\"done\":[tru");
  // A second name is added to the first instead of replacing it, hence the two entries. The
  // unreadable text must not come back among them.
  save_coop_progress("other", p);
  const auto map = load_coop_progress();
  EXPECT_EQ(map.size(), 2u);

  store_set(STORE_KEY_CAMPAIGN, "not json");
  EXPECT_TRUE(load_campaign_progress().done.empty());
  // Here the copy is looked for before anything is saved, so reading alone must have put it aside.
  EXPECT_EQ(store_get(std::string(STORE_KEY_CAMPAIGN) + ".unreadable"), "not json");
  Progress done;
  done.done = {true, false};
  done.carry = {std::nullopt, std::nullopt};
  save_campaign_progress(done);
  EXPECT_EQ(load_campaign_progress().done, done.done);
}

TEST(AppSaveStore, CampaignProgressIsReadAtStartUp) {
  testing::TempDataDir dir;
  store_forget_cached();  // values cached from another test's data folder
  {
    AppState first;
    set_up_state(first, AppOptions{.seed = 7});
    EXPECT_TRUE(first.menu.progress.done.empty()) << "an empty data folder has no progress";
  }
  Progress won;
  Carry carry;
  carry.creatures = {{CreatureKind::Wyrm, 4, 10.0f}, {CreatureKind::Wyrm, 3, 0.0f}};
  progress_mark_done(won, 4, carry);
  save_campaign_progress(won);
  store_forget_cached();  // a new start reads the files

  AppState app;
  set_up_state(app, AppOptions{.seed = 7});
  ASSERT_GT(app.menu.progress.done.size(), 4u);
  EXPECT_TRUE(app.menu.progress.done[4]) << "the campaign map shows it done";
  const auto wyrms = [](const Game& game) { return std::ranges::count(game.ents, CreatureKind::Wyrm, &Ent::kind); };
  // The mission may have wyrms of its own. Starting it once without progress gives the number to
  // subtract, and the two carried creatures must come on top.
  const auto without_carry = wyrms(start_campaign_mission(5, Progress{}).game);
  start_briefed_mission(app, 5);
  EXPECT_EQ(wyrms(app.game), without_carry + 2) << "the next mission starts with the carried creatures";
  // Values from this test's folder must not reach the next test through the cache.
  store_forget_cached();
}

TEST(AppSaveStore, AFileTakenWhileTheMenuWaitsForACampaignIsReadAsOne) {
  testing::TempDataDir dir;
  choose_language("en");
  AppState app;
  CampaignDoc tale;
  tale.name = "Tale";
  add_mission(tale);
  add_mission(tale);
  // Arms the wait and clears the status before handing over the bytes, so the status read
  // afterwards belongs to this file.
  const auto waiting = [&](std::string_view bytes) {
    app.menu.import_pending = true;
    app.status_text.reset();
    take_picked_file(app, bytes);
    EXPECT_FALSE(app.menu.import_pending) << "one file answers the wait";
  };

  waiting("not a campaign");
  EXPECT_EQ(app.status_text, tr_args("campaign.invalid", {read_campaign("not a campaign").error()}));

  CampaignDoc broken = clone_campaign_doc(tale);
  // Two separate faults, a repeated key and a missing next mission, so that there is something to
  // join.
  broken.missions[1].key = broken.missions[0].key;
  broken.missions[0].next = "nowhere";
  const std::vector<std::string> problems = validate_campaign(broken.missions);
  ASSERT_GE(problems.size(), 2u);
  waiting(write_campaign(broken));
  // Joined by hand to pin the separator, which a call to joined_problems would hide.
  std::string joined = problems[0];
  for (std::size_t i = 1; i < problems.size(); ++i) joined += " | " + problems[i];
  EXPECT_EQ(app.status_text, tr_args("campaign.invalid", {joined}));
  EXPECT_NE(app.menu.campaign.name, "Tale") << "a campaign with problems is not taken";

  // A sound one, with a byte that is no UTF-8 in its name.
  std::string text = write_campaign(tale);
  // The byte 0xFF occurs nowhere in valid UTF-8. It is expected back as one U+FFFD, with the
  // letters on both sides kept.
  text.replace(text.find("Tale"), 4, "Ta\xffle");
  // Set away from 0 so that the reset to the first mission can be seen.
  app.menu.campaign_sel = 1;
  waiting(text);
  EXPECT_EQ(app.menu.campaign.name, "Ta\uFFFDle");
  EXPECT_EQ(app.status_text, tr_args("campaign.loaded", {"Ta\uFFFDle"}));
  EXPECT_EQ(app.menu.campaign.missions.size(), 2u);
  EXPECT_EQ(app.menu.campaign_sel, 0u);
  menu_input(app, Input{}, false);
  ASSERT_TRUE(app.editor) << "the editor opens on it";
  EXPECT_EQ(app.editor->doc.name, "Ta\uFFFDle");

  // Without the wait the same file is offered to the save loader, which refuses it.
  app.editor.reset();
  app.menu.page = page_of(PageKind::Main);
  take_picked_file(app, write_campaign(tale));
  std::string reason;
  ASSERT_FALSE(read_save(write_campaign(tale), &reason));
  EXPECT_EQ(app.status_text, tr_args("save.err_invalid_why", {reason}));
  EXPECT_FALSE(app.editor);
}

}  // namespace
}  // namespace vt
