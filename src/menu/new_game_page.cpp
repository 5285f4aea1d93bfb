/*
 * Draws the form for a new free game and computes what a map of the chosen size will hold. Four
 * rows each pair a setting's value with two arrows, and every arrow adds a click rectangle
 * carrying its action to the menu state. Nothing here changes the settings: they arrive const, and
 * the drawing shows whatever they hold in this frame. The forecast line and the opponents' note
 * follow from the same width and height, and the two buttons come last.
 */
#include "menu/new_game_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/num.h"
#include "base/utf8.h"
#include "i18n/i18n.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {

struct Row {
  std::string_view label;
  std::uint32_t action;
  std::int32_t left, right;  // the arrows' arguments
};

constexpr std::array<Row, 4> ROWS = {{
    {"newgame.width", menu_action::MapWidth, -1, 1},
    {"newgame.height", menu_action::MapHeight, -1, 1},
    {"newgame.difficulty", menu_action::Difficulty, -1, 1},
    {"newgame.land", menu_action::ToggleSurface, 1, 1},  // either arrow toggles
}};

std::string row_value(std::size_t row, const Settings& settings) {
  switch (row) {
    case 0: return std::to_string(settings.map_w);
    case 1: return std::to_string(settings.map_h);
    // The cap keeps the key within diff.0 to diff.2, so a stored difficulty of 7 shows the text of
    // 2.
    case 2: return tr("diff." + std::to_string(std::min<std::uint8_t>(settings.difficulty, 2)));
    default: return tr(settings.surface ? "newgame.land1" : "newgame.land0");
  }
}

}  // namespace

// One portal per 4096 tiles, rounded: 128 x 128 gives 16384 / 4096 = 4 portals and 3 caves. Under
// 2048 tiles the quotient rounds to 0; raising it to 1 also keeps the unsigned portals - 1 from
// wrapping.
MapForecast map_forecast(std::uint64_t width, std::uint64_t height) {
  const double area = static_cast<double>(width) * static_cast<double>(height);
  const auto portals = std::max<std::uint64_t>(1, sat_cast<std::uint64_t>(std::round(area / 4096.0)));
  return {portals, portals - 1};
}

void draw_new_game_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Settings& settings) {
  const float s = screen.s, cw = 12.0f * s, ch = 16.0f * s;
  const std::int32_t cols = std::min(sat_cast<std::int32_t>(std::trunc(screen.w / cw)), 48);
  const float width = cw * static_cast<float>(cols);
  // Snaps the frame to the 12s text cell. At s = 1 and w = 800 the 48 columns take 576, half the
  // rest is 112, and x becomes 108.
  const float x = std::max(0.0f, std::floor((screen.w - width) / 2.0f / cw) * cw);
  const float y = std::max(0.0f, std::floor((screen.h - 400.0f * s) / 2.0f / ch) * ch);
  draw_titled_frame(font, x, y, cols, 25, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL, tr("menu.new"), MENU_GOLD);

  for (std::size_t i = 0; i < ROWS.size(); ++i) {
    const Row& row = ROWS[i];
    const float ry = y + (2.0f + 2.5f * static_cast<float>(i)) * ch;
    draw_text(font, tr(row.label), x + 36.0f * s, std::floor(ry + 8.0f * s), 2.0f * s, MENU_PALE);
    const float lx = x + width - 252.0f * s, rx = x + width - 66.0f * s, aw = 30.0f * s, ah = 32.0f * s;
    text_button(font, s, {lx, ry, aw, ah}, "<", pointer_in(screen, lx, ry, aw, ah), MENU_BRONZE);
    text_button(font, s, {rx, ry, aw, ah}, ">", pointer_in(screen, rx, ry, aw, ah), MENU_BRONZE);
    const std::string value = row_value(i, settings);
    const auto n = static_cast<float>(utf8_length(value));
    // A glyph is 6 units wide per scale, so 12 characters just fill 150s at scale 2s; from 13 on
    // the value is drawn at half that size.
    const float g = 12.0f * s * n <= 150.0f * s ? 2.0f * s : s;
    // 216s is the span from the left arrow's left edge to the right arrow's right edge, so the
    // value is centred between both.
    draw_text(font, value, lx + (216.0f * s - 6.0f * g * n) / 2.0f, std::floor(ry + 8.0f * s), g, MENU_BRIGHT);
    menu.click_rects.push_back(ClickRect{lx, ry, aw, ah, MenuAction{row.action, row.left}});
    menu.click_rects.push_back(ClickRect{rx, ry, aw, ah, MenuAction{row.action, row.right}});
  }

  const MapForecast forecast = map_forecast(settings.map_w, settings.map_h);
  draw_text(font, tr_args("newgame.info", {std::to_string(forecast.portals), std::to_string(forecast.caves)}),
            x + 36.0f * s, std::floor(y + 200.0f * s), 2.0f * s, MENU_DIM);

  const bool two = settings.map_w * settings.map_h > ONE_OPPONENT_MAX_TILES;
  // The floor of 1 matters on a narrow screen, where cols - 6 can be negative and would turn into
  // a huge width as size_t.
  const auto lines = kept_wrap(tr(two ? "newgame.opponents2" : "newgame.opponents1"),
                               static_cast<std::size_t>(std::max(cols - 6, 1)));
  for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 2); ++i)
    draw_text(font, lines[i], x + 36.0f * s, std::floor(y + (216.0f + 16.0f * static_cast<float>(i)) * s), 2.0f * s,
              MENU_DIM);

  const ButtonEntry buttons[] = {{MenuAction{menu_action::StartGame}, tr("newgame.start")},
                                 {MenuAction{menu_action::Back}, tr("menu.back")}};
  draw_button_column(menu, font, screen, x + 36.0f * s, y + 264.0f * s, cw * static_cast<float>(cols - 6), buttons,
                     48.0f * s);
}

}  // namespace vt
