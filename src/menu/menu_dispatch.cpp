/*
 * Turns a menu click into a change of menu state, a change of settings, or a command for the
 * application to run. click_menu finds the rectangle under the pointer among those recorded while
 * drawing, asks for a second click where an action needs one, and hands the action to
 * dispatch_menu_action. That function edits the menu and settings directly and returns an
 * AppCommand, NoCommand when nothing is left to do. Actions carry a step or amount in a and mostly
 * a row or page index in b.
 */
#include "menu/menu_dispatch.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "i18n/i18n.h"
#include "menu/bestiary/bestiary_nav.h"
#include "menu/keys.h"
#include "campaign/builtin_campaign.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "menu/lobby_page.h"
#include "menu/settings_page.h"
#include "storage/store.h"

namespace vt {

namespace {

using K = AppCommandKind;

AppCommand command(K kind) { return AppCommand{.kind = kind}; }

AppCommand settings_changed() { return command(K::RunSettingsChanged); }

std::string trimmed_copy(std::string_view s) { return std::string(trim(s)); }

// Steps by 32 and holds the result between 64 and 256, so 256 stepped up stays 256. The cap before
// the cast keeps a huge stored value from turning negative or overflowing the sum.
std::uint64_t stepped_map_side(std::uint64_t side, std::int32_t direction) {
  const std::int64_t next = static_cast<std::int64_t>(std::min<std::uint64_t>(side, 1u << 20)) + 32 * std::int64_t{direction};
  return static_cast<std::uint64_t>(std::clamp<std::int64_t>(next, 64, 256));
}

// Starts from the first listed size not below the current one, so a value between two entries
// counts as the larger. A size above the whole list starts from index 2. The result stops at both
// ends and does not wrap.
std::uint64_t stepped_match_size(std::uint64_t size, std::int32_t direction) {
  const auto* it = std::ranges::find_if(MATCH_SIZES, [&](std::uint64_t s) { return s >= size; });
  const std::int64_t index = it == std::end(MATCH_SIZES) ? 2 : it - std::begin(MATCH_SIZES);
  const auto last = static_cast<std::int64_t>(std::size(MATCH_SIZES)) - 1;
  return MATCH_SIZES[std::clamp<std::int64_t>(index + direction, 0, last)];
}

// Wraps through 0, 1 and 2. C++ keeps the sign in a remainder, so 0 stepped by -1 gives -1, which
// the last line turns into 2.
std::uint8_t stepped_difficulty(std::uint8_t difficulty, std::int32_t direction) {
  const std::int64_t v = (std::int64_t{difficulty} + direction) % 3;
  return static_cast<std::uint8_t>(v < 0 ? v + 3 : v);
}


AppCommand net(K kind, std::string text = {}, std::string text2 = {}) {
  return AppCommand{.kind = kind, .text = std::move(text), .text2 = std::move(text2)};
}

}  // namespace

// Returns false and leaves the page alone when no mission is running. Opener 1 sets this page
// apart from a briefing opened through OpenBriefing, which uses 0.
bool open_running_briefing(MenuState& menu) {
  if (!menu.running_mission) return false;
  menu.page = Page{.kind = PageKind::Briefing, .opener = 1, .index = *menu.running_mission};
  menu.list_scroll = 0;
  return true;
}

// Cycles the co-op source from the story missions to the generated campaign, then to the menu's
// own campaign, then back to the story. The own campaign is passed over when it has no missions.
// The choice is stored as "story", "league" or "own", the words restore_coop_source reads.
void switch_coop_source(MenuState& menu) {
  if (!menu.coop_use_doc) {
    // The generated co-op campaign: built once in the current language, then kept.
    menu.coop_use_doc = true;
    menu.coop_generated = true;
    if (!menu.coop_doc) menu.coop_doc = coop_campaign();
  } else if (menu.coop_generated && !menu.campaign.missions.empty()) {
    menu.coop_generated = false;
  } else {
    menu.coop_use_doc = false;
    menu.coop_generated = false;
  }
  // A mission index means nothing in another document, so it starts over, and a half-given
  // confirmation is dropped with it.
  menu.coop_doc_mission = 0;
  menu.pending_confirm.reset();
  menu.page_message.reset();  // what was said of the other campaign's mission is stale
  // The flags must be set by now, as coop_document chooses by them. The step of 0 lets
  // cycle_match_doc_mission settle the first mission without moving on.
  if (menu.coop_use_doc)
    if (const CampaignDoc* doc = coop_document(menu)) menu.coop_doc_mission = cycle_match_doc_mission(doc->missions, 0, 0);
  store_set(STORE_KEY_COOP_SOURCE, !menu.coop_use_doc ? "story" : menu.coop_generated ? "league" : "own");
}

// Call this after the menu's campaign is loaded: "own" counts only if that campaign has missions,
// otherwise the source falls back to the story, as it does for an unknown word. Only the flags and
// the mission index are set; coop_doc is not built here.
void restore_coop_source(MenuState& menu, std::string_view stored) {
  menu.coop_use_doc = stored == "league" || (stored == "own" && !menu.campaign.missions.empty());
  menu.coop_generated = stored == "league";
  menu.coop_doc_mission = 0;
}

// Carries out one action. Row indices in b were recorded when the page was drawn, and the lists
// may have shrunk since, so cases that index a list check b first and do nothing when it is out of
// range.
AppCommand dispatch_menu_action(MenuState& menu, Settings& settings, const MenuLists& lists, const MenuAction& action) {
  using namespace menu_action;
  // Read before the switch, because many cases replace menu.page and the new page has to keep the
  // old opener.
  const std::uint8_t opener = current_opener(menu);
  const std::uint64_t b = action.b;
  const std::int32_t a = action.a;
  switch (action.id) {
    case ContinueGame: return command(K::RunContinue);
    case ResumeGame: menu.page.reset(); return command(K::RunResume);
    case OpenNewGame: menu.page = page_of(PageKind::NewGame); return command(K::NoCommand);
    case LoadGame: return command(K::RunLoad);
    case SaveGame: return command(K::RunSave);
    case OpenSettings: menu.page = settings_page(opener, 0); return command(K::NoCommand);
    case OpenHelp: return command(K::RunHelp);
    case ToMainMenu: return command(K::RunLeaveToTitle);
    case Back: menu_back(menu, opener); return command(K::NoCommand);
    case SettingsTab:
      menu.page = settings_page(opener, b);
      menu.list_scroll = 0;
      return command(K::NoCommand);
    case OptionStep:
      // The page index is the settings tab, b the row and a the direction. A step that changes
      // nothing returns NoCommand, so the application is not told of a change.
      if (!on_page(menu, PageKind::Settings) || menu.page->index > 4) return command(K::NoCommand);
      if (!step_settings_row(settings, menu.page->index, b, a)) return command(K::NoCommand);
      return settings_changed();
    case MapWidth: settings.map_w = stepped_map_side(settings.map_w, a); return settings_changed();
    case MapHeight: settings.map_h = stepped_map_side(settings.map_h, a); return settings_changed();
    case MatchSize: settings.match_size = stepped_match_size(settings.match_size, a); return settings_changed();
    case ToggleSurface: settings.surface = !settings.surface; return settings_changed();
    case Difficulty: settings.difficulty = stepped_difficulty(settings.difficulty, a); return settings_changed();
    case StartGame: return command(K::RunNewFreeGame);
    case CaptureKey:
      menu.page = Page{.kind = PageKind::KeyCapture, .opener = opener, .index = b};
      return command(K::NoCommand);
    case ResetKeys: reset_key_bindings(settings.keys); return settings_changed();
    case SaveNamed: return AppCommand{.kind = K::RunCloudUpload, .text = trimmed_copy(menu.save_name)};
    case SaveEntry: {
      if (b >= lists.saves.size()) return command(K::NoCommand);
      const CloudSave& row = lists.saves[b];
      // In mode 1 a row is a place to save to: the upload carries its name and id. Otherwise the
      // same click loads the row.
      if (on_page(menu, PageKind::Saves) && menu.page->mode == 1)
        return AppCommand{.kind = K::RunCloudUpload, .text = row.name, .id = row.id};
      return AppCommand{.kind = K::RunCloudLoad, .id = row.id};
    }
    case DeleteSave:
      if (b >= lists.saves.size()) return command(K::NoCommand);
      return AppCommand{.kind = K::RunCloudDelete, .id = lists.saves[b].id};
    case ScrollList: {
      // Moves by a full page of rows, at least one. The cap on the old position keeps the sum in
      // range, and the result stops at 0: with 8 rows, position 5 scrolled by -1 gives -3, hence
      // 0. The far end is not limited here.
      const auto by = static_cast<std::int64_t>(std::max<std::uint64_t>(menu.list_rows, 1)) * a;
      const auto next = static_cast<std::int64_t>(std::min<std::uint64_t>(menu.list_scroll, 1u << 30)) + by;
      menu.list_scroll = static_cast<std::uint64_t>(std::max<std::int64_t>(0, next));
      return command(K::NoCommand);
    }
    case SaveFile: return command(K::RunSaveToFile);
    case LoadFile: return command(K::RunLoadFromFile);
    case RenameSave: return command(K::RunRenamePrompt);
    case OpenCampaignMap: menu.page = page_of(PageKind::CampaignMap); menu.list_scroll = 0; return command(K::NoCommand);
    case OpenCampaignEditor:
      menu.page = page_of(PageKind::CampaignManager);
      menu.list_scroll = 0;
      return command(K::NoCommand);
    case OpenBriefing:
      menu.page = Page{.kind = PageKind::Briefing, .opener = 0, .index = b};
      menu.list_scroll = 0;
      return command(K::NoCommand);
    case StartMission:
      if (!on_page(menu, PageKind::Briefing)) return command(K::NoCommand);
      // The mission comes from the open briefing and not from the action, hence the page check
      // above.
      return AppCommand{.kind = K::RunStartBuiltinMission, .number = menu.page->index};
    case ShowBriefing: open_running_briefing(menu); return command(K::NoCommand);
    case ProjectLink: return command(K::RunProjectLink);
    case CreditLink1: return command(K::RunCreditLink1);
    case CreditLink2: return command(K::RunCreditLink2);
    case FocusField: {
      // The focus is held to the four text fields, while the command still carries b as it came.
      menu.focus = static_cast<std::uint32_t>(std::min<std::uint64_t>(b, 3));
      AppCommand c = command(on_page(menu, PageKind::Lobby) ? K::NetFocusHint : K::NetFieldHint);
      c.number = b;
      return c;
    }
    case SubmitLogin: return net(K::NetLogin, trimmed_copy(menu.text_fields[0]), menu.text_fields[1]);
    case OpenAccount:
      menu.page = page_of(PageKind::Account);
      // The fields are shared between pages: field 1 is a login field and also the lobby's chat
      // line. Clearing them keeps text typed elsewhere out of the password and new-user commands
      // on this page.
      for (std::string& f : menu.text_fields) f.clear();
      menu.focus = 0;
      menu.page_message.reset();
      return command(K::NetListUsers);
    case Standalone: return command(K::NetStandalone);
    case ChangePassword: return net(K::NetChangePassword, menu.text_fields[0], menu.text_fields[1]);
    case Logout: return command(K::NetLogout);
    case CreateUser: return net(K::NetCreateUser, trimmed_copy(menu.text_fields[2]), menu.text_fields[3]);
    case UserEntry:
      if (b >= lists.users.size()) return command(K::NoCommand);
      return net(K::NetUserEntry, lists.users[b]);
    case OpenLobby: open_lobby_page(menu, opener); return command(K::NetRelayConnect);
    case JoinByCode: return net(K::NetJoin, trimmed_copy(menu.text_fields[0]));
    case JoinMatch:
      if (b >= lists.room_codes.size()) return command(K::NoCommand);
      return net(K::NetJoin, lists.room_codes[b]);
    case CreateMatch: return command(K::NetCreate);
    case CoopMissionPrev: case CoopMissionNext: {
      const std::int32_t step = action.id == CoopMissionPrev ? -1 : 1;
      if (menu.coop_use_doc) {
        if (const CampaignDoc* doc = coop_document(menu))
          menu.coop_doc_mission = cycle_match_doc_mission(doc->missions, menu.coop_doc_mission, step);
      } else {
        menu.coop_mission = cycle_match_mission(menu.coop_mission, step);
      }
      menu.pending_confirm.reset();
      menu.page_message.reset();
      return command(K::NoCommand);
    }
    case CoopSource: switch_coop_source(menu); return command(K::NoCommand);
    case CoopCreate:
      // The two mission counters are separate, so the command kind and the number must follow the
      // same flag.
      return AppCommand{.kind = menu.coop_use_doc ? K::NetCoopDocument : K::NetCoopBuiltin,
                        .number = menu.coop_use_doc ? menu.coop_doc_mission : menu.coop_mission};
    case CoopStart: {
      // The start command also takes the document when one is in use, so the mission number
      // arrives with the campaign it refers to.
      AppCommand c{.kind = K::NetCoopStart, .number = menu.coop_use_doc ? menu.coop_doc_mission : menu.coop_mission};
      if (menu.coop_use_doc)
        if (const CampaignDoc* doc = coop_document(menu)) c.doc = *doc;
      return c;
    }
    case CoopSolo: return command(K::NetCoopSolo);
    case TakeSide:
      if (b >= lists.seats.size()) return command(K::NoCommand);
      return AppCommand{.kind = K::NetTakeSide, .side = lists.seats[b].side};
    case SetSideAi:
      // Side 0 is the host's seat, so it cannot be handed to the AI. The flag below is the wanted
      // new state, the opposite of the current one.
      if (b >= lists.seats.size() || lists.seats[b].side == 0) return command(K::NoCommand);
      return AppCommand{.kind = K::NetSetAi, .side = lists.seats[b].side, .flag = !lists.seats[b].ai};
    case SetSideTeam: {
      if (b >= lists.seats.size()) return command(K::NoCommand);
      const LobbySeat& seat = lists.seats[b];
      // Teams run 0, 1, 2, 3 and back to 0. The flag tells whether the seat is the player's own.
      return AppCommand{.kind = K::NetSetTeam, .side = seat.side, .team = static_cast<std::uint8_t>((seat.team + 1) % 4),
                        .flag = lists.seated && seat.side == lists.my_side};
    }
    case GoldTarget:
      // The divisor is at least 1, so an empty list does not divide by zero. With three targets,
      // index 2 goes back to 0.
      menu.gold_target = (menu.gold_target + 1) % std::max<std::uint64_t>(menu.gold_targets.size(), 1);
      return command(K::NoCommand);
    case SendGold:
      if (menu.gold_targets.empty()) return command(K::NoCommand);
      return AppCommand{.kind = K::RunSendGold,
                        .side = menu.gold_targets[std::min<std::uint64_t>(menu.gold_target, menu.gold_targets.size() - 1)],
                        .amount = a};
    case ToggleReady: return AppCommand{.kind = K::NetReady, .flag = !lists.ready};
    case StartMatch: return command(K::NetStart);
    case ResumeMatch: return command(K::NetResume);
    case AbortMatch: return command(K::NetAbort);
    case LeaveMatch: return command(K::NetLeave);
    // Takes the message and empties the chat field in one step, so a second click does not send it
    // again.
    case ChatSend: return net(K::NetChat, std::exchange(menu.text_fields[1], {}));
    case OpenBestiary:
      menu.page = Page{.kind = PageKind::Bestiary, .opener = opener, .index = 0, .level = 1, .entry = 1};
      menu.list_scroll = 0;
      return command(K::NoCommand);
    case OpenAchievements:
      menu.page = Page{.kind = PageKind::Achievements, .opener = opener};
      menu.list_scroll = 0;
      return command(K::NoCommand);
    case HallTab: menu.hall_tab = !menu.hall_tab; menu.list_scroll = 0; return command(K::NoCommand);
    case StartTutorial: return command(K::RunStartTutorial);
    case BestiaryTab: case BestiaryStep: case BestiaryEntry: case BestiaryRank:
      bestiary_nav(menu, action);
      return command(K::NoCommand);
    case LanguageList: {
      menu.language_open = true;
      const auto list = language_list();
      const auto at = language_list_position(list, settings.language);
      // Opens the list with up to three languages above the current one: position 7 scrolls to 4.
      // Positions below 3, or a language not in the list, start at the top.
      menu.language_scroll = at && *at >= 3 ? *at - 3 : 0;
      return command(K::NoCommand);
    }
    case BackToEditor: return command(K::RunBackToEditor);
    default:
      // The campaign manager's own buttons (28 to 40) are never hit-tested; an
      // unknown id does nothing.
      return command(K::NoCommand);
  }
}

// Edges count as inside and the first recorded match wins, so on a shared edge the earlier button
// gets the click. The pointer refers into click_rects and holds only until that list changes.
const ClickRect* hit_test_menu(const MenuState& menu, float px, float py) {
  for (const ClickRect& r : menu.click_rects)
    if (r.x <= px && px <= r.x + r.w && r.y <= py && py <= r.y + r.h) return &r;
  return nullptr;
}

// Names the actions that need confirming. A save row is among them only in mode 1, where the click
// would save over that entry rather than load it.
bool needs_two_clicks(const MenuState& menu, const MenuAction& action) {
  using namespace menu_action;
  switch (action.id) {
    case SaveEntry: return on_page(menu, PageKind::Saves) && menu.page->mode == 1;
    case DeleteSave: case UserEntry: case AbortMatch: return true;
    default: return false;
  }
}

AppCommand click_menu(MenuState& menu, Settings& settings, const MenuLists& lists, float px, float py) {
  // Taken out before the hit test, so every click disarms, even one that misses. Clicking delete
  // on row 2 arms it; clicking delete on row 3 then arms row 3 and deletes nothing; a second click
  // there goes through.
  const std::optional<MenuAction> armed = std::exchange(menu.pending_confirm, std::nullopt);
  const ClickRect* hit = hit_test_menu(menu, px, py);
  if (!hit) return command(K::NoCommand);
  const ClickRect clicked = *hit;  // the dispatch may change the page, not the recorded list
  if (needs_two_clicks(menu, clicked.action) && !(armed && menu_action_eq(*armed, clicked.action))) {
    menu.pending_confirm = clicked.action;
    return command(K::NoCommand);
  }
  // The button's place is kept for the list that the dispatch below opens, since the action itself
  // carries no position.
  if (clicked.action.id == menu_action::LanguageList)
    menu.language_anchor = ScreenRect{clicked.x, clicked.y, clicked.w, clicked.h};
  return dispatch_menu_action(menu, settings, lists, clicked.action);
}

}  // namespace vt
