// Statement blocks in the script area: each block a coloured row with its grip, label,
// fields and delete cross, the bodies of If and the loops drawn below it one step to
// the right, recursively. The widgets change fields in place; picking up, selecting
// and deleting whole blocks are reported as events, and every gap between blocks on the
// screen as a drop place, for the page to carry out.
//
// A row's height comes from the number of lines it wrapped to in the previous frame
// (`row_lines`), so a row that starts or stops wrapping takes its new height a frame
// later.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "base/utf8_case.h"
#include "editor/blocks_ui_parts.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

// The part of a block that the search looks at besides its label.
std::string searchable_text(const Block& block) {
  return std::visit(
      [](const auto& b) -> std::string {
        using T = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<T, blk::Message> || std::is_same_v<T, blk::Objective> ||
                      std::is_same_v<T, blk::Hint>)
          return b.text;
        else if constexpr (std::is_same_v<T, blk::SetVar> || std::is_same_v<T, blk::AddVar> ||
                           std::is_same_v<T, blk::Trigger>)
          return b.name;
        else if constexpr (std::is_same_v<T, blk::Reveal> || std::is_same_v<T, blk::Camera> ||
                           std::is_same_v<T, blk::Terrain> || std::is_same_v<T, blk::Kill>)
          return b.zone;
        else if constexpr (std::is_same_v<T, blk::Spawn>)
          return b.kind + " " + b.name + " " + place_text(b.place);
        else
          return {};
      },
      block.b);
}

bool matches_search(const Block& block, const std::string& search) {
  if (search.empty()) return false;
  return utf8_lower(keyed_text("blk.", block_keyword(block))).contains(search) ||
         utf8_lower(searchable_text(block)).contains(search);
}

// The fields of a block's header row after its label.
void draw_block_fields(BlockEditorState& state, UiState& ui, const UiFont& font, Block& block, const BlockPath& path,
                       RowCursor& cursor, const BlockEditContext& context) {
  const float s = block_s();
  const auto text = [&](std::string_view key) { draw_block_text(cursor, font, tr(key)); };
  const auto value = [&](Val& v, bool yes_no, std::uint64_t slot) {
    draw_value_block(state, ui, font, v, yes_no, path, slot, cursor, context);
  };
  const auto text_field = [&](std::string& t, float w, std::size_t max_chars, std::uint64_t slot) {
    widget_text_field(ui, font, block_widget_id(path, slot), row_place(cursor, w), t, max_chars);
  };
  std::visit(
      [&](auto& b) {
        using T = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<T, blk::Message> || std::is_same_v<T, blk::Objective> ||
                      std::is_same_v<T, blk::Hint>) {
          text_field(b.text, std::clamp(cursor.right - cursor.x, 288.0f * s, 720.0f * s), 200, 0);
        } else if constexpr (std::is_same_v<T, blk::Spawn>) {
          value(b.count, false, 1);
          draw_block_text(cursor, font, "\u00D7");
          pick_unit_kind(ui, font, b.kind, false, path, 2, cursor);
          text("blk.w_level");
          value(b.level, false, 3);
          pick_side(ui, font, b.side, false, path, 4, cursor);
          text("blk.w_at");
          pick_place(ui, font, b.place, context.zones, path, 5, cursor);
          text("blk.w_name");
          text_field(b.name, 120.0f * s, 16, 6);
        } else if constexpr (std::is_same_v<T, blk::Wave>) {
          value(b.count, false, 1);
        } else if constexpr (std::is_same_v<T, blk::Gold> || std::is_same_v<T, blk::Mana> ||
                             std::is_same_v<T, blk::TalentXp>) {
          value(b.amount, false, 1);
        } else if constexpr (std::is_same_v<T, blk::SetVar> || std::is_same_v<T, blk::AddVar>) {
          text_field(b.name, 144.0f * s, 24, 0);
          text(std::is_same_v<T, blk::SetVar> ? "blk.w_to" : "blk.w_by");
          value(b.value, false, 1);
        } else if constexpr (std::is_same_v<T, blk::If> || std::is_same_v<T, blk::Until> ||
                             std::is_same_v<T, blk::DoUntil>) {
          value(b.cond, true, 1);
        } else if constexpr (std::is_same_v<T, blk::Repeat>) {
          value(b.times, false, 1);
          text("blk.w_times");
        } else if constexpr (std::is_same_v<T, blk::Wait>) {
          value(b.secs, false, 1);
          text("blk.w_seconds");
        } else if constexpr (std::is_same_v<T, blk::Reveal> || std::is_same_v<T, blk::Camera>) {
          pick_zone(ui, font, b.zone, context.zones, path, 1, cursor);
        } else if constexpr (std::is_same_v<T, blk::Terrain>) {
          pick_zone(ui, font, b.zone, context.zones, path, 1, cursor);
          text("blk.w_to");
          pick_terrain(ui, font, b.kind, path, 2, cursor);
        } else if constexpr (std::is_same_v<T, blk::Kill>) {
          pick_side(ui, font, b.side, true, path, 2, cursor);
          text("blk.w_in");
          pick_zone(ui, font, b.zone, context.zones, path, 1, cursor);
        } else if constexpr (std::is_same_v<T, blk::Trigger>) {
          pick_name(ui, font, b.name, context.triggers, "ed.pick_trigger", 192.0f * s, path, 1, cursor);
          pick_flag(ui, font, b.on, "blk.on", "blk.off", 120.0f * s, path, 2, cursor);
        } else if constexpr (std::is_same_v<T, blk::Weather>) {
          pick_weather(ui, font, b.kind, path, 2, cursor);
          text("blk.w_for");
          value(b.secs, false, 1);
          text("blk.w_seconds");
        } else {
          static_assert(std::is_same_v<T, blk::Win> || std::is_same_v<T, blk::Lose>);
        }
      },
      block.b);
}

// A click inside `rect` (edges included), taken so no later widget sees it.
bool take_block_click(UiState& ui, ScreenRect rect) {
  if (!ui.clicked || !in_rect(rect, ui.pointer)) return false;
  ui.clicked = false;
  return true;
}

BlockPath child_path(const BlockPath& path, std::uint32_t element) {
  BlockPath out = path;
  out.push_back(element);
  return out;
}

// The nested lists of a container block, with their branch numbers (`then` 0, `els` 1).
std::vector<std::pair<BlockList*, std::uint32_t>> block_bodies(Block& block) {
  if (auto* b = std::get_if<blk::If>(&block.b)) return {{&b->then, 0}, {&b->els, 1}};
  if (auto* b = std::get_if<blk::Repeat>(&block.b)) return {{&b->body, 0}};
  if (auto* b = std::get_if<blk::Until>(&block.b)) return {{&b->body, 0}};
  if (auto* b = std::get_if<blk::DoUntil>(&block.b)) return {{&b->body, 0}};
  return {};
}

}  // namespace

float draw_statement_block(BlockEditorState& state, UiState& ui, const UiFont& font, BlockList& list,
                           const BlockPath& path, float x, float y, float w, const BlockEditContext& context,
                           std::vector<BlockEvent>& events, std::vector<DropTarget>& targets) {
  const float s = block_s();
  const float L = block_line();
  if (list.empty()) {
    if (y + 1.6f * L >= 0.0f && y <= static_cast<float>(ui.screen.h)) targets.push_back({path, {x, y, w, 1.6f * L}, 0});
    if (!path.empty()) {
      ui_outline({x, y, 216.0f * s, 1.4f * L}, 1.0f, EMPTY_BODY_OUTLINE);
      draw_text(font, tr("ed.drop_here"), x + 6.0f * s, y + 0.2f * L, s, EMPTY_BODY_TEXT);
    }
    return 1.7f * L;
  }
  // A script may hold tens of thousands of statements: a row off the screen is only
  // measured (by its lines when last drawn), never drawn, takes no input and offers no
  // drop place, since the pointer never reaches it.
  const auto on_screen = [&](float from, float to) { return to >= 0.0f && from <= static_cast<float>(ui.screen.h); };
  const std::uint64_t list_hash = block_path_hash(path);
  float top = y;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Block& block = list[i];
    const auto index = static_cast<std::uint32_t>(i);
    const std::uint64_t row_key = block_row_key_at(list_hash, index);
    const auto lines = state.row_lines.find(row_key);
    const float h = static_cast<float>(lines == state.row_lines.end() ? 1 : lines->second) * 2.2f * L;
    const ScreenRect header{x, top, w, h};
    if (on_screen(top - 0.3f * L, top + h)) {
      targets.push_back({path, {x, top - 0.3f * L, w, 0.3f * L + h / 2.0f}, index});
      targets.push_back({path, {x, top + h / 2.0f, w, h / 2.0f}, index + 1});
    }
    const auto bodies = block_bodies(block);
    if (!on_screen(top, top + h) && bodies.empty()) {
      top += h + 0.25f * L;
      continue;
    }
    const BlockPath here = child_path(path, index);
    const Color colour = category_colour(block_category(block));
    if (on_screen(top, top + h)) {
      // Problems are ordered by path: the first of this row's, if any.
      const auto problem = std::ranges::lower_bound(context.problems, here, {}, &BlockProblem::block_path);
      const bool has_problem = problem != context.problems.end() && problem->block_path == here;
      const std::string_view keyword = block_keyword(block);
      draw_block_shape(header, colour, state.selected == here, matches_search(block, context.search));
      if (has_problem) {
        ui_outline({x - 2.0f, top - 2.0f, w + 4.0f, h + 4.0f}, 3.0f, BLOCK_PROBLEM);
        if (in_rect(header, ui.pointer)) ui.hint = tr(problem->error_key);
      }

      draw_block_glyph(font, U'\u2261', std::floor(x + 3.6f * s), std::floor(top + 0.6f * L), 2.0f * s, BLOCK_GRIP);
      if (take_block_click(ui, {x, top, 16.8f * s, h})) events.push_back(block_event::PickUp{here});

      RowCursor cursor{x + 21.6f * s, top + 0.35f * L, x + 36.0f * s, x + w - 30.0f * s, 1};
      draw_block_text(cursor, font, keyed_text("blk.", keyword));
      draw_block_fields(state, ui, font, block, here, cursor, context);
      state.row_lines[row_key] = cursor.lines;

      if (in_rect(header, ui.pointer)) {
        state.help = keyed_text("blk.help.", keyword);
        const float cross_x = x + w - 24.0f * s;
        draw_block_glyph(font, U'\u00D7', std::floor(cross_x + 4.8f * s), std::floor(top + 0.55f * L), 2.0f * s,
                         BLOCK_LABEL);
        if (take_block_click(ui, {cross_x, top + 0.4f * L, 19.2f * s, 1.4f * L}))
          events.push_back(block_event::Delete{here});
      }
      if (take_block_click(ui, header)) events.push_back(block_event::Select{here});
    }

    // Bodies hang below the header, each with a bar on its left; If's two bodies are
    // parted by the "else" row, and a foot bar closes the last one.
    float end = top + h;
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      const auto [body, branch] = bodies[k];
      if (k > 0) {
        ui_fill({x, end, 0.4f * w, 1.4f * L}, colour);
        draw_text(font, tr("blk.else"), x + 19.2f * s, std::floor(end + 0.2f * L), 2.0f * s, BLOCK_LABEL);
        end += 1.4f * L;
      }
      const float body_top = end;
      const float body_h = draw_statement_block(state, ui, font, *body, child_path(here, branch), x + 30.0f * s,
                                                body_top + 0.3f * L, w - 30.0f * s, context, events, targets);
      end = body_top + body_h + 0.6f * L;
      ui_fill({x, body_top, 14.4f * s, end - body_top}, colour);
    }
    if (!bodies.empty()) {
      ui_fill({x, end, 0.3f * w, 0.6f * L}, colour);
      end += 0.6f * L;
    }
    top = end + 0.25f * L;
  }
  return top - y;
}

}  // namespace vt
