#pragma once
// The block editor page's decisions, kept apart from its drawing so that each is a
// plain function over the script and the editor's record: finding lists and blocks by
// path, taking out and inserting whole blocks, choosing where a dragged block lands,
// carrying out the page's actions and keeping its undo history.
//
// Whole blocks change place only here. A change that would nest the campaign file
// deeper than the JSON reader accepts (each level of blocks costs the file two levels)
// is refused: it would save, but the whole document would then fail to open. The page
// tries such a change on a copy first and raises `BlockEditorState::too_deep`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/blocks_ui_state.h"
#include "editor/mod.h"

namespace vt {

// ---- Paths ------------------------------------------------------------------------

// The list a list path names (a container's path followed by a body selector; the empty
// path is the script itself), or null.
BlockList* block_list_at(BlockList& script, const BlockPath& list);
// The block a path names, or null.
Block* block_at(BlockList& script, const BlockPath& path);
// Takes the block at `path` out of its list; none when the path names no block.
std::optional<Block> take_block(BlockList& script, const BlockPath& path);
// Inserts `block` into the list `list` at min(index, length); the path of the inserted
// block, or none (the script unchanged) when there is no such list.
std::optional<BlockPath> insert_block(BlockList& script, const BlockPath& list, std::uint32_t index, Block block);

// The script's compact JSON text, as the history keeps it.
std::string script_json(const BlockList& script);
// Whether a campaign file holding `script` in `slot` of a mission still reads back.
bool script_fits_campaign_file(const BlockList& script, ScriptSlot slot);

// ---- Dragging ---------------------------------------------------------------------

// Where a released block would go, and where the drop bar is drawn (its top left).
struct DropPlace {
  BlockPath list;
  std::uint32_t index = 0;
  UiPoint bar;
};
// Among the targets holding the pointer the one with the longest list path, the later
// of equals; with none, the end of the top list (`top_length`, bar at `end_bar`) while
// the pointer is in the script area; else none.
std::optional<DropPlace> choose_drop_place(const std::vector<DropTarget>& targets, UiPoint pointer,
                                           ScreenRect script_area, std::uint32_t top_length, UiPoint end_bar);
// Lets `state.drag` go: over the palette it is discarded; at a place it is inserted and
// selected; else a moved block goes back where it came from and a new one is dropped.
void release_drag(BlockEditorState& state, BlockList& script, const std::optional<DropPlace>& place,
                  bool over_palette, ScriptSlot slot);

// ---- Events and actions -----------------------------------------------------------

// What the widgets reported: deletions, selections and pick-ups, in order.
void apply_block_events(BlockEditorState& state, BlockList& script, const std::vector<BlockEvent>& events);

enum class BlockAction : std::uint8_t { None, Delete, Paste, Copy, Redo, Undo };
// Carries out one action of the top bar or the keys; `start_json` is the script's text
// at the start of the frame, which Undo and Redo keep on the other stack.
void carry_out_block_action(BlockEditorState& state, BlockList& script, BlockAction action,
                            const std::string& start_json, ScriptSlot slot);
// A copy of the clipboard right after the selected block (at the end of the top list
// without a selection); nothing for a selection that names no block.
void paste_block(BlockEditorState& state, BlockList& script, ScriptSlot slot);

// ---- History ----------------------------------------------------------------------

// The most texts the undo stack keeps; the oldest goes first.
inline constexpr std::size_t BLOCK_UNDO_LIMIT = 100;
// Typing that follows the last recorded change by less than this joins it.
inline constexpr double BLOCK_TYPING_MERGE_SECONDS = 1.0;

// Undo (or Redo): the newest text of its stack replaces the script, the start text goes
// onto the other stack, the baseline becomes the taken text and nothing stays selected.
void step_block_history(BlockEditorState& state, BlockList& script, bool undo, const std::string& start_json);
// Records the frame's end state: after Undo or Redo it only becomes the baseline; a
// change while typing within a second of the last one joins that step; any other change
// pushes the baseline onto `undo` and empties `redo`.
void record_block_change(BlockEditorState& state, const std::string& end_json, bool history_action, bool had_focus,
                         double now);

}  // namespace vt
