#include "app/online_frame.h"

#include <utility>

#include "app/app_commands.h"
#include "app/match_start.h"
#include "app/profile_step.h"
#include "app/progress_store.h"
#include "app/save_files.h"
#include "campaign/coop_campaign.h"
#include "i18n/i18n.h"
#include "menu/lobby_page.h"
#include "online/lockstep.h"
#include "online/query_encoding.h"

namespace vt {

namespace {

bool on_page(const AppState& app, PageKind kind) { return app.menu.page && app.menu.page->kind == kind; }

// A login asks for the profile stored with the account, once a request slot is free.
void fetch_profile_when_due(AppState& app) {
  if (!app.profile_fetch || !app.cloud.session || app.cloud.pending) return;
  cloud_start(app.cloud, CloudRequest::FetchProfile, "profile");
  app.profile_fetch = false;
}

// Peer chat goes to the HUD's chat list as plain text: it is never read as a
// language key or a unit-name argument of a message.
void hand_chat_to_hud(AppState& app) {
  LobbyClient& lobby = app.lobby;
  for (std::size_t i = lobby.chat_seen; i < lobby.chat_lines.size(); ++i) {
    const LobbyChatLine& line = lobby.chat_lines[i];
    app.hud.chat_lines.push_back(
        ChatLine{line.from, line.text, line.coloured ? std::optional<std::uint8_t>(line.colour) : std::nullopt, app.time});
  }
  lobby.chat_seen = lobby.chat_lines.size();
}

}  // namespace

void handle_cloud_result(AppState& app, const CloudResult& result) {
  MenuState& menu = app.menu;
  using K = CloudResultKind;
  switch (result.kind) {
    case K::None: break;
    case K::SaveUploaded: set_status(app, tr_args("save.saved", {result.text})); break;
    case K::SaveLoaded: load_save(app, result.text); break;
    case K::SaveDeleted: set_status(app, tr("cloud.deleted")); break;
    case K::Error:
      if (on_page(app, PageKind::Account)) menu.page_message = tr(result.text);
      else set_status(app, tr(result.text));
      break;
    case K::LoggedIn:
      app.profile_fetch = true;
      if (on_page(app, PageKind::Login)) menu.page = page_of(PageKind::Main);
      menu.page_message.reset();
      if (app.cloud.session) set_status(app, tr_args("login.welcome", {app.cloud.session->name}));
      break;
    case K::SessionExpired:
      if (!menu.page || menu.page->kind == PageKind::Main) {
        open_login_page(menu);
        menu.page_message.reset();
      }
      break;
    case K::LoginFailed: menu.page_message = tr(result.text); break;
    case K::PasswordChanged:
      menu.text_fields[0].clear();
      menu.text_fields[1].clear();
      menu.page_message.reset();
      set_status(app, tr("account.pw_changed"));
      break;
    case K::UsersChanged:
      menu.text_fields[2].clear();
      menu.text_fields[3].clear();
      menu.page_message.reset();
      set_status(app, tr("account.users_changed"));
      break;
  }
}

void cloud_frame(AppState& app) {
  handle_cloud_result(app, cloud_poll(app.cloud));
  take_fetched_profile(app);
  fetch_profile_when_due(app);
}

void relay_connect(AppState& app) {
  const std::string name = app.cloud.session ? app.cloud.session->name : std::string("Guest");
  (void)relay_address(name);  // built and dropped: there is no transport to open it
  lobby_reset(app.lobby);     // the wanted connection is given up at once
  app.menu.page_message = tr("net.status_offline");
}

void leave_network_match(AppState& app) {
  app.game.lockstep = LOCKSTEP_LOCAL;
  lobby_reset(app.lobby);
}

void lobby_frame(AppState& app) {
  LobbyClient& lobby = app.lobby;
  lobby_keep_alive(lobby, app.time);
  if (lobby.connected && lobby.relay_status == "offline" && app.online_match) {
    app.game.lockstep = LOCKSTEP_LOCAL;
    app.online_match = false;
  }
  if (app.online_match) lockstep_frame(app.game, lobby);
  hand_chat_to_hud(app);
  if (!on_page(app, PageKind::Lobby)) {
    app.lobby_coop_progress.reset();  // the next opening reads what was stored meanwhile
    return;
  }
  app.menu.lobby_view = lobby_view_of(lobby);
  // The league chosen in an earlier run is built when the lobby first shows it, in
  // the language of that moment, as a click on the source button builds it.
  MenuState& menu = app.menu;
  if (menu.coop_generated && !menu.coop_doc) menu.coop_doc = coop_campaign();
  // Read once per opening: a stored record that does not read is set aside (a file
  // write and a line on stderr), which must not repeat every frame.
  const bool opening = !app.lobby_coop_progress;
  if (opening) app.lobby_coop_progress = load_coop_progress();
  menu.coop_resume.reset();
  if (const CampaignDoc* doc = coop_document(menu))
    if (const auto pick = pick_coop_editor_mission(*doc, *app.lobby_coop_progress)) menu.coop_resume = pick->mission;
  // The page opens on the mission Continue starts, so the mission line and the
  // Continue button agree until the arrows choose another.
  if (opening && menu.coop_resume && coop_document_mode(menu)) menu.coop_doc_mission = *menu.coop_resume;
}

bool start_coop_with_ai(AppState& app, const std::optional<CampaignDoc>& doc, std::uint64_t mission,
                        const std::optional<CoopCarry>& run) {
  if (run) return start_league_match(app, doc, mission, run->seed, run->carry);
  return start_league_match(app, doc, mission, std::nullopt, {});
}

}  // namespace vt
