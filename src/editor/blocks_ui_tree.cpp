// Paths into a script: the lists and blocks they name, and taking whole blocks out and
// putting them in. A path that names nothing changes nothing.
#include <algorithm>

#include "editor/blocks_ui_page.h"

namespace vt {

namespace {

// The body `selector` opens in `block`: If has `then` (0) and `els` (any other value),
// the loops their one body whatever the selector; other blocks have none.
BlockList* body_of(Block& block, std::uint32_t selector) {
  if (auto* b = std::get_if<blk::If>(&block.b)) return selector == 0 ? &b->then : &b->els;
  if (auto* b = std::get_if<blk::Repeat>(&block.b)) return &b->body;
  if (auto* b = std::get_if<blk::Until>(&block.b)) return &b->body;
  if (auto* b = std::get_if<blk::DoUntil>(&block.b)) return &b->body;
  return nullptr;
}

// The list holding the block that `path` names (all of the path but its last index).
BlockList* parent_list(BlockList& script, const BlockPath& path) {
  if (path.size() % 2 == 0) return nullptr;
  return block_list_at(script, BlockPath(path.begin(), path.end() - 1));
}

}  // namespace

BlockList* block_list_at(BlockList& script, const BlockPath& list) {
  if (list.size() % 2 != 0) return nullptr;
  BlockList* at = &script;
  for (std::size_t k = 0; k < list.size(); k += 2) {
    if (list[k] >= at->size()) return nullptr;
    at = body_of((*at)[list[k]], list[k + 1]);
    if (!at) return nullptr;
  }
  return at;
}

Block* block_at(BlockList& script, const BlockPath& path) {
  BlockList* list = parent_list(script, path);
  if (!list || path.back() >= list->size()) return nullptr;
  return &(*list)[path.back()];
}

std::optional<Block> take_block(BlockList& script, const BlockPath& path) {
  BlockList* list = parent_list(script, path);
  if (!list || path.back() >= list->size()) return std::nullopt;
  const auto at = list->begin() + path.back();
  Block taken = std::move(*at);
  list->erase(at);
  return taken;
}

std::optional<BlockPath> insert_block(BlockList& script, const BlockPath& list, std::uint32_t index, Block block) {
  BlockList* into = block_list_at(script, list);
  if (!into) return std::nullopt;
  const auto at = std::min<std::size_t>(index, into->size());
  into->insert(into->begin() + static_cast<std::ptrdiff_t>(at), std::move(block));
  BlockPath path = list;
  path.push_back(static_cast<std::uint32_t>(at));
  return path;
}

}  // namespace vt
