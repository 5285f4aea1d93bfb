// The network and account commands and the cloud's results on the main routine's
// state, with no transport: what the player sees, and that nothing is sent.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "app/frame_loop.h"
#include "app/online_frame.h"
#include "app/progress_store.h"
#include "campaign/doc_mission.h"
#include "menu/lobby_page.h"
#include "menu/menu_dispatch.h"
#include "campaign/builtin_campaign.h"
#include "campaign/coop_campaign.h"
#include "i18n/i18n.h"
#include "storage/store.h"
#include "storage/temp_data_dir.h"

namespace vt {
namespace {

using K = AppCommandKind;

// Each test gets its own state and data directory. The directory is declared before the state, so
// it is built first and outlives it.
class AppNetCommands : public ::testing::Test {
 protected:
  AppNetCommands() {
    choose_language("en");
    replace_world(app, new_free_game(app.settings, 5));
    app.cloud.pending.reset();  // the start-up health check is over
  }
  void run(AppCommand c) { run_app_command(app, std::move(c)); }
  testing::TempDataDir dir;
  AppState app;
};

// An empty name or password is refused before anything is sent, while a space inside the password
// is allowed.
TEST_F(AppNetCommands, LoginChecksItsInputAndWaitsForTheCloud) {
  struct Case {
    const char* name;
    const char* password;
    bool sent;
  };
  const Case cases[] = {{"", "secret", false}, {"ann", "", false}, {"ann", "p w", true}};
  for (const Case& c : cases) {
    // The cloud holds one request at a time. A login left over from an earlier case would make the
    // next one look busy.
    app.cloud.pending.reset();
    app.menu.page_message.reset();
    run(AppCommand{.kind = K::NetLogin, .text = c.name, .text2 = c.password});
    EXPECT_EQ(app.cloud.pending.has_value(), c.sent) << c.name;
    EXPECT_EQ(app.menu.page_message, tr(c.sent ? "saves.wait" : "login.err_invalid")) << c.name;
  }
  // Busy: refused without a word.
  app.menu.page_message.reset();
  run(AppCommand{.kind = K::NetLogin, .text = "bob", .text2 = "pw"});
  EXPECT_FALSE(app.menu.page_message);
  // The typed name is kept even when the request is refused, though the pending login is still
  // that of ann.
  EXPECT_EQ(app.cloud.login_name, "bob");
  // The next poll fails the login on the login page.
  open_login_page(app.menu);
  // Without a transport the poll can only end the pending login with a network error, which lands
  // on the open page.
  cloud_frame(app);
  EXPECT_EQ(app.menu.page_message, tr("cloud.err_net"));
}

// Three characters are too few for a password and four are enough, for a change as well as for a
// new user.
TEST_F(AppNetCommands, PasswordsCountCharactersNotBytes) {
  run(AppCommand{.kind = K::NetChangePassword, .text = "", .text2 = "abc"});
  EXPECT_EQ(app.menu.page_message, tr("login.err_invalid"));
  EXPECT_FALSE(app.cloud.pending);
  // Four characters in eight bytes of UTF-8.
  run(AppCommand{.kind = K::NetChangePassword, .text = "", .text2 = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"});
  EXPECT_EQ(app.cloud.pending, CloudRequest::ChangePassword);
  // The slot is freed first, so that the refusal below comes from the empty name and not from a
  // busy cloud.
  app.cloud.pending.reset();
  run(AppCommand{.kind = K::NetCreateUser, .text = "", .text2 = "long enough"});
  EXPECT_FALSE(app.cloud.pending);
  run(AppCommand{.kind = K::NetCreateUser, .text = "cy", .text2 = "abcd"});
  EXPECT_EQ(app.cloud.pending, CloudRequest::CreateUser);
}

// Logging out needs no free slot: it clears the session at once and leaves the running request in
// place.
TEST_F(AppNetCommands, LogoutDuringARequestStillForgetsTheSession) {
  app.cloud.session = Session{"tok", "ann", true};
  app.cloud.pending = CloudRequest::ListUsers;
  app.menu.page = page_of(PageKind::Account);
  app.menu.text_fields[0] = "typed";
  app.menu.page_message = "old";
  run(AppCommand{.kind = K::NetLogout});
  EXPECT_FALSE(app.cloud.session);
  // The stored copy of the session is cleared along with the one in memory.
  EXPECT_EQ(store_get("vt.session"), "");
  EXPECT_EQ(app.menu.page->kind, PageKind::Login);
  // What was typed and the old message must not show up on the login page that opens.
  EXPECT_EQ(app.menu.text_fields[0], "");
  EXPECT_FALSE(app.menu.page_message);
  EXPECT_EQ(app.cloud.pending, CloudRequest::ListUsers);
}

// The page that is open when a result arrives decides where its text goes: the account page shows
// an error itself, the main page leaves it to the status line.
TEST_F(AppNetCommands, CloudErrorsGoToTheAccountPageOrTheStatus) {
  app.menu.page = page_of(PageKind::Account);
  handle_cloud_result(app, {CloudResultKind::Error, "cloud.err_net"});
  EXPECT_EQ(app.menu.page_message, tr("cloud.err_net"));
  EXPECT_FALSE(app.status_text);
  app.menu.page = page_of(PageKind::Main);
  handle_cloud_result(app, {CloudResultKind::Error, "cloud.err_net"});
  EXPECT_EQ(app.status_text, tr("cloud.err_net"));

  // A changed password empties the first two fields only, so input for another user survives. A
  // change to the users empties the fourth.
  app.menu.text_fields = {"a", "b", "c", "d"};
  handle_cloud_result(app, {CloudResultKind::PasswordChanged, {}});
  EXPECT_EQ(app.menu.text_fields, (std::array<std::string, 4>{"", "", "c", "d"}));
  EXPECT_EQ(app.status_text, tr("account.pw_changed"));
  handle_cloud_result(app, {CloudResultKind::UsersChanged, {}});
  EXPECT_EQ(app.menu.text_fields[3], "");

  // A login that succeeds leaves the login page and greets the player by the name in the session.
  app.cloud.session = Session{"t", "ann", false};
  app.menu.page = page_of(PageKind::Login);
  handle_cloud_result(app, {CloudResultKind::LoggedIn, {}});
  EXPECT_EQ(app.menu.page->kind, PageKind::Main);
  EXPECT_EQ(app.status_text, tr_args("login.welcome", {"ann"}));
  cloud_frame(app);  // the profile is asked for once the slot is free
  EXPECT_EQ(app.cloud.pending, CloudRequest::FetchProfile);
  // The wish for the profile is dropped once the request has the slot, so that it is not asked for
  // a second time.
  EXPECT_FALSE(app.profile_fetch);

  // An expired session does not push away the pause page; the login page opens here only when no
  // page is open.
  app.menu.page = page_of(PageKind::Pause);
  handle_cloud_result(app, {CloudResultKind::SessionExpired, {}});
  EXPECT_EQ(app.menu.page->kind, PageKind::Pause);
  app.menu.page.reset();
  handle_cloud_result(app, {CloudResultKind::SessionExpired, {}});
  EXPECT_EQ(app.menu.page->kind, PageKind::Login);
}

TEST_F(AppNetCommands, TheLobbyIsOfflineAndSendsNothing) {
  app.menu.page = page_of(PageKind::Lobby);
  run(AppCommand{.kind = K::NetRelayConnect});
  EXPECT_EQ(app.menu.page_message, tr("net.status_offline"));
  EXPECT_EQ(app.lobby.relay_status, "offline");
  // All these commands get the same text, and none may leave a message in the outbox while the
  // relay is offline.
  for (const K kind : {K::NetJoin, K::NetCreate, K::NetTakeSide, K::NetSetAi, K::NetSetTeam, K::NetReady, K::NetStart,
                       K::NetResume, K::NetChat})
    run(AppCommand{.kind = kind, .text = "ABCDEF"});
  EXPECT_TRUE(app.lobby.outbox.empty());
  // Whether the mission suits is settled before the relay is looked at: even offline, an
  // unsuitable number and a missing document get their own messages.
  run(AppCommand{.kind = K::NetCoopBuiltin, .number = 30});
  EXPECT_EQ(app.menu.page_message, tr("net.status_closed"));
  run(AppCommand{.kind = K::NetCoopDocument, .number = 0});  // no document
  EXPECT_EQ(app.menu.page_message, tr("net.coop_editor_none"));
  // A room for a mission that suits needs the relay: the page says so and what plays here.
  run(AppCommand{.kind = K::NetCoopBuiltin, .number = match_missions().front()});
  EXPECT_EQ(app.menu.page_message, tr("net.coop_create_offline"));
  // The message expected next is the one already shown, so it is cleared to prove that the
  // document command writes it too.
  app.menu.page_message.reset();
  // With the flags and the document set, the same command that found no document above now gets as
  // far as the missing relay.
  app.menu.coop_use_doc = app.menu.coop_generated = true;
  app.menu.coop_doc = coop_campaign();
  run(AppCommand{.kind = K::NetCoopDocument, .number = 0});
  EXPECT_EQ(app.menu.page_message, tr("net.coop_create_offline"));
  EXPECT_TRUE(app.lobby.outbox.empty());
}

// Playing with the AI partner needs no relay: the command closes the lobby, builds the mission's
// world and marks the match as a league match.
TEST_F(AppNetCommands, TheAiPartnerStartsACoopMissionHere) {
  const std::vector<std::uint64_t> matches = match_missions();
  // An empty list would make front() undefined, so the test stops here in that case.
  ASSERT_FALSE(matches.empty());
  app.menu.page = page_of(PageKind::Lobby);
  run(AppCommand{.kind = K::NetCoopStart, .number = matches.front()});
  EXPECT_FALSE(app.menu.page);
  EXPECT_TRUE(app.league_match);
  EXPECT_EQ(app.status_text, tr("net.coop_solo_started"));
  ASSERT_TRUE(app.game.mission);
  EXPECT_EQ(app.game.mission->index, matches.front());

  // A document without a suitable mission refuses, and says so.
  app.menu.page = page_of(PageKind::Lobby);
  // The document travels inside the command. Its one mission has a size but nothing else, which
  // does not make it a cooperative mission, so the lobby stays open with a message.
  CampaignDoc doc;
  doc.missions.resize(1);
  doc.missions[0].size = {64, 64};
  run(AppCommand{.kind = K::NetCoopStart, .number = 0, .doc = doc});
  EXPECT_EQ(app.menu.page_message, tr("net.coop_editor_none"));
}

// An unreadable stored progress is set aside when read: the page reads it once per
// opening, so a frame after the first sets nothing aside again; a second one is kept
// beside the first.
TEST_F(AppNetCommands, TheLobbyReadsTheCoopProgressOncePerOpening) {
  const std::string aside = std::string(STORE_KEY_COOP_EDITOR_PROGRESS) + ".unreadable";
  // Neither "first" nor "second" reads as progress, so the copy set aside shows which value was
  // read and when.
  store_set(STORE_KEY_COOP_EDITOR_PROGRESS, "first");
  app.menu.page = page_of(PageKind::Lobby);
  lobby_frame(app);
  EXPECT_EQ(store_get(aside), "first");
  store_set(STORE_KEY_COOP_EDITOR_PROGRESS, "second");
  // The page stays open over these frames, so the new value is not read and the copy still holds
  // the first one.
  for (int frame = 0; frame < 3; ++frame) lobby_frame(app);
  EXPECT_EQ(store_get(aside), "first");
  app.menu.page.reset();
  // This frame without a page lets the lobby notice that it was closed; only then does the next
  // opening count as new and read again.
  lobby_frame(app);
  app.menu.page = page_of(PageKind::Lobby);
  lobby_frame(app);
  EXPECT_EQ(store_get(aside), "first");
  // The second copy gets a numbered name, since the first must not be overwritten.
  EXPECT_EQ(store_get(aside + ".2"), "second");
}

// The league chosen in one run is the lobby's campaign after a restart, and the page
// opens on the mission that Continue starts.
TEST_F(AppNetCommands, AfterARestartTheLobbyOpensOnTheLeagueAtTheMissionContinueStarts) {
  switch_coop_source(app.menu);  // the story campaign's missions -> the league
  ASSERT_TRUE(app.menu.coop_doc);
  // Mission 0 is won, and next is the suitable mission one step after it, found by the same
  // function that steps through the league's missions.
  CampaignProgress won_first;
  won_first.done = {true};
  won_first.next = cycle_match_doc_mission(app.menu.coop_doc->missions, 0, 1);
  // The progress is saved under the name of the document, which the restarted state has to find
  // again.
  save_coop_progress(app.menu.coop_doc->name, won_first);

  // A second state over the same data directory stands for the restart: it shares nothing with the
  // first but what was stored.
  AppState restarted;
  set_up_state(restarted, AppOptions{.seed = 7});
  restarted.menu.page = page_of(PageKind::Lobby);
  lobby_frame(restarted);
  const MenuState& menu = restarted.menu;
  ASSERT_TRUE(coop_document_mode(menu));
  EXPECT_TRUE(menu.coop_generated);
  EXPECT_EQ(menu.coop_resume, won_first.next);
  // The mission shown and the one to resume are separate values. They agree when the page opens
  // and may part once the player picks another.
  EXPECT_EQ(menu.coop_doc_mission, *won_first.next);
  // The arrows still choose another mission, which a later frame keeps.
  restarted.menu.coop_doc_mission = 0;
  lobby_frame(restarted);
  EXPECT_EQ(restarted.menu.coop_doc_mission, 0u);
}

// Once connected, each command puts one message into the outbox, in the order of the calls.
TEST_F(AppNetCommands, ConnectedTheSeatMessagesHaveTheirForms) {
  app.lobby.connected = true;
  run(AppCommand{.kind = K::NetTakeSide, .side = 3});
  run(AppCommand{.kind = K::NetSetAi, .side = 2, .flag = true});
  // Without the flag the message names the side whose team changes. With it, as in the next
  // command, the side is left out and the message concerns the sender's own team.
  run(AppCommand{.kind = K::NetSetTeam, .side = 2, .team = 1, .flag = false});
  run(AppCommand{.kind = K::NetSetTeam, .side = 0, .team = 3, .flag = true});
  run(AppCommand{.kind = K::NetReady, .flag = true});
  run(AppCommand{.kind = K::NetAbort});
  // The texts are compared whole, so the keys must come in alphabetical order and without spaces.
  const std::deque<std::string> expected = {
      R"({"side":3,"t":"take_side"})", R"({"ai":true,"side":2,"t":"set_ai"})",
      R"({"side":2,"t":"set_team","team":1})", R"({"t":"set_team","team":3})",
      R"({"ready":true,"t":"ready"})", R"({"t":"abort"})"};
  EXPECT_EQ(app.lobby.outbox, expected);
}

TEST_F(AppNetCommands, AbortAndLeaveClearTheMatchFlags) {
  for (const K kind : {K::NetAbort, K::NetLeave}) {
    // The flags are set again in each round, because the abort before has already cleared them.
    app.game.all_allied = app.online_match = app.mission_match = app.campaign_match = true;
    // Any value other than LOCKSTEP_LOCAL would do here; 0 marks a lockstep match that has just
    // begun.
    app.game.lockstep = 0;
    run(AppCommand{.kind = kind});
    EXPECT_FALSE(app.game.all_allied || app.online_match || app.mission_match || app.campaign_match);
  }
  EXPECT_EQ(app.game.lockstep, LOCKSTEP_LOCAL);  // leaving ends the lockstep match
}

}  // namespace
}  // namespace vt
