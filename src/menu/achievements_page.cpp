/*
 * Draws the achievements page and its second view, the hall of the fallen, inside one frame
 * measured in character cells. draw_achievements_page computes the frame, draws its border, hands
 * it to the view that menu.hall_tab selects and finishes with the button row. Both views work out
 * how many rows fit, store that in menu.list_rows and clamp menu.list_scroll, so a position
 * scrolled too far is corrected on the next draw. The button row appends its rectangles and
 * actions to menu.click_rects, which nothing here clears.
 */
#include "menu/achievements_page.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/num.h"
#include "base/utf8.h"
#include "economy/names.h"
#include "game/units.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

constexpr Color ICON_BOX_FILL{0.08f, 0.05f, 0.05f, 1.0f};
constexpr Color LOCKED_OUTLINE{0.25f, 0.22f, 0.22f, 1.0f};
constexpr Color LOCKED_TINT{0.3f, 0.3f, 0.3f, 1.0f};
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
// The earned icon's outline by tier: bronze, silver, gold, pale blue, violet.
constexpr std::array<Color, 5> TIER_COLOURS = {{
    {0.72f, 0.45f, 0.25f, 1.0f},
    {0.75f, 0.78f, 0.85f, 1.0f},
    {0.95f, 0.78f, 0.25f, 1.0f},
    {0.55f, 0.9f, 1.0f, 1.0f},
    {0.85f, 0.5f, 1.0f, 1.0f},
}};
// Lies past the end of TIER_COLOURS on purpose: the clamp on the colour index then gives an earned
// single achievement the last colour, violet.
constexpr std::uint32_t SINGLE_TIER = 9;

// The top-left corner is in screen pixels, the size in cells of 12 by 16 scaled units.
struct AchievementsFrame {
  float x0 = 0.0f, y0 = 0.0f;
  std::int32_t cols = 0, rows = 0;
};

// Leaves a margin of two cells in all, caps the frame at 70 by 40 cells and snaps its corner down
// to a whole cell. At scale 1 a 1280-wide screen holds 106 columns, cut to 70 (840 pixels); half
// the remaining 440 is 220, which snaps to 216.
AchievementsFrame achievements_frame(const MenuScreen& screen) {
  const float u = screen.s, cw = 12.0f * u, ch = 16.0f * u;
  AchievementsFrame f;
  f.cols = std::min(sat_cast<std::int32_t>(std::floor(screen.w / cw)) - 2, 70);
  f.rows = std::min(sat_cast<std::int32_t>(std::floor(screen.h / ch)) - 2, 40);
  f.x0 = std::max(0.0f, std::floor((screen.w - cw * static_cast<float>(f.cols)) / 2.0f / cw) * cw);
  f.y0 = std::max(0.0f, std::floor((screen.h - ch * static_cast<float>(f.rows)) / 2.0f / ch) * ch);
  return f;
}

// Reports at least one row even when the space is shorter than a row, so the views still draw an
// entry on a tiny screen.
std::uint64_t fitting_rows(float top, float bottom, float pitch) {
  return std::max<std::uint64_t>(1, sat_cast<std::uint64_t>(std::floor((bottom - top) / pitch)));
}

// A narrow frame can make the count negative; it becomes 0 here because the conversion to size_t
// would turn it into a huge length.
std::string cut(std::string_view text, std::int64_t chars) {
  return std::string(utf8_prefix(text, static_cast<std::size_t>(std::max<std::int64_t>(chars, 0))));
}

// A key the profile has never counted reads as 0 and is not inserted.
double total_of(const Profile& p, std::string_view key) {
  const auto it = p.totals.find(std::string(key));
  return it == p.totals.end() ? 0.0 : it->second;
}

void draw_achievement_rows(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Texture& icons,
                           const AchievementsFrame& f) {
  const float u = screen.s;
  const Profile& profile = menu.profile_view;
  const std::vector<AchievementEntry> entries = achievement_entries();
  // Counts over the list and not over the size of profile.unlocked, so an unlocked id that has no
  // entry cannot push the count past the total shown beside it.
  const auto earned_count = std::ranges::count_if(entries, [&](const AchievementEntry& e) {
    return profile.unlocked.contains(e.id);
  });
  const float left = f.x0 + 36.0f * u;
  // The list ends four cell rows above the frame's lower edge, because the buttons start at rows -
  // 3. With 40 rows at scale 1 it runs from 56 to 576, which fits ten rows of 51.2.
  const float top = f.y0 + 56.0f * u, bottom = f.y0 + 16.0f * u * static_cast<float>(f.rows - 4);
  // The minutes go in twice: grouped for the eye ({2}) and plain for the word's form ({3}).
  const double minutes = total_of(profile, "minutes");
  draw_text(font,
            tr_args("ach.count", {std::to_string(earned_count), std::to_string(entries.size()),
                                  format_thousands(minutes), whole_count(minutes)}),
            left, f.y0 + 25.6f * u, 2.0f * u, MENU_BRIGHT);

  const float pitch = 51.2f * u, side = 41.6f * u;
  const std::uint64_t k = fitting_rows(top, bottom, pitch);
  menu.list_rows = k;
  // The size comparison comes first because the subtraction is unsigned and would wrap for a list
  // shorter than the window. With 64 entries and 10 rows the last position is 54.
  menu.list_scroll = std::min<std::uint64_t>(menu.list_scroll, entries.size() > k ? entries.size() - k : 0);
  // Descriptions are drawn at half the scale of the names, so a frame column holds two of their
  // characters: 70 columns give 116.
  const std::int64_t desc_chars = 2 * std::int64_t{f.cols} - 24;
  const float bar_x = f.x0 + 12.0f * u * static_cast<float>(f.cols - 20);
  for (std::uint64_t i = menu.list_scroll; i < menu.list_scroll + k && i < entries.size(); ++i) {
    const AchievementEntry& e = entries[i];
    const bool earned = profile.unlocked.contains(e.id);
    const float y = top + static_cast<float>(i - menu.list_scroll) * pitch;
    ui_fill({left, y, side, side}, ICON_BOX_FILL);
    ui_outline({left, y, side, side}, 3.0f,
               earned ? TIER_COLOURS[std::min<std::size_t>(e.tier_index, TIER_COLOURS.size() - 1)] : LOCKED_OUTLINE);
    // The atlas holds eight icons of 32 pixels to a row: icon 10 is at x = 320 % 256 = 64 and y =
    // 10 / 8 * 32 = 32.
    const ScreenRect source{static_cast<float>((e.icon * 32) % 256), static_cast<float>(e.icon / 8 * 32), 32.0f, 32.0f};
    ui_image(icons, source, {left + 4.0f, y + 4.0f, side - 8.0f, side - 8.0f}, earned ? WHITE : LOCKED_TINT);

    const auto [name, desc] = !earned && e.hidden ? std::pair{std::string("???"), tr("ach.hidden")} : achievement_text(e.id);
    const float tx = left + side + 12.0f * u;
    draw_text(font, name, tx, std::floor(y + 1.6f * u), 2.0f * u, earned ? MENU_BRIGHT : MENU_PALE);
    draw_text(font, cut(desc, desc_chars), tx, std::floor(y + 20.8f * u), u, MENU_DIM);
    // The bar needs an id of the form family.number, which parse_tier_id takes apart, so earned
    // rows and ids without a dot end here.
    if (earned || e.id.find('.') == std::string::npos) continue;
    const TierId tier = parse_tier_id(e.id);
    // An unknown threshold counts as 1, which keeps the division below defined.
    const double threshold = tier_threshold(tier.family, tier.tier).value_or(1.0);
    const double value = total_of(profile, tier.family);
    // The bar stops at full, while the text under it shows the whole total. A value of 250 against
    // 1000 fills a quarter.
    draw_bar(font, bar_x, y + 1.6f * u, 10, static_cast<float>(std::min(value / threshold, 1.0)), MENU_GOLD, u);
    draw_text(font, format_thousands(std::floor(value)) + "/" + format_thousands(threshold), bar_x,
              std::floor(y + 20.8f * u), u, MENU_DIM);
  }
}

void draw_hall_rows(MenuState& menu, const UiFont& font, const MenuScreen& screen, const AchievementsFrame& f) {
  const float u = screen.s;
  const std::vector<Fallen>& hall = menu.profile_view.hall;
  const std::uint64_t n = hall.size();
  const float left = f.x0 + 36.0f * u;
  const float top = f.y0 + 56.0f * u, bottom = f.y0 + 16.0f * u * static_cast<float>(f.rows - 4);
  draw_text(font, tr_args("hall.count", {std::to_string(n)}), left, f.y0 + 25.6f * u, 2.0f * u, MENU_BRIGHT);
  const float pitch = 38.4f * u;
  const std::uint64_t k = fitting_rows(top, bottom, pitch);
  // Both list fields are set before the return for an empty hall, so a scroll position left over
  // from the other view drops to 0 there too.
  menu.list_rows = k;
  menu.list_scroll = std::min<std::uint64_t>(menu.list_scroll, n > k ? n - k : 0);
  if (hall.empty()) {
    draw_text(font, tr("hall.empty"), left, top, 2.0f * u, MENU_DIM);
    return;
  }
  const std::int64_t chars = std::int64_t{f.cols} - 6;
  for (std::uint64_t r = 0; r < k && menu.list_scroll + r < n; ++r) {
    // Reads the hall from its end so that the last one stored comes first: with five fallen and a
    // scroll of 1, the top row is index 3. The loop's test of list_scroll + r < n keeps this
    // unsigned index from wrapping.
    const Fallen& entry = hall[n - 1 - menu.list_scroll - r];
    const float y = top + static_cast<float>(r) * pitch;
    const std::string kind = tr(unit_kind_info(entry.kind).name_key);
    const std::string first = unit_name(entry.kind, entry.name, entry.level) + " (" +
                              tr_args("info.level", {kind, std::to_string(entry.level)}) + ")";
    draw_text(font, cut(first, chars), left, std::floor(y), 2.0f * u, MENU_GOLD);
    std::string second = death_cause_text(entry.bane);
    if (entry.kills != 0) second += " \u00b7 " + tr_args("hall.kills", {std::to_string(entry.kills)});
    second += " \u00b7 " + calendar_date(entry.when);
    draw_text(font, cut(second, 2 * chars), left + 24.0f * u, std::floor(y + 16.0f * u), u, MENU_DIM);
  }
}

}  // namespace

std::vector<AchievementEntry> achievement_entries() {
  std::vector<AchievementEntry> out;
  out.reserve(ACHIEVEMENT_COUNT);
  // The number in the id starts at 1 but tier_index at 0, so the id ending in ".1" takes the first
  // colour, bronze.
  for (const AchievementSeries& s : ACHIEVEMENTS)
    for (std::uint32_t k = 1; k <= s.tiers; ++k)
      out.push_back({std::string(s.family) + "." + std::to_string(k), s.icon, false, k - 1});
  for (const SingleAchievement& a : SINGLE_ACHIEVEMENTS) out.push_back({std::string(a.id), a.icon, a.hidden, SINGLE_TIER});
  return out;
}

std::string calendar_date(std::uint64_t seconds) {
  // Zero stands for an unknown time, so 1970-01-01 appears only for a later second of that day.
  if (seconds == 0) return {};
  // Days since 1970-01-01 to a proleptic Gregorian date, counted in 400-year eras
  // that start on 1 March so the leap day falls at the end of a year.
  const std::int64_t z = static_cast<std::int64_t>(seconds / 86400) + 719468;
  // z cannot be negative, as seconds is unsigned, so plain division finds the era. Day 20519 gives
  // z = 739987, era 5 and day 9502 of that era.
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far so that dividing by 365 gives the year of the era: (9502
  // - 6) / 365 = 26, and the next line leaves day 6 of that year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, and each run of five months from there has 153 days. Day 6 gives
  // month 0, and so the 7th of March.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began in March, so they belong to the next calendar
  // year. In the example 26 + 5 * 400 gives 2026.
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  const auto padded = [](std::int64_t v, std::size_t width) {
    std::string s = std::to_string(v);
    return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
  };
  return padded(year, 4) + "-" + padded(month, 2) + "-" + padded(day, 2);
}

void draw_achievements_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Texture& icon_atlas) {
  const AchievementsFrame f = achievements_frame(screen);
  const std::string title = tr(menu.hall_tab ? "hall.title" : "menu.achievements");
  draw_titled_frame(font, f.x0, f.y0, f.cols, f.rows, 2.0f * screen.s, true, MENU_GOLD, MENU_PAGE_FILL, title, MENU_GOLD);
  if (menu.hall_tab) draw_hall_rows(menu, font, screen, f);
  else draw_achievement_rows(menu, font, screen, icon_atlas, f);
  draw_hall_tabs(menu, font, screen, f.x0, f.y0, f.rows);
}

void draw_hall_tabs(MenuState& menu, const UiFont& font, const MenuScreen& screen, float x0, float y0,
                    std::int32_t rows) {
  const float u = screen.s;
  const float a = x0 + 36.0f * u, by = y0 + 16.0f * u * static_cast<float>(rows - 3), h = 32.0f * u;
  // A window too narrow for four buttons still gets four small ones.
  const float b = std::max(std::min(168.0f * u, (screen.w - a - 48.0f * u) / 4.0f - 12.0f * u), 12.0f * u);
  namespace ma = menu_action;
  const std::array<ButtonEntry, 4> buttons = {{
      {MenuAction{ma::ScrollList, -1}, "\u25B2"},
      {MenuAction{ma::ScrollList, 1}, "\u25BC"},
      {MenuAction{ma::HallTab}, tr(menu.hall_tab ? "menu.achievements" : "hall.title")},
      {MenuAction{ma::Back}, tr("menu.back")},
  }};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const float x = a + static_cast<float>(i) * (b + 12.0f * u);
    text_button(font, u, {x, by, b, h}, buttons[i].label, pointer_in(screen, x, by, b, h), MENU_BRONZE);
    // The click area is the same rectangle that was drawn and tested for the pointer, so the
    // highlight and the click agree.
    menu.click_rects.push_back(ClickRect{x, by, b, h, buttons[i].action});
  }
}

}  // namespace vt
