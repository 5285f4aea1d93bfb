// Whole blocks arriving in the script: the palette's new blocks, the place a dragged
// block is let go, and Paste. Every arrival is tried on a copy of the script first, so
// one that would nest the campaign file too deep to read back leaves the script as it
// was.
#include "base/check.h"
#include "editor/blocks_ui.h"
#include "editor/blocks_ui_page.h"

namespace vt {

namespace {

Val num(double n) { return Val{val::Num{n}}; }

Val default_condition() {
  std::optional<Val> cmp = default_value_block("cmp");
  VT_CHECK(cmp.has_value());
  return std::move(*cmp);
}

// Inserts a copy of `block` when the script with it still fits the campaign file; the
// inserted block's path, or none (raising `too_deep` when it was the depth).
std::optional<BlockPath> insert_if_fits(BlockEditorState& state, BlockList& script, const BlockPath& list,
                                        std::uint32_t index, const Block& block, ScriptSlot slot) {
  BlockList trial = script;
  std::optional<BlockPath> path = insert_block(trial, list, index, clone_block(block));
  if (!path) return std::nullopt;
  if (!script_fits_campaign_file(trial, slot)) {
    state.too_deep = true;
    return std::nullopt;
  }
  script = std::move(trial);
  return path;
}

}  // namespace

Block new_palette_block(std::string_view keyword) {
  const std::string_view k = keyword;
  if (k == "message") return {blk::Message{}};
  if (k == "objective") return {blk::Objective{}};
  if (k == "hint") return {blk::Hint{}};
  if (k == "spawn")
    return {blk::Spawn{.side = 1, .kind = "Knight", .count = num(1), .level = num(1), .place = {PlaceKind::Core, {}}, .name = {}}};
  if (k == "wave") return {blk::Wave{num(1)}};
  if (k == "kill") return {blk::Kill{.zone = {}, .side = 1}};
  if (k == "terrain") return {blk::Terrain{.zone = {}, .kind = "floor"}};
  if (k == "reveal") return {blk::Reveal{}};
  if (k == "camera") return {blk::Camera{}};
  if (k == "gold") return {blk::Gold{num(500)}};
  if (k == "mana") return {blk::Mana{num(100)}};
  if (k == "weather") return {blk::Weather{.kind = "storm", .secs = num(0)}};
  if (k == "talentxp") return {blk::TalentXp{num(300)}};
  if (k == "if") return {blk::If{.cond = default_condition(), .then = {}, .els = {}}};
  if (k == "repeat") return {blk::Repeat{.times = num(3), .body = {}}};
  if (k == "until") return {blk::Until{.cond = default_condition(), .body = {}}};
  if (k == "dountil") return {blk::DoUntil{.cond = default_condition(), .body = {}}};
  if (k == "wait") return {blk::Wait{num(5)}};
  if (k == "trigger") return {blk::Trigger{.name = {}, .on = true}};
  if (k == "setvar") return {blk::SetVar{.name = {}, .value = num(0)}};
  if (k == "addvar") return {blk::AddVar{.name = {}, .value = num(1)}};
  if (k == "win") return {blk::Win{}};
  VT_CHECK(k == "lose");
  return {blk::Lose{}};
}

std::optional<DropPlace> choose_drop_place(const std::vector<DropTarget>& targets, UiPoint pointer,
                                           ScreenRect script_area, std::uint32_t top_length, UiPoint end_bar) {
  const DropTarget* best = nullptr;
  for (const DropTarget& t : targets)
    if (in_rect(t.rect, pointer) && (!best || t.list.size() >= best->list.size())) best = &t;
  if (best) return DropPlace{best->list, best->index, {best->rect.x, best->rect.y + best->rect.h / 2 - 2}};
  if (in_rect(script_area, pointer)) return DropPlace{{}, top_length, end_bar};
  return std::nullopt;
}

void release_drag(BlockEditorState& state, BlockList& script, const std::optional<DropPlace>& place,
                  bool over_palette, ScriptSlot slot) {
  if (!state.drag) return;
  BlockDrag drag = std::move(*state.drag);
  state.drag.reset();
  if (over_palette) return;  // let go over the palette: gone, also a block taken from the script
  if (place) {
    if (std::optional<BlockPath> path = insert_if_fits(state, script, place->list, place->index, drag.block, slot)) {
      state.selected = std::move(path);
      return;
    }
  }
  // No place (or a refused one): a moved block goes back, when its list still exists.
  if (const auto* moved = std::get_if<drag_origin::Moved>(&drag.origin))
    insert_block(script, moved->list, moved->index, std::move(drag.block));
}

void paste_block(BlockEditorState& state, BlockList& script, ScriptSlot slot) {
  if (!state.clipboard) return;
  BlockPath list;
  auto index = static_cast<std::uint32_t>(script.size());
  if (state.selected) {
    if (!block_at(script, *state.selected)) return;
    list.assign(state.selected->begin(), state.selected->end() - 1);
    index = state.selected->back() + 1;
  }
  insert_if_fits(state, script, list, index, *state.clipboard, slot);
}

}  // namespace vt
