/*
 * Lists the campaign's missions as rows and makes the unlocked ones clickable. For each row in
 * view campaign_mission_state reads the done flags, and its answer picks the mark, the title, the
 * colours and whether a click rectangle is added. The scroll and the visible row count live in the
 * menu, where draw_campaign_map_page stores them before it draws the rows.
 */
#include "menu/campaign_map_page.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "base/utf8.h"
#include "campaign/builtin_campaign.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

constexpr Color ROW_FILL{0.1f, 0.07f, 0.07f, 1.0f};
constexpr Color MAP_LOCKED_OUTLINE{0.25f, 0.2f, 0.15f, 1.0f};

// The flags may be fewer than the missions; a missing flag counts as not done.
bool done_at(const std::vector<bool>& done, std::uint64_t i) { return i < done.size() && done[i]; }

}  // namespace

// With the flags true, false, true the states are Done, Open, Done, and position 3 is Open. The
// mission's own flag is tested first, so it stays Done even when the one before it is not.
MapRowState campaign_mission_state(const std::vector<bool>& done, std::uint64_t position) {
  if (done_at(done, position)) return MapRowState::Done;
  if (position == 0 || done_at(done, position - 1)) return MapRowState::Open;
  return MapRowState::Locked;
}

void draw_campaign_map_page(MenuState& menu, const UiFont& font, const MenuScreen& screen) {
  const std::vector<MissionSpec> missions = builtin_missions();
  const std::uint64_t n = missions.size();
  const float s = screen.s, cw = 12.0f * s, ch = 16.0f * s;
  const std::int32_t cols = std::min(sat_cast<std::int32_t>(std::floor(screen.w / cw)) - 2, 60);
  const std::int32_t rows = std::min(sat_cast<std::int32_t>(std::floor(screen.h / ch)) - 2, 36);
  const float x0 = std::max(0.0f, std::floor((screen.w - cw * static_cast<float>(cols)) / 2.0f / cw) * cw);
  const float y0 = std::max(0.0f, std::floor((screen.h - ch * static_cast<float>(rows)) / 2.0f / ch) * ch);
  draw_titled_frame(font, x0, y0, cols, rows, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL, tr("camp.title"), MENU_GOLD);

  const float top = y0 + 32.0f * s, bottom = y0 + ch * static_cast<float>(rows - 5), pitch = 40.0f * s, row_h = 32.0f * s;
  // With all 36 rows at scale 1 the list is 464 high and holds 11 rows of 40, so for 30 missions
  // the scroll stops at 19. One row is shown however small the screen is.
  const std::uint64_t visible = std::max<std::uint64_t>(1, sat_cast<std::uint64_t>(std::floor((bottom - top) / pitch)));
  menu.list_rows = visible;
  menu.list_scroll = std::min<std::uint64_t>(menu.list_scroll, n > visible ? n - visible : 0);
  const bool scrolled = n > visible;
  const float full_w = cw * static_cast<float>(cols - 4);
  // The arrows take 36 off each row when the list scrolls: at 60 columns and scale 1 a row is then
  // 630 wide and its label is cut at 50 characters.
  const float rw = full_w - 6.0f * s - (scrolled ? 36.0f * s : 0.0f);
  const float rx = x0 + 24.0f * s;
  const auto label_chars = static_cast<std::size_t>(std::max<std::int64_t>(sat_cast<std::int64_t>(std::floor((rw - 24.0f * s) / cw)), 0));

  for (std::uint64_t i = menu.list_scroll; i < menu.list_scroll + visible && i < n; ++i) {
    const float y = top + static_cast<float>(i - menu.list_scroll) * pitch;
    const MapRowState state = campaign_mission_state(menu.progress.done, i);
    const bool open = state != MapRowState::Locked;
    // A locked row does not light up under the pointer, in keeping with the click rectangle it is
    // denied below.
    const bool hovered = open && pointer_in(screen, rx, y, rw, row_h);
    ui_fill({rx, y, rw, row_h}, hovered ? MENU_HOVER_FILL : ROW_FILL);
    ui_outline({rx, y, rw, row_h}, 2.0f, hovered ? MENU_GOLD : open ? MENU_BRONZE : MAP_LOCKED_OUTLINE);
    const std::string_view mark = state == MapRowState::Done ? "\u221A" : open ? "\u25BA" : "-";
    const std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
    const std::string title = open ? tr("camp." + missions[i].id + ".title") : tr("camp.locked");
    const std::string label = std::string(mark) + " " + number + "  " + title;
    const Color colour = state == MapRowState::Done ? MENU_BRIGHT : open ? MENU_PALE : MENU_DIM;
    draw_text(font, utf8_prefix(label, label_chars), rx + 12.0f * s, y + 8.0f * s, 2.0f * s, colour);
    if (open) menu.click_rects.push_back(ClickRect{rx, y, rw, row_h, MenuAction{menu_action::OpenBriefing, 0, i}});
  }

  if (scrolled) {
    const float ax = rx + full_w - 30.0f * s, aw = 30.0f * s, down_y = bottom - pitch;
    text_button(font, s, {ax, top, aw, row_h}, "\u25B2", pointer_in(screen, ax, top, aw, row_h), MENU_BRONZE);
    text_button(font, s, {ax, down_y, aw, row_h}, "\u25BC", pointer_in(screen, ax, down_y, aw, row_h), MENU_BRONZE);
    menu.click_rects.push_back(ClickRect{ax, top, aw, row_h, MenuAction{menu_action::ScrollList, -1}});
    menu.click_rects.push_back(ClickRect{ax, down_y, aw, row_h, MenuAction{menu_action::ScrollList, 1}});
  }

  // The flags can outnumber the missions, so at most the first n are counted and the total never
  // exceeds n. The min also keeps the end iterator inside the vector.
  const std::uint64_t done = static_cast<std::uint64_t>(
      std::count_if(menu.progress.done.begin(), menu.progress.done.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(menu.progress.done.size(), n)),
                    [](bool d) { return d; }));
  // Back starts one 16-pixel cell under bottom, so this line uses the small text size to fit in
  // that gap.
  draw_text(font, tr_args("camp.progress", {std::to_string(done), std::to_string(n)}), rx, bottom + 8.0f * s, s, MENU_DIM);

  const std::string back = tr("menu.back");
  const float bw = 72.0f * s + cw * static_cast<float>(utf8_length(back));
  const float by = y0 + ch * static_cast<float>(rows - 4);
  text_button(font, s, {rx, by, bw, row_h}, back, pointer_in(screen, rx, by, bw, row_h), MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{rx, by, bw, row_h, MenuAction{menu_action::Back}});
}

}  // namespace vt
