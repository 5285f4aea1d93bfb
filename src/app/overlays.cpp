/*
 * Draws what lies over the match picture: the spectator banner, the language picker, the end
 * screen, the help and the pause box. draw_overlays_on chooses among them by game state and layout
 * flags, and Grid gives them a common cell size and centring. HudLayout is shared both ways: the
 * picker writes its click areas and clamped scroll position into it, while the pause box reads the
 * panel rectangles already there. Those rectangles must therefore be filled in before the overlays
 * are drawn.
 */
#include "app/overlays.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/num.h"
#include "base/utf8.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "menu/keys.h"
#include "menu/language_flag.h"
#include "ui/draw_log.h"
#include "ui/end_screen.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {

constexpr Color TEXT{0.9f, 0.86f, 0.78f, 1.0f};
constexpr Color GOLD{0.95f, 0.8f, 0.4f, 1.0f};
constexpr Color MUTED{0.6f, 0.56f, 0.5f, 1.0f};
constexpr Color ALARM{0.95f, 0.3f, 0.3f, 1.0f};
constexpr Color DARK{0.06f, 0.04f, 0.05f, 1.0f};
constexpr Color PANEL{0.05f, 0.03f, 0.04f, 1.0f};
// The alpha of 0.6 leaves the match dimly visible behind the language picker.
constexpr Color VEIL{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color GOAL{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Color BUTTON{0.15f, 0.10f, 0.08f, 1.0f};
constexpr Color BUTTON_HOVERED{0.35f, 0.22f, 0.10f, 1.0f};
constexpr Color OUTLINE{0.62f, 0.52f, 0.36f, 1.0f};
constexpr Color OUTLINE_HOVERED{0.95f, 0.80f, 0.40f, 1.0f};

constexpr std::string_view GAME_TITLE = "Vellorinthas";
// Widths in cells, not pixels, so they hold at every interface scale.
constexpr std::int32_t HELP_MAX_COLS = 74;
constexpr std::int32_t PAUSE_COLS = 24;

constexpr std::string_view TOUCH_ROWS[] = {"help.t_tap", "help.t_drag", "help.t_two", "help.t_long", "help.t_double",
                                           "help.t_tools"};
constexpr std::string_view MOUSE_ROWS[] = {"help.k_left", "help.k_right", "help.k_slap", "help.k_pan", "help.k_rot",
                                           "help.k_reset", "help.k_zoom", "help.k_tools", "help.k_misc", "help.k_misc2"};

// Cells and centring on the 12s x 16s grid of one screen.
struct Grid {
  // Only a reference is held, so the screen must outlive the grid. The members below are
  // initialised in the order they are declared: s has to stay ahead of cw and ch, which are
  // computed from it.
  const HudScreen& screen;
  float s = static_cast<float>(screen.s);
  float cw = 12.0f * s, ch = 16.0f * s;

  std::int32_t cols() const { return sat_cast<std::int32_t>(std::floor(screen.w / cw)); }
  std::int32_t rows() const { return sat_cast<std::int32_t>(std::floor(screen.h / ch)); }
  // Rounds down to a whole cell so that boxes line up with the grid. At s = 2 a cell is 24 wide: a
  // box of 1752 on a screen of 1920 leaves 84 per side, which is 3.5 cells and becomes x = 72. A
  // box wider than the screen starts at 0.
  float centre_x(float width) const { return std::max(0.0f, cw * std::floor((screen.w - width) / 2.0f / cw)); }
  float centre_y(float height) const { return std::max(0.0f, ch * std::floor((screen.h - height) / 2.0f / ch)); }
  void centred_text(const UiFont& font, std::string_view text, float y, float scale, Color colour) const {
    draw_text(font, text, centre_x(text_width(text, scale)), y, scale, colour);
  }
};

// True only in a networked match that is still being played, once the local side is among those
// out. Text entry mode is excluded so that the banner cannot take the language picker's place in
// draw_overlays_on.
bool spectating(const Game& game, const HudLayout& layout) {
  return game.lockstep != LOCKSTEP_LOCAL && std::ranges::find(game.out_sides, game.local_side) != game.out_sides.end() &&
         game.state == STATE_PLAYING && !layout.text_entry_mode;
}

void draw_spectator_banner(const Grid& g, const HudLayout& layout, const UiFont& font) {
  const std::string text = tr("net.spectating");
  const std::int32_t cols = std::min(g.cols(), static_cast<std::int32_t>(utf8_length(text)) + 4);
  const float y = layout.top_bar_h + 8.0f * g.s;
  draw_frame(font, g.centre_x(g.cw * static_cast<float>(cols)), y, cols, 3, 2.0f * g.s, false, ALARM, DARK);
  g.centred_text(font, text, y + g.ch, 2.0f * g.s, ALARM);
}

void draw_language_picker(const Grid& g, HudLayout& layout, const UiFont& font) {
  const float s = g.s, W = g.screen.w, H = g.screen.h;
  ui_fill({0.0f, 0.0f, W, H}, VEIL);
  const std::vector<LanguageEntry> languages = language_list();
  const PickerGrid grid = picker_grid(W, H, g.screen.s, languages.size());
  const float bx = g.centre_x(g.cw * static_cast<float>(grid.box_cols));
  const float by = g.centre_y(g.ch * static_cast<float>(grid.box_rows));
  draw_titled_frame(font, bx, by, grid.box_cols, grid.box_rows, 2.0f * s, true, GOLD, PANEL, tr_in("en", "langsel.title"), GOLD);

  // The click areas are rebuilt at every draw, so they match the buttons as scrolled now.
  layout.text_entries.clear();
  // With 10 rows of which 6 are visible, the scroll stops at 4. The inner max keeps a negative
  // difference from turning into a huge unsigned limit.
  layout.text_scroll = std::min<std::uint64_t>(layout.text_scroll, static_cast<std::uint64_t>(std::max(grid.rows - grid.visible_rows, 0)));
  const auto columns = static_cast<std::size_t>(grid.columns);
  const float button_w = 264.0f * s, button_h = 32.0f * s, pitch = 288.0f * s;
  // The last column has no gap after it, hence the added 24s. At s = 1 with three columns the box
  // is 912 wide: (24 + 912 - 864) / 2 = 36 on the left, and the buttons end at 876, leaving 36 on
  // the right.
  const float left = bx + (24.0f * s + g.cw * static_cast<float>(grid.box_cols) - pitch * static_cast<float>(columns)) / 2.0f;
  const UiPoint pointer = g.screen.pointer;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    // Signed on purpose: rows scrolled off the top become negative and are skipped.
    const auto row = static_cast<std::int64_t>(i / columns) - static_cast<std::int64_t>(layout.text_scroll);
    if (row < 0 || row >= grid.visible_rows) continue;
    const float x = left + static_cast<float>(i % columns) * pitch;
    // A row takes three cells, two for the button and one as a gap, below two cells kept for the
    // frame and its title.
    const float y = by + static_cast<float>(3 * row + 2) * g.ch;
    const ScreenRect r{x, y, button_w, button_h};
    const bool hovered = rect_contains(r, pointer.x, pointer.y);
    ui_fill(r, hovered ? BUTTON_HOVERED : BUTTON);
    ui_outline(r, 2.0f, hovered ? OUTLINE_HOVERED : OUTLINE);
    draw_language_flag(languages[i].code, std::floor(x + 9.0f * s), std::floor(y + 7.0f * s), 2.0f * s);
    const float name_x = x + 45.0f * s;
    // The flag takes the first 45s of the button, which leaves 219s, or 18 whole cells. One is
    // kept free, so 17 characters fit.
    const auto fit = sat_cast<std::int32_t>(std::floor((x + button_w - name_x) / g.cw)) - 1;
    draw_text(font, cut_text(languages[i].name, static_cast<std::size_t>(std::max(fit, 0))), name_x, std::floor(y + 8.0f * s),
              2.0f * s, TEXT);
    log_button({r, languages[i].name, false, hovered, false});
    layout.text_entries.push_back({r, languages[i].code});
  }

  // The hints are drawn at half the size of the names, so two characters fit in a cell. Taking off
  // 8 leaves a margin of two cells on either side.
  const auto hint_chars = static_cast<std::size_t>(std::max(2 * grid.box_cols - 8, 0));
  // With 4 visible rows the buttons end at cell 13, the hints stand at 14.5 and 15.5, and the box
  // is 18 cells high if the screen allows it.
  const float hint_y = by + (static_cast<float>(grid.visible_rows * 3) + 2.5f) * g.ch;
  draw_text(font, cut_text(tr_in("en", "langsel.hint"), hint_chars), bx + 24.0f * s, hint_y, s, MUTED);
  draw_text(font, cut_text(tr_in("de", "langsel.hint"), hint_chars), bx + 24.0f * s, hint_y + g.ch, s, MUTED);
  // The whole screen is entered as a panel, since the veil covers all of it and not just the box.
  layout.panel_rects.push_back({0.0f, 0.0f, W, H});
}

void draw_help(const Grid& g, const UiFont& font, HelpOpener opener) {
  const std::int32_t cols = std::min(g.cols(), HELP_MAX_COLS);
  // Text starts three cells in and the same is kept free on the right: 74 columns give lines of 68
  // characters.
  const auto width = static_cast<std::size_t>(std::max(cols - 6, 0));
  std::vector<HoverLine> lines;
  for (const HelpRow& row : help_rows(g.screen.touch, opener)) {
    // An empty key stands for a blank line and is not looked up as a text.
    if (row.key.empty()) {
      lines.push_back({"", row.colour});
      continue;
    }
    for (const std::string& line : kept_wrap(tr(row.key), width)) lines.push_back({line, row.colour});
  }
  // Two cells above the text and two below it hold the frame and its padding.
  const std::int32_t rows = static_cast<std::int32_t>(lines.size()) + 4;
  const float bx = g.centre_x(g.cw * static_cast<float>(cols)), by = g.centre_y(g.ch * static_cast<float>(rows));
  draw_titled_frame(font, bx, by, cols, rows, 2.0f * g.s, true, GOLD, PANEL, GAME_TITLE, GOLD);
  for (std::size_t j = 0; j < lines.size(); ++j)
    draw_text(font, lines[j].text, bx + 36.0f * g.s, std::floor(g.ch * static_cast<float>(j + 2) + by), 2.0f * g.s,
              lines[j].colour);
}

// Where the pause box stands: a third of the way down unless it would cover the
// title row of a panel left open (the talents panel stands in the middle as well);
// then just above or just below the title row of an open panel, the place nearest
// to the usual one where the box covers no title.
float pause_box_y(const Grid& g, std::span<const ScreenRect> panels, float box_x, float box_w, float box_h) {
  // The title row is the top cell of a panel. The comparisons are strict, so a box that merely
  // touches it covers nothing. For a panel at y = 100 with cells of 16, a box 96 high fits at 4,
  // ending at 100, and at 116. Those are the two places offered per panel below.
  const auto covers_a_title = [&](float y) {
    return std::ranges::any_of(panels, [&](const ScreenRect& p) {
      return y < p.y + g.ch && p.y < y + box_h && box_x < p.x + p.w && p.x < box_x + box_w;
    });
  };
  const float first = 0.35f * g.screen.h;
  std::vector<float> places{first};
  for (const ScreenRect& p : panels) {
    places.push_back(p.y - box_h);
    places.push_back(p.y + g.ch);
  }
  // The free place nearest to where the box usually stands.
  std::optional<float> best;
  // The usual place is listed first and has distance 0, so it wins whenever it is free. On a tie
  // the earlier place stays.
  for (const float y : places)
    if (y >= 0.0f && y + box_h <= g.screen.h && !covers_a_title(y) &&
        (!best || std::abs(y - first) < std::abs(*best - first)))
      best = y;
  // If no place is free, the box goes to the usual one and covers a title after all.
  return best.value_or(first);
}

// The box is 24 cells wide unless its hint needs more: wider up to the screen,
// then the hint wraps and the box grows downwards.
void draw_pause_box(const Grid& g, const UiFont& font, std::span<const ScreenRect> panels, std::string_view bound) {
  const float s = g.s;
  // Drawn without the HUD (which names the bound key) the box names the default key.
  const std::string key(bound.empty() ? key_name(key_binding({}, BindAction::action(NamedAction::Pause))) : bound);
  const std::string title = tr("ui.pause"), hint = tr_args("ui.pause_hint", {key});
  // The title is drawn at twice the size of the hint, so its length counts double. A hint of 40
  // characters and a title of 5 need 40 + 4 = 44 columns.
  const auto needed = static_cast<std::int32_t>(std::max(utf8_length(hint), 2 * utf8_length(title))) + 4;
  // The lower bound of 5 is applied last, so that even on a tiny screen the wrap width cols - 4 is
  // at least 1.
  const std::int32_t cols = std::max(std::min(std::max(PAUSE_COLS, needed), g.cols()), 5);
  const std::vector<std::string> hint_lines = kept_wrap(hint, static_cast<std::size_t>(cols - 4));
  // One cell for the frame, two for the large title and one for the lower frame surround the hint
  // lines, which start 48s, or three cells, down.
  const auto rows = static_cast<std::int32_t>(hint_lines.size()) + 4;
  const float x = g.centre_x(g.cw * static_cast<float>(cols));
  const float y = std::floor(pause_box_y(g, panels, x, g.cw * static_cast<float>(cols), g.ch * static_cast<float>(rows)));
  draw_frame(font, x, y, cols, rows, 2.0f * s, true, GOLD, DARK);
  g.centred_text(font, title, y + g.ch, 4.0f * s, GOLD);
  for (std::size_t i = 0; i < hint_lines.size(); ++i)
    g.centred_text(font, hint_lines[i], y + 48.0f * s + g.ch * static_cast<float>(i), 2.0f * s, MUTED);
}

}  // namespace

// Works out the picker's layout in cells. A 1920 x 1080 screen at s = 2 has 80 x 33 cells; 20
// languages then take 3 columns and 7 rows in a box of 76 x 27, all visible. At a height of 600
// only 18 cells remain, so 4 rows show and the rest is scrolled to.
PickerGrid picker_grid(float w, float h, std::uint32_t s, std::size_t languages) {
  const float fs = static_cast<float>(s);
  const std::int32_t screen_cols = sat_cast<std::int32_t>(std::floor(w / (12.0f * fs)));
  const std::int32_t screen_rows = sat_cast<std::int32_t>(std::floor(h / (16.0f * fs)));
  PickerGrid g;
  // At least one column is kept on a narrow screen, which also keeps the division below from
  // dividing by zero.
  g.columns = std::clamp((screen_cols - 6) / 24, 1, 3);
  g.rows = static_cast<std::int32_t>((languages + static_cast<std::size_t>(g.columns) - 1) / static_cast<std::size_t>(g.columns));
  g.box_cols = std::min(screen_cols, 24 * g.columns + 4);
  g.box_rows = std::min(screen_rows, 3 * g.rows + 6);
  g.visible_rows = std::max((g.box_rows - 6) / 3, 1);
  return g;
}

namespace {
// The overlay's last line by opener, for the mouse and for touch.
constexpr std::string_view HELP_END[][2] = {
    {"help.start", "help.start_touch"},
    {"help.back_game", "help.back_game_touch"},
    {"help.back_menu", "help.back_menu_touch"},
};
}  // namespace

// The opener's numeric value selects the row of HELP_END, so the enum and that table must keep the
// same order.
std::vector<HelpRow> help_rows(bool touch, HelpOpener opener) {
  std::vector<HelpRow> rows = {{"help.goal", GOAL}, {"", TEXT}};
  if (touch)
    for (std::string_view key : TOUCH_ROWS) rows.push_back({key, TEXT});
  else
    for (std::string_view key : MOUSE_ROWS) rows.push_back({key, TEXT});
  rows.insert(rows.end(), {{"", TEXT},
                           {"help.s1", TEXT},
                           {"help.s2", TEXT},
                           {"help.s3", TEXT},
                           {"help.s4", TEXT},
                           {"help.s5", TEXT},
                           {"", TEXT},
                           {"help.font", MUTED},
                           {"", TEXT},
                           {HELP_END[static_cast<std::size_t>(opener)][touch ? 1 : 0], GOLD}});
  return rows;
}

// Cuts through utf8_prefix, so that a letter of several bytes is not split, and returns a copy
// that does not depend on the source text.
std::string cut_text(std::string_view text, std::size_t count) { return std::string(utf8_prefix(text, count)); }

void draw_overlays(const Game& game, HudLayout& layout, const UiFont& font) {
  draw_overlays_on(current_hud_screen(), game, layout, font);
}

void draw_overlays_on(const HudScreen& screen, const Game& game, HudLayout& layout, const UiFont& font) {
  const Grid g{screen};
  // The banner does not return, so a spectator can still get the help or the pause box on top. The
  // picker and the end screen do return and stand alone; the picker comes first and so also shows
  // after a match has ended.
  if (spectating(game, layout)) {
    draw_spectator_banner(g, layout, font);
  } else if (layout.text_entry_mode) {
    draw_language_picker(g, layout, font);
    return;
  } else if (game.state != STATE_PLAYING) {
    draw_end_screen_on(screen, layout, game, font);
    return;
  }
  // The help goes before the pause box, so a paused game with the help open shows the help alone.
  if (layout.hidden) draw_help(g, font, layout.help_opener);
  else if (game.paused) draw_pause_box(g, font, layout.panel_rects, layout.pause_key);
}

}  // namespace vt
