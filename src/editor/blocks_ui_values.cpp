// Value blocks inside a block row: the small menu that replaces a value by another
// kind, then the value's own fields and nested values, recursively. A value of slot v
// gives its own fields the slots 31v + k, so nested values never share an identity
// with their parent's fields.
#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>

#include "base/utf8.h"
#include "editor/blocks_ui_parts.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "script/words.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

Val num_val(double n) { return Val{val::Num{n}}; }
Val bool_val(bool b) { return Val{val::Bool{b}}; }

// The kind menu before a value: a narrow dark button whose list holds the kinds that
// fit the slot.
void value_menu(UiState& ui, const UiFont& font, Val& value, bool yes_no, std::uint64_t id, RowCursor& cursor) {
  const float s = block_s();
  const float w = 19.2f * s;
  // The 2.4 is the gap that remains after the menu: 7.2 added by row_place less the 4.8 taken back
  // below. The 96 is room for the field that follows. When row_place checks again with the smaller
  // width, it finds nothing left to wrap.
  row_wrap_for(cursor, w + 2.4f * s + 96.0f * s);  // keeps the menu on the line of the field after it
  const ScreenRect rect = row_place(cursor, w);
  cursor.x -= 4.8f * s;  // the menu sits closer to its value than parts sit to each other
  // While any list is open, hovering lights no menu; only the one that owns the list stays lit.
  const bool open = ui.popup_items.has_value();
  const bool lit = (!open && in_rect(rect, ui.pointer)) || (open && ui.popup_owner == id);
  ui_fill(rect, VALUE_MENU_FILL);
  if (lit) ui_outline(rect, 2.0f, ED_HEADING);
  draw_glyph(font, U'\u25BC', std::floor(rect.x + 3.6f * s), std::floor(rect.y + 0.25f * block_line()), 2.0f * s,
             BLOCK_LABEL);
  const auto keywords = yes_no ? std::span<const std::string_view>(VALUE_PALETTE_BOOL)
                               : std::span<const std::string_view>(VALUE_PALETTE_NUM);
  const std::vector<std::string> entries = keyed_texts("blk.v.", keywords);
  // The click is used up here, so widgets drawn later in the frame do not react to it too.
  if (ui.clicked && in_rect(rect, ui.pointer)) {
    ui.clicked = false;
    ui_open_list(ui, id, rect, keyed_text("blk.v.", VAL_KEYWORDS[value.v.index()]), entries);
  }
  // The choice arrives through the id, and its index counts in `keywords`, which has the order of
  // `entries`. The whole value is replaced, so operands nested in the old one are lost, even when
  // the same kind is chosen again. A keyword without a default leaves the value as it was.
  if (ui.chosen && ui.chosen_id == id && ui.chosen_index < keywords.size())
    if (std::optional<Val> made = default_value_block(keywords[ui.chosen_index])) value = std::move(*made);
}

}  // namespace

// Every value made here is complete: kinds with operands get them filled in, because
// draw_value_block follows `a` and `b` without a check. An unknown keyword gives nullopt, so a new
// palette keyword needs a line here before choosing it has an effect.
std::optional<Val> default_value_block(std::string_view keyword) {
  if (keyword == "num") return num_val(0.0);
  if (keyword == "var") return Val{val::Var{}};
  if (keyword == "bool") return bool_val(true);
  if (keyword == "gold") return Val{val::Gold{}};
  if (keyword == "mana") return Val{val::Mana{}};
  if (keyword == "time") return Val{val::Time{}};
  if (keyword == "math") return Val{val::Math{"+", num_val(0.0), num_val(1.0)}};
  if (keyword == "cmp") return Val{val::Cmp{">", Val{val::Gold{}}, num_val(1000.0)}};
  if (keyword == "and") return Val{val::And{bool_val(true), bool_val(true)}};
  if (keyword == "or") return Val{val::Or{bool_val(true), bool_val(false)}};
  if (keyword == "not") return Val{val::Not{bool_val(true)}};
  if (keyword == "inzone") return Val{val::InZone{"", -1, ""}};
  if (keyword == "random") return Val{val::Random{num_val(1.0), num_val(6.0)}};
  if (keyword == "creatures") return Val{val::Creatures{0, ""}};
  if (keyword == "eventkind") return Val{val::EventKind{"Knight"}};
  if (keyword == "weatheris") return Val{val::WeatherIs{"rain"}};
  return std::nullopt;
}

// The list is picked by the present operator alone, which lets Math and Cmp share one drawing
// branch. An arithmetic operator can only be swapped for another arithmetic one; whatever is not
// in MATH_OPS gets the comparison list.
std::vector<std::string> operator_menu(std::string_view op) {
  const bool arithmetic = std::ranges::find(MATH_OPS, op) != MATH_OPS.end();
  if (arithmetic) return {MATH_OPS.begin(), MATH_OPS.end()};
  return {COMPARE_MENU.begin(), COMPARE_MENU.end()};
}

// Draws the kind menu, then the fields of whatever kind the value now has. The menu must come
// first: it may replace the value, which must not happen while std::visit holds a reference into
// it. A Random in slot 1 has own slots from 31: its menu takes 32 and its operands 33 and 34,
// whose own slots start at 1023 and 1054. Offsets must stay below 31, where the next slot's range
// begins, and slots start at 1, as 0 would fall among the statement's own.
void draw_value_block(BlockEditorState& state, UiState& ui, const UiFont& font, Val& value, bool yes_no,
                      const BlockPath& owner, std::uint64_t slot, RowCursor& cursor, const BlockEditContext& context) {
  const float s = block_s();
  const std::uint64_t own = 31 * slot;  // the first slot of this value's own fields
  value_menu(ui, font, value, yes_no, block_widget_id(owner, own + 1), cursor);
  const auto text = [&](std::string_view key) { draw_block_text(cursor, font, tr(key)); };
  // The owner path stays that of the statement at any depth, so only the slot tells nested values
  // apart. The shared cursor lets them run on along the same line and wrap with it.
  const auto nested = [&](Val& v, bool nested_yes_no, std::uint64_t k) {
    draw_value_block(state, ui, font, v, nested_yes_no, owner, own + k, cursor, context);
  };
  std::visit(
      [&](auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, val::Num>) {
          // The number field takes offset 0 and the menu 1, so the fields of other kinds start at
          // 2.
          number_field(state, ui, font, v.n, owner, own, cursor);
        } else if constexpr (std::is_same_v<T, val::Bool>) {
          pick_flag(ui, font, v.b, "blk.yes", "blk.no", 84.0f * s, owner, own + 2, cursor);
        } else if constexpr (std::is_same_v<T, val::Var>) {
          pick_name(ui, font, v.name, context.vars, "ed.pick_var", 180.0f * s, owner, own + 2, cursor);
        } else if constexpr (std::is_same_v<T, val::Gold>) {
          text("blk.v.gold");
        } else if constexpr (std::is_same_v<T, val::Mana>) {
          text("blk.v.mana");
        } else if constexpr (std::is_same_v<T, val::Time>) {
          text("blk.v.time");
        } else if constexpr (std::is_same_v<T, val::Creatures>) {
          text("blk.v.creatures");
          pick_unit_kind(ui, font, v.kind, true, owner, own + 2, cursor);
          pick_side(ui, font, v.side, true, owner, own + 3, cursor);
        } else if constexpr (std::is_same_v<T, val::InZone>) {
          text("blk.v.inzone");
          pick_unit_kind(ui, font, v.kind, true, owner, own + 2, cursor);
          pick_side(ui, font, v.side, true, owner, own + 3, cursor);
          text("blk.w_in");
          pick_zone(ui, font, v.zone, context.zones, owner, own + 4, cursor);
        } else if constexpr (std::is_same_v<T, val::Random>) {
          text("blk.v.random");
          nested(*v.a, false, 2);
          draw_block_text(cursor, font, "..");
          nested(*v.b, false, 3);
        } else if constexpr (std::is_same_v<T, val::Math> || std::is_same_v<T, val::Cmp>) {
          draw_block_text(cursor, font, "(");
          nested(*v.a, false, 2);
          // Wide enough to show the whole operator: a dropdown keeps three cells for
          // its margin and arrow.
          const float w = std::max(48.0f * s, static_cast<float>(utf8_length(v.op) + 3) * 12.0f * s);
          const std::vector<std::string> ops = operator_menu(v.op);
          // The index refers to `ops` as built from the old operator, so it is checked against
          // that list before `v.op` changes.
          if (const auto [chosen, i] = row_dropdown(ui, font, block_widget_id(owner, own + 3), cursor, w, v.op, ops);
              chosen && i < ops.size())
            v.op = ops[i];
          // Offset 3 belongs to the operator dropdown, so the right operand takes 4 here, while
          // Random, And and Or give theirs 3.
          nested(*v.b, false, 4);
          draw_block_text(cursor, font, ")");
        } else if constexpr (std::is_same_v<T, val::And> || std::is_same_v<T, val::Or>) {
          draw_block_text(cursor, font, "(");
          // Operands of And, Or and Not are yes/no slots and their menus offer the yes/no kinds;
          // those of Math and Cmp are number slots, although a Cmp is itself a yes/no value.
          nested(*v.a, true, 2);
          text(std::is_same_v<T, val::And> ? "blk.and" : "blk.or");
          nested(*v.b, true, 3);
          draw_block_text(cursor, font, ")");
        } else if constexpr (std::is_same_v<T, val::Not>) {
          text("blk.not");
          nested(*v.a, true, 2);
        } else if constexpr (std::is_same_v<T, val::EventKind>) {
          text("blk.v.eventkind");
          pick_unit_kind(ui, font, v.kind, false, owner, own + 2, cursor);
        } else {
          // A kind added to Val without a branch above stops the build here instead of being drawn
          // as weather.
          static_assert(std::is_same_v<T, val::WeatherIs>);
          text("blk.v.weatheris");
          pick_weather(ui, font, v.kind, owner, own + 2, cursor);
        }
      },
      value.v);
}

}  // namespace vt
