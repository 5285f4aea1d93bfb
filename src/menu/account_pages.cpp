/*
 * Lays out and draws the login and account pages anew on each call, from the menu state, the
 * screen and the cloud client. Sizes are multiples of the scale screen.s, on a grid of cells 12
 * wide and 16 high at scale 1. Each button is drawn and its rectangle pushed to menu.click_rects
 * with an action in the same step, so what is seen and what can be clicked agree. The pages only
 * read the cloud client and carry out no action themselves; the account page also corrects the
 * list's scroll position in the menu.
 */
#include "menu/account_pages.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/num.h"
#include "base/utf8.h"
#include "i18n/i18n.h"
#include "menu/main_pages.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {

inline constexpr Color SHADOW{0.0f, 0.0f, 0.0f, 0.8f};

// Counts characters and not bytes, so accented labels do not get buttons that are too wide.
float chars(std::string_view text) { return static_cast<float>(utf8_length(text)); }

// The whole cells that fit, less one for each side, up to `most`: a width of 480 at scale 1 holds
// 40 cells and gives 38.
std::int32_t frame_cols(const MenuScreen& screen, std::int32_t most) {
  return std::min(sat_cast<std::int32_t>(std::trunc(screen.w / (12.0f * screen.s))) - 2, most);
}

// Centres the frame and snaps it down to the cell grid: 50 columns on a width of 1280 leave 340 on
// the left, which becomes 28 cells or 336. A frame wider than the screen starts at 0.
float frame_x(const MenuScreen& screen, std::int32_t cols) {
  const float cw = 12.0f * screen.s;
  return std::max(0.0f, cw * std::floor(0.5f * (screen.w - cw * static_cast<float>(cols)) / cw));
}

void draw_title(const UiFont& font, const MenuScreen& screen, float& y_title) {
  const float s = screen.s;
  constexpr std::string_view TITLE = "Vellorinthas";
  // The 288 is the title's 12 letters at 24 each, so it has to change with the text.
  const float x = 12.0f * s * std::floor(0.5f * (screen.w - 288.0f * s) / (12.0f * s));
  y_title = 16.0f * s * std::floor(0.12f * screen.h / (16.0f * s));
  // The shadow pass comes first, so the gold letters cover it. Letters are taken byte by byte,
  // which needs a title in plain ASCII.
  for (const auto& [d, colour] : {std::pair{4.0f * s, SHADOW}, {0.0f, MENU_GOLD}})
    for (std::size_t i = 0; i < TITLE.size(); ++i)
      draw_glyph(font, static_cast<unsigned char>(TITLE[i]), x + d + 24.0f * s * static_cast<float>(i), y_title + d,
                 4.0f * s, colour);
}

// A small text wrapped to the width of the fields of a frame of `cols` cells; its
// first two lines are drawn with their tops at `tops`.
void draw_small_lines(const UiFont& font, std::string_view text, float x, std::array<float, 2> tops, std::int32_t cols,
                      float s, Color colour) {
  // Small text takes half the width of the fields' text, so two characters fit in a cell: 50
  // columns give 2 * 44 = 88. The minimum of 1 keeps a very narrow frame from turning into a huge
  // unsigned width.
  const std::vector<std::string> lines = kept_wrap(text, static_cast<std::size_t>(std::max(1, 2 * (cols - 6))));
  for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 2); ++i)
    draw_text(font, lines[i], x, std::floor(tops[i]), s, colour);
}

}  // namespace

// Works out the frame and both buttons without drawing, since the number of rows depends on how
// long the translated labels are.
LoginLayout login_layout(const MenuScreen& screen, bool setup) {
  const float s = screen.s;
  LoginLayout l;
  l.cols = frame_cols(screen, 50);
  l.x = frame_x(screen, l.cols);
  // The first part repeats the title's top from draw_title, and the frame hangs 80 below it; the
  // two formulas must change together.
  l.y = 16.0f * s * std::floor(0.12f * screen.h / (16.0f * s)) + 80.0f * s;
  l.field_w = 12.0f * s * static_cast<float>(l.cols - 6);
  const float mw = 12.0f * s * chars(tr(setup ? "login.create_admin" : "login.button")) + 72.0f * s;
  // Capped at the field width, so a long translation does not push the button out of the frame.
  const float sw = std::min(12.0f * s * chars(tr("menu.standalone")) + 48.0f * s, l.field_w);
  // With labels of 6 and 16 characters at scale 1 the buttons are 144 and 240 wide and need 402
  // with the gap. A frame of 50 columns has 528 and sets them side by side; one of 30 has 288 and
  // stacks them in two more rows.
  l.side_by_side = l.field_w >= 18.0f * s + mw + sw;
  l.rows = l.side_by_side ? 13 : 15;
  l.standalone = {l.x + 36.0f * s, l.y + 152.0f * s, l.side_by_side ? sw : l.field_w, 32.0f * s};
  // Placed from the right, so its right edge meets that of the fields. When stacked it sits 48
  // lower, which leaves 16 below the 32 high standalone button.
  l.login = {l.x + 12.0f * s * static_cast<float>(l.cols) - mw - 36.0f * s, l.y + (l.side_by_side ? 152.0f : 200.0f) * s,
             mw, 32.0f * s};
  return l;
}

void draw_login_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const CloudClient& cloud) {
  const float s = screen.s;
  // While a request is pending, the buttons do not light up under the pointer.
  const bool busy = cloud.pending.has_value(), setup = cloud.setup;
  float y_title = 0.0f;
  draw_title(font, screen, y_title);
  const LoginLayout l = login_layout(screen, setup);
  const float x = l.x, y = l.y;
  draw_titled_frame(font, x, y, l.cols, l.rows, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL,
                    tr(setup ? "login.setup" : "login.title"), MENU_GOLD);
  // The hint runs longer than the fields in some languages: it wraps like the message.
  if (setup)
    draw_small_lines(font, tr("login.setup_hint"), x + 36.0f * s, {y + 24.0f * s, y + 33.6f * s}, l.cols, s, MENU_DIM);
  draw_text_field(menu, font, screen, x + 36.0f * s, y + 48.0f * s, l.field_w, tr("login.name"), 0, false);
  draw_text_field(menu, font, screen, x + 36.0f * s, y + 88.0f * s, l.field_w, tr("login.password"), 1, true);
  if (menu.page_message)
    draw_small_lines(font, *menu.page_message, x + 36.0f * s, {y + 126.4f * s, y + 136.0f * s}, l.cols, s, MENU_MESSAGE_RED);
  const auto button = [&](ScreenRect r, std::string_view label, Color outline, std::uint32_t action) {
    text_button(font, s, r, label, !busy && pointer_in(screen, r.x, r.y, r.w, r.h), outline);
    menu.click_rects.push_back(ClickRect{r.x, r.y, r.w, r.h, MenuAction{action}});
  };
  button(l.standalone, tr("menu.standalone"), MENU_BRONZE, menu_action::Standalone);
  button(l.login, tr(setup ? "login.create_admin" : "login.button"), MENU_GOLD, menu_action::SubmitLogin);
  draw_credits_box(menu, font, screen);
  // Sits 12 from the right edge, or at the left edge when the screen is narrower than the button
  // and its margin.
  draw_language_button(menu, font, screen, std::max(screen.w - 216.0f * s - 12.0f * s, 0.0f), 16.0f * s, 216.0f * s);
}

void draw_account_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const CloudClient& cloud) {
  const float s = screen.s;
  // Without a session the page falls back to the plain form with an empty name.
  const bool admin = cloud.session && cloud.session->admin;
  const std::string name = cloud.session ? cloud.session->name : std::string();
  const std::int32_t cols = frame_cols(screen, 60);
  // The frame shrinks on low screens: a height of 720 at scale 1 allows 45 - 2 = 43 rows, so an
  // admin gets the full 38, while a height of 480 leaves 28.
  const std::int32_t rows = std::min(sat_cast<std::int32_t>(std::trunc(screen.h / (16.0f * s))) - 2, admin ? 38 : 18);
  const float ch = 16.0f * s;
  const float x = frame_x(screen, cols);
  const float y = std::max(0.0f, ch * std::floor(0.5f * (screen.h - ch * static_cast<float>(rows)) / ch));
  const float fw = 12.0f * s * static_cast<float>(cols - 6);
  const float right = x + 36.0f * s + fw;
  draw_titled_frame(font, x, y, cols, rows, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL,
                    tr_args(admin ? "account.title_admin" : "account.title", {name}), MENU_GOLD);

  // `lit` holds the highlight on without the pointer, which an armed delete button uses.
  const auto button = [&](float bx, float by, float bw, std::string_view label, bool lit, Color outline,
                          MenuAction action) {
    text_button(font, s, {bx, by, bw, 32.0f * s}, label, lit || pointer_in(screen, bx, by, bw, 32.0f * s), outline);
    menu.click_rects.push_back(ClickRect{bx, by, bw, 32.0f * s, action});
  };
  const auto right_button = [&](float by, std::string_view key, std::uint32_t action) {
    const std::string label = tr(key);
    // The width follows the label and the left edge is counted back from `right`, so buttons of
    // different lengths end in line with the fields.
    const float bw = 48.0f * s + 12.0f * s * chars(label);
    button(right - bw, by, bw, label, false, MENU_BRONZE, MenuAction{action});
  };

  draw_text(font, tr("account.change_pw"), x + 36.0f * s, y + 32.0f * s, 2.0f * s, MENU_BRIGHT);
  draw_text_field(menu, font, screen, x + 36.0f * s, y + 56.0f * s, fw, tr("account.old_pw"), 0, true);
  draw_text_field(menu, font, screen, x + 36.0f * s, y + 96.0f * s, fw, tr("account.new_pw"), 1, true);
  right_button(y + 136.0f * s, "account.save_pw", menu_action::ChangePassword);

  if (admin) {
    draw_text(font, tr("account.users"), x + 36.0f * s, y + 184.0f * s, 2.0f * s, MENU_BRIGHT);
    draw_text_field(menu, font, screen, x + 36.0f * s, y + 208.0f * s, fw, tr("account.user_name"), 2, false);
    draw_text_field(menu, font, screen, x + 36.0f * s, y + 248.0f * s, fw, tr("account.user_pw"), 3, true);
    right_button(y + 288.0f * s, "account.create", menu_action::CreateUser);

    const std::uint64_t total = cloud.users.size();
    const float top = y + 336.0f * s;
    // Rows of 40 between the list's top and the message line: 38 rows at scale 1 leave 33 * 16 -
    // 336 = 192, so 4 users. One is shown even when there is no room.
    const std::uint64_t visible = static_cast<std::uint64_t>(
        std::max<std::int64_t>(1, sat_cast<std::int64_t>(std::floor((y + ch * static_cast<float>(rows - 5) - top) / (40.0f * s)))));
    menu.list_rows = visible;
    // Pulls the scroll back after users are removed or the window grows: 10 users with 4 visible
    // allow at most 6. The comparison comes first because the unsigned difference would wrap for a
    // short list.
    menu.list_scroll = std::min(menu.list_scroll, total > visible ? total - visible : 0);
    const std::uint64_t last = std::min(total, menu.list_scroll + visible);
    if (total > visible) {
      // Counted from 1 for the reader: scroll 6 of 10 users with 4 visible reads "7-10/10".
      const std::string range =
          std::to_string(menu.list_scroll + 1) + "-" + std::to_string(last) + "/" + std::to_string(total);
      // Between the create button (ending 16s above the list) and the first row.
      draw_text(font, range, right - 6.0f * s * chars(range), top - 12.0f * s, s, MENU_DIM);
    }
    const std::string sure = tr("saves.sure"), del = tr("saves.delete");
    // Wide enough for the longer of the two labels, so the button keeps its size and place when
    // its text changes to the question.
    const float dw = 36.0f * s + 12.0f * s * std::max(chars(sure), chars(del));
    for (std::uint64_t i = menu.list_scroll; i < last; ++i) {
      const CloudUser& user = cloud.users[i];
      const float ry = top + 40.0f * s * static_cast<float>(i - menu.list_scroll);
      draw_text(font, user.admin ? user.name + " (admin)" : user.name, x + 36.0f * s, std::floor(ry + 8.0f * s), 2.0f * s,
                MENU_PALE);
      // Admin accounts are listed without a delete button.
      if (user.admin) continue;
      // Carries the user's index in cloud.users and not the row on screen, so a button stays armed
      // for the same user while the list scrolls.
      const MenuAction action{menu_action::UserEntry, 0, i};
      const bool armed = menu.pending_confirm && menu_action_eq(*menu.pending_confirm, action);
      button(right - dw, ry, dw, armed ? sure : del, armed, MENU_DELETE_RED, action);
    }
  }

  // This line starts where the space measured for the user list ends, directly above the bottom
  // buttons.
  if (menu.page_message)
    draw_text(font, *menu.page_message, x + 36.0f * s, y + ch * static_cast<float>(rows - 5) + 8.0f * s, 2.0f * s,
              MENU_MESSAGE_RED);
  const float yb = y + ch * static_cast<float>(rows - 4);
  const std::string back = tr("menu.back");
  button(x + 24.0f * s, yb, 72.0f * s + 12.0f * s * chars(back), back, false, MENU_BRONZE, MenuAction{menu_action::Back});
  const std::string logout = tr("account.logout");
  const float wl = 48.0f * s + 12.0f * s * chars(logout);
  button(right - wl, yb, wl, logout, false, MENU_BRONZE, MenuAction{menu_action::Logout});
}

}  // namespace vt
