// uishot PAGE OUT.png [--lang CODE] [--size WxH] [--seed N] [--pixel-rows R]:
// builds the sample world of the seed (the title's demo world for pages over the
// title), runs it three seconds, sets the page's HUD state, draws one frame
// off-screen through the game's own frame drawing (render_frame, with the pointer
// where the page puts it) and writes it as a PNG. Then it checks the text from the
// draw log: a glyph off the screen, on the border of the frame it stands in
// (captions excepted), over another line's text, or drawn without a glyph of the
// font is printed with its line, and so is a HUD whose top bar wraps to a second
// line; then the tool exits 1. `uishot --list` prints the pages. --pixel-rows sets the
// height of the pixel look's virtual screen (0 = off, the default).
//
// uishot --all-pages --all-langs DIR [--size WxH] ...: every page of the table in
// every language, in one process (window, art, render cache and the two starting
// worlds made once; each page from a fresh copy of its world). The shots are only
// logged, not drawn; besides the checks above, a line left in English where the
// language has a text of its own, or showing a raw text key, is a fault. Each fault
// is printed as one line, the faulty shots are drawn for real into DIR as
// PAGE-LANG.png, and the tool exits 1 when there was any. Without --all-langs the
// pages are shot in the --lang language.
//
// Needs a display (run it under xvfb-run on a headless machine). New pages go into
// PAGES: a set-up function and one row.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "shot_support.h"
#include "app/app_state.h"
#include "app/overlays.h"
#include "app/render_frame.h"
#include "app/frame_loop.h"
#include "app/match_start.h"
#include "app/mission_start.h"
#include "campaign/campaign_run.h"
#include "campaign/builtin_mission_doc.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "editor/map.h"
#include "editor/mod.h"
#include "editor/pages.h"
#include "game/step.h"
#include "game/units.h"
#include "game/rules.h"
#include "base/num.h"
#include "base/utf8.h"
#include "economy/research.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "menu/achievements.h"
#include "menu/menu_frame.h"
#include "menu/saves_page.h"
#include "mapgen/sample_world.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/os.h"
#include "platform/png.h"
#include "platform/window.h"
#include "render3d/cam.h"
#include "render3d/chunk_cache.h"
#include "render3d/editor_overlay.h"
#include "render3d/picking.h"
#include "render3d/pointer_overlay.h"
#include "render3d/render_cache.h"
#include "render3d/texture_set.h"
#include "render3d/unit_smoothing.h"
#include "render3d/world_3d.h"
#include "storage/settings.h"
#include "ui/draw_log.h"
#include "ui/hover_info.h"
#include "ui/hud.h"
#include "ui/hud_layout.h"
#include "ui/tool_info.h"
#include "ui/language_audit.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace {

using namespace vt;

constexpr double RUN_SECONDS = 3.0;
constexpr float STEP = 1.0f / 60.0f;

// What a page sets before its frame is drawn: the main routine's state (menu,
// HUD, world) and where the pointer stands (UI pixels; NO_TOUCH for nowhere).
struct PageSetup {
  AppState& app;
  UiPoint& pointer;
  bool& touch;
  const std::function<void()>& lay_out;  // draws the HUD once, unlogged, to learn where things are
  const HudAssets& assets;

  // The pointer on a point of the world (x, height, y).
  void point_at(glm::vec3 world) const {
    const Input& in = input();
    const glm::vec2 at = project_to_window(app.camera, world, {in.width, in.height});
    const float f = ui_pixel_factor();
    pointer = {at.x * f, at.y * f};
  }
  void point_at_unit(const Ent& unit) const { point_at({unit.spawn_pos.first, 0.3f, unit.spawn_pos.second}); }
};

struct ShotPage {
  std::string_view name;
  std::string_view about;
  void (*set_up)(PageSetup&);
  bool title_battle = false;  // drawn over the title screen's demo battle, not the sample world
  bool english_by_design = false;  // shows English whatever the language: not checked for it
};

void hud_page(PageSetup&) {}

// The rooms panel open and the pointer on the lair's button.
void hud_tools_page(PageSetup& p) {
  p.app.hud.panel_open = true;
  p.app.hud.open_category = 2;
  p.lay_out();
  for (const HudButton& b : p.app.hud.buttons)
    if (b.kind == HudButtonKind::Tool && b.id_arg == 3) p.pointer = {b.rect.x + b.rect.w / 2.0f, b.rect.y + b.rect.h / 2.0f};
}

// The towers panel of a side that has not researched the cannon, the pointer on it.
void hud_greyed_tooltip_page(PageSetup& p) {
  Game& game = p.app.game;
  game.known.assign(TOOL_COUNT, true);
  game.known[15] = false;
  game.researchable.assign(TOOL_COUNT, true);
  p.app.hud.panel_open = true;
  p.app.hud.open_category = 3;
  p.lay_out();
  for (const HudButton& b : p.app.hud.buttons)
    if (b.kind == HudButtonKind::Tool && b.id_arg == 15) p.pointer = {b.rect.x + b.rect.w / 2.0f, b.rect.y + b.rect.h / 2.0f};
}

// A mission with every kind of goal, some met.
void hud_goals_page(PageSetup& p) {
  MissionState m;
  m.goals = {{GoalKind::Shards, 0}, {GoalKind::Heart, 0}, {GoalKind::KillAll, 0}, {GoalKind::Loot, 5000},
             {GoalKind::Towers, 0}, {GoalKind::Survive, 5}, {GoalKind::Rivals, 0}, {GoalKind::Springs, 2},
             {GoalKind::Freed, 3}};
  m.shards = 3;
  Game& game = p.app.game;
  game.mission = m;
  game.shards_taken = 1;
  game.gate_hp = 1234.0f;
  game.loot = 1800.0f;
  game.wave = 7;
  // Heroes of the last wave still on the attack: the Survive line says how many.
  for (int i = 0; i < 12; ++i)
    spawn_unit(game, CreatureKind::Knight, true, static_cast<float>(game.map.core.x + 8 + i % 4) + 0.5f,
               static_cast<float>(game.map.core.y + i / 4) + 0.5f, 1);
}

// A mission's current objective (the tutorial's longest) over a KillAll goal whose
// heroes are still to come, and the feed telling of a dig mark out of reach, said
// for five marks in a row, and of a mark refused on rock.
void hud_objective_page(PageSetup& p) {
  MissionState m;
  m.goals = {{GoalKind::KillAll, 0}};
  m.heroes_due = true;
  Game& game = p.app.game;
  game.mission = m;
  game.objective = tr("tut.obj6");  // the longest objective of the tutorial
  p.app.hud.feed = {{"msg.script_objective", {tr("tut.obj6")}, 1.0}, {"msg.dig_unreachable", {}, 2.0, 5},
                    {"msg.dig_rock", {}, 2.5}, {"hint.mark_unreachable", {}, 2.8}, {"msg.mark_attack", {}, 3.0}};
}

// The info box about a worker under the pointer.
void hud_info_page(PageSetup& p) {
  for (const Ent& u : p.app.game.ents)
    if (u.alive && !u.hero && u.kind == CreatureKind::Worker && u.side == p.app.game.local_side) {
      p.point_at_unit(u);
      return;
    }
}

// Messages of the game, chat lines of three sides, and the chat open with a long line typed.
void hud_chat_page(PageSetup& p) {
  HudLayout& hud = p.app.hud;
  hud.feed = {{"goal.survive", {"5"}, 1.0}, {"goal.loot", {"5000"}, 2.0}, {"hall.kills", {"3"}, 2.5}};
  hud.chat_lines = {{"Morgra", tr("goal.rivals"), 2, 1.5}, {"Vex", tr("talent.all"), 3, 2.8}};
  hud.chat_open = true;
  hud.chat_input = tr("hall.empty") + " " + tr("ov.hint");
}

void hud_talents_page(PageSetup& p) {
  p.app.hud.master_open = true;
  p.app.game.talents.xp = 2000.0f;
  p.app.game.talents.lv = {1, 1, 0, 0};  // one point free: every branch offers its "+"
}

void hud_overview_page(PageSetup& p) {
  p.app.hud.overview_open = true;
  p.lay_out();
  for (const HudButton& b : p.app.hud.buttons)
    if (b.kind == HudButtonKind::UnitRow) {
      p.pointer = {b.rect.x + b.rect.w / 2.0f, b.rect.y + b.rect.h / 2.0f};
      break;
    }
}

// The fallen tab with more entries than fit.
void hud_fallen_page(PageSetup& p) {
  p.app.hud.overview_open = true;
  p.app.hud.fallen_tab = true;
  for (std::uint32_t i = 0; i < 14; ++i)
    p.app.game.hall.push_back(Fallen{.kind = CreatureKind::Ogre, .name = 1000 + 77 * i, .level = 1 + i % 9,
                                 .kills = i % 3, .bane = static_cast<std::uint8_t>(i % 5), .time = 60.0f * i + 7.5f});
}

// A match at its fullest for the HUD: the top bar's longest values (a million gold
// in a big treasury, the wage bill and the army of a hundred level-10 creatures, a
// full hand, three rivals, the gate, a time limit, a wave, the longest research name
// of the language) and a full feed of long messages, the newest the refusal of a
// tool the mission does not offer, said twelve times.
void fullest_match(PageSetup& p) {
  Game& game = p.app.game;
  MissionState m;
  m.goals = {{GoalKind::Towers, 0}, {GoalKind::KillAll, 0}, {GoalKind::Loot, 100000}};
  m.time_limit = 36000.0f;
  m.heart = true;
  m.waves = true;
  game.mission = m;
  game.time = 1.0f;
  game.gold = 1000000.0f;
  game.wood = 99999.0f;
  game.mana = 9999.0f;
  game.springs = 60;
  game.counts[ROOM_TREASURY] = 1996;
  game.counts[ROOM_LAIR] = 100;
  game.counts[4] = 9;  // Library tiles (room kind 4): research is shown
  game.wave = 98;
  game.wave_timer = 599.0f;
  game.payday = 599.0f;
  game.weather.level = 1.0f;
  game.weather.shown = 3;
  game.rivals.clear();
  for (std::uint8_t side : {2, 3, 4}) {
    Rival rival;
    rival.side = side;
    game.rivals.push_back(rival);
  }
  const TilePos c = game.map.core;
  game.hand.clear();
  for (std::uint32_t i = 0; i < 100; ++i) {
    const std::uint32_t id = spawn_unit(game, CreatureKind::Ogre, false, static_cast<float>(c.x) + 1.5f + static_cast<float>(i % 10) * 0.1f,
                                        static_cast<float>(c.y) + 4.5f, 10);
    if (game.hand.size() < 8) game.hand.push_back(id);
  }
  // The research group shows the first open entry of the order: make it the one
  // whose name is longest in this language.
  std::size_t longest = 0;
  for (std::size_t row = 0; row < RESEARCH_ORDER.size(); ++row)
    if (utf8_length(tool_info(TOOL_LIST[RESEARCH_ORDER[row].tool]).name) >
        utf8_length(tool_info(TOOL_LIST[RESEARCH_ORDER[longest].tool]).name))
      longest = row;
  game.known.assign(TOOL_COUNT, true);
  game.researchable.assign(TOOL_COUNT, true);
  game.known[RESEARCH_ORDER[longest].tool] = false;
  p.app.hud.feed = {{"tut.obj5", {}, 1.0}, {"tut.slap", {}, 1.5}, {"hint.punch_where", {}, 2.0},
                    {"msg.portal_short", {}, 2.5}, {"msg.tool_locked", {}, 2.9, 12}};
}
void hud_full_page(PageSetup& p) { fullest_match(p); }
template <std::uint64_t Category>
void hud_full_tools_page(PageSetup& p) {
  fullest_match(p);
  p.app.hud.panel_open = true;
  p.app.hud.open_category = Category;
}
void hud_full_overview_page(PageSetup& p) {
  fullest_match(p);
  p.app.hud.overview_open = true;
}
void hud_full_talents_page(PageSetup& p) {
  fullest_match(p);
  p.app.hud.master_open = true;
}

// The full feed with the pointer on the Dig button: its tooltip stands over the feed.
void hud_full_tooltip_page(PageSetup& p) {
  fullest_match(p);
  p.lay_out();
  for (const HudButton& b : p.app.hud.buttons)
    if (b.kind == HudButtonKind::Category && b.id_arg == 0) p.pointer = {b.rect.x + b.rect.w / 2.0f, b.rect.y + b.rect.h / 2.0f};
}
// A paused match with the talents panel open: the pause box keeps off its title.
void pause_talents_page(PageSetup& p) {
  fullest_match(p);
  p.app.hud.master_open = true;
  p.app.game.paused = true;
}

void title_page(PageSetup& p) { p.app.menu.page = page_of(PageKind::Main); }

// The title with the language list open under its button.
void title_languages_page(PageSetup& p) {
  MenuState& menu = p.app.menu;
  menu.page = page_of(PageKind::Main);
  const HudScreen screen = current_hud_screen();
  const auto s = static_cast<float>(screen.s);
  menu.language_open = true;
  menu.language_anchor = {std::max(0.0f, screen.w - 228.0f * s), 16.0f * s, 216.0f * s, 32.0f * s};
}

void pause_page(PageSetup& p) { p.app.menu.page = page_of(PageKind::Pause); }

// The login page after a failed login, and on a server without accounts.
void login_page(PageSetup& p) {
  p.app.cloud.pending.reset();
  p.app.menu.page = page_of(PageKind::Login);
  p.app.menu.text_fields[0] = "ann";
  p.app.menu.text_fields[1] = "secret";
  p.app.menu.page_message = tr("cloud.err_net");
}
void login_setup_page(PageSetup& p) {
  p.app.cloud.pending.reset();
  p.app.menu.page = page_of(PageKind::Login);
  p.app.cloud.setup = true;
  p.app.menu.page_message = tr("login.err_invalid");
}

// The account page of a plain user, and of an admin with more users than fit.
void account_page(PageSetup& p) {
  p.app.menu.page = page_of(PageKind::Account);
  p.app.cloud.session = Session{"t", "ann", false};
  p.app.menu.page_message = tr("cloud.err_net");
}
void account_admin_page(PageSetup& p) {
  p.app.menu.page = page_of(PageKind::Account);
  p.app.cloud.session = Session{"t", "root", true};
  for (const char* name : {"root", "ann", "bartholomew", "cy", "dagny", "eero", "fenna", "gudrun", "hal", "ines"})
    p.app.cloud.users.push_back({name, std::string_view(name) == "root"});
  p.app.menu.pending_confirm = MenuAction{menu_action::UserEntry, 0, 2};
}

// The offline lobby, and a room with seats, open matches and chat as a relay would report.
void lobby_page(PageSetup& p) {
  p.app.menu.page = Page{.kind = PageKind::Lobby, .opener = 1};
  p.app.menu.page_message = tr("net.status_offline");
}
// The offline lobby's answer to "Co-op campaign", its longest message.
void lobby_coop_offline_page(PageSetup& p) {
  p.app.menu.page = Page{.kind = PageKind::Lobby, .opener = 1};
  p.app.menu.page_message = tr("net.coop_create_offline");
}
void lobby_room_page(PageSetup& p) {
  p.app.menu.page = Page{.kind = PageKind::Lobby, .opener = 1};
  LobbyClient lobby;
  lobby.connected = true;
  lobby.display_name = "ann";
  lobby.room_code = "AB12CD";
  lobby.seated = true;
  lobby.my_side = 0;
  lobby.current_room = LobbyRoom{{{"ann", true, true, false, 0, 0}, {"bob", false, true, false, 2, 1},
                                  {"", false, false, true, 3, 2}, {"", false, false, false, 4, 3}},
                                 7, false, false, false, false};
  for (int i = 0; i < 6; ++i) {
    RoomEntry room;
    room.code = "QX" + std::to_string(1000 + i);
    room.players = static_cast<std::uint64_t>(1 + i % 4);
    room.locked = i % 2 == 1;
    room.playing = i == 3;
    if (i == 1) room.mission = 4;
    if (i == 2) {
      room.doc_name = "The Sunken Halls";
      room.doc_title = "Into the deep water";
    }
    lobby.room_list.push_back(room);
  }
  lobby.chat_lines = {{"bob", true, 2, "ready when you are"}, {"ann", true, 0, "one moment"},
                      {"cy", false, 0, "good luck"}, {"bob", true, 2, "gl hf"}};
  p.app.menu.lobby_view = lobby_view_of(lobby);
}

// The lobby on the league, the first mission won: Continue starts the second.
void lobby_league_page(PageSetup& p) {
  p.app.menu.page = Page{.kind = PageKind::Lobby, .opener = 1};
  p.app.menu.coop_use_doc = p.app.menu.coop_generated = true;
  p.app.menu.coop_doc = coop_campaign();
  p.app.menu.coop_resume = 1;
}

// The pause menu of a network match with allies to send gold to.
void pause_network_page(PageSetup& p) {
  p.app.menu.page = page_of(PageKind::Pause);
  p.app.menu.in_network_match = true;
  p.app.menu.gold_targets = {2, 3};
}

void new_game_page(PageSetup& p) { p.app.menu.page = page_of(PageKind::NewGame); }

// The settings page opened from the title, on one tab.
template <std::uint64_t Tab>
void settings_page(PageSetup& p) {
  p.app.menu.page = Page{.kind = PageKind::Settings, .opener = 1, .index = Tab};
}

// A cloud save list longer than one page: a long name, played times below and
// above an hour, dates of several years.
const CloudSave FIXTURE_SAVES[] = {
    {"s1", "Before the second wave", 1767604980, 128, 96, 1, 425.0},
    {"s2", "A very long name for a savegame that goes on and on", 1735689600, 256, 256, 14, 3725.5},
    {"s3", "Treasury full", 1700000000, 64, 64, 3, 59.9},
    {"s4", "Dwarves at the gate", 1790000000, 160, 128, 8, 7199.0},
    {"s5", "Lair and farm", 1767000000, 96, 64, 0, 0.0},
    {"s6", "Last stand", 1767600000, 224, 192, 22, 36000.0},
    {"s7", "Seventh", 1767610000, 80, 80, 2, 610.0},
    {"s8", "Eighth", 1767620000, 192, 192, 5, 1500.0},
    {"s9", "Ninth", 1767630000, 128, 128, 9, 2400.0},
};

// The fixture list as the cloud client's answered save list.
void offer_fixture_saves(CloudClient& cloud, bool request_in_flight) {
  cloud.saves.assign(std::begin(FIXTURE_SAVES), std::end(FIXTURE_SAVES));
  cloud.saves_listed = true;
  cloud.pending = request_in_flight ? std::optional{CloudRequest::UploadSave} : std::nullopt;
}

// The saves page in save mode: a typed name, the first Overwrite armed, a request
// in flight.
void saves_page(PageSetup& p) {
  p.app.menu.page = Page{.kind = PageKind::Saves, .opener = 0, .mode = 1};
  p.app.menu.save_name = tr_args("saves.default_name", {"4", "2026-01-05 09:03"});
  p.app.menu.pending_confirm = MenuAction{menu_action::SaveEntry, 0, 0};
  offer_fixture_saves(p.app.cloud, true);
}

// The saves page in load mode, the pointer on the second row.
void saves_load_page(PageSetup& p) {
  p.app.menu.page = Page{.kind = PageKind::Saves, .opener = 1, .mode = 0};
  offer_fixture_saves(p.app.cloud, false);
  DrawLog scratch = record_only_log();
  {
    const ScopedDrawLog recording(scratch);
    draw_saves_page(p.app.menu, p.assets.font, current_menu_screen(RUN_SECONDS),
                    SavesView{p.app.cloud.saves, true, false}, 0);
  }
  const ClickRect& load = p.app.menu.click_rects[2];  // the second row's Load
  p.pointer = {load.x - 40.0f, load.y + load.h / 2.0f};
}

// The key prompt for "Camera forward" over the keys tab.
void key_capture_page(PageSetup& p) {
  p.app.menu.page = Page{.kind = PageKind::KeyCapture, .opener = 1, .index = 52};
}

// A finished match with a history for the graph and some counters.
void end_page(PageSetup& p, std::uint8_t state) {
  Game& game = p.app.game;
  game.state = state;
  game.time = 1325.4f;
  game.wave = 6;
  game.stats.c = {12.0f, 0.0f, 3.0f, 418.0f, 55.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 5230.0f, 0.0f};
  game.stats.samples.clear();
  for (int i = 1; i <= 20; ++i) {
    const float t = 66.0f * static_cast<float>(i);
    game.stats.samples.push_back({t, 800.0f + 90.0f * static_cast<float>(i % 7) * static_cast<float>(i),
                                    static_cast<std::uint16_t>(i / 2 + 4), 40.0f * static_cast<float>(i)});
  }
}
void mission_of(Game& game, std::uint64_t index) {
  game.mission = MissionState{};
  game.mission->index = index;
}
void end_victory_page(PageSetup& p) { end_page(p, STATE_WON); }
void end_defeat_page(PageSetup& p) { end_page(p, STATE_LOST); }
void end_mission_page(PageSetup& p) {
  end_page(p, STATE_WON);
  mission_of(p.app.game, 4);
}
// The tutorial won: the story campaign comes next.
void end_tutorial_page(PageSetup& p) {
  end_page(p, STATE_WON);
  mission_of(p.app.game, 0);
  p.app.hud.tutorial = true;
}
// The built-in campaign's last mission won, the pointer on the first button.
void end_epilogue_page(PageSetup& p) {
  end_page(p, STATE_WON);
  mission_of(p.app.game, 29);
  HudLayout& hud = p.app.hud;
  hud.builtin_campaign = true;
  DrawLog scratch = record_only_log();
  {
    const ScopedDrawLog recording(scratch);
    draw_overlays_on(current_hud_screen(), p.app.game, hud, p.assets.font);
  }
  if (!hud.end_buttons.empty()) {
    const ScreenRect r = hud.end_buttons.front().rect;
    p.pointer = {r.x + r.w / 2.0f, r.y + r.h / 2.0f};
  }
}
// A league mission lost beside the partner: its heroes came by script, no wave.
void end_league_page(PageSetup& p) {
  end_page(p, STATE_LOST);
  mission_of(p.app.game, 4);
  p.app.game.mission->waves = false;
  p.app.game.wave = 0;
  p.app.hud.end_mode = END_COOP_HOST;
  p.app.hud.coop_next = true;
}
void end_coop_wait_page(PageSetup& p) {
  end_page(p, STATE_WON);
  mission_of(p.app.game, 4);
  p.app.hud.end_mode = END_COOP_GUEST;
  p.app.hud.coop_next = true;
}

// The info box about a named creature of the player under the pointer: needs,
// mood and wage.
void hover_unit_page(PageSetup& p) {
  Game& game = p.app.game;
  const TilePos c = game.map.core;
  spawn_unit(game, CreatureKind::Ogre, false, static_cast<float>(c.x) + 1.5f, static_cast<float>(c.y) + 4.5f, 4);
  Ent& ogre = game.ents.back();
  ogre.name = 9041;
  ogre.gear = 2;
  ogre.energy = 0.7f;
  ogre.hunger = 0.8f;
  ogre.happy = 0.5f;
  p.point_at_unit(ogre);
}
// The info box about a library tile under the pointer: research now and next.
void hover_tile_page(PageSetup& p) {
  Game& game = p.app.game;
  const TilePos c = game.map.core;
  Tile& t = game.map.t[tile_index(c.x - 2, c.y)];
  t.k = TileKind::Library;
  t.o = Side::Player;
  t.m = true;
  // Four tools still to research, the first a third done.
  game.known.assign(TOOL_COUNT, true);
  game.researchable.assign(TOOL_COUNT, true);
  for (std::size_t row = 3; row < 7; ++row) game.known[RESEARCH_ORDER[row].tool] = false;
  game.research = 100.0f;
  p.point_at({static_cast<float>(c.x) - 1.5f, 0.0f, static_cast<float>(c.y) + 0.5f});
}
void lang_picker_page(PageSetup& p) {
  p.app.lang_pick = true;
  p.app.hud.text_entry_mode = true;
}
void help_page(PageSetup& p) {
  p.app.hud.hidden = true;
  p.app.hud.help_opener = HelpOpener::NewGame;
}
void help_menu_page(PageSetup& p) {
  p.app.hud.hidden = true;
  p.app.hud.help_opener = HelpOpener::Menu;
  p.app.menu.page = page_of(PageKind::Pause);
}
void help_touch_page(PageSetup& p) {
  p.app.hud.hidden = true;
  p.touch = true;
}
void pause_box_page(PageSetup& p) { p.app.game.paused = true; }
// The campaign manager's overview of the demo campaign.
void campaign_manager_page(PageSetup& p) {
  p.app.menu.page = page_of(PageKind::CampaignManager);
  p.app.menu.campaign = demo_campaign();
}
// A profile part of the way: some tiers earned, bars on the others.
void achievements_page(PageSetup& p) {
  p.app.menu.page = Page{.kind = PageKind::Achievements, .opener = 1};
  Profile& v = p.app.menu.profile_view;
  v.totals = {{"heroes", 312.0}, {"dug", 1520.0}, {"gold", 48200.0}, {"minutes", 754.4}, {"wins", 2.0}};
  check_achievements(v, 1772841600);
  unlock_achievement(v, "defeat", 1772841600);
}

// The hall of the fallen with more entries than fit, some without kills.
void hall_page(PageSetup& p) {
  achievements_page(p);
  p.app.menu.hall_tab = true;
  for (std::uint32_t i = 0; i < 24; ++i)
    p.app.menu.profile_view.hall.push_back(Fallen{.kind = static_cast<CreatureKind>(i % 5), .name = 500 + 31 * i,
                                              .level = 1 + i % 10, .kills = i % 3 == 0 ? 0 : i,
                                              .bane = static_cast<std::uint8_t>(i % 7), .when = 1772841600 + 86400ull * i});
}

void bestiary_on(PageSetup& p, std::uint64_t tab, std::uint64_t entry, std::uint32_t level) {
  p.app.menu.page = Page{.kind = PageKind::Bestiary, .opener = 1, .index = tab, .level = level, .entry = entry};
}
void bestiary_page(PageSetup& p) { bestiary_on(p, 0, 3, 6); }
// Shot with --size 720x800, the window is too narrow for the list and the
// browser shows.
void bestiary_narrow_page(PageSetup& p) { bestiary_on(p, 1, 11, 4); }
void bestiary_tower_page(PageSetup& p) { bestiary_on(p, 2, 19, 3); }
void bestiary_ranks_page(PageSetup& p) { bestiary_on(p, 3, 9, 1); }

// The campaign map part of the way: six missions done, the seventh open.
void campaign_map_page(PageSetup& p) {
  p.app.menu.page = page_of(PageKind::CampaignMap);
  p.app.menu.progress.done.assign(6, true);
}

// Mission 8 from the campaign map, with new tools and a carry from mission 7.
void briefing_page(PageSetup& p) {
  p.app.menu.page = Page{.kind = PageKind::Briefing, .opener = 0, .index = 7};
  p.app.menu.progress.done.assign(7, true);
  p.app.menu.progress.carry.resize(7);
  p.app.menu.progress.carry[6].emplace();
  p.app.menu.progress.carry[6]->creatures.resize(4);
  p.app.menu.progress.carry[6]->gold = 2350.0f;
}

// The league's second mission ("The River Post") as it starts: its knight towers
// ringed on the minimap through the fog, the goal line naming where they stand.
void hud_league_towers_page(PageSetup& p) {
  CampaignDoc doc = coop_campaign();
  const auto it = std::ranges::find_if(doc.missions, [](const MissionDoc& m) { return m.key == "c02"; });
  if (it == doc.missions.end()) return;
  const auto index = static_cast<std::uint64_t>(it - doc.missions.begin());
  if (!start_league_match(p.app, std::move(doc), index, 11, {})) return;
  p.app.pending_text.reset();
}

// A document mission's story, longer than the page.
// The goals panel's briefing of the generated league's first mission: its story,
// objective and goals on the text page over the match.
void goals_briefing_page(PageSetup& p) {
  CampaignDoc doc = coop_campaign();
  const std::uint64_t first = cycle_match_doc_mission(doc.missions, 0, 0);
  if (!start_league_match(p.app, std::move(doc), first, 11, {})) return;
  p.app.pending_text.reset();
  show_running_briefing(p.app);
}
void text_page_page(PageSetup& p) {
  p.app.menu.page = page_of(PageKind::TextPage);
  p.app.menu.text_title = tr("camp.m07.title");
  p.app.menu.text_body = tr("camp.m07.story") + "\n\n" + tr("camp.m13.story") + "\n\n" + tr("camp.m20.story");
}
// The editor's map page on a built-in mission's map with three zones, the Zones tool
// in use and the pointer over the map.
void editor_map_page(PageSetup& p) {
  CampaignDoc doc;
  doc.name = "Shot";
  doc.missions.push_back(builtin_mission_doc(0, {}));
  EditorState state = new_editor_state(doc, "en");
  state.map = open_map_edit(mission_map_world(state.doc.missions[0], 0));
  // Three zones around the core, where the view opens.
  const auto cx = static_cast<float>(state.map->game.map.core.x), cy = static_cast<float>(state.map->game.map.core.y);
  ZoneDoc rect, circle, tiles;
  rect.name = "keep";
  rect.shape = "rect";
  rect.from = ZonePoint{cx - 4.0f, cy - 3.0f};
  rect.to = ZonePoint{cx + 6.0f, cy + 5.0f};
  circle.name = "spring";
  circle.shape = "circle";
  circle.at = ZonePoint{cx + 9.0f, cy - 2.0f};
  circle.radius = 3.0f;
  tiles.name = "path";
  tiles.shape = "tiles";
  const auto tx = static_cast<std::int32_t>(cx), ty = static_cast<std::int32_t>(cy);
  tiles.tiles = std::vector<ZoneTile>{{tx - 2, ty + 8}, {tx - 1, ty + 8}, {tx, ty + 8}, {tx, ty + 9}, {tx + 1, ty + 9}};
  state.doc.missions[0].zones = {rect, circle, tiles};
  state.map->category = MapToolCategory::Zones;
  state.map->selected_zone = 1;
  show_map_page(state, 0);
  const Cam cam = state.map->camera;
  p.app.editor = std::move(state);
  const Input& in = input();
  const glm::vec2 at = project_to_window(cam, {cam.tx + 3.0f, 0.0f, cam.tz + 2.0f}, {in.width, in.height});
  p.pointer = {at.x * ui_pixel_factor(), at.y * ui_pixel_factor()};
}
// The editor's campaign page on the demo campaign's graph, the pointer on a card.
void editor_campaign_page(PageSetup& p) {
  p.app.editor = new_editor_state(demo_campaign(), current_language());
  p.pointer = {200.0f * static_cast<float>(ui_scale()), 200.0f * static_cast<float>(ui_scale())};
}
// The editor's mission page on a demo campaign mission, tab `Tab` (the second mission
// has the random map whose generator rows the Map tab shows; the first one has the
// triggers of every kind that the Scripts tab lists).
template <std::uint64_t Tab, std::uint64_t Mission = 0>
void editor_mission_page(PageSetup& p) {
  p.app.editor = new_editor_state(demo_campaign(), current_language());
  p.app.editor->page = editor_page::Mission{Mission};
  p.app.editor->mission_tab = Tab;
}
// The block editor on the demo campaign's "research" trigger: a loop whose condition
// compares a variable, with blocks inside, beside the Logic palette with the longest
// block names; the pointer on its first block shows that block's help under the script.
void editor_blocks_page(PageSetup& p) {
  EditorState state = new_editor_state(demo_campaign(), current_language());
  const std::vector<TriggerDoc>& triggers = state.doc.missions[0].scripts.triggers;
  const auto research = std::ranges::find(triggers, "research", &TriggerDoc::name);
  open_block_script(state.blocks);
  state.blocks.category = static_cast<std::uint64_t>(std::ranges::find(PALETTE_CATEGORIES, "logic") - PALETTE_CATEGORIES.begin());
  state.page = editor_page::Script{ScriptSlot::Trigger, static_cast<std::uint64_t>(research - triggers.begin()), 0};
  const auto s = static_cast<float>(ui_scale());
  p.pointer = {600.0f * s, 51.2f * s + 24.0f * s};
  // A row takes the height it wrapped to in the frame before: one unlogged frame first.
  {
    DrawLog scratch = record_only_log();
    const ScopedDrawLog recording(scratch);
    ui_begin_frame(state.ui, input(), p.pointer, virtual_screen_for(ui_window(), ui_pixel_factor()));
    script_page(state, p.assets.font, std::get<editor_page::Script>(state.page), RUN_SECONDS);
  }
  p.app.editor = std::move(state);
}
// The editor's open/template chooser over the campaign page.
void editor_chooser_page(PageSetup& p) {
  p.app.editor = new_editor_state(demo_campaign(), "en");
  p.app.editor->chooser_open = true;
}
void spectator_page(PageSetup& p) {
  p.app.game.lockstep = 0;
  p.app.game.out_sides = {p.app.game.local_side};
}

// The demo campaign's first mission test-played with every debug switch on: its
// zones and the walkers' paths in the world, the read-outs over a frame-time
// history with slow frames, and the script window with variables and a log whose
// newest line raises the alarm.
void debug_page(PageSetup& p) {
  AppState& app = p.app;
  CampaignDoc doc = demo_campaign();
  replace_world(app, start_editor_mission(doc.missions, 0, 7));
  for (double t = 0.0; t < RUN_SECONDS; t += STEP) update_game(app.game, STEP);
  ease_unit_positions(app.game.ents, 1.0f);
  // Wide enough for the den, the vault and the border line, all of them explored.
  app.camera.zoom = 34.0f;
  app.camera.tx += 3.0f;
  app.game.map.explored.assign(app.game.map.t.size(), 1);
  const std::uint64_t missions = doc.missions.size();
  app.played_doc = PlayedDoc{std::move(doc), new_campaign_run(missions, 1767600000000), 0};
  app.test_play = true;
  Settings& set = app.settings;
  set.debug_fps = set.debug_frame_time = set.debug_ping = set.debug_trigger_zones = set.debug_path_lines = true;
  app.fps_avg = 58.7f;
  app.ms_avg = 17.4f;
  for (std::size_t i = 0; i < app.frame_ms.size(); ++i) app.frame_ms[i] = i % 17 == 5 ? 41.0f : i % 9 == 2 ? 24.5f : 16.1f;
  app.frame_ms_index = 23;
  if (!app.game.script) app.game.script.emplace();
  ScriptState& script = *app.game.script;
  script.vars["gold_goal"] = 2000.0;
  script.vars["waves_left"] = 3.0;
  script.vars["ratio"] = 0.25;
  script.log.push_back({1.0f, "den"});
  script.log.push_back({2.5f, "vault"});
  script.log.push_back({2.9f, "!core under attack"});
}

constexpr ShotPage PAGES[] = {
    {"hud", "the HUD over the world", hud_page},
    {"hud-tools", "the rooms panel open, a room's tooltip under the pointer", hud_tools_page},
    {"hud-goals", "the goals panel of a mission with every goal kind", hud_goals_page},
    {"hud-greyed-tooltip", "the towers panel, the tooltip of a tower not yet researched", hud_greyed_tooltip_page},
    {"hud-objective", "the longest objective over a goal still waiting for its heroes, marks out of reach", hud_objective_page},
    {"hud-info", "the info box about the thing under the pointer", hud_info_page},
    {"hud-chat", "messages, chat lines and the open chat bar", hud_chat_page},
    {"hud-talents", "the master talents panel", hud_talents_page},
    {"hud-overview", "the creature overview, a row under the pointer", hud_overview_page},
    {"hud-fallen", "the hall of the fallen in the creature overview", hud_fallen_page},
    {"hud-full", "the top bar's longest values and a full feed", hud_full_page},
    {"hud-full-rooms", "the longest values and a full feed with the rooms panel open", hud_full_tools_page<2>},
    {"hud-full-spells", "the longest values and a full feed with the spells panel open", hud_full_tools_page<5>},
    {"hud-full-overview", "the longest values and a full feed with the creature overview open", hud_full_overview_page},
    {"hud-full-talents", "the longest values and a full feed with the talents panel open", hud_full_talents_page},
    {"hud-full-tooltip", "the longest values and a full feed, the Dig button's tooltip over the feed", hud_full_tooltip_page},
    {"pause-talents", "the pause box of a paused match with the talents panel open", pause_talents_page},
    {"title", "the title menu over the demo battle", title_page, true},
    {"title-languages", "the title menu with the language list open", title_languages_page, true},
    {"pause", "the pause menu", pause_page},
    {"pause-network", "the pause menu of a network match with its gold row", pause_network_page},
    {"new-game", "the new-game page", new_game_page},
    {"login", "the login page after a failed login", login_page},
    {"login-setup", "the login page of a server without accounts", login_setup_page},
    {"account", "the account page of a plain user", account_page},
    {"account-admin", "the account page of an admin, a delete button armed", account_admin_page},
    {"lobby", "the offline lobby", lobby_page},
    {"lobby-coop-offline", "the offline lobby's answer to Co-op campaign", lobby_coop_offline_page},
    {"lobby-room", "a lobby room with seats, open matches and chat", lobby_room_page},
    {"lobby-league", "the lobby on the league with a mission to continue", lobby_league_page},
    {"settings-sound", "the settings page: language and sound", settings_page<0>},
    {"settings-camera", "the settings page: camera", settings_page<1>},
    {"settings-graphics", "the settings page: graphics", settings_page<2>},
    {"settings-game", "the settings page: game", settings_page<3>},
    {"settings-debug", "the settings page: debug", settings_page<4>},
    {"settings-keys", "the settings page: the key list", settings_page<5>},
    {"key-capture", "the key prompt over the key list", key_capture_page},
    {"saves", "the cloud saves page in save mode, one entry armed, a request in flight", saves_page},
    {"saves-load", "the cloud saves page in load mode, the pointer on a row", saves_load_page},
    {"end-victory", "the end screen of a won free game, with its graph", end_victory_page},
    {"end-defeat", "the end screen of a lost free game", end_defeat_page},
    {"end-mission", "the end screen of a won mission", end_mission_page},
    {"end-tutorial", "the end screen of the won tutorial", end_tutorial_page},
    {"end-epilogue", "the story campaign's last mission won, a button under the pointer", end_epilogue_page},
    {"end-league", "the result panel of a lost league mission", end_league_page},
    {"end-coop-wait", "the co-op guest waiting for the host's next mission", end_coop_wait_page},
    {"hover-unit", "the info box about a creature under the pointer", hover_unit_page},
    {"hover-tile", "the info box about a library tile under the pointer", hover_tile_page},
    {"lang-picker", "the language picker of the first start", lang_picker_page, false, true},
    {"help", "the help overlay", help_page},
    {"help-menu", "the help overlay opened from the pause menu", help_menu_page},
    {"help-touch", "the help overlay in touch mode", help_touch_page},
    {"campaign-manager", "the campaign manager's overview of the demo campaign", campaign_manager_page},
    {"pause-box", "the pause box of a paused match", pause_box_page},
    {"spectator", "the banner of a lockstep match the local master has lost", spectator_page},
    {"achievements", "the achievements page of a profile part of the way", achievements_page},
    {"hall", "the hall of the fallen with more entries than fit", hall_page},
    {"bestiary", "the bestiary: the Shadow Mage at level 6", bestiary_page},
    {"bestiary-narrow", "the bestiary on the Paladin; with --size 720x800 the browser shows", bestiary_narrow_page},
    {"bestiary-tower", "the bestiary: the cannon tower at level 3", bestiary_tower_page},
    {"bestiary-ranks", "the bestiary: the rank of level 10", bestiary_ranks_page},
    {"text-page", "the text page with a document mission's story", text_page_page},
    {"goals-briefing", "the goals panel's briefing of a league mission", goals_briefing_page},
    {"hud-league-towers", "the league's River Post as it starts: its towers ringed, where they stand", hud_league_towers_page},
    {"campaign-map", "the campaign map with six missions done", campaign_map_page},
    {"briefing", "the briefing of mission 8 from the campaign map", briefing_page},
    {"debug", "a test-played demo mission with every debug display on", debug_page},
    {"editor-map", "the campaign editor's map page: a built-in mission's map with three zones", editor_map_page},
    {"editor-chooser", "the campaign editor's open/template chooser", editor_chooser_page},
    {"editor-campaign", "the campaign editor's card graph of the demo campaign", editor_campaign_page},
    {"editor-mission-general", "the campaign editor's mission page: General", editor_mission_page<0>},
    {"editor-mission-goals", "the campaign editor's mission page: Goals", editor_mission_page<1>},
    {"editor-mission-map", "the campaign editor's mission page: Map", editor_mission_page<2, 1>},
    {"editor-mission-scripts", "the campaign editor's mission page: Scripts, a trigger of every kind", editor_mission_page<3>},
    {"editor-blocks", "the campaign editor's block editor on the demo's research trigger", editor_blocks_page},
};

using vt::tools::parse_number;

int fail(const std::string& message) {
  std::fprintf(stderr, "uishot: %s\n", message.c_str());
  return 2;
}

// A world as a page starts from: built and run once, copied for every page.
struct StartWorld {
  Game game;
  Cam camera;
  MapSize size;
};
struct StartWorlds {
  StartWorld sample, title;
};

StartWorld run_start(Game game, Cam camera) {
  const MapSize size = MAP_SIZE;
  for (double t = 0.0; t < RUN_SECONDS; t += STEP) update_game(game, STEP);
  return {std::move(game), camera, size};
}

StartWorlds build_start_worlds(std::uint32_t seed) {
  NewWorld title = title_world(seed);
  StartWorld title_start = run_start(std::move(title.game), title.camera);
  Game sample = generate_sample_world(SampleWorldOptions{
      .seed = seed, .width = 64, .height = 64, .dwarves = true, .wilds = true, .surface = true, .rivers = true});
  const Cam camera = opening_cam(sample.map);
  return {run_start(std::move(sample), camera), std::move(title_start)};
}

// What every shot shares: the art and the render cache, made once for the window.
struct ShotKit {
  TextureSet textures;
  RenderCache cache;
};

// One page's frame: what its interface drew (the world's labels left out) and,
// when drawn for real, its picture.
struct Shot {
  DrawLog log;
  RgbaImage image;
  std::int32_t top_bar_rows = 0;  // of the HUD's cells; 0 where no HUD was drawn
};

// Draws a page from a fresh copy of its world in the current language. With `draw`
// false nothing reaches the screen and only the log is filled.
Shot shoot(const ShotPage& page, const StartWorlds& worlds, ShotKit& kit, bool draw) {
  const StartWorld& start = page.title_battle ? worlds.title : worlds.sample;
  set_map_size(start.size.w, start.size.h);
  AppState app;
  app.game = start.game;
  app.camera = start.camera;
  app.textures = kit.textures;
  app.render_cache = std::move(kit.cache);
  if (draw) invalidate_chunks(app.render_cache.chunks);  // the last page's world may differ in any tile
  app.settings.language = current_language();
  app.settings_view = app.settings;
  app.menu.page.reset();
  const HudAssets assets{UiFont{&app.textures.glyphs, app.textures.font}, app.textures.terrain_atlas};
  UiPoint pointer = NO_TOUCH;
  bool touch = false;
  const std::function<void()> lay_out = [&] {
    DrawLog scratch = record_only_log();
    const ScopedDrawLog recording(scratch);
    draw_hud_on(current_hud_screen(), app.hud, app.game, assets, app.camera, app.settings, {}, RUN_SECONDS);
  };
  PageSetup setup{app, pointer, touch, lay_out, assets};
  page.set_up(setup);

  // The pointer stands where the page put it, for the HUD, the menus and the cursor alike.
  TOUCH_MODE = touch;
  const float f = ui_pixel_factor();
  const glm::vec2 mouse{pointer.x / f, pointer.y / f};
  TOUCH_POS = touch ? pointer : NO_TOUCH;
  if (!touch) place_pointer(mouse.x, mouse.y);
  // Labels over the world (health bars) follow their units off the screen; only the
  // interface's text is checked. The world is drawn first, so its labels lead the log.
  // The editor's map page draws its own world; its other pages draw none.
  const bool editor_world = app.editor && app.editor->map && std::holds_alternative<editor_page::Map>(app.editor->page);
  std::size_t world_glyphs = 0;
  if (!app.editor || editor_world) {
    DrawLog world = record_only_log();
    const ScopedDrawLog recording(world);
    if (editor_world) draw_world_3d(app.render_cache, app.editor->map->game, app.textures, app.editor->map->camera, RUN_SECONDS, EditorOverlay{});
    else draw_world_3d(app.render_cache, app.game, app.textures, app.camera, RUN_SECONDS, PointerOverlay{});
    world_glyphs = world.glyphs.size();
  }
  Shot shot;
  shot.log.draw = draw;
  {
    const ScopedDrawLog recording(shot.log);
    if (app.editor) {
      Input in = input();
      in.mouse_x = mouse.x;
      in.mouse_y = mouse.y;
      editor_frame(app, in, STEP, RUN_SECONDS);
    } else {
      render_frame(app, mouse, touch, RUN_SECONDS);
    }
  }
  std::vector<LoggedGlyph>& glyphs = shot.log.glyphs;
  const std::size_t dropped = std::min(world_glyphs, glyphs.size());
  glyphs.erase(glyphs.begin(), glyphs.begin() + static_cast<std::ptrdiff_t>(dropped));
  for (LoggedRect& r : shot.log.rects) r.glyphs_before = r.glyphs_before > dropped ? r.glyphs_before - dropped : 0;
  const bool hud_drawn = !app.editor && !app.menu.page && !app.hud.hidden && !app.lang_pick;
  if (hud_drawn) shot.top_bar_rows = sat_cast<std::int32_t>(std::round(app.hud.top_bar_h / (16.0f * static_cast<float>(ui_scale()))));
  end_ui_pass();
  if (draw) shot.image = read_pixels();
  kit.cache = std::move(app.render_cache);
  return shot;
}

// Every fault of a shot's text: out of its place or without its glyph, a top bar
// of more than one line, and, with an audit, left in English or showing a raw key.
std::vector<TextFault> shot_faults(const Shot& shot, const LanguageAudit* audit) {
  const HudScreen screen = current_hud_screen();
  std::vector<TextFault> faults = check_logged_text(shot.log, screen.w, screen.h);
  if (shot.top_bar_rows > 3)
    faults.push_back({"", {0.0f, 0.0f, screen.w, 16.0f * static_cast<float>(screen.s * shot.top_bar_rows)},
                      "of the top bar: " + std::to_string(shot.top_bar_rows - 2) + " lines"});
  if (audit) std::ranges::move(check_logged_language(shot.log, *audit), std::back_inserter(faults));
  return faults;
}

std::expected<void, std::string> write_png(const std::string& path, const RgbaImage& image) {
  const std::vector<std::uint8_t> png = encode_png(image);
  auto written = os::write_file_synced(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  if (!written) return std::unexpected("cannot write " + path + ": " + written.error());
  return {};
}

void print_fault(std::string_view prefix, const TextFault& f) {
  std::printf("uishot: %.*stext %s at %g, %g: %s\n", static_cast<int>(prefix.size()), prefix.data(), f.why.c_str(),
              static_cast<double>(f.rect.x), static_cast<double>(f.rect.y), f.text.c_str());
}

struct Options {
  const ShotPage* page = nullptr;    // one page, or
  bool all_pages = false;            // every page of the table,
  std::string out;                   // to this PNG, or into this folder (the faulty shots only)
  std::vector<std::string> langs{"en"};
  int width = 1280, height = 800;
  std::uint32_t seed = 1;
  std::uint32_t pixel_rows = 0;
};

constexpr const char* USAGE =
    "usage: uishot PAGE OUT.png [--lang CODE] [--size WxH] [--seed N] [--pixel-rows R]\n"
    "       uishot --all-pages [--all-langs] DIR [--lang CODE] [--size WxH] [--seed N] [--pixel-rows R]\n"
    "       uishot --list";

std::string parse_options(int argc, char** argv, Options& o) {
  int i = 1;
  if (i < argc && std::string_view(argv[i]) == "--all-pages") {
    o.all_pages = true;
    ++i;
    if (i < argc && std::string_view(argv[i]) == "--all-langs") {
      o.langs.assign(LANGUAGE_CODES.begin(), LANGUAGE_CODES.end());
      ++i;
    }
  } else if (i < argc) {
    for (const ShotPage& page : PAGES)
      if (page.name == argv[i]) o.page = &page;
    if (!o.page) return std::string("no page ") + argv[i] + " (uishot --list)";
    ++i;
  }
  if (i >= argc) return USAGE;
  o.out = argv[i++];
  for (; i < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) return std::string(flag) + " needs a value";
    const std::string_view value = argv[i + 1];
    if (flag == "--lang") {
      o.langs = {std::string(value)};
    } else if (flag == "--size") {
      const std::size_t x = value.find('x');
      if (x == std::string_view::npos || !parse_number(value.substr(0, x), o.width) || !parse_number(value.substr(x + 1), o.height) ||
          o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192)
        return "--size takes WxH, each 64..8192";
    } else if (flag == "--seed") {
      if (!parse_number(value, o.seed)) return "--seed takes a whole number";
    } else if (flag == "--pixel-rows") {
      if (!parse_number(value, o.pixel_rows)) return "--pixel-rows takes a whole number";
    } else {
      return "unknown option " + std::string(flag);
    }
  }
  if (o.pixel_rows > static_cast<std::uint32_t>(o.height)) return "--pixel-rows cannot exceed the height";
  for (const std::string& code : o.langs)
    if (std::ranges::find(LANGUAGE_CODES, code) == LANGUAGE_CODES.end()) return "no language " + code;
  return {};
}

// One page in one language: the picture always, the faults printed.
int shoot_one(const Options& o, const StartWorlds& worlds, ShotKit& kit) {
  choose_language(o.langs.front());
  const Shot shot = shoot(*o.page, worlds, kit, true);
  if (auto written = write_png(o.out, shot.image); !written) return fail(written.error());
  const auto faults = shot_faults(shot, nullptr);
  for (const TextFault& f : faults) print_fault("", f);
  std::printf("uishot: %s, %s, %d x %d, seed %u, pixel rows %u -> %s (%zu text faults)\n", std::string(o.page->name).c_str(),
              o.langs.front().c_str(), o.width, o.height, o.seed, o.pixel_rows, o.out.c_str(), faults.size());
  return faults.empty() ? 0 : 1;
}

// Every page in every language asked for: each shot is only logged and checked; a
// faulty one is drawn once more for its picture in DIR.
int shoot_all(const Options& o, const StartWorlds& worlds, ShotKit& kit) {
  if (auto made = os::make_dirs(o.out); !made) return fail("cannot make " + o.out + ": " + made.error());
  const LangTexts& english = LANGS().languages.front().texts;
  std::size_t fault_count = 0, faulty_shots = 0;
  for (const std::string& code : o.langs) {
    choose_language(code);
    const LanguageAudit audit = make_language_audit(english, LANGS().languages[LANGS().current].texts);
    for (const ShotPage& page : PAGES) {
      const auto faults = shot_faults(shoot(page, worlds, kit, false), page.english_by_design ? nullptr : &audit);
      if (faults.empty()) continue;
      const std::string name = std::string(page.name) + "-" + code;
      for (const TextFault& f : faults) print_fault(name + ": ", f);
      fault_count += faults.size();
      ++faulty_shots;
      const std::string path = o.out + "/" + name + ".png";
      if (auto written = write_png(path, shoot(page, worlds, kit, true).image); !written) return fail(written.error());
    }
  }
  std::printf("uishot: %zu pages in %zu languages, %d x %d, seed %u, pixel rows %u: %zu text faults in %zu shots -> %s\n",
              std::size(PAGES), o.langs.size(), o.width, o.height, o.seed, o.pixel_rows, fault_count, faulty_shots,
              o.out.c_str());
  return fault_count == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--list") {
    for (const ShotPage& page : PAGES) std::printf("%-14s %s\n", std::string(page.name).c_str(), std::string(page.about).c_str());
    return 0;
  }
  Options o;
  if (std::string error = parse_options(argc, argv, o); !error.empty()) return fail(error);

  const StartWorlds worlds = build_start_worlds(o.seed);
  if (auto opened = tools::open_shot_window("uishot", o.width, o.height); !opened) return fail(opened.error());
  auto cache = make_render_cache();
  if (!cache) return fail(cache.error());
  ShotKit kit{make_texture_set(), std::move(*cache)};
  PIXEL_ROWS = o.pixel_rows;

  const int status = o.all_pages ? shoot_all(o, worlds, kit) : shoot_one(o, worlds, kit);

  release_ui_pass();
  release_render_cache(kit.cache);
  destroy_texture_set(kit.textures);
  close_window();
  return status;
}
