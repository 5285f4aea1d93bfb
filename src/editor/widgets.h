#pragma once
// The campaign editor's immediate-mode widgets: text field and its editing, list
// row, checkbox, stepper, button and dropdown with its pop-up list. Each widget is
// drawn and handled in one call per frame; what lasts between frames (focus, caret,
// the open list, this frame's input) lives in the one `UiState` the editor owns.
//
// A widget takes the click by clearing `clicked`, so widgets drawn later in the same
// frame never see it. Rectangles are UI pixels with inclusive edges; text is drawn at
// glyph scale 2s and cut by whole characters, never bytes.
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/hash.h"
#include "platform/batch.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "ui/text.h"
#include "ui/ui_values.h"

namespace vt {

struct UiState {
  std::optional<std::uint64_t> focus;  // the text field with keyboard focus
  bool chosen = false;                 // a pop-up entry was chosen at the start of this frame
  std::uint64_t chosen_id = 0;
  std::uint64_t chosen_index = 0;
  std::vector<char32_t> typed;  // this frame's characters, control codes left out
  std::optional<std::vector<std::string>> popup_items;  // the open list, none when closed
  std::uint64_t popup_owner = 0;
  ScreenRect popup_rect;
  std::uint64_t popup_scroll = 0;
  std::uint64_t popup_rows = 0;
  std::optional<std::string> hint;  // tooltip of this frame
  std::uint64_t caret = 0;          // in characters
  UiPoint pointer;
  float wheel = 0.0f;  // 0 once a widget has used it
  bool clicked = false;
  bool released = false;
  bool held = false;
  bool right_clicked = false;
  bool pan_held = false;  // the right or middle button is held
  bool ctrl = false;
  bool shift = false;
  bool had_focus = false;
  // The editing keys pressed this frame and the virtual screen, taken at the start of
  // the frame so the widgets read one consistent snapshot.
  std::bitset<KEY_CODE_COUNT> keys;
  UiSize screen;
  double time = 0.0;  // the clock, for the caret's blink
};

// Fills the frame's input from `in` (pointer and screen in UI pixels), filters the
// typed characters, and lets an open pop-up list take its wheel and click first.
void ui_begin_frame(UiState& ui, const Input& in, UiPoint pointer, UiSize screen);
// Draws the open pop-up list over everything drawn before.
void ui_draw_popup(const UiState& ui, const UiFont& font);

// True when the text changed this frame.
bool widget_text_field(UiState& ui, const UiFont& font, std::uint64_t id, ScreenRect rect, std::string& text,
                       std::size_t max_chars);
bool widget_edit_text(UiState& ui, std::string& text, std::size_t max_chars, bool multiline);
bool widget_list_row(UiState& ui, const UiFont& font, ScreenRect rect, const std::string& label, bool selected,
                     Color text_colour);
bool widget_checkbox(UiState& ui, const UiFont& font, float x, float y, const std::string& label, bool& value);
// -1, 0 or +1 (times 10 with Shift); the caller applies it within its bounds.
std::int32_t widget_stepper(UiState& ui, const UiFont& font, ScreenRect rect, const std::string& value_text);
bool widget_button(UiState& ui, const UiFont& font, ScreenRect rect, const std::string& label, Color outline);
// Whether an entry of this dropdown was chosen this frame, and which.
std::pair<bool, std::uint64_t> widget_dropdown(UiState& ui, const UiFont& font, std::uint64_t id, ScreenRect rect,
                                               const std::string& current, const std::vector<std::string>& entries);
// The same for a list that costs to make (an entry per mission of a document): `entries`
// is called only in the frame in which the list opens.
std::pair<bool, std::uint64_t> widget_dropdown(UiState& ui, const UiFont& font, std::uint64_t id, ScreenRect rect,
                                               const std::string& current,
                                               const std::function<std::vector<std::string>()>& entries);
// Opens the pop-up list of `entries` under (or above) `rect` for the control `id`,
// scrolled to show `current`; for controls that draw their own closed box. Nothing
// opens for an empty list.
void ui_open_list(UiState& ui, std::uint64_t id, ScreenRect rect, const std::string& current,
                  const std::vector<std::string>& entries);

// A row's label at (x, y + 4s) in normal text; a translation wider than `room` drops to
// small text at (x, y + 8s) instead of running into what follows it.
void draw_row_label(const UiFont& font, const std::string& text, float x, float y, float room, Color colour);

// Widget identities of repeated rows: (seed XOR per-widget constant) x the FNV prime,
// wrapping, so a row keeps its identities from frame to frame and rows differ.
constexpr std::uint64_t row_widget_id(std::uint64_t seed, std::uint64_t constant) { return (seed ^ constant) * FNV64_PRIME; }

// Inclusive-edge containment.
inline bool in_rect(ScreenRect r, UiPoint p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

}  // namespace vt
