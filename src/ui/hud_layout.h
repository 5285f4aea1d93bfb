#pragma once
// The in-game HUD's record across frames and its palette. draw_hud writes where
// every clickable part was drawn into HudLayout; the next frame's hit test reads
// only this record and the world, so what is drawn and what is clicked agree.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/research.h"
#include "platform/batch.h"
#include "platform/camera.h"
#include "platform/gl_texture.h"

namespace vt {

inline constexpr Color HUD_PANEL_FILL{0.06f, 0.04f, 0.05f, 1.0f};
inline constexpr Color HUD_PANEL_BORDER{0.62f, 0.52f, 0.36f, 1.0f};
inline constexpr Color HUD_PALE{0.9f, 0.86f, 0.78f, 1.0f};
inline constexpr Color HUD_GOLD{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr Color HUD_RED{0.95f, 0.3f, 0.3f, 1.0f};
inline constexpr Color HUD_TITLE{0.95f, 0.8f, 0.4f, 1.0f};
inline constexpr Color HUD_DIM{0.6f, 0.56f, 0.5f, 1.0f};
inline constexpr Color HUD_BLUE{0.5f, 0.75f, 1.0f, 1.0f};
inline constexpr Color HUD_MANA{0.7f, 0.45f, 1.0f, 1.0f};
inline constexpr Color HUD_WOOD{0.78f, 0.56f, 0.32f, 1.0f};
inline constexpr Color HUD_WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// A side's colour in texts (chat lines, the gold target) for sides 0..4; others are pale.
inline constexpr Color SIDE_TEXT_COLOURS[5] = {
    {1.0f, 0.85f, 0.45f, 1.0f}, {0.85f, 0.55f, 0.25f, 1.0f}, {0.35f, 0.95f, 0.4f, 1.0f},
    {0.4f, 0.6f, 1.0f, 1.0f},   {0.85f, 0.75f, 0.3f, 1.0f},
};
inline Color side_text_colour(std::optional<std::uint8_t> side) {
  return side && *side < 5 ? SIDE_TEXT_COLOURS[*side] : HUD_PALE;
}

// One line of the info box about the thing under the pointer; the first is the title.
struct HoverLine {
  std::string text;
  Color colour;
};

struct FeedEntry {
  std::string key;
  std::vector<std::string> args;
  double time = 0.0;      // when it was last said
  std::uint32_t said = 1;  // how often it was said, repeats within a few seconds included
};

struct ChatLine {
  std::string name;
  std::string text;
  std::optional<std::uint8_t> side;
  double time = 0.0;
};

// A rectangle with a text, written by screens that take text entry.
struct TextEntry {
  ScreenRect rect;
  std::string text;
};

enum class HudButtonKind : std::uint8_t {
  Category, Tool, Menu, Overview, Master, Talent, UnitRow, Scroll, FallenTab, NextGoldTarget, SendGold,
};

struct HudButton {
  ScreenRect rect;
  HudButtonKind kind = HudButtonKind::Category;
  std::uint8_t byte_arg = 0;
  std::int32_t int_arg = 0;
  std::uint64_t id_arg = 0;
};

// A button of the end screen and what a press on it asks the frame loop for.
enum class EndButtonKind : std::uint8_t { NewGame, Retry, Leave };
struct EndButton {
  ScreenRect rect;
  EndButtonKind kind = EndButtonKind::NewGame;
};

// The end screen's co-op state, set by the frame loop every frame.
inline constexpr std::uint8_t END_COOP_GUEST = 0, END_COOP_HOST = 1, END_SOLO = 2;

// Where the help overlay was opened, which its last line names: a new game it
// greets, the game it was called up over, or a menu page it returns to.
enum class HelpOpener : std::uint8_t { NewGame, Game, Menu };

struct HudLayout {
  std::optional<std::uint64_t> locked_tool;
  bool panel_open = false;
  std::uint64_t open_category = 0;  // index into CATEGORY_TOOLS
  bool tip_hold = false;
  std::uint64_t tip_slot = 0;
  double tip_time = 0.0;
  std::vector<FeedEntry> feed;
  std::vector<ChatLine> chat_lines;
  std::string chat_input;
  std::vector<ScreenRect> panel_rects;
  std::vector<std::uint8_t> minimap_pixels;
  std::uint16_t minimap_w = 0, minimap_h = 0;
  std::vector<EndButton> end_buttons;
  std::vector<TextEntry> text_entries;
  std::vector<HudButton> buttons;
  std::optional<Texture> minimap_texture;
  std::optional<std::pair<ScreenRect, std::uint8_t>> chat_all_rect, chat_team_rect;
  Tool selected_tool;
  // The last slap of the hand for the cursor: kind 1 a creature, 2 a hero; start time.
  std::optional<std::pair<std::uint8_t, double>> hand_gesture;
  std::uint64_t gold_target = 0;
  std::uint64_t list_scroll = 0;
  std::optional<ScreenRect> chat_send_rect;
  double minimap_refresh_t = 0.0;
  ScreenRect minimap_rect;
  ScreenRect goals_rect;
  std::uint64_t text_scroll = 0;  // the language picker's first row shown
  std::uint64_t log_scroll = 0;   // lines the open chat's log is scrolled back
  std::optional<ScreenRect> log_rect;  // the message log's panel, when it is drawn
  std::optional<ScreenRect> overview_rect;
  std::optional<ScreenRect> talents_rect;
  float top_bar_h = 0.0f;
  bool hidden = false;  // the help overlay is up
  HelpOpener help_opener = HelpOpener::Game;
  std::string pause_key;  // the bound pause key's name, written by draw_hud for the pause box
  bool overview_open = false;
  bool master_open = false;
  bool fallen_tab = false;
  bool text_entry_mode = false;
  bool chat_open = false;
  bool chat_team = false;
  // Set by the frame loop every frame for the end screen: the co-op role
  // (END_*), whether the co-op run has a next mission and whether it was asked
  // for, and whether the match is a mission of the built-in campaign (only its
  // last mission ends with the epilogue), or the tutorial (which leads to the
  // story campaign when won, else to the title menu).
  std::uint8_t end_mode = END_SOLO;
  bool coop_next = false;
  bool coop_next_requested = false;
  bool builtin_campaign = false;
  bool tutorial = false;
};

// The panels that show one match's state (the tool panel with its held tooltip,
// the creature overview, the talents) close when that match ends or another
// replaces it: left open they would show a finished match, or greet the next one.
inline void close_match_panels(HudLayout& layout) {
  layout.panel_open = false;
  layout.tip_hold = false;
  layout.overview_open = false;
  layout.fallen_tab = false;
  layout.master_open = false;
  layout.list_scroll = 0;
}

// A point lies inside when x <= px <= x + w and y <= py <= y + h.
inline bool rect_contains(const ScreenRect& r, float px, float py) {
  return r.x <= px && px <= r.x + r.w && r.y <= py && py <= r.y + r.h;
}

}  // namespace vt
