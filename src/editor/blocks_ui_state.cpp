// Opening a script in the block editor starts its history afresh.
#include "editor/blocks_ui_state.h"

namespace vt {

void open_block_script(BlockEditorState& state) {
  state.undo.clear();
  state.redo.clear();
  state.baseline.clear();
  state.selected.reset();
  state.drag.reset();  // a block still dragged from the last script is dropped
  state.scroll = 0.0f;
}

}  // namespace vt
