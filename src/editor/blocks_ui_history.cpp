// The block editor's undo history: whole JSON texts of the script, compared once a
// frame with the last recorded text. A burst of typing is one step, so Undo takes back
// a word rather than a letter.
#include "editor/blocks_ui_page.h"

namespace vt {

void step_block_history(BlockEditorState& state, BlockList& script, bool undo, const std::string& start_json) {
  std::vector<std::string>& from = undo ? state.undo : state.redo;
  std::vector<std::string>& to = undo ? state.redo : state.undo;
  if (from.empty()) return;
  std::string taken = std::move(from.back());
  from.pop_back();
  to.push_back(start_json);
  // A text that no longer reads leaves the script as it is; it is gone from its stack.
  if (std::expected<BlockList, std::string> read = read_blocks(taken)) script = std::move(*read);
  state.baseline = std::move(taken);
  state.selected.reset();
}

void record_block_change(BlockEditorState& state, const std::string& end_json, bool history_action, bool had_focus,
                         double now) {
  if (history_action) {
    state.baseline = end_json;
    return;
  }
  if (end_json == state.baseline) return;
  const bool typing = had_focus && now - state.last_record < BLOCK_TYPING_MERGE_SECONDS;
  if (!typing) {
    state.undo.push_back(std::move(state.baseline));
    if (state.undo.size() > BLOCK_UNDO_LIMIT) state.undo.erase(state.undo.begin());
    state.redo.clear();
  }
  state.last_record = now;
  state.baseline = end_json;
}

}  // namespace vt
