/*
 * Lays out and draws the settings page in cells of 12s by 16s, where s is the screen's scale, and
 * records a click rectangle for each control beside the code that draws it. settings_frame
 * measures the frame, and the tabs, option rows and key list are all placed from it. Drawing only
 * reads the settings. An option's rectangle carries the row within its tab, and step_settings_row
 * turns tab and row into an option through the same tables that the drawing reads, so the two
 * agree as long as they are given the same tab.
 */
#include "menu/settings_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/num.h"
#include "base/utf8.h"
#include "i18n/i18n.h"
#include "menu/keys.h"
#include "menu/setting_options.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

constexpr Color IDLE_TAB_FILL{0.1f, 0.07f, 0.07f, 1.0f};
constexpr Color KEY_ROW_HIGHLIGHT{0.25f, 0.16f, 0.08f, 1.0f};

// Widths go by characters, not bytes, so an accented letter counts as one cell.
float char_count(std::string_view text) { return static_cast<float>(utf8_length(text)); }

// The page's frame in whole cells, centred.
struct SettingsFrame {
  float x = 0.0f, y = 0.0f;
  std::int32_t cols = 0, rows = 0;
};

SettingsFrame settings_frame(const MenuScreen& screen) {
  const float cw = 12.0f * screen.s, ch = 16.0f * screen.s;
  SettingsFrame f;
  // Two cells are left free and the frame stops growing at 66 columns. With s = 2 a 1280 wide
  // screen holds 53 cells of 24, so the frame takes 51 and starts at x = 24, after the 28 left on
  // each side is rounded down to a whole cell.
  f.cols = std::min(sat_cast<std::int32_t>(std::floor(screen.w / cw)) - 2, 66);
  f.rows = std::min(sat_cast<std::int32_t>(std::floor(screen.h / ch)) - 2, 34);
  f.x = std::max(0.0f, std::floor((screen.w - cw * static_cast<float>(f.cols)) / 2.0f / cw) * cw);
  f.y = std::max(0.0f, std::floor((screen.h - ch * static_cast<float>(f.rows)) / 2.0f / ch) * ch);
  return f;
}

// The tabs stand in a row from 24s inside the frame's left edge, 12s apart. A row
// that would run past 24s inside the right edge (long labels in some languages)
// takes its labels at half size.
void draw_tabs(MenuState& menu, const UiFont& font, const MenuScreen& screen, const SettingsFrame& f, std::uint64_t tab) {
  const float s = screen.s;
  std::array<std::string, SETTING_TABS.size()> labels;
  float full_row = 12.0f * s * static_cast<float>(labels.size() - 1);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    labels[i] = tr(SETTING_TABS[i]);
    full_row += 24.0f * s + 12.0f * s * char_count(labels[i]);
  }
  // At 66 columns 744s are free; the gaps and the padding of six tabs take 204s, which leaves room
  // for 45 full-size characters in all labels together. Half size shrinks only the letters, not
  // the padding or the gaps.
  const bool half = full_row > 12.0f * s * static_cast<float>(f.cols) - 48.0f * s;
  const float cell = half ? 6.0f * s : 12.0f * s;
  float x = f.x + 24.0f * s;
  const float y = f.y + 24.0f * s, h = 32.0f * s;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const float w = 24.0f * s + cell * char_count(labels[i]);
    const bool current = i == tab;
    ui_fill({x, y, w, h}, current ? MENU_HOVER_FILL : IDLE_TAB_FILL);
    ui_outline({x, y, w, h}, 2.0f, current || pointer_in(screen, x, y, w, h) ? MENU_GOLD : MENU_BRONZE);
    draw_text(font, labels[i], x + 12.0f * s, std::floor(y + (half ? 12.0f : 8.0f) * s), cell / 6.0f,
              current ? MENU_GOLD : MENU_PALE);
    menu.click_rects.push_back(ClickRect{x, y, w, h, MenuAction{menu_action::SettingsTab, 0, i}});
    x += w + 12.0f * s;
  }
}

void draw_option_rows(MenuState& menu, const UiFont& font, const MenuScreen& screen, const SettingsFrame& f,
                      const Settings& settings, std::uint64_t tab) {
  const float s = screen.s, list_top = f.y + 80.0f * s;
  // The value block is 216s wide, so it ends 36s inside the right edge, matching the inset of the
  // labels on the left.
  const float vx = f.x + 12.0f * s * static_cast<float>(f.cols) - 252.0f * s;
  for (std::uint64_t r = 0; r < SETTING_TAB_ROWS[tab]; ++r) {
    // The tab must be below 5, which draw_settings_page checks. Tab 1, row 2 reads entry 6 + 2 = 8
    // of SETTING_ROWS, which is option 6.
    const std::uint8_t option = SETTING_ROWS[SETTING_TAB_START[tab] + r];
    const float y = list_top + 40.0f * s * static_cast<float>(r);
    draw_text(font, tr(SETTING_LABELS[option]), f.x + 36.0f * s, std::floor(y + 8.0f * s), 2.0f * s, MENU_PALE);
    // The language row has one wide button in place of the arrows, and skipping the rest also
    // keeps it from recording step rectangles.
    if (option == 0) {
      draw_language_button(menu, font, screen, vx, y, 216.0f * s);
      continue;
    }
    // Two arrows of 30s and the 156s between them fill the 216s block, so the right arrow starts
    // at 186s.
    const float aw = 30.0f * s, ah = 32.0f * s, rx = vx + 186.0f * s;
    text_button(font, s, {vx, y, aw, ah}, "<", pointer_in(screen, vx, y, aw, ah), MENU_BRONZE);
    text_button(font, s, {rx, y, aw, ah}, ">", pointer_in(screen, rx, y, aw, ah), MENU_BRONZE);
    // A value wider than the 156s between the arrows (a track's title, a long
    // translation) drops to half size, and past that ends in an ellipsis.
    const FittedLabel value = fit_label(option_value_text(option, settings), 156.0f * s, s);
    draw_text(font, value.text, vx + (216.0f * s - 6.0f * value.scale * char_count(value.text)) / 2.0f,
              std::floor(y + 16.0f * s - 4.0f * value.scale), value.scale, MENU_BRIGHT);
    // The action holds the row r, not the option id; the id has to be looked up again with the
    // tab.
    menu.click_rects.push_back(ClickRect{vx, y, aw, ah, MenuAction{menu_action::OptionStep, -1, r}});
    menu.click_rects.push_back(ClickRect{rx, y, aw, ah, MenuAction{menu_action::OptionStep, 1, r}});
    // A click on the value itself steps forward, like the right arrow.
    menu.click_rects.push_back(ClickRect{vx + aw, y, 156.0f * s, ah, MenuAction{menu_action::OptionStep, 1, r}});
  }
}

void draw_keys_tab(MenuState& menu, const UiFont& font, const MenuScreen& screen, const SettingsFrame& f,
                   const Settings& settings) {
  const float s = screen.s, list_top = f.y + 80.0f * s;
  const std::vector<BindAction> actions = bindable_actions();
  // Rounded up so that the left column takes the odd entry: 27 actions give 14 and 13.
  const std::uint64_t half = (actions.size() + 1) / 2;
  // The 11 rows kept back are the five above the list and six below it for the hint and the
  // buttons. At least one entry shows on a tiny screen.
  const auto visible = static_cast<std::uint64_t>(std::max(1, f.rows - 11));
  const std::uint64_t shown = std::min(visible, half);
  menu.list_rows = shown;
  // `shown` is at most `half`, so the unsigned subtraction cannot wrap. The clamp must come before
  // the scroll is read below, or a list that now fits more rows would leave empty ones at its end.
  menu.list_scroll = std::min(menu.list_scroll, half - shown);
  const std::uint64_t scroll = menu.list_scroll;
  // The six columns taken off are 72s: a margin of 24s on each side and 24s between the columns.
  const float colw = 12.0f * s * static_cast<float>(f.cols - 6) / 2.0f;
  for (std::uint64_t i = 0; i < actions.size(); ++i) {
    // The list fills the left column first: with half = 14, entry 15 is row 1 of the right column.
    // Both columns scroll together.
    const std::uint64_t c = i / half, r = i % half;
    if (r < scroll || r >= scroll + shown) continue;
    const float ix = f.x + 24.0f * s + static_cast<float>(c) * (colw + 24.0f * s);
    const float iy = list_top + 16.0f * s * static_cast<float>(r - scroll);
    const ScreenRect rect{ix, iy - 2.0f, colw, 16.0f * s - 2.0f};
    if (pointer_in(screen, rect.x, rect.y, rect.w, rect.h)) ui_fill(rect, KEY_ROW_HIGHLIGHT);
    const std::string key = "[" + std::string(key_name(key_binding(settings.keys, actions[i]))) + "]";
    const float k = char_count(key);
    draw_text(font, key, ix + colw - 12.0f * s * k - 6.0f * s, iy, 2.0f * s, MENU_BRIGHT);
    // What the key leaves free, less 6s at each side, is the label's room. With a 360s column and
    // "[W]" that is 312s, or 26 characters; it never drops below 4.
    const auto fit = std::max<std::int64_t>(4, sat_cast<std::int64_t>(std::floor((colw - 12.0f * s * k - 12.0f * s) / (12.0f * s))));
    const std::string label = bind_action_label(actions[i]);
    draw_text(font, utf8_prefix(label, static_cast<std::size_t>(fit)), ix + 6.0f * s, iy, 2.0f * s, MENU_PALE);
    // i is the position in bindable_actions(), not the visible row, so scrolling does not change
    // which action it names.
    menu.click_rects.push_back(ClickRect{rect.x, rect.y, rect.w, rect.h, MenuAction{menu_action::CaptureKey, 0, i}});
  }
  const float right = f.x + 12.0f * s * static_cast<float>(f.cols) - 24.0f * s;
  // Shown only when the list overflows: scroll 3 with 10 of 14 rows visible reads "4-13/14".
  if (visible < half) {
    const std::string pos = std::to_string(scroll + 1) + "-" + std::to_string(scroll + shown) + "/" + std::to_string(half);
    draw_text(font, pos, right - text_width(pos, s), list_top - 19.2f * s, s, MENU_DIM);
  }
  draw_text(font, tr("set.keys_hint"), f.x + 24.0f * s, list_top + 16.0f * s * static_cast<float>(shown) + 8.0f * s, s,
            MENU_DIM);
  const std::string reset = tr("set.reset_keys");
  const float bw = text_width(reset, 2.0f * s) + 48.0f * s, bh = 32.0f * s;
  const float by = f.y + 16.0f * s * static_cast<float>(f.rows - 4);
  text_button(font, s, {right - bw, by, bw, bh}, reset, pointer_in(screen, right - bw, by, bw, bh), MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{right - bw, by, bw, bh, MenuAction{menu_action::ResetKeys}});
}

}  // namespace

bool step_settings_row(Settings& settings, std::uint64_t tab, std::uint64_t row, std::int32_t direction) {
  // Both tests run before the tables are indexed; the keys tab, number 5, is turned away by the
  // first.
  if (tab >= SETTING_TAB_ROWS.size() || row >= SETTING_TAB_ROWS[tab]) return false;
  step_option(SETTING_ROWS[SETTING_TAB_START[tab] + row], settings, direction);
  return true;
}

void draw_settings_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Settings& settings,
                        std::uint64_t tab) {
  const float s = screen.s;
  const SettingsFrame f = settings_frame(screen);
  draw_titled_frame(font, f.x, f.y, f.cols, f.rows, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL, tr("menu.settings"),
                    MENU_GOLD);
  draw_tabs(menu, font, screen, f, tab);
  // This bound protects the table lookups in draw_option_rows. A tab number past the keys tab
  // draws only the frame, the tabs and Back.
  if (tab < SETTING_TAB_ROWS.size()) draw_option_rows(menu, font, screen, f, settings, tab);
  else if (tab == SETTING_TAB_COUNT - 1) draw_keys_tab(menu, font, screen, f, settings);
  const std::string back = tr("menu.back");
  const float bx = f.x + 24.0f * s, by = f.y + 16.0f * s * static_cast<float>(f.rows - 4);
  const float bw = 12.0f * s * char_count(back) + 72.0f * s, bh = 32.0f * s;
  text_button(font, s, {bx, by, bw, bh}, back, pointer_in(screen, bx, by, bw, bh), MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{bx, by, bw, bh, MenuAction{menu_action::Back}});
}

}  // namespace vt
