// One frame of the block editor page: the top bar with its actions and keys, the
// palette, the script drawn by the block widgets, the widgets' events, the dragged
// block, the help strip and the undo recording, in this order. What the frame decides
// is carried out by the plain functions of blocks_ui_page.h.
//
// The script is written to JSON at the start and at the end of the frame: the start
// text is what Undo and Redo keep, the end text what is recorded and what a change
// that nests the campaign file too deep is taken back to.
#include <algorithm>
#include <cmath>
#include <memory>

#include "base/utf8.h"
#include "base/utf8_case.h"
#include "editor/blocks_ui.h"
#include "editor/blocks_ui_page.h"
#include "editor/mission_names.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "script/script_problems.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

constexpr Color TAB_IDLE_FILL{0.1f, 0.07f, 0.07f, 1.0f};
constexpr Color DROP_BAR_COLOUR{1.0f, 0.84f, 0.25f, 1.0f};
constexpr float GHOST_ALPHA = 0.85f;
constexpr std::uint64_t SEARCH_FIELD_ID = 0xb10c5ea4c4f1e1dULL;
constexpr std::size_t SEARCH_MAX_CHARS = 24;

// The page's measures in UI pixels: the screen, the scale s and the top bar's height.
struct PageLayout {
  float w = 0.0f, h = 0.0f, s = 1.0f, top = 0.0f;
  float palette_w() const { return 336 * s; }
  ScreenRect script_area() const { return {palette_w(), top, w - palette_w(), h - 32 * s - top}; }
};

PageLayout layout_of(const UiState& ui) {
  const float s = static_cast<float>(ui_scale());
  return {static_cast<float>(ui.screen.w), static_cast<float>(ui.screen.h), s, 51.2f * s};
}

float label_width(std::string_view text, float s) { return static_cast<float>(utf8_length(text)) * 12 * s; }

bool key_hit(const UiState& ui, Key k) { return ui.keys[static_cast<std::size_t>(k)]; }

void page_panel(ScreenRect r) {
  ui_fill(r, ED_PANEL_FILL);
  ui_outline(r, 2.0f, ED_OUTLINE);
}

// The edited list and the page's title; none for a trigger past the mission's triggers.
struct EditedScript {
  BlockList* list = nullptr;
  std::string title;
};
std::optional<EditedScript> edited_script(MissionDoc& mission, ScriptSlot slot, std::uint64_t trigger) {
  MissionScripts& scripts = mission.scripts;
  if (slot != ScriptSlot::Trigger) {
    const SpecialScript& special = special_script(slot);
    return EditedScript{&(scripts.*special.list), tr(special.label_key)};
  }
  if (trigger >= scripts.triggers.size()) return std::nullopt;
  TriggerDoc& t = scripts.triggers[trigger];
  return EditedScript{&t.script, tr_args("ed.trigger_script", {t.name})};
}

// What the page makes from the whole script, its JSON text and its problems, kept with
// a copy of the script they were made for. The page takes the text at both ends of every
// frame: writing or checking a script of thousands of statements takes milliseconds,
// comparing it with the copy a fraction of one. `made` counts the times it was written.
struct ScriptMemo {
  BlockList written;
  std::shared_ptr<const std::string> text;  // shared with the frame that took it, not copied
  std::uint64_t made = 0;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> checked;  // `made` and the names' gathering, when checked
};

ScriptMemo& script_memo(const BlockList& script) {
  thread_local ScriptMemo memo;  // the editor runs on the main thread only
  if (memo.made == 0 || memo.written != script) {
    memo.written = script;
    memo.text = std::make_shared<const std::string>(script_json(script));
    ++memo.made;
  }
  return memo;
}

std::shared_ptr<const std::string> script_text(const BlockList& script) { return script_memo(script).text; }

// The names the pickers offer come from the whole mission, and the problems from the
// whole script as `memo` holds it: made or copied only when either changed.
const BlockEditContext& edit_context(const MissionDoc& mission, const BlockList& script, ScriptMemo& memo,
                                     std::string_view search) {
  thread_local BlockEditContext c;  // the editor runs on the main thread only
  thread_local std::uint64_t copied = 0;
  const MissionNames& names = kept_mission_names(mission.zones, mission.scripts);
  const std::uint64_t gathered = kept_mission_names_gathered();
  if (gathered != copied) {
    copied = gathered;
    c.zones = names.zone_names;
    c.vars = names.vars;
    c.triggers = names.trigger_names;
  }
  if (const std::pair now{memo.made, gathered}; memo.checked != now) {
    memo.checked = now;
    c.problems = check_script(names.names, script);
    std::ranges::stable_sort(c.problems, {}, &BlockProblem::block_path);
  }
  c.search = utf8_lower(search);
  return c;
}

// Delete, Paste, Copy, Redo and Undo from the right edge leftwards; the clicked one (a
// later one in this order wins) and the left edge of Undo.
struct ActionButtons {
  BlockAction action = BlockAction::None;
  float undo_x = 0.0f;
};
ActionButtons draw_action_buttons(UiState& ui, const UiFont& font, const PageLayout& p) {
  constexpr std::pair<std::string_view, BlockAction> BUTTONS[] = {
      {"ed.delete", BlockAction::Delete}, {"ed.paste", BlockAction::Paste}, {"ed.copy", BlockAction::Copy},
      {"ed.redo", BlockAction::Redo},     {"ed.undo", BlockAction::Undo},
  };
  const float s = p.s;
  ActionButtons out;
  float right = p.w - 12 * s;
  for (const auto& [label_key, action] : BUTTONS) {
    const std::string label = tr(label_key);
    const float bw = 24 * s + label_width(label, s);
    out.undo_x = right - bw;
    if (widget_button(ui, font, {out.undo_x, 11.2f * s, bw, 27.2f * s}, label, ED_OUTLINE)) out.action = action;
    right = out.undo_x - 6 * s;
  }
  return out;
}

// The search field: 216s wide, 18s left of Undo. On a narrow screen it gives up width
// rather than cover Back and the title's first four characters.
ScreenRect search_field_rect(float undo_x, float s) {
  const float x = std::max(undo_x - 234 * s, 228 * s);
  return {x, 11.2f * s, std::max(undo_x - 18 * s - x, 0.0f), 27.2f * s};
}

// The title cut to the room left of the search field (never below 4 characters), the
// search placeholder as much as the field shows and the problem line.
void draw_titles(const UiState& ui, const UiFont& font, const PageLayout& p, const std::string& title,
                 const std::string& search, ScreenRect search_field, std::size_t problems) {
  const float s = p.s;
  const auto room = static_cast<std::size_t>(std::max(std::floor((search_field.x - 180 * s) / (12 * s)), 4.0f));
  draw_text(font, utf8_prefix(title, room), 168 * s, 16 * s, 2 * s, ED_HEADING);
  const auto shown = static_cast<std::size_t>(std::max(std::floor((search_field.w - 12 * s) / (12 * s)), 0.0f));
  if (search.empty() && ui.focus != SEARCH_FIELD_ID)
    draw_text(font, utf8_prefix(tr("ed.search"), shown), search_field.x + 6 * s, 16 * s, 2 * s, ED_GREY);
  if (problems > 0) draw_text(font, tr_args("ed.problems", {std::to_string(problems)}), 168 * s, 35.2f * s, s, ED_RED);
  else draw_text(font, tr("ed.no_problems"), 168 * s, 35.2f * s, s, ED_GREEN);
}

// The keys, only while no text field had the focus: Ctrl with F, Z, Y, C and V, and
// Delete, which deletes alone.
BlockAction key_action(UiState& ui, const std::string& search, BlockAction action) {
  if (ui.had_focus) return action;
  if (ui.ctrl) {
    if (key_hit(ui, Key::F)) {
      ui.focus = SEARCH_FIELD_ID;
      ui.caret = utf8_length(search);
    }
    if (key_hit(ui, Key::Z)) action = BlockAction::Undo;
    if (key_hit(ui, Key::Y)) action = BlockAction::Redo;
    if (key_hit(ui, Key::C)) action = BlockAction::Copy;
    if (key_hit(ui, Key::V)) action = BlockAction::Paste;
  }
  if (key_hit(ui, Key::Delete)) action = BlockAction::Delete;
  return action;
}

// The six category tabs and the shown category's blocks; pressing a block starts
// dragging a new one. `help` is set here for a hovered block.
void draw_palette(BlockEditorState& state, UiState& ui, const UiFont& font, const PageLayout& p) {
  const float s = p.s;
  page_panel({0, p.top, p.palette_w(), p.h - p.top});
  state.help.clear();
  for (std::size_t j = 0; j < PALETTE_CATEGORIES.size(); ++j) {
    const ScreenRect tab{6 * s + static_cast<float>(j % 2) * 165 * s, p.top + 9.6f * s + static_cast<float>(j / 2) * 28.8f * s,
                         159 * s, 25.6f * s};
    const Color colour = category_colour(PALETTE_CATEGORIES[j]);
    ui_fill(tab, j == state.category ? colour : TAB_IDLE_FILL);
    ui_outline(tab, 2.0f, colour);
    draw_text(font, tr("blk.cat." + std::string(PALETTE_CATEGORIES[j])), tab.x + 6 * s, tab.y + 4.8f * s, 2 * s, ED_TEXT);
    if (ui.clicked && in_rect(tab, ui.pointer)) {
      ui.clicked = false;
      state.category = j;
    }
  }
  const std::string_view shown = state.category < PALETTE_CATEGORIES.size() ? PALETTE_CATEGORIES[state.category] : "";
  const Color colour = category_colour(shown);
  float y = p.top + 105.6f * s;
  for (const PaletteBlock& row : PALETTE_BLOCKS) {
    if (row.category != shown) continue;
    const ScreenRect r{6 * s, y, 324 * s, 28.8f * s};
    const bool hovered = in_rect(r, ui.pointer);
    draw_block_shape(r, colour, hovered, false);
    // A translation too long for the block drops to small text rather than run out of it.
    draw_row_label(font, tr("blk." + std::string(row.keyword)), 25.2f * s, y + 2.4f * s, r.x + r.w - 25.2f * s, ED_TEXT);
    if (hovered) {
      state.help = tr("blk.help." + std::string(row.keyword));
      if (ui.clicked) {
        ui.clicked = false;
        state.drag = BlockDrag{new_palette_block(row.keyword), drag_origin::Palette{}};
      }
    }
    y += 35.2f * s;
  }
  const std::vector<std::string> hint = kept_wrap(tr("ed.blocks_hint"), static_cast<std::size_t>(324 / 6));
  for (std::size_t i = 0; i < hint.size(); ++i)
    draw_text(font, hint[i], 6 * s, p.h - 96 * s + static_cast<float>(i) * 9.6f * s, s, ED_GREY);
}

// The bar where the dragged block would land, and the block itself under the pointer;
// let go once the button is up.
void drag_step(BlockEditorState& state, UiState& ui, const UiFont& font, const PageLayout& p, BlockList& script,
               const std::vector<DropTarget>& targets, float script_end, ScriptSlot slot) {
  const float s = p.s;
  const std::optional<DropPlace> place = choose_drop_place(targets, ui.pointer, p.script_area(),
                                                           static_cast<std::uint32_t>(script.size()),
                                                           {360 * s, script_end + 8 * s - 2});
  if (place) ui_fill({place->bar.x, place->bar.y, (p.w - p.palette_w()) / 2, 4}, DROP_BAR_COLOUR);
  const Block& block = state.drag->block;
  Color colour = category_colour(block_category(block));
  colour.a = GHOST_ALPHA;
  const float gx = ui.pointer.x - 12 * s, gy = ui.pointer.y - 8 * s;
  draw_block_shape({gx, gy, 288 * s, 28.8f * s}, colour, true, false);
  draw_text(font, tr("blk." + std::string(block_keyword(block))), gx + 19.2f * s, gy + 6.4f * s, 2 * s, ED_TEXT);
  if (!ui.held) release_drag(state, script, place, ui.pointer.x < p.palette_w(), slot);
}

void draw_help_strip(const BlockEditorState& state, const UiFont& font, const PageLayout& p) {
  const float s = p.s;
  page_panel({p.palette_w(), p.h - 32 * s, p.w - p.palette_w(), 32 * s});
  if (state.help.empty()) return;
  const float fit = std::floor((p.w - p.palette_w()) / (12 * s)) - 2;
  draw_text(font, utf8_prefix(state.help, static_cast<std::size_t>(std::max(fit, 0.0f))), 348 * s, p.h - 24 * s,
            2 * s, ED_TEXT);
}

}  // namespace

bool block_editor(BlockEditorState& state, UiState& ui, const UiFont& font, MissionDoc& mission, ScriptSlot slot,
                  std::uint64_t trigger) {
  state.too_deep = false;
  const std::optional<EditedScript> edited = edited_script(mission, slot, trigger);
  if (!edited) return true;
  BlockList& script = *edited->list;
  const PageLayout p = layout_of(ui);
  const float s = p.s;
  ScriptMemo& memo = script_memo(script);
  const std::shared_ptr<const std::string> start_text = memo.text;
  const BlockEditContext& context = edit_context(mission, script, memo, state.search);
  const std::string& start_json = *start_text;
  if (state.baseline.empty()) state.baseline = start_json;

  // Top bar: Back (or Escape), the actions, the search field and the titles.
  page_panel({0, 0, p.w, p.top});
  const bool escape = key_hit(ui, Key::Escape) && !ui.had_focus && !state.drag;
  const bool back = widget_button(ui, font, {12 * s, 11.2f * s, 144 * s, 27.2f * s}, tr("ed.back"), ED_OUTLINE) || escape;
  const ActionButtons buttons = draw_action_buttons(ui, font, p);
  const ScreenRect search_field = search_field_rect(buttons.undo_x, s);
  widget_text_field(ui, font, SEARCH_FIELD_ID, search_field, state.search, SEARCH_MAX_CHARS);
  draw_titles(ui, font, p, edited->title, state.search, search_field, context.problems.size());
  const BlockAction action = key_action(ui, state.search, buttons.action);
  carry_out_block_action(state, script, action, start_json, slot);

  draw_palette(state, ui, font, p);

  // The script, scrolled by whole steps of the wheel and never past its middle.
  if (in_rect(p.script_area(), ui.pointer) && ui.wheel != 0.0f && !ui.popup_items)
    state.scroll = std::max(0.0f, state.scroll - 48 * s * (ui.wheel > 0.0f ? 1.0f : -1.0f));
  const float script_y = p.top + 16 * s - state.scroll;
  std::vector<BlockEvent> events;
  std::vector<DropTarget> targets;
  const float height = draw_statement_block(state, ui, font, script, {}, 360 * s, script_y, p.w - p.palette_w() - 48 * s,
                                            context, events, targets);
  state.scroll = std::min(state.scroll, std::max(0.0f, height - (p.h - p.top - 32 * s) / 2));
  if (script.empty()) draw_text(font, tr("ed.empty_script"), 360 * s, p.top + 32 * s - state.scroll, 2 * s, ED_GREY);

  apply_block_events(state, script, events);
  if (state.drag) drag_step(state, ui, font, p, script, targets, script_y + height, slot);
  draw_help_strip(state, font, p);

  // A change the widgets made that nests the file too deep is taken back whole.
  std::shared_ptr<const std::string> end_text = script_text(script);
  if (end_text != start_text && *end_text != start_json && !script_fits_campaign_file(script, slot)) {
    if (std::expected<BlockList, std::string> before = read_blocks(start_json)) script = std::move(*before);
    end_text = start_text;
    state.too_deep = true;
  }
  record_block_change(state, *end_text, action == BlockAction::Undo || action == BlockAction::Redo, ui.had_focus,
                      ui.time);
  return back;
}

}  // namespace vt
