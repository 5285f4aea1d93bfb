/*
 * Builds and draws the title menu, the pause menu and the about box. For both menus a list of
 * entries is made first from the menu state, and its length then decides the layout: column count
 * and pitch on the title, frame height on the pause page. Clickable areas painted here are also
 * appended to menu.click_rects with their action, so what is drawn and what can be clicked come
 * from the same numbers. Sizes are multiples of the screen scale s, on a text grid of cells 12s
 * wide and 16s high.
 */
#include "menu/main_pages.h"

#include <cmath>

#include "base/utf8.h"
#include "i18n/i18n.h"
#include "menu/version.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

ButtonEntry entry(std::uint32_t id, std::string_view key) { return {MenuAction{id}, tr(key)}; }

// The width of a text in pixels: six per character at scale 1, so 10 characters at scale 2 take
// 120. It counts characters rather than bytes, or translated text with multi-byte letters would be
// centred too far left.
float cells(std::string_view text, float scale) { return static_cast<float>(utf8_length(text)) * 6.0f * scale; }

// A line at glyph scale g centred on the 12s grid.
void draw_centred(const UiFont& font, const MenuScreen& screen, std::string_view text, float y, float g, Color colour) {
  draw_text(font, text, center_on_grid(screen, screen.w, cells(text, g)), y, g, colour);
}

std::string version_line() { return tr("menu.version") + " " + std::string(program_version()); }

// The small marks of the about box, painted here: five pixel rows each.
struct Mark {
  std::array<std::string_view, 5> rows;
};
// A chip with its pins: the libraries the game is built on.
constexpr Mark CHIP_MARK = {{"#.#.#.#", "#######", "##...##", "#######", "#.#.#.#"}};
// A glyph cell with a letter in it, and an open hand: the font, free for all.
constexpr Mark LETTER_MARK = {{"#####", "#.#.#", "##.##", "#...#", "#####"}};
constexpr Mark OPEN_MARK = {{"..#..", ".###.", "#####", ".###.", "..#.."}};

float mark_width(const Mark& m, float p) { return static_cast<float>(m.rows[0].size()) * p; }

void draw_mark(const Mark& m, float x, float y, float p, Color colour) {
  for (std::size_t r = 0; r < m.rows.size(); ++r)
    for (std::size_t c = 0; c < m.rows[r].size(); ++c)
      if (m.rows[r][c] == '#') ui_fill({x + static_cast<float>(c) * p, y + static_cast<float>(r) * p, p, p}, colour);
}

// Draws marks and text as one centred, clickable line that turns gold under the pointer. Width is
// measured before anything is drawn, because the centring needs the total.
void draw_credit_line(MenuState& menu, const UiFont& font, const MenuScreen& screen, std::span<const Mark> marks,
                      std::string_view text, float top, Color colour, std::uint32_t action) {
  const float s = screen.s, p = std::max(2.0f * s, 2.0f);
  float logos = 0.0f;
  for (const Mark& m : marks) logos += mark_width(m, p);
  // A gap of two mark pixels goes between neighbours, so one fewer than there are marks. The list
  // must not be empty, since the unsigned size minus one would wrap. At s = 1 two marks five wide
  // take 10 + 10 + 4 = 24 pixels.
  logos += 2.0f * p * static_cast<float>(marks.size() - 1);
  const float width = logos + 6.0f * s + cells(text, s);
  const float x = center_on_grid(screen, screen.w, width);
  const float h = 8.0f * s + 2.0f;
  const bool lit = pointer_in(screen, x, top, width, h);
  const Color shown = lit ? MENU_GOLD : colour;
  float mx = x;
  // Centres the five mark rows on the 8s text height. At s = 1 the marks are 10 pixels tall and
  // start one pixel above the text.
  const float my = top + (8.0f * s - 5.0f * p) / 2.0f;
  for (const Mark& m : marks) {
    draw_mark(m, mx, my, p, shown);
    mx += mark_width(m, p) + 2.0f * p;
  }
  draw_text(font, text, x + logos + 6.0f * s, top, s, shown);
  menu.click_rects.push_back(ClickRect{x, top, width, h, MenuAction{action}});
}

}  // namespace

// Gives eleven entries, or up to thirteen when there is an autosave to continue and a signed-in
// account. The count feeds main_button_layout, so an added entry can tip a screen into two
// columns.
std::vector<ButtonEntry> main_page_entries(const MenuState& menu, const std::optional<std::string>& account) {
  using namespace menu_action;
  std::vector<ButtonEntry> e;
  if (menu.autosave_exists) e.push_back(entry(ContinueGame, "menu.continue"));
  e.push_back(entry(OpenCampaignMap, "menu.campaign"));
  e.push_back(entry(StartTutorial, "menu.tutorial"));
  e.push_back(entry(OpenCampaignEditor, "menu.campaign_editor"));
  e.push_back(entry(OpenLobby, "menu.multiplayer"));
  e.push_back(entry(OpenNewGame, "menu.new"));
  e.push_back(entry(LoadGame, "menu.load"));
  e.push_back(entry(OpenSettings, "menu.settings"));
  if (account) e.push_back({MenuAction{OpenAccount}, tr_args("menu.account", {*account})});
  e.push_back(entry(Standalone, "menu.standalone"));
  e.push_back(entry(OpenBestiary, "menu.bestiary"));
  e.push_back(entry(OpenAchievements, "menu.achievements"));
  e.push_back(entry(OpenHelp, "menu.help"));
  return e;
}

std::vector<ButtonEntry> pause_page_entries(const MenuState& menu) {
  using namespace menu_action;
  std::vector<ButtonEntry> e{entry(ResumeGame, "menu.resume")};
  if (menu.from_editor) e.push_back(entry(BackToEditor, "menu.back_editor"));
  if (menu.running_mission) e.push_back(entry(ShowBriefing, "menu.goals"));
  // A network match offers no saving, loading or lobby here, and ToMainMenu appears under the
  // "net.leave" label.
  if (menu.in_network_match) {
    for (const auto& [id, key] : {std::pair{OpenSettings, "menu.settings"}, {OpenBestiary, "menu.bestiary"},
                                  {OpenAchievements, "menu.achievements"}, {OpenHelp, "menu.help"},
                                  {ToMainMenu, "net.leave"}})
      e.push_back(entry(id, key));
  } else {
    for (const auto& [id, key] :
         {std::pair{SaveGame, "menu.save"}, {LoadGame, "menu.load"}, {OpenLobby, "menu.multiplayer"},
          {OpenSettings, "menu.settings"}, {OpenBestiary, "menu.bestiary"}, {OpenAchievements, "menu.achievements"},
          {OpenHelp, "menu.help"}, {ToMainMenu, "menu.main"}})
      e.push_back(entry(id, key));
  }
  return e;
}

// Tries one column at 48s pitch, then one at 40s, then splits into two. At s = 1 and height 720,
// ty is 80, top 176 and bottom 576, which leaves 400 pixels: eight entries fit at 48, ten at 40,
// and eleven go into columns of six and five.
MainButtonLayout main_button_layout(const MenuScreen& screen, std::size_t count) {
  const float s = screen.s;
  // The title's top, at 12% of the height rounded down to a 16s row. draw_main_page repeats this
  // formula, and the two must change together or the buttons drift away from the title.
  const float ty = 16.0f * s * std::floor(0.12f * screen.h / (16.0f * s));
  const float top = ty + 96.0f * s;
  // Keeps the foot of the screen free for the hints, the first of which sits at 128s from the
  // bottom, and for the about box below them.
  const float bottom = screen.h - 144.0f * s;
  const auto n = static_cast<float>(count);
  const float one_column_x = center_on_grid(screen, screen.w, 312.0f * s);
  if (bottom >= top + 48.0f * s * n) return {one_column_x, top, 48.0f * s, count, std::nullopt};
  if (bottom >= top + 40.0f * s * n) return {one_column_x, top, 40.0f * s, count, std::nullopt};
  const float left = center_on_grid(screen, screen.w, 648.0f * s);
  // An odd count puts the extra entry on the left. The 648s are two columns of 312s with 24s
  // between them, hence the step of 336s. Whether two columns fit the height is not checked.
  return {left, top, 40.0f * s, (count + 1) / 2, left + 336.0f * s};
}

void draw_main_page(MenuState& menu, const UiFont& font, const MenuScreen& screen,
                    const std::optional<std::string>& account) {
  const float s = screen.s;
  // 1. The title, letter by letter, over its shadow.
  constexpr std::string_view TITLE = "Vellorinthas";
  // Twelve letters at 24s each make the 288s.
  const float tx = center_on_grid(screen, screen.w, 288.0f * s);
  const float ty = 16.0f * s * std::floor(0.12f * screen.h / (16.0f * s));
  // Two passes, shadow first so that the gold letters cover it. The offset dx serves for both x
  // and y, which puts the shadow 4s right and down.
  for (const auto& [dx, colour] : {std::pair{4.0f * s, Color{0.0f, 0.0f, 0.0f, 0.8f}}, {0.0f, MENU_GOLD}})
    for (std::size_t i = 0; i < TITLE.size(); ++i)
      draw_glyph(font, static_cast<unsigned char>(TITLE[i]), std::floor(tx + dx + 24.0f * s * static_cast<float>(i)),
                 std::floor(ty + dx), 4.0f * s, colour);
  // 2. The subtitle.
  draw_centred(font, screen, tr("menu.subtitle"), ty + 48.0f * s, 2.0f * s, MENU_PALE);
  // 3. The buttons.
  const std::vector<ButtonEntry> entries = main_page_entries(menu, account);
  const MainButtonLayout layout = main_button_layout(screen, entries.size());
  const std::span<const ButtonEntry> all(entries);
  draw_button_column(menu, font, screen, layout.x, layout.top, 312.0f * s, all.first(layout.left_count), layout.pitch);
  if (layout.right_x)
    draw_button_column(menu, font, screen, *layout.right_x, layout.top, 312.0f * s, all.subspan(layout.left_count),
                       layout.pitch);
  // 4.-7. The hints, the about box and the language button.
  draw_centred(font, screen, tr("menu.drop_hint"), screen.h - 128.0f * s, s, MENU_DIM);
  draw_centred(font, screen, tr("help.font"), screen.h - 112.0f * s, s, MENU_DIM);
  draw_credits_box(menu, font, screen);
  draw_language_button(menu, font, screen, std::max(0.0f, screen.w - 228.0f * s), 16.0f * s, 216.0f * s);
}

void draw_pause_page(MenuState& menu, const UiFont& font, const MenuScreen& screen) {
  const float s = screen.s;
  const std::vector<ButtonEntry> entries = pause_page_entries(menu);
  const auto n = static_cast<std::int32_t>(entries.size());
  const bool gold_row = menu.in_network_match && !menu.gold_targets.empty();
  const std::int32_t cols = gold_row ? 40 : 32;
  // Rows of 16s: three per button to match the 48s pitch, four for the frame's edges and the
  // version, six more for the gold row. Six buttons with gold make 28 rows.
  const std::int32_t rows = 3 * n + 4 + (gold_row ? 6 : 0);
  const float cw = 12.0f * s, ch = 16.0f * s;
  const float fx = cw * std::floor((screen.w - cw * static_cast<float>(cols)) / 2.0f / cw);
  // A frame taller than the screen is held at 0, so it loses its lower rows and not its title.
  const float fy = std::max(0.0f, ch * std::floor((screen.h - ch * static_cast<float>(rows)) / 2.0f / ch));
  draw_titled_frame(font, fx, fy, cols, rows, 2.0f * s, true, MENU_GOLD, MENU_PAGE_FILL, tr("menu.paused"), MENU_GOLD);
  // The margins take 36s on each side: 32 columns leave buttons of 312s, 40 columns leave 408s.
  const float bx = fx + 36.0f * s, bw = (12.0f * static_cast<float>(cols) - 72.0f) * s;
  draw_button_column(menu, font, screen, bx, fy + 32.0f * s, bw, entries, 48.0f * s);

  if (gold_row) {
    // The target list can have become shorter than the stored index. gold_row ensures that it is
    // not empty, so size - 1 is a valid index.
    menu.gold_target = std::min<std::uint64_t>(menu.gold_target, menu.gold_targets.size() - 1);
    const std::uint8_t side = menu.gold_targets[menu.gold_target];
    const float gy = fy + static_cast<float>(3 * n + 2) * ch;
    const std::string side_name = "@net.side" + std::to_string(side);
    text_button(font, s, {bx, gy, bw, 32.0f * s}, tr_args("gold.send_to", {side_name}),
                pointer_in(screen, bx, gy, bw, 32.0f * s), side_text_colour(side));
    menu.click_rects.push_back(ClickRect{bx, gy, bw, 32.0f * s, MenuAction{menu_action::GoldTarget}});
    // Four buttons share the width with three gaps of 12s: (408 - 36) / 4 = 93 at s = 1. A
    // different number of GOLD_AMOUNTS needs both figures changed.
    const float aw = (bw - 36.0f * s) / 4.0f, ay = gy + 41.6f * s;
    for (std::size_t i = 0; i < std::size(GOLD_AMOUNTS); ++i) {
      const float ax = bx + static_cast<float>(i) * (aw + 12.0f * s);
      const std::int32_t amount = GOLD_AMOUNTS[i];
      const std::string label = amount < 0 ? tr("gold.all") : std::to_string(amount);
      text_button(font, s, {ax, ay, aw, 32.0f * s}, label, pointer_in(screen, ax, ay, aw, 32.0f * s), MENU_BRIGHT);
      // The amount travels in the action itself, -1 included, and dispatch passes it on unchanged.
      menu.click_rects.push_back(ClickRect{ax, ay, aw, 32.0f * s, MenuAction{menu_action::SendGold, amount}});
    }
  }

  const std::string version = version_line();
  draw_text(font, version, fx + (cw * static_cast<float>(cols) - cells(version, s)) / 2.0f,
            fy + ch * (static_cast<float>(rows) - 1.7f), s, MENU_DIM);
}

void draw_credits_box(MenuState& menu, const UiFont& font, const MenuScreen& screen) {
  const float s = screen.s, h = screen.h;
  draw_centred(font, screen, version_line(), h - 88.0f * s, s, MENU_DIM);
  const Mark libraries[] = {CHIP_MARK};
  const Mark font_marks[] = {LETTER_MARK, OPEN_MARK};
  draw_credit_line(menu, font, screen, libraries, tr("menu.made_with"), h - 73.6f * s, {0.851f, 0.467f, 0.341f, 1.0f},
                   menu_action::CreditLink1);
  draw_credit_line(menu, font, screen, font_marks, tr("menu.credits"), h - 57.6f * s, {0.482f, 0.424f, 0.965f, 1.0f},
                   menu_action::CreditLink2);
  draw_centred(font, screen, tr("menu.license"), h - 40.0f * s, s, MENU_DIM);
  // The web line stays empty: the project has no public address to show yet.
}

}  // namespace vt
