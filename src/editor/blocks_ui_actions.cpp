// What the block editor's buttons, keys and widgets ask for, carried out on the script:
// the top bar's actions and the widgets' deletions, selections and pick-ups.
#include "editor/blocks_ui_page.h"

namespace vt {

// Events are carried out in the order given, and each path is looked up in the script as the
// earlier events left it.
void apply_block_events(BlockEditorState& state, BlockList& script, const std::vector<BlockEvent>& events) {
  for (const BlockEvent& event : events) {
    if (const auto* del = std::get_if<block_event::Delete>(&event)) {
      take_block(script, del->path);
      // Taking a block out moves the later ones of its list down by one, so a kept selection could
      // name a neighbour.
      state.selected.reset();
    } else if (const auto* select = std::get_if<block_event::Select>(&event)) {
      state.selected = select->path;
    } else if (const auto* pick = std::get_if<block_event::PickUp>(&event)) {
      std::optional<Block> block = take_block(script, pick->path);
      // A path that names no block leaves the drag and the selection as they were. Past this check
      // the path has at least one element, which the next two statements rely on.
      if (!block) continue;
      // The path without its last element names the list, and the last element is the index there:
      // {2, 0, 1} gives list {2, 0} and index 1. release_drag uses both to put the block back when
      // it finds no place.
      BlockPath list(pick->path.begin(), pick->path.end() - 1);
      state.drag = BlockDrag{std::move(*block), drag_origin::Moved{std::move(list), pick->path.back()}};
      state.selected.reset();
    }
  }
}

void carry_out_block_action(BlockEditorState& state, BlockList& script, BlockAction action,
                            const std::string& start_json, ScriptSlot slot) {
  switch (action) {
    case BlockAction::None: break;
    case BlockAction::Delete:
      if (state.selected) take_block(script, *state.selected);
      state.selected.reset();
      break;
    case BlockAction::Copy:
      // A selection that names no block keeps the old clipboard.
      if (state.selected)
        if (const Block* block = block_at(script, *state.selected)) state.clipboard = clone_block(*block);
      break;
    case BlockAction::Paste: paste_block(state, script, slot); break;
    case BlockAction::Undo: step_block_history(state, script, true, start_json); break;
    case BlockAction::Redo: step_block_history(state, script, false, start_json); break;
  }
}

}  // namespace vt
