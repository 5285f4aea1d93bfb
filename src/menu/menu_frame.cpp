/*
 * Each frame the menus are drawn from back to front: a dimming fill over the world, the current
 * page, the open language list, then the status box. The drawing also feeds input, because the
 * click and language rectangles are emptied here and refilled by the page and list functions, so
 * they describe what was last drawn. The status box comes last, since its place depends on the
 * frame bounds gathered while the page was drawn. Its wrapping, width and height are worked out
 * first, and status_box_y then picks the row.
 */
#include "menu/menu_frame.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "base/utf8.h"
#include "menu/campaign_page.h"
#include "menu/account_pages.h"
#include "menu/achievements_page.h"
#include "menu/bestiary/bestiary_page.h"
#include "menu/briefing_page.h"
#include "menu/campaign_map_page.h"
#include "menu/key_capture_page.h"
#include "menu/lobby_page.h"
#include "menu/main_pages.h"
#include "menu/new_game_page.h"
#include "menu/saves_page.h"
#include "menu/settings_page.h"
#include "menu/text_page.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"

namespace vt {

// Counts the 12s-wide character cells across the screen and gives up eight of them: four are the
// box's own 48s of padding, four stay free beside it. At s = 1 a width of 800 gives 66 - 8 = 58
// characters, and 1280 gives 98, cut to 70.
std::size_t status_box_chars(const MenuScreen& screen) {
  const std::int64_t n = sat_cast<std::int64_t>(std::floor(screen.w / (12.0f * screen.s))) - 8;
  return static_cast<std::size_t>(std::clamp<std::int64_t>(n, 10, 70));
}

// With a height of 720, s = 1 and a 32-high box, the usual place is 560. A page spanning 100 to
// 600 overlaps it, so the box is centred in the 120 left below: 600 + 44 = 644. Touching edges do
// not count as overlap.
float status_box_y(const MenuScreen& screen, float bh, const std::optional<ScreenRect>& page) {
  const float s = screen.s;
  const float low = screen.h - 128.0f * s - bh;
  if (!page || low >= page->y + page->h || low + bh <= page->y) return low;
  // The band under the page, else the one above it, centred; a page that leaves
  // neither keeps the box where it always stands.
  const float below = screen.h - (page->y + page->h), above = page->y;
  if (below >= bh) return std::floor(page->y + page->h + (below - bh) / 2.0f);
  if (above >= bh) return std::floor((above - bh) / 2.0f);
  return low;
}

void draw_status_box(const UiFont& font, const MenuScreen& screen, std::string_view text,
                     const std::optional<ScreenRect>& page) {
  // The line width has to be the one passed to kept.get as well as to word_wrap, or lines wrapped
  // for another screen size would be kept.
  const float s = screen.s;
  // A status may tell of a long refusal: wrapped once while it and the width stay.
  thread_local KeptLines kept;
  const std::size_t width = status_box_chars(screen);
  const std::vector<std::string>& lines = kept.get({text}, width, [&] { return word_wrap(text, width); });
  std::size_t widest = 0;
  // The width is counted in characters, not bytes, so accented text does not widen the box.
  for (const std::string& l : lines) widest = std::max(widest, utf8_length(l));
  const float bw = 48.0f * s + 12.0f * s * static_cast<float>(widest);
  // The extra line of height is split into half a line above and half below the text, which is the
  // 0.5 in the row position.
  const float bh = static_cast<float>(lines.size() + 1) * 16.0f * s;
  const float bx = center_on_grid(screen, screen.w, bw);
  const float by = status_box_y(screen, bh, page);
  ui_fill({bx, by, bw, bh}, MENU_PAGE_FILL);
  ui_outline({bx, by, bw, bh}, 2.0f, MENU_BRIGHT);
  for (std::size_t i = 0; i < lines.size(); ++i)
    draw_text(font, lines[i], bx + 24.0f * s, std::floor(by + 16.0f * s * (static_cast<float>(i) + 0.5f)), 2.0f * s,
              MENU_BRIGHT);
}

void draw_menu(MenuState& menu, const UiFont& font, const MenuScreen& screen, const MenuFrameInput& input) {
  // Emptied before the check for a page, so that no rectangle of a closed page can still be
  // clicked while playing.
  menu.click_rects.clear();
  menu.language_rects.clear();
  if (input.settings) {
    menu.language_code = input.settings->language;
    menu.match_size = input.settings->match_size;
  }
  if (!menu.page) {
    menu.language_open = false;
    return;
  }
  const PageKind kind = menu.page->kind;
  ui_fill({0.0f, 0.0f, screen.w, screen.h}, {0.0f, 0.0f, 0.0f, kind == PageKind::Main ? 0.55f : 0.45f});
  const ScopedFrameBounds page_frames;  // the status box keeps off them
  // A page whose settings or cloud client is null is skipped; the dimmed world and any status
  // still show.
  switch (kind) {
    case PageKind::Main: draw_main_page(menu, font, screen, input.account); break;
    case PageKind::Pause: draw_pause_page(menu, font, screen); break;
    case PageKind::NewGame:
      if (input.settings) draw_new_game_page(menu, font, screen, *input.settings);
      break;
    case PageKind::Settings:
      if (input.settings) draw_settings_page(menu, font, screen, *input.settings, menu.page->index);
      break;
    case PageKind::KeyCapture:
      if (input.settings) draw_key_capture_page(menu, font, screen, *input.settings, menu.page->index);
      break;
    case PageKind::CampaignManager: draw_campaign_page(menu, font, screen); break;
    case PageKind::Login:
      if (input.cloud) draw_login_page(menu, font, screen, *input.cloud);
      break;
    case PageKind::Account:
      if (input.cloud) draw_account_page(menu, font, screen, *input.cloud);
      break;
    case PageKind::Lobby: draw_lobby_page(menu, font, screen); break;
    case PageKind::Saves: draw_saves_page(menu, font, screen, input.saves, menu.page->mode); break;
    case PageKind::Bestiary:
      draw_bestiary(menu, font, screen, CardTextures{input.unit_sheet, input.terrain_atlas});
      break;
    case PageKind::CampaignMap: draw_campaign_map_page(menu, font, screen); break;
    case PageKind::Briefing: draw_briefing_page(menu, font, screen, menu.page->index, menu.page->opener); break;
    case PageKind::TextPage: draw_text_page(menu, font, screen); break;
    case PageKind::Achievements: draw_achievements_page(menu, font, screen, input.icon_atlas); break;
    default:
      // The other pages come with their own menus; until then they show the dimmed world.
      break;
  }
  // Drawn after the page because it lies over the page's own widgets.
  if (menu.language_open) draw_language_list(menu, font, screen);
  if (input.status) draw_status_box(font, screen, *input.status, page_frames.bounds());
}

}  // namespace vt
