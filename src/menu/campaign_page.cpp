/*
 * Draws the campaign editor's page: the name, the edit buttons, the mission list, the problem
 * lines and the button row. draw_campaign_page computes one PageFrame and hands it to each part,
 * so they all agree on the edges. The parts read the campaign from the menu and write back the
 * list's row count and scroll, the cached problems and a click rectangle for each control. No edit
 * happens here; the rectangles only carry the actions.
 */
#include "menu/campaign_page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/num.h"
#include "base/utf8.h"
#include "base/utf8_case.h"
#include "campaign/campaign_texts.h"
#include "campaign/campaign_validate.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"
#include "ui/text.h"

namespace vt {

namespace {

constexpr Color PAGE_GOLD{0.95f, 0.80f, 0.40f, 1.0f};
constexpr Color PAGE_BRIGHT{1.00f, 0.84f, 0.25f, 1.0f};
constexpr Color PAGE_MUTED{0.60f, 0.56f, 0.50f, 1.0f};
constexpr Color PAGE_LIGHT{0.90f, 0.86f, 0.78f, 1.0f};
constexpr Color PAGE_OUTLINE{0.62f, 0.52f, 0.36f, 1.0f};
constexpr Color PAGE_PROBLEM{0.95f, 0.40f, 0.35f, 1.0f};
constexpr Color PAGE_FILL{0.05f, 0.03f, 0.04f, 1.0f};
constexpr Color ROW_SELECTED{0.32f, 0.21f, 0.10f, 1.0f};
constexpr Color ROW_HOVERED{0.18f, 0.12f, 0.08f, 1.0f};
constexpr Color ROW_NORMAL{0.10f, 0.07f, 0.07f, 1.0f};

const std::string MIDDLE_DOT = " \u00B7 ";

// Callers work n out from pixel widths, so it can be negative on a narrow screen; that gives an
// empty string.
std::string cut_to(std::string_view text, std::int64_t n) {
  return std::string(utf8_prefix(text, static_cast<std::size_t>(std::max<std::int64_t>(n, 0))));
}

std::int64_t floor_int(float v) { return sat_cast<std::int64_t>(std::floor(v)); }

std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += sep;
    out += parts[i];
  }
  return out;
}

// The second line of a mission row.
std::string row_summary(const MissionDoc& m) {
  // The first thing present wins: branches, then a named next mission, then goals. A mission with
  // two branches and three goals shows just the branch count.
  std::string text;
  if (!m.branches.empty())
    text = tr_args("campaign.branches", {std::to_string(m.branches.size())});
  else if (m.next && !m.next->empty())
    text = tr_args("campaign.next", {*m.next});
  else if (!m.goals.empty())
    text = tr_args("campaign.goals", {joined(m.goals, ", ")});
  else
    text = tr("campaign.empty");
  // A script of nothing but spaces counts as none. Zones and script are shown as a pair: two zones
  // without a script still add the script part, with "0".
  const bool script = m.script && !utf8_trim_space(m.script->source).empty();
  if (!m.zones.empty() || script)
    text += MIDDLE_DOT + tr_args("campaign.zones", {std::to_string(m.zones.size())}) + MIDDLE_DOT +
            tr_args("campaign.script", {script ? "1" : "0"});
  return text;
}

struct PageFrame {
  float u, x0, y0, l, r, b;
  std::int64_t cols, rows;
};

// The frame is at most 72 by 34 cells and is moved to a whole cell, never left of or above the
// screen's corner. l and r lie two cells inside its sides, and b, the lower limit of the list,
// lies five rows above its bottom edge.
PageFrame page_frame(const MenuScreen& screen) {
  const float u = screen.s;
  PageFrame f{};
  f.u = u;
  f.cols = std::min<std::int64_t>(floor_int(screen.w / (12.0f * u)) - 2, 72);
  f.rows = std::min<std::int64_t>(floor_int(screen.h / (16.0f * u)) - 2, 34);
  const auto cols = static_cast<float>(f.cols), rows = static_cast<float>(f.rows);
  f.x0 = std::max(0.0f, std::floor((screen.w - 12.0f * u * cols) / 2.0f / (12.0f * u)) * 12.0f * u);
  f.y0 = std::max(0.0f, std::floor((screen.h - 16.0f * u * rows) / 2.0f / (16.0f * u)) * 16.0f * u);
  f.l = f.x0 + 24.0f * u;
  f.r = f.x0 + 12.0f * u * cols - 24.0f * u;
  f.b = f.y0 + 16.0f * u * (rows - 5.0f);
  return f;
}

void heading(MenuState& menu, const UiFont& font, const MenuScreen& screen, const PageFrame& f) {
  const CampaignDoc& doc = menu.campaign;
  const float u = f.u, y = f.y0 + 24.0f * u;
  const std::string name = utf8_trim_space(doc.name).empty() ? tr("campaign.new") : doc.name;
  const std::string text = tr_args("campaign.name", {name});
  // The clickable width is the text plus one cell, but at least 96 scaled pixels, so that a very
  // short name can still be hit. The author's text starts from this width too.
  const float w = std::max(12.0f * u * static_cast<float>(utf8_length(text)) + 12.0f * u, 96.0f * u);
  draw_text(font, text, f.l, y, 2.0f * u, pointer_in(screen, f.l, y, w, 24.0f * u) ? PAGE_GOLD : PAGE_BRIGHT);
  menu.click_rects.push_back(ClickRect{f.l, y, w, 24.0f * u, MenuAction{menu_action::EditCampaignName}});
  const std::string_view author = utf8_trim_space(doc.author);
  if (!author.empty())
    draw_text(font, tr_args("campaign.author", {std::string(author)}), f.l + w + 24.0f * u, y, 2.0f * u, PAGE_MUTED);
}

void field_buttons(MenuState& menu, const UiFont& font, const MenuScreen& screen, const PageFrame& f) {
  constexpr std::pair<const char*, std::uint32_t> FIELDS[] = {
      {"T", menu_action::EditMissionTitle},    {"G", menu_action::EditMissionGoals},
      {"N", menu_action::EditMissionNext},     {"B", menu_action::EditMissionBranches},
      {"S", menu_action::EditMissionScript},
  };
  const float u = f.u, w = std::max(12.0f * u + 30.0f * u, 42.0f * u), h = 16.0f * u * 1.8f, gap = 6.0f * u;
  const float y = f.y0 + 16.0f * u * 2.8f;
  // The five buttons are placed from the right edge: at scale 1, five of 42 and four gaps of 6
  // make 234. A button added to FIELDS needs both counts here raised.
  float x = f.r - (5.0f * w + 4.0f * gap);
  for (const auto& [label, action] : FIELDS) {
    text_button(font, u, {x, y, w, h}, label, pointer_in(screen, x, y, w, h), PAGE_OUTLINE);
    menu.click_rects.push_back(ClickRect{x, y, w, h, MenuAction{action}});
    x += w + gap;
  }
}

void mission_list(MenuState& menu, const UiFont& font, const MenuScreen& screen, const PageFrame& f) {
  const std::vector<MissionDoc>& missions = menu.campaign.missions;
  const float u = f.u;
  // With missions present the list starts lower to leave room for the field buttons, which end at
  // 73.6 scaled pixels; draw_campaign_page draws them under the same condition.
  const float top = f.y0 + (missions.empty() ? 56.0f : 80.0f) * u;
  const auto k = static_cast<std::uint64_t>(std::max<std::int64_t>(1, floor_int((f.b - top) / (48.0f * u))));
  const std::uint64_t count = missions.size();
  menu.list_rows = k;
  // With 34 rows at scale 1, 384 pixels hold 8 missions, so 20 missions scroll to 12 at most. This
  // runs before the early return, so an emptied campaign also resets the scroll to 0.
  menu.list_scroll = std::min(menu.list_scroll, count > k ? count - k : 0);
  if (missions.empty()) {
    draw_text(font, tr("campaign.empty"), f.l, top, 2.0f * u, PAGE_MUTED);
    return;
  }
  const bool scrolls = count > k;
  const float rw = 12.0f * u * static_cast<float>(f.cols - 4) - (scrolls ? 36.0f * u : 0.0f);
  const std::int64_t title_chars = floor_int((rw - 30.0f * u) / (12.0f * u));
  // The summary is in small text, 6 scaled pixels a character, and the scale is taken as at least
  // 1 here. At 72 columns, scale 1 and with arrows, 750 / 6 gives 125 characters.
  const std::int64_t summary_chars = std::max<std::int64_t>(20, floor_int((rw - 30.0f * u) / 6.0f / std::max(u, 1.0f)));
  for (std::uint64_t i = menu.list_scroll; i < std::min(menu.list_scroll + k, count); ++i) {
    const MissionDoc& m = missions[i];
    const float y = top + static_cast<float>(i - menu.list_scroll) * 48.0f * u;
    const ScreenRect row{f.l, y, rw - 6.0f * u, 40.0f * u};
    const bool selected = i == menu.campaign_sel, hovered = pointer_in(screen, row.x, row.y, row.w, row.h);
    ui_fill(row, selected ? ROW_SELECTED : hovered ? ROW_HOVERED : ROW_NORMAL);
    ui_outline(row, 2.0f, selected ? PAGE_BRIGHT : hovered ? PAGE_GOLD : PAGE_OUTLINE);
    // A mission with a blank title is shown by its key, so no row is left without a label.
    const std::string label = utf8_trim_space(m.title).empty() ? m.key : m.title;
    draw_text(font, cut_to(tr_args("campaign.mission_no", {std::to_string(i + 1), label}), title_chars), f.l + 12.0f * u,
              y + 8.0f * u, 2.0f * u, selected ? PAGE_BRIGHT : PAGE_LIGHT);
    draw_text(font, cut_to(row_summary(m), summary_chars), f.l + 12.0f * u, std::floor(y + 25.6f * u), u, PAGE_MUTED);
    menu.click_rects.push_back(ClickRect{row.x, row.y, row.w, row.h, MenuAction{menu_action::MissionSelect, 0, i}});
  }
  if (!scrolls) return;
  const float ax = f.l + 12.0f * u * static_cast<float>(f.cols - 4) - 30.0f * u, aw = 30.0f * u, ah = 32.0f * u;
  // Both tuples must have the same types for the list to be deduced, which is why the steps are
  // plain ints. The lower arrow is 32 high and ends 8 above f.b, like a last row that fits
  // exactly.
  for (const auto& [label, ay, step] : {std::tuple{"\u25B2", top, -1}, std::tuple{"\u25BC", f.b - 40.0f * u, 1}}) {
    text_button(font, u, {ax, ay, aw, ah}, label, pointer_in(screen, ax, ay, aw, ah), PAGE_OUTLINE);
    menu.click_rects.push_back(ClickRect{ax, ay, aw, ah, MenuAction{menu_action::ScrollList, step}});
  }
}

// The mission count, the footer and up to three problem lines. The problem lines stack
// one small line apart with the last one just above the buttons; the count and the
// footer move up above them, into the gap under the mission list.
void bottom_lines(MenuState& menu, const UiFont& font, const PageFrame& f) {
  const float u = f.u;
  const std::size_t wrap = static_cast<std::size_t>(
      std::max<std::int64_t>(1, floor_int(12.0f * u * static_cast<float>(f.cols - 6) / (6.0f * std::max(u, 1.0f)))));
  // The campaign is validated only when no result is kept, not at every draw. Code that changes
  // the campaign has to clear campaign_problems, or the old lines stay on the page.
  if (!menu.campaign_problems) menu.campaign_problems = validate_campaign(menu.campaign);
  std::vector<std::string> problems;
  if (const std::vector<std::string>& found = *menu.campaign_problems; !found.empty()) {
    problems = kept_wrap(joined_problems(found), wrap);
    // The min makes this a cut only; a shorter list is not padded with empty lines.
    problems.resize(std::min<std::size_t>(problems.size(), 3));
  }
  // button_row works out its y with the same formula, so the two must be kept equal.
  const float buttons_y = f.y0 + 16.0f * u * (static_cast<float>(f.rows) - 3.5f);
  // The buttons lie 24 scaled pixels under f.b. With no problem or one, the footer stays at f.b +
  // 8; two lift it to f.b and three to f.b - 8, which is where the last full row of the list ends
  // at the lowest.
  const float footer_y = std::min(f.b + 8.0f * u, buttons_y - 8.0f * u * static_cast<float>(problems.size() + 1));
  const std::string count = tr_args("campaign.missions", {std::to_string(menu.campaign.missions.size())});
  draw_text(font, count, f.l, footer_y, u, PAGE_MUTED);
  // The footer is cut where it would reach the count on the same line, two cells apart.
  const std::int64_t footer_chars =
      std::max<std::int64_t>(20, floor_int(12.0f * u * static_cast<float>(f.cols - 6) / (6.0f * std::max(u, 1.0f))) -
                                     static_cast<std::int64_t>(utf8_length(count)) - 2);
  const std::string footer =
      cut_to(campaign_file_name(menu.campaign.name) + MIDDLE_DOT + tr("menu.drop_hint"), footer_chars);
  draw_text(font, footer, f.r - 6.0f * u * static_cast<float>(utf8_length(footer)), footer_y, u, PAGE_MUTED);
  for (std::size_t i = 0; i < problems.size(); ++i)
    draw_text(font, problems[i], f.l, buttons_y - 8.0f * u * static_cast<float>(problems.size() - i), u, PAGE_PROBLEM);
}

void button_row(MenuState& menu, const UiFont& font, const MenuScreen& screen, const PageFrame& f) {
  const bool any = !menu.campaign.missions.empty();
  std::vector<std::pair<const char*, std::uint32_t>> buttons = {{"campaign.new", menu_action::CampaignNew},
                                                                {"campaign.add", menu_action::MissionAdd}};
  // Start and delete are offered only when there is a mission to act on.
  if (any) {
    buttons.push_back({"campaign.start", menu_action::CampaignStart});
    buttons.push_back({"campaign.delete", menu_action::MissionDelete});
  }
  buttons.push_back({"campaign.open", menu_action::CampaignOpen});
  buttons.push_back({"campaign.save", menu_action::CampaignSave});
  buttons.push_back({"menu.back", menu_action::Back});
  const float u = f.u, y = f.y0 + 16.0f * u * (static_cast<float>(f.rows) - 3.5f), h = 32.0f * u;
  float x = f.l;
  for (const auto& [key, action] : buttons) {
    const std::string label = tr(key);
    const float w = std::max(48.0f * u + 12.0f * u * static_cast<float>(utf8_length(label)), 72.0f * u);
    // A button that would pass the right edge is left out together with its rectangle. x still
    // moves on, so every later button is left out as well, and the order of the list decides which
    // go first.
    if (x + w <= f.r) {
      text_button(font, u, {x, y, w, h}, label, pointer_in(screen, x, y, w, h), PAGE_OUTLINE);
      menu.click_rects.push_back(ClickRect{x, y, w, h, MenuAction{action}});
    }
    x += w + 12.0f * u;
  }
}

}  // namespace

void draw_campaign_page(MenuState& menu, const UiFont& font, const MenuScreen& screen) {
  const PageFrame f = page_frame(screen);
  draw_titled_frame(font, f.x0, f.y0, static_cast<std::int32_t>(f.cols), static_cast<std::int32_t>(f.rows),
                    2.0f * f.u, true, PAGE_GOLD, PAGE_FILL, tr("campaign.title"), PAGE_GOLD);
  heading(menu, font, screen, f);
  if (!menu.campaign.missions.empty()) field_buttons(menu, font, screen, f);
  mission_list(menu, font, screen, f);
  bottom_lines(menu, font, f);
  button_row(menu, font, screen, f);
}

}  // namespace vt
