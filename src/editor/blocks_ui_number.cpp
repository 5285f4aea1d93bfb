// The number field of a Num value. While it has the focus it shows what was typed
// (`num_text`), so a half-typed number such as "-" or "1." stays on screen; the value
// changes only when the text reads as a finite number. Without the focus it shows the
// number itself, never with an exponent.
//
// Only finite numbers are taken: the campaign file can store an infinite or NaN
// number only as null, and a document holding one would no longer open.
#include <array>
#include <charconv>
#include <cmath>

#include "base/num.h"
#include "base/utf8_case.h"
#include "editor/blocks_ui_parts.h"

namespace vt {

std::string number_field_text(double n) {
  if (std::abs(n) < 1e12 && n == std::trunc(n)) return std::to_string(sat_cast<std::int64_t>(n));
  // Fixed notation with the fewest digits that read back to n: at most 309 digits
  // before the point, or 324 places after it.
  std::array<char, 400> buffer;
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n, std::chars_format::fixed).ptr;
  return std::string(buffer.data(), end);
}

std::optional<double> number_field_value(std::string_view text) {
  std::string plain(utf8_trim_space(text));
  for (char& c : plain)
    if (c == ',') c = '.';
  std::string_view digits = plain;
  // from_chars takes no leading plus; the number it signs is read the same without it.
  if (digits.starts_with('+') && digits.size() > 1 && digits[1] != '-' && digits[1] != '+') digits.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

void number_field(BlockEditorState& state, UiState& ui, const UiFont& font, double& n, const BlockPath& owner,
                  std::uint64_t slot, RowCursor& cursor) {
  const std::uint64_t id = block_widget_id(owner, slot);
  const ScreenRect rect = row_place(cursor, 96.0f * block_s());
  const bool had_focus = ui.focus == id;
  std::string text = had_focus && state.num_edit == id ? state.num_text : number_field_text(n);
  const bool changed = widget_text_field(ui, font, id, rect, text, 10);
  if ((!had_focus && ui.focus == id) || changed) {
    state.num_edit = id;
    state.num_text = text;
  }
  if (changed)
    if (const std::optional<double> value = number_field_value(text)) n = *value;
}

}  // namespace vt
