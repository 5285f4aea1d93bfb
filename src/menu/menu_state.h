#pragma once
// The spine of the menus: the page being shown, the action every clickable menu
// element carries, the rectangles a drawn page leaves for the next frame's hit
// test, the deferred command an action may need from the main routine, and the
// menu state that lives for the whole run.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/campaign_doc.h"
#include "campaign/progress.h"
#include "menu/lobby_view.h"
#include "menu/achievements.h"
#include "platform/camera.h"

namespace vt {

enum class PageKind : std::uint8_t {
  Main = 0,
  Pause = 1,
  Settings = 2,
  NewGame = 3,
  KeyCapture = 4,
  Saves = 5,
  CampaignMap = 6,
  CampaignManager = 7,
  Briefing = 8,
  TextPage = 9,
  Login = 10,
  Account = 11,
  Lobby = 12,
  Bestiary = 13,
  Achievements = 14,
};

// A page with the data its kind carries; fields a kind does not use stay at their
// defaults and play no part in equality.
struct Page {
  PageKind kind = PageKind::Main;
  // 1 when opened from the main page (Settings, KeyCapture, Saves, Lobby, Bestiary,
  // Achievements); on Briefing its origin: 0 the campaign map, 1 a running mission.
  std::uint8_t opener = 0;
  std::uint8_t mode = 0;     // Saves: 1 save, 0 load
  std::uint64_t index = 0;   // Settings and Bestiary: tab; KeyCapture: action; Briefing: mission
  std::uint32_t level = 1;   // Bestiary
  std::uint64_t entry = 1;   // Bestiary
};

inline Page page_of(PageKind kind) { return Page{.kind = kind}; }
inline Page settings_page(std::uint8_t opener, std::uint64_t tab) {
  return Page{.kind = PageKind::Settings, .opener = opener, .index = tab};
}

// Equal kinds with equal carried data; two absent pages are equal.
bool menu_page_eq(const std::optional<Page>& a, const std::optional<Page>& b);

// The action ids (0 to 85) of the menu's clickable elements.
namespace menu_action {
enum : std::uint32_t {
  ContinueGame = 0, ResumeGame, OpenNewGame, LoadGame, SaveGame, OpenSettings, OpenHelp, ToMainMenu, Back,
  SettingsTab, OptionStep, MapWidth, MatchSize, ToggleSurface, MapHeight, Difficulty, StartGame, CaptureKey,
  ResetKeys, SaveNamed, SaveEntry, DeleteSave, ScrollList, SaveFile, LoadFile, RenameSave, OpenCampaignMap,
  OpenCampaignEditor, CampaignNew, CampaignOpen, CampaignSave, MissionAdd, MissionDelete, EditCampaignName,
  EditMissionTitle, EditMissionGoals, EditMissionNext, EditMissionBranches, EditMissionScript, CampaignStart,
  MissionSelect, OpenBriefing, StartMission, ShowBriefing, ProjectLink, CreditLink1, CreditLink2, FocusField,
  SubmitLogin, OpenAccount, Standalone, ChangePassword, Logout, CreateUser, UserEntry, OpenLobby, JoinByCode,
  JoinMatch, CreateMatch, CoopMissionPrev, CoopMissionNext, CoopCreate, CoopSource, CoopStart, CoopSolo,
  TakeSide, SetSideAi, SetSideTeam, GoldTarget, SendGold, ToggleReady, StartMatch, ResumeMatch, AbortMatch,
  LeaveMatch, ChatSend, OpenBestiary, OpenAchievements, HallTab, StartTutorial, BestiaryTab, BestiaryStep,
  BestiaryEntry, BestiaryRank, LanguageList, BackToEditor,
  Count,
  None = 0xFFFFFFFFu,
};
}  // namespace menu_action

// An action id with its two arguments; each id uses at most these two.
struct MenuAction {
  std::uint32_t id = menu_action::None;
  std::int32_t a = 0;   // direction, amount
  std::uint64_t b = 0;  // index, tab, mission, field
};

// Equal ids with equal arguments, counting only the arguments that the id uses.
bool menu_action_eq(const MenuAction& x, const MenuAction& y);

struct ClickRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  MenuAction action;
};

struct LanguageEntryRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  std::string code;
};

// What an action leaves for the main routine to carry out, numbered 0 to 59.
// 17 to 28 belong to the campaign manager's buttons, which are never dispatched.
enum class AppCommandKind : std::uint8_t {
  NoNetCommand = 0, NoCommand, RunContinue, RunResume, RunNewFreeGame, RunLoad, RunSave, RunHelp,
  RunLeaveToTitle, RunSettingsChanged, RunSaveToFile, RunLoadFromFile, RunCloudUpload, RunCloudLoad,
  RunCloudDelete, RunRenamePrompt, RunStartBuiltinMission,
  RunCreditLink1 = 29, RunCreditLink2, RunStartTutorial, RunBackToEditor, RunProjectLink,
  NetLogin, NetLogout, NetListUsers, NetChangePassword, NetCreateUser, NetUserEntry, NetStandalone,
  NetFieldHint, NetRelayConnect, NetJoin, NetCreate, NetCoopBuiltin, NetCoopDocument, NetCoopStart,
  NetCoopSolo, NetTakeSide, NetSetAi, NetSetTeam, RunSendGold, NetReady, NetStart, NetResume, NetAbort,
  NetLeave, NetChat, NetFocusHint,
};

// A command with its payload; which fields a kind reads is named at each kind's
// producer.
struct AppCommand {
  AppCommandKind kind = AppCommandKind::NoCommand;
  std::string text{};              // a name, a code, a chat line, an old password
  std::string text2{};             // a password
  std::optional<std::string> id{}; // a cloud save's id
  std::uint64_t number = 0;        // a mission, a field
  std::uint8_t side = 0;
  std::int32_t amount = 0;         // gold; -1 is all of it
  std::uint8_t team = 0;
  bool flag = false;
  std::optional<CampaignDoc> doc{};  // NetCoopStart: the co-op document, when one is played
};

// The members the network command handler carries out: 0, 34 to 51 and 53 to 59.
bool is_net_command(AppCommandKind kind);

// A finger dragged over a page scrolls it: every 32s pixels of drag are one step,
// dragging down scrolls up. Takes this frame's movement and keeps the remainder.
struct MenuDrag {
  std::optional<std::uint64_t> touch;  // the finger being followed
  float last_y = 0.0f;
  float rest = 0.0f;  // pixels not yet turned into a step
};
struct MenuState {
  std::optional<Page> page = page_of(PageKind::Main);
  std::vector<ClickRect> click_rects;
  std::optional<MenuAction> pending_confirm;
  std::vector<LanguageEntryRect> language_rects;
  bool language_open = false;
  ScreenRect language_anchor;
  std::uint64_t language_scroll = 0;
  std::uint64_t language_rows = 0;
  std::string language_code;
  std::uint64_t match_size = 128;
  std::uint32_t focus = 0;
  std::array<std::string, 4> text_fields;
  std::string save_name;
  std::uint64_t list_scroll = 0;
  std::uint64_t list_rows = 1;
  std::optional<std::uint64_t> running_mission;
  Progress progress;
  std::uint64_t campaign_sel = 0;
  CampaignDoc campaign = default_campaign_doc();  // the campaign manager's document
  // The validation of `campaign` the campaign page shows, taken when the page first
  // draws the document: a long document is not checked again every frame. Whoever
  // changes `campaign` clears it (set_menu_campaign does both).
  std::optional<std::vector<std::string>> campaign_problems;
  bool coop_use_doc = false;
  bool coop_generated = false;
  std::uint64_t coop_mission = 0;
  std::uint64_t coop_doc_mission = 0;
  std::vector<std::uint8_t> gold_targets;
  std::uint64_t gold_target = 0;
  bool autosave_exists = false;
  bool in_network_match = false;
  bool from_editor = false;
  bool import_pending = false;
  bool hall_tab = false;
  Profile profile_view;  // the profile as the achievements page shows it
  std::string text_title, text_body;
  bool text_resumes = false;  // the text page retells a running mission: its button resumes, not starts
  std::optional<std::string> page_message;
  MenuDrag drag;
  // The lobby page: the lobby client's snapshot, the generated co-op campaign, and the
  // stored next mission of the document's co-op run (the main routine fills these while
  // the page shows); the menu's campaign document is `campaign` above.
  LobbyView lobby_view;
  std::optional<CampaignDoc> coop_doc;
  std::optional<std::uint64_t> coop_resume;
};

MenuState new_menu_state();

// The Back and Esc transition: closes the language list, moves to the page the
// current one returns to (with `opener` as its first data byte and tab 5 where a
// tab is carried) and returns it.
std::optional<Page> menu_back(MenuState& menu, std::uint8_t opener);

// One wheel step (-1 up, +1 down) on the open language list or the page's list.
// `languages` is the length of the language list.
void menu_scroll(MenuState& menu, std::int32_t step, std::size_t languages);

void open_login_page(MenuState& menu);
void open_lobby_page(MenuState& menu, std::uint8_t opener);
void open_saves_page(MenuState& menu, std::uint8_t mode, std::uint8_t opener, std::string proposed_name);

// The wheel steps (each -1 or +1) for a drag of dy pixels at scale s.
std::int32_t drag_scroll_steps(MenuDrag& drag, float dy, float s);

// The opener byte of a page opened now: kept on Settings and KeyCapture, 1 on
// Main, else 0.
std::uint8_t current_opener(const MenuState& menu);

// The main routine draws the HUD behind this page.
bool hud_behind_page(const Page& page);

// Whether the page of this kind is the one showing.
inline bool on_page(const MenuState& menu, PageKind kind) { return menu.page && menu.page->kind == kind; }

// Makes `doc` the campaign manager's document, to be validated afresh.
inline void set_menu_campaign(MenuState& menu, CampaignDoc doc) {
  menu.campaign = std::move(doc);
  menu.campaign_problems.reset();
}

}  // namespace vt
