#pragma once
// The widgets every menu page shares: the text button and a column of them, the
// labelled text field, the language button with its flag, one language row and
// the open language list. They keep no state; clickable ones record their
// rectangles into the menu state in drawing order.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "menu/menu_state.h"
#include "ui/hud_layout.h"
#include "ui/text.h"
#include "ui/ui_values.h"

namespace vt {

// The menu palette.
inline constexpr Color MENU_GOLD = HUD_TITLE;     // frames, captions, highlights
inline constexpr Color MENU_BRIGHT = HUD_GOLD;    // values, typed text
inline constexpr Color MENU_PALE = HUD_PALE;      // labels, body text
inline constexpr Color MENU_DIM = HUD_DIM;        // hints
inline constexpr Color MENU_BRONZE = HUD_PANEL_BORDER;  // idle button outlines
inline constexpr Color MENU_BUTTON_FILL{0.13f, 0.09f, 0.08f, 1.0f};
inline constexpr Color MENU_HOVER_FILL{0.35f, 0.22f, 0.1f, 1.0f};
inline constexpr Color MENU_FIELD_FILL{0.02f, 0.01f, 0.02f, 1.0f};
inline constexpr Color MENU_PAGE_FILL{0.05f, 0.03f, 0.04f, 1.0f};

// What every page is drawn on: the virtual screen (W, H), the scale s, the pointer
// and the drawing clock.
struct MenuScreen {
  float w = 0.0f, h = 0.0f;
  float s = 1.0f;
  UiPoint pointer = NO_TOUCH;
  double time = 0.0;
};
MenuScreen current_menu_screen(double time);

// A pointer inside a rectangle, all edges inclusive.
bool pointer_in(const MenuScreen& screen, float x, float y, float w, float h);

// The offset that centres length b inside length a, rounded down to the 12s grid.
float center_on_grid(const MenuScreen& screen, float a, float b);

// A label as a button of width w draws it: at glyph scale 2s when it fits in
// w - 8, else at s, else cut with an ellipsis at s (never below 3 characters).
struct FittedLabel {
  std::string text;
  float scale = 1.0f;
};
FittedLabel fit_label(std::string_view label, float w, float s);

void text_button(const UiFont& font, float s, ScreenRect rect, std::string_view label, bool highlighted, Color outline);

struct ButtonEntry {
  MenuAction action;
  std::string label;
};
// Buttons 32s high, `pitch` apart, each recorded with its action.
void draw_button_column(MenuState& menu, const UiFont& font, const MenuScreen& screen, float x, float y, float w,
                        std::span<const ButtonEntry> entries, float pitch);

// How many of a field's last characters a box bw wide shows (the caret takes one more cell).
std::size_t text_field_visible_chars(float bw, float s);
void draw_text_field(MenuState& menu, const UiFont& font, const MenuScreen& screen, float x, float y, float w,
                     std::string_view label, std::uint32_t field, bool masked);

void draw_language_button(MenuState& menu, const UiFont& font, const MenuScreen& screen, float x, float y, float w);
void draw_language_entry(const UiFont& font, float s, std::string_view code, std::string_view name, ScreenRect rect,
                         Color colour);

// The open language list over the page, anchored at the button that opened it.
void draw_language_list(MenuState& menu, const UiFont& font, const MenuScreen& screen);

}  // namespace vt
