// The editor frame's work around its page: dropped files, the online requests that
// this build answers with "no server", the status's lifetime, saving to a file,
// closing, test play and the way back, and the painted map stored by "Done".
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_state.h"
#include "app/mission_start.h"
#include "campaign/campaign_texts.h"
#include "editor/map.h"
#include "editor/mod.h"
#include "i18n/i18n.h"
#include "mapgen/sample_world.h"
#include "json/reader.h"
#include "savegame/game_json.h"
#include "savegame/save_room.h"
#include "storage/store.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Calls the editor's entry points directly, without drawing a page. Actions go through
// carry_out_editor_action, while dropped files and answers to online requests come in through
// editor_take_arrivals; both work on the same app and editor state. The time is passed in as a
// number, so no test has to wait. An online request takes two steps: the action leaves it pending,
// and a later call for arrivals settles it. Closing and test play also depend on who holds the
// state, so those tests move it in and out of app.editor as the caller would.
CampaignDoc named_doc(std::string name, std::size_t missions) {
  CampaignDoc doc;
  doc.name = std::move(name);
  for (std::size_t i = 0; i < missions; ++i) add_mission(doc);
  return doc;
}

// Every file gets the same name, so only the contents and their order tell them apart; the order
// decides which campaign wins.
Input dropping(const std::vector<std::string>& texts) {
  Input in;
  for (const std::string& t : texts) in.dropped.push_back(DroppedFile{"f", {t.begin(), t.end()}, ""});
  return in;
}

struct EditorFrame : ::testing::Test {
  // The process id keeps test runs that go on side by side out of each other's folder.
  fs::path data = fs::temp_directory_path() / ("vt_editor_" + std::to_string(getpid()));
  AppState app;
  // Members are built before the constructor's body runs, so the language is passed here and does
  // not wait for choose_language. Four missions leave room for the tests that use index 2.
  EditorState state = new_editor_state(named_doc("Old", 4), "en");

  EditorFrame() {
    fs::create_directories(data);
    setenv("VELLORINTHAS_DATA", data.c_str(), 1);
    store_forget_cached();
    choose_language("en");
    app.cloud.pending.reset();  // the start-up health check has been answered
  }
  ~EditorFrame() override { fs::remove_all(data); }
};

TEST_F(EditorFrame, DroppedFiles) {
  // The last dropped campaign wins.
  editor_take_arrivals(app, state, dropping({write_campaign(named_doc("First", 1)), write_campaign(named_doc("Second", 2))}), 1.0);
  EXPECT_EQ(state.doc.name, "Second");
  EXPECT_EQ(state.status, tr("ed.loaded"));
  EXPECT_TRUE(std::holds_alternative<editor_page::Campaign>(state.page));

  // A file that is no campaign: the reader's error, nothing else changes.
  const CampaignDoc before = state.doc;
  // The load above ended on the campaign page, so a failed load that reset the page would go
  // unnoticed without this.
  state.page = editor_page::Mission{1};
  editor_take_arrivals(app, state, dropping({"\x89PNG not a campaign {"}), 2.0);
  EXPECT_TRUE(state.doc == before);
  EXPECT_TRUE(std::holds_alternative<editor_page::Mission>(state.page));
  ASSERT_TRUE(state.status);
  EXPECT_TRUE(state.status->starts_with("invalid campaign file: ")) << *state.status;
  // Nor is a saved game, though it is JSON.
  editor_take_arrivals(app, state, dropping({R"({"format":"vellorinthas-save","version":2,"game":{}})"}), 2.5);
  EXPECT_TRUE(state.doc == before);
  ASSERT_TRUE(state.status);
  EXPECT_TRUE(state.status->starts_with("invalid campaign file: ")) << *state.status;

  // A document without missions arrives with one, keyed m01.
  editor_take_arrivals(app, state, dropping({write_campaign(named_doc("Empty", 0))}), 3.0);
  ASSERT_EQ(state.doc.missions.size(), 1u);
  EXPECT_EQ(state.doc.missions[0].key, "m01");
}

TEST_F(EditorFrame, OnlineRequestsEndInNoServer) {
  carry_out_editor_action(app, state, editor_action::SaveOnline{}, 1.0);
  EXPECT_EQ(state.status, "No connection to the server.");
  // The document has no online id yet, and that gets its own message, although nobody is signed in
  // either.
  carry_out_editor_action(app, state, editor_action::SetPublished{true}, 1.0);
  EXPECT_EQ(state.status, "Save the campaign online first.");
  carry_out_editor_action(app, state, editor_action::ListOwn{}, 1.0);
  EXPECT_FALSE(app.cloud.pending) << "not signed in: nothing is asked";

  app.cloud.session = Session{"token", "author", false};
  carry_out_editor_action(app, state, editor_action::SaveOnline{}, 2.0);
  EXPECT_EQ(app.cloud.pending, CloudRequest::UploadCampaign);
  // Only one request can be pending, so a second save is turned away while the first waits.
  carry_out_editor_action(app, state, editor_action::SaveOnline{}, 2.0);
  EXPECT_EQ(state.status, tr("ed.busy"));
  // An input without files still settles the pending request.
  editor_take_arrivals(app, state, Input{}, 3.0);
  EXPECT_EQ(state.status, "The savegame server cannot be reached.");

  // The own list, then the published list once the client is idle again.
  carry_out_editor_action(app, state, editor_action::ListOwn{}, 4.0);
  EXPECT_EQ(app.cloud.pending, CloudRequest::ListCampaigns);
  // The client holds one request at a time, so the second list is remembered in this flag and sent
  // when the first has been answered.
  EXPECT_TRUE(app.public_list_pending);
  editor_take_arrivals(app, state, Input{}, 5.0);
  EXPECT_EQ(app.cloud.pending, CloudRequest::ListPublicCampaigns);
  EXPECT_FALSE(app.public_list_pending);
  editor_take_arrivals(app, state, Input{}, 6.0);
  EXPECT_FALSE(app.cloud.pending);
  EXPECT_TRUE(state.own_campaigns.empty() && state.public_campaigns.empty());
}

TEST_F(EditorFrame, StatusLeavesAfterFourSeconds) {
  set_status_text(state, "hello", 10.0);
  EXPECT_TRUE(status_shown(state, 13.9));
  // The end is exclusive: set at 10.0, the text is gone at exactly 14.0.
  EXPECT_FALSE(status_shown(state, 14.0));
  // Asking is what clears it: status_shown empties the status once its time is over.
  EXPECT_FALSE(state.status);
}

TEST_F(EditorFrame, SaveFileWritesADocumentThatReadsBackUnchanged) {
  state.doc.name = "My Tale";
  carry_out_editor_action(app, state, editor_action::SaveFile{}, 1.0);
  // The space in the name is dropped, so "My Tale" becomes MyTale.vtcamp.
  const fs::path file = fs::path(saves_dir()) / "MyTale.vtcamp";
  ASSERT_TRUE(fs::exists(file)) << *state.status;
  EXPECT_EQ(state.status, tr_args("campaign.saved", {save_file_path(campaign_file_name("My Tale"))}));
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  const auto back = read_campaign(text.str());
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == state.doc);
  // Equal documents could still be written differently, so the bytes are compared as well.
  EXPECT_EQ(write_campaign(*back), text.str());
}

TEST_F(EditorFrame, SaveFileFailureIsReported) {
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // save needs a folder of that name.
  std::ofstream(data / "saves") << "a file where the folder belongs";
  carry_out_editor_action(app, state, editor_action::SaveFile{}, 1.0);
  ASSERT_TRUE(state.status);
  EXPECT_TRUE(state.status->starts_with("Could not save the campaign: ")) << *state.status;
}

TEST_F(EditorFrame, CloseHandsTheDocumentToTheMenu) {
  state.doc.name = "Edited";
  app.editor = std::move(state);
  // The state is taken out and the slot emptied first, so the name found in the menu can only come
  // from the state handed to the action.
  EditorState taken = std::move(*app.editor);
  app.editor.reset();
  // The result is true for Close, but false for a test play, whether it starts or is refused.
  EXPECT_TRUE(carry_out_editor_action(app, taken, editor_action::Close{}, 1.0));
  EXPECT_EQ(app.menu.campaign.name, "Edited");
  EXPECT_FALSE(app.editor);
  EXPECT_TRUE(app.game.demo);
  // Reopening starts on the campaign page with no status and no map.
  open_campaign_editor(app);
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->doc.name, "Edited");
  EXPECT_TRUE(std::holds_alternative<editor_page::Campaign>(app.editor->page));
  EXPECT_FALSE(app.editor->status || app.editor->map);
}

// A test play is a start like any other: a mission whose saves, the document carried
// whole, could grow past what the Load reads is not played, and the editor says why.
TEST_F(EditorFrame, ATestPlayWhoseSavesCouldNotLoadIsRefused) {
  MissionDoc& m = state.doc.missions[2];
  ZoneDoc zone;
  zone.name = "z";
  zone.shape = "rect";
  zone.from = ZonePoint{1, 1};
  zone.to = ZonePoint{30, 30};
  m.zones.push_back(zone);
  for (std::size_t i = 0; i < UNIT_TRIGGER_MAX; ++i)
    m.scripts.triggers.push_back(TriggerDoc{"f" + std::to_string(i), TriggerKind{trig::ZoneEnter{"z", -1, ""}}, true, true, {}});
  // The most that play can add to a save: zone memory for every trigger and unit, plus the record
  // of every unit.
  const std::size_t room = UNIT_TRIGGER_MAX * WORLD_UNIT_MAX * ZONE_MEMORY_BYTES_MAX + WORLD_UNIT_MAX * UNIT_SAVE_BYTES_MAX;
  // Script and room together make exactly the limit, so the zone, the triggers and the rest of the
  // document push the total over it. The subtraction is unsigned, so room must stay below the
  // limit.
  m.script = ScriptDoc{"runa", std::string(json::MAX_DOCUMENT_BYTES - room, 'a')};
  const Game before = app.game;
  EXPECT_FALSE(carry_out_editor_action(app, state, editor_action::TestMission{2}, 1.0));
  EXPECT_FALSE(app.test_play || app.played_doc || app.campaign_run);
  EXPECT_EQ(app.game.map.w, before.map.w);
  ASSERT_TRUE(state.status);
  EXPECT_TRUE(state.status->starts_with("This mission cannot be played: its saves would be too large to load"))
      << *state.status;
  // The status must stay short and not carry the huge script along.
  EXPECT_LT(state.status->size(), 400u);
}

TEST_F(EditorFrame, TestPlayReturnsToTheSameEditor) {
  state.page = editor_page::Mission{2};
  state.mission_tab = 1;
  // Copied now because state is moved away below and could not be compared afterwards.
  const CampaignDoc doc = state.doc;
  EXPECT_FALSE(carry_out_editor_action(app, state, editor_action::TestMission{2}, 1.0));
  // The action leaves the state with its caller, so the test puts it where leave_game is expected
  // to find it.
  app.editor = std::move(state);
  EXPECT_TRUE(app.test_play && app.editor_test_single && app.menu.from_editor);
  EXPECT_FALSE(app.menu.page);
  ASSERT_TRUE(app.campaign_run);
  EXPECT_EQ(app.campaign_run->mission, 2u);
  EXPECT_EQ(app.game.map.w, doc.missions[2].size.first);

  leave_game(app);  // "Back to the editor"
  EXPECT_FALSE(app.test_play || app.menu.from_editor || app.campaign_run);
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(editor_page_value(app.editor->page), 6);
  EXPECT_EQ(std::get<editor_page::Mission>(app.editor->page).mission, 2u);
  EXPECT_EQ(app.editor->mission_tab, 1u);
  EXPECT_TRUE(app.editor->doc == doc);
}

TEST_F(EditorFrame, DoneStoresTheFixedMap) {
  MapEdit m = open_map_edit(generate_sample_world(SampleWorldOptions{.seed = 5, .width = 72, .height = 64}));
  // These are traces of a game that has been running; storing has to reset them, or the mission
  // would start already lost.
  m.game.state = STATE_LOST;
  m.game.time = 50.0f;
  m.game.messages.push_back({"msg.any", {}});
  MissionDoc mission;
  store_painted_map(m, mission);
  EXPECT_EQ(mission.size, (DocMapSize{72, 64}));
  ASSERT_EQ(mission.map.kind, MapDoc::Kind::Fixed);
  const std::optional<Game> back = game_from_json(mission.map.game);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->state, STATE_PLAYING);
  EXPECT_EQ(back->time, 0.0f);
  // State and time are checked on the stored copy, but the messages on m itself, because storing
  // also changes the map being edited.
  EXPECT_TRUE(m.game.messages.empty());
}

}  // namespace
}  // namespace vt
