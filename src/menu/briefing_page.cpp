/*
 * Turns a mission into coloured text lines and draws them in a scrolling frame. briefing_lines
 * builds the whole text first: story paragraphs, goals, time limit, new tools and the carry-over,
 * with the longer parts wrapped. draw_briefing_page measures the frame, asks for the lines at the
 * width that fits, clamps the scroll kept in the menu to their number and draws the ones in view.
 * Its buttons add click rectangles with their actions to the menu.
 */
#include "menu/briefing_page.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "base/utf8.h"
#include "campaign/builtin_campaign.h"
#include "campaign/tool_unlock.h"
#include "economy/research.h"
#include "i18n/i18n.h"
#include "menu/goal_text.h"
#include "ui/kept_lines.h"
#include "ui/tool_info.h"

namespace vt {

namespace {

constexpr std::string_view BULLET = "\u25BA ";

void add_wrapped(std::vector<BriefingLine>& lines, std::string_view text, std::size_t width, Color colour) {
  for (const std::string& piece : kept_wrap(text, width)) lines.push_back({piece, colour});
}

std::string two_digits(std::uint64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// For 3725 seconds, 3725 / 3600 is 1, 62 % 60 is 2 and 3725 % 60 is 5, which gives "1:02:05". The
// leading part is not padded.
std::string briefing_time_text(float seconds) {
  const auto t = sat_cast<std::uint64_t>(seconds);
  if (t < 3600) return std::to_string(t / 60) + ":" + two_digits(t % 60);
  return std::to_string(t / 3600) + ":" + two_digits(t / 60 % 60) + ":" + two_digits(t % 60);
}

std::string briefing_story(const MissionSpec& mission) { return tr("camp." + mission.id + ".story"); }

std::vector<BriefingLine> briefing_lines(const MissionSpec& mission, std::uint64_t index, std::uint8_t origin,
                                         const Progress& progress, std::size_t width) {
  std::vector<BriefingLine> lines;
  const std::string story = briefing_story(mission);
  std::size_t from = 0;
  // Paragraphs of the story are parted by " | ". In "A | B" the bar is found at 1 and the next
  // part starts at 4. A blank line goes in before each part but the first, and a story without a
  // bar passes through once as a single paragraph.
  for (bool first = true;; first = false) {
    const std::size_t bar = story.find(" | ", from);
    if (!first) lines.push_back({"", MENU_PALE});
    add_wrapped(lines, std::string_view(story).substr(from, bar == std::string::npos ? std::string::npos : bar - from),
                width, MENU_PALE);
    if (bar == std::string::npos) break;
    from = bar + 3;
  }

  lines.push_back({"", MENU_PALE});
  lines.push_back({tr("camp.goals"), MENU_BRIGHT});
  for (const Goal& goal : mission.goals) {
    // The bullet goes on before wrapping so that it counts towards the width.
    const std::vector<std::string> wrapped = kept_wrap(std::string(BULLET) + goal_display_text(goal.kind, goal.arg), width);
    for (const std::string& piece : wrapped) lines.push_back({piece, MENU_GOLD});
  }
  if (mission.time_limit > 0.0f)
    lines.push_back({std::string(BULLET) + tr_args("camp.time_limit", {briefing_time_text(mission.time_limit)}), MENU_GOLD});

  // The unlock table and TOOL_LIST are indexed by the same id. Position 0 gets no line, so tools
  // whose table value is 0 are not announced as new.
  if (index > 0) {
    std::string names;
    for (std::size_t id = 0; id < TOOL_COUNT; ++id)
      if (TOOL_UNLOCK_MISSION[id] == index) names += (names.empty() ? "" : ", ") + tool_info(TOOL_LIST[id]).name;
    if (!names.empty()) {
      lines.push_back({"", MENU_PALE});
      add_wrapped(lines, tr_args("camp.new_tools", {names}), width, MENU_BRIGHT);
    }
  }
  // index > 0 has to come before index - 1, which would wrap at 0, and the size check before the
  // element, since carry may be shorter than the campaign. The last test passes over a mission
  // that left nothing recorded.
  if (origin == 0 && index > 0 && index - 1 < progress.carry.size() && progress.carry[index - 1]) {
    const Carry& carry = *progress.carry[index - 1];
    lines.push_back({"", MENU_PALE});
    add_wrapped(lines,
                tr_args("camp.carry", {std::to_string(carry.creatures.size()), std::to_string(sat_cast<std::int32_t>(carry.gold))}),
                width, MENU_DIM);
  }
  return lines;
}

void draw_briefing_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, std::uint64_t index,
                        std::uint8_t origin) {
  const std::vector<MissionSpec> missions = builtin_missions();
  if (index >= missions.size()) return;
  const MissionSpec& mission = missions[index];
  const float s = screen.s, cw = 12.0f * s, ch = 16.0f * s;
  const std::int32_t cols = std::min(sat_cast<std::int32_t>(std::floor(screen.w / cw)) - 2, 64);
  const std::int32_t rows = std::min(sat_cast<std::int32_t>(std::floor(screen.h / ch)) - 2, 38);
  const float fx = std::max(0.0f, std::floor((screen.w - cw * static_cast<float>(cols)) / 2.0f / cw) * cw);
  const float fy = std::max(0.0f, std::floor((screen.h - ch * static_cast<float>(rows)) / 2.0f / ch) * ch);
  const std::string caption =
      tr_args("camp.mission_title", {std::to_string(index + 1), "@camp." + mission.id + ".title"});
  draw_titled_frame(font, fx, fy, cols, rows, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL, caption, MENU_GOLD);

  // The text starts three cells in, so taking six off the columns leaves the same margin on the
  // right. The lower bound of 1 keeps a tiny or negative column count from turning into a huge
  // size_t.
  const auto width = static_cast<std::size_t>(std::max<std::int32_t>(cols - 6, 1));
  const std::vector<BriefingLine> lines = briefing_lines(mission, index, origin, menu.progress, width);
  const float list_top = fy + 32.0f * s, list_bottom = fy + ch * static_cast<float>(rows - 5);
  const std::uint64_t visible = std::max<std::uint64_t>(1, sat_cast<std::uint64_t>(std::floor((list_bottom - list_top) / ch)));
  menu.list_rows = visible;
  // Clamped at every draw because a resize changes both the wrapping and the room: 40 lines with
  // 31 visible allow a scroll of 9 at most. When all lines fit, the scroll goes back to 0.
  menu.list_scroll = std::min<std::uint64_t>(menu.list_scroll, lines.size() > visible ? lines.size() - visible : 0);
  for (std::uint64_t k = menu.list_scroll; k < menu.list_scroll + visible && k < lines.size(); ++k)
    draw_text(font, lines[k].text, fx + 36.0f * s, std::floor(list_top + ch * static_cast<float>(k - menu.list_scroll)),
              2.0f * s, lines[k].colour);

  namespace ma = menu_action;
  const float bh = 32.0f * s;
  if (lines.size() > visible) {
    const float ax = fx + cw * static_cast<float>(cols - 4), aw = 30.0f * s, down_y = list_bottom - bh;
    text_button(font, s, {ax, list_top, aw, bh}, "\u25B2", pointer_in(screen, ax, list_top, aw, bh), MENU_BRONZE);
    menu.click_rects.push_back(ClickRect{ax, list_top, aw, bh, MenuAction{ma::ScrollList, -1}});
    text_button(font, s, {ax, down_y, aw, bh}, "\u25BC", pointer_in(screen, ax, down_y, aw, bh), MENU_BRONZE);
    menu.click_rects.push_back(ClickRect{ax, down_y, aw, bh, MenuAction{ma::ScrollList, 1}});
  }
  const float by = fy + ch * static_cast<float>(rows - 4);
  const std::string back = tr("menu.back");
  const float back_x = fx + 24.0f * s, back_w = cw * static_cast<float>(utf8_length(back)) + 72.0f * s;
  text_button(font, s, {back_x, by, back_w, bh}, back, pointer_in(screen, back_x, by, back_w, bh), MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{back_x, by, back_w, bh, MenuAction{ma::Back}});
  // Leaving here skips both the Start button and its click rectangle.
  if (origin != 0) return;
  const std::string start = tr("camp.start");
  const float start_w = cw * static_cast<float>(utf8_length(start)) + 72.0f * s;
  // Start is placed from the right edge: with 64 columns at scale 1 and a five-letter label, 768 -
  // 132 - 24 puts it 612 pixels into the frame.
  const float start_x = fx + cw * static_cast<float>(cols) - start_w - 24.0f * s;
  text_button(font, s, {start_x, by, start_w, bh}, start, pointer_in(screen, start_x, by, start_w, bh), MENU_GOLD);
  menu.click_rects.push_back(ClickRect{start_x, by, start_w, bh, MenuAction{ma::StartMission}});
}

}  // namespace vt
