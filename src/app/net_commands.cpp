// The network and account commands of the menus (login, account, lobby, co-op).
// This build has no transport: cloud requests end at the next poll, lobby messages
// are dropped before they are built, and the co-op game beside an AI partner runs
// on this machine.
#include <algorithm>
#include <utility>

#include "app/app_commands.h"
#include "app/online_frame.h"
#include "app/progress_store.h"
#include "base/utf8.h"
#include "campaign/builtin_campaign.h"
#include "campaign/doc_mission.h"
#include "i18n/i18n.h"
#include "menu/lobby_page.h"
#include "online/lobby_client.h"
#include "storage/store.h"

namespace vt {

namespace {

using K = AppCommandKind;
using Obj = json::Value::Object;

inline constexpr std::size_t MIN_PASSWORD_CHARS = 4;

void page_message(AppState& app, std::string_view key) { app.menu.page_message = tr(key); }

// Measures with utf8_length instead of the byte size, so the minimum is not met merely because a
// letter takes several bytes.
bool password_ok(std::string_view password) { return utf8_length(password) >= MIN_PASSWORD_CHARS; }

// The four match flags an abort or a leave clears.
void clear_match_flags(AppState& app) {
  // The lockstep mode of the game is not among these flags; leave_network_match puts that back to
  // local play.
  app.game.all_allied = false;
  app.online_match = false;
  app.mission_match = false;
  app.campaign_match = false;
}

// Starts a co-op mission here beside an AI partner, telling the player either way.
void start_coop_locally(AppState& app, const std::optional<CampaignDoc>& doc, std::uint64_t mission,
                        const std::optional<CoopCarry>& run) {
  // On failure the page stays open, because the message is shown on it. On success the page
  // closes, so the news goes to the status line instead.
  if (!start_coop_with_ai(app, doc, mission, run)) {
    page_message(app, "net.coop_editor_none");
    return;
  }
  app.menu.page.reset();
  app.menu.page_message.reset();
  set_status(app, tr("net.coop_solo_started"));
}

void logout(AppState& app) {
  // The request is started while the session still exists; the local session is then dropped at
  // once, without waiting for an answer. The stored session is blanked too, so that it does not
  // outlive the one in memory.
  cloud_start(app.cloud, CloudRequest::Logout, "logout");
  app.cloud.session.reset();
  store_set(STORE_KEY_SESSION, "");
  open_login_page(app.menu);
  app.menu.page_message.reset();
}

}  // namespace

// Carries out one menu command. The meaning of text, text2, number, flag and side depends on the
// kind, so each case checks the fields it needs before using them. Most refusals appear as a page
// message, and kinds without a case here do nothing.
void run_net_command(AppState& app, AppCommand command) {
  CloudClient& cloud = app.cloud;
  LobbyClient& lobby = app.lobby;
  switch (command.kind) {
    case K::NetLogin:
      // The waiting message appears only when cloud_login returns true; otherwise the page keeps
      // the message it had.
      if (command.text.empty() || command.text2.empty()) page_message(app, "login.err_invalid");
      else if (cloud_login(cloud, command.text, command.text2)) page_message(app, "saves.wait");
      break;
    case K::NetLogout: logout(app); break;
    case K::NetListUsers:
      // Without an admin session the command is dropped silently.
      if (cloud.session && cloud.session->admin) cloud_list_users(cloud);
      break;
    case K::NetChangePassword:
      // Only text2, the second text, has to meet the minimum length; the first is passed on as
      // typed.
      if (!password_ok(command.text2)) page_message(app, "login.err_invalid");
      else cloud_change_password(cloud, command.text, command.text2);
      break;
    case K::NetCreateUser:
      if (command.text.empty() || !password_ok(command.text2)) page_message(app, "login.err_invalid");
      else cloud_create_user(cloud, command.text, command.text2);
      break;
    case K::NetUserEntry: cloud_delete_user(cloud, command.text); break;
    case K::NetStandalone: set_status(app, tr("standalone.running")); break;
    case K::NetRelayConnect: relay_connect(app); break;
    case K::NetJoin: lobby_send_join(lobby, command.text); break;
    case K::NetCreate:
      lobby_send_create_free(lobby, app.settings.match_size, app.settings.difficulty, app.settings.surface,
                             app.settings.events);
      break;
    case K::NetCoopBuiltin:
      // The range check comes first because the number indexes the built-in missions below. It is
      // made even when the lobby is offline, so a bad number gives the same message either way.
      if (command.number >= BUILTIN_MISSION_COUNT) {
        page_message(app, "net.status_closed");
      } else if (lobby.connected) {
        const MissionSpec mission = builtin_missions()[command.number];
        lobby_send_create(lobby, {0, 2, 3, 4}, mission.width, mission.height, app.settings.difficulty, command.number,
                          std::nullopt);
      } else {
        page_message(app, "net.coop_create_offline");
      }
      break;
    case K::NetCoopDocument: {
      const CampaignDoc* doc = coop_document(app.menu);
      // The null test has to stay on the left, since the mission check reads through the pointer.
      if (!doc || !is_match_doc_mission(doc->missions, command.number)) {
        page_message(app, "net.coop_editor_none");
        break;
      }
      // A room for other players needs the relay; without it the click must not pass
      // in silence.
      if (!lobby.connected) page_message(app, "net.coop_create_offline");
      else coop_campaign_json(lobby, *doc, command.number, app.settings.difficulty, std::nullopt);
      break;
    }
    // The document comes from the command here, not from the menu page as in the two cases around
    // it. Passing no run makes the match start without a seed or carried state.
    case K::NetCoopStart: start_coop_locally(app, command.doc, command.number, std::nullopt); break;
    case K::NetCoopSolo: {
      const CampaignDoc* doc = coop_document(app.menu);
      // A pick exists only if there is a document, which is why the branches below may dereference
      // doc after testing pick alone. The same mission and run go either to a lobby room or to a
      // local match, depending on the connection.
      const auto pick = doc ? pick_coop_editor_mission(*doc, load_coop_progress()) : std::nullopt;
      if (!pick) {
        page_message(app, "net.coop_editor_none");
      } else if (lobby.connected) {
        coop_campaign_json(lobby, *doc, pick->mission, app.settings.difficulty, pick->run);
      } else {
        start_coop_locally(app, *doc, pick->mission, pick->run);
      }
      break;
    }
    case K::NetTakeSide: lobby_send(lobby, Obj{{"side", std::uint64_t{command.side}}, {"t", "take_side"}}); break;
    case K::NetSetAi:
      lobby_send(lobby, Obj{{"ai", command.flag}, {"side", std::uint64_t{command.side}}, {"t", "set_ai"}});
      break;
    case K::NetSetTeam: {
      Obj message{{"t", "set_team"}, {"team", std::uint64_t{command.team}}};
      if (!command.flag) message["side"] = std::uint64_t{command.side};  // another seat than one's own
      lobby_send(lobby, message);
      break;
    }
    case K::NetReady: lobby_send(lobby, Obj{{"ready", command.flag}, {"t", "ready"}}); break;
    case K::NetStart: lobby_send(lobby, Obj{{"t", "start"}}); break;
    case K::NetResume: lobby_send(lobby, Obj{{"t", "resume"}}); break;
    case K::NetAbort:
      lobby_send(lobby, Obj{{"t", "abort"}});
      clear_match_flags(app);
      break;
    case K::NetLeave:
      // The leave message has to go out first, because leave_network_match resets the lobby client
      // and with it the room being left.
      lobby_send_leave(lobby);
      clear_match_flags(app);
      leave_network_match(app);
      break;
    case K::NetChat: lobby_send_chat(lobby, command.text, false); break;
    default:
      // The text prompts (field hints) have nothing to show on this build.
      break;
  }
}

}  // namespace vt
