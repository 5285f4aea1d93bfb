#pragma once
// The block editor page and its block widgets.
//
// `block_editor` draws and handles one frame of the page that edits one script of a
// mission: top bar (Back, title, problem count, search, Undo/Redo/Copy/Paste/Delete),
// the palette column with its six category tabs, the script area and the help strip.
// Whole blocks are inserted, removed and moved only by the page, from the events and
// drop places the widgets report; the widgets change fields and values in place.
//
// Sizes are UI pixels of the virtual screen in multiples of the UI scale s; the block
// widgets lay a header row out like text with a row cursor, in lines of L = 16s.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_doc.h"
#include "editor/blocks_ui_state.h"
#include "editor/mod.h"
#include "editor/widgets.h"
#include "ui/text.h"

namespace vt {

// ---- The page -------------------------------------------------------------------

// One frame of the page for `slot` of `mission` (`trigger` indexes the mission's
// triggers for ScriptSlot::Trigger). True when the author asks to go back, and at once
// for a trigger index past the mission's triggers.
bool block_editor(BlockEditorState& state, UiState& ui, const UiFont& font, MissionDoc& mission, ScriptSlot slot,
                  std::uint64_t trigger);

// The category of a block's palette row ("logic" when no row has its keyword), and the
// colour of a category (any name not listed takes the mission colour).
std::string_view block_category(const Block& block);
Color category_colour(std::string_view name);
// One block body: fill, light and dark strips, notch and tab; highlight and mark add
// outlines.
void draw_block_shape(ScreenRect rect, Color colour, bool highlight, bool mark);
// The block a palette row creates.
Block new_palette_block(std::string_view keyword);

// ---- The widgets ----------------------------------------------------------------

// Lays a block's header row out like text: parts are placed left to right and wrap to
// the left x when they would pass the right limit.
struct RowCursor {
  float x = 0.0f, y = 0.0f;
  float left = 0.0f, right = 0.0f;
  std::uint64_t lines = 1;
};
// Places a part of width `w`; returns its rectangle (height 1.5 L).
ScreenRect row_place(RowCursor& cursor, float w);

// Draws `list` (path `path`) at (x, y) with width `w` and returns its height; appends
// what the author did to `events` and the places a dragged block may land to `targets`.
float draw_statement_block(BlockEditorState& state, UiState& ui, const UiFont& font, BlockList& list,
                           const BlockPath& path, float x, float y, float w, const BlockEditContext& context,
                           std::vector<BlockEvent>& events, std::vector<DropTarget>& targets);
// A value in slot `slot` of the block at `owner`: its kind menu, then its fields.
void draw_value_block(BlockEditorState& state, UiState& ui, const UiFont& font, Val& value, bool yes_no,
                      const BlockPath& owner, std::uint64_t slot, RowCursor& cursor, const BlockEditContext& context);
// A text as the next part of the row.
void draw_block_text(RowCursor& cursor, const UiFont& font, std::string_view text);
// The value a value-menu keyword ("num", "cmp", ...) makes; none for any other word.
std::optional<Val> default_value_block(std::string_view keyword);

// Pickers; `any` offers "any kind" / "any side".
void pick_unit_kind(UiState& ui, const UiFont& font, std::string& kind, bool any, const BlockPath& path,
                    std::uint64_t slot, RowCursor& cursor);
void pick_side(UiState& ui, const UiFont& font, std::int32_t& side, bool any, const BlockPath& path, std::uint64_t slot,
               RowCursor& cursor);
void pick_zone(UiState& ui, const UiFont& font, std::string& zone, const std::vector<std::string>& zones,
               const BlockPath& path, std::uint64_t slot, RowCursor& cursor);
void pick_weather(UiState& ui, const UiFont& font, std::string& kind, const BlockPath& path, std::uint64_t slot,
                  RowCursor& cursor);

// Identities: the hash of a path, a field's widget id from its block's path and slot,
// and the key of a block's entry in `row_lines`.
std::uint64_t block_path_hash(const BlockPath& path);
std::uint64_t block_widget_id(const BlockPath& path, std::uint64_t slot);
std::uint64_t block_row_key(const BlockPath& path);
// The same for element `index` of the list whose block_path_hash is `list_hash`.
std::uint64_t block_row_key_at(std::uint64_t list_hash, std::uint32_t index);

// The number field's shown text: a whole number below 10^12 without a fraction, else
// the shortest plain decimal that reads back to the same value (never an exponent).
std::string number_field_text(double n);

}  // namespace vt
