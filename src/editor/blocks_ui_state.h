#pragma once
// The block editor's records and tables: what the editor keeps between frames while
// scripts are edited (history, selection, the block being dragged, the one-block
// clipboard), what one frame hands to the block widgets and what they report back,
// and the palette of the 23 statements sorted into six categories.
//
// A `BlockPath` uses the script checker's numbering (index in the top list, then per
// nesting level the branch, 0 `then` or body and 1 `els`, and the index in that body),
// so a problem's path is compared with a block's path directly.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/batch.h"
#include "platform/camera.h"
#include "script/blocks/block.h"
#include "script/blocks/check.h"

namespace vt {

using BlockPath = std::vector<std::uint32_t>;

// Where the dragged block came from: the palette (a new block), or the list it was
// taken out of with its index there.
namespace drag_origin {
struct Palette {};
struct Moved {
  BlockPath list;
  std::uint32_t index = 0;
};
}  // namespace drag_origin
using DragOrigin = std::variant<drag_origin::Palette, drag_origin::Moved>;

struct BlockDrag {
  Block block;
  DragOrigin origin;
};

struct BlockEditorState {
  std::optional<std::uint64_t> num_edit;  // the number field being typed into
  std::vector<std::string> undo;          // earlier states as write_blocks texts, oldest first, at most 100
  std::vector<std::string> redo;          // undone states, newest last
  std::string baseline;                   // the script as last recorded; empty: not yet taken
  std::string search;                     // at most 24 characters
  std::string num_text;                   // what is typed into `num_edit`
  std::string help;                       // this frame's help strip text
  std::optional<BlockPath> selected;
  std::optional<BlockDrag> drag;
  std::optional<Block> clipboard;
  // Lines each block's header row used last frame, keyed by block_row_key of its path.
  std::unordered_map<std::uint64_t, std::uint64_t> row_lines;
  std::uint64_t category = 0;  // index into PALETTE_CATEGORIES
  double last_record = 0.0;    // clock seconds of the last recorded (or merged) change
  float scroll = 0.0f;         // UI pixels, never below 0
  // Raised for the frame in which a change was refused because the campaign file would
  // then nest deeper than it can be read back; the editor screen shows it as the status.
  bool too_deep = false;
};

// What opening a script resets; the search, clipboard, category and help carry over,
// so a block copied in one script can be pasted into another.
void open_block_script(BlockEditorState& state);

// Built anew every frame for the widgets.
struct BlockEditContext {
  std::vector<std::string> zones;
  std::vector<std::string> vars;
  std::vector<std::string> triggers;
  std::vector<BlockProblem> problems;  // ordered by path, the first of a path the one shown
  std::string search;  // lower case
};

namespace block_event {
struct Delete {
  BlockPath path;
};
struct Select {
  BlockPath path;
};
struct PickUp {
  BlockPath path;
};
}  // namespace block_event
using BlockEvent = std::variant<block_event::Delete, block_event::Select, block_event::PickUp>;

// A place where a dragged block may be let go: insert at `index` of the list `list`.
struct DropTarget {
  BlockPath list;
  ScreenRect rect;
  std::uint32_t index = 0;
};

// The six palette categories in tab order; a tab's label is "blk.cat." + name.
inline constexpr std::array<std::string_view, 6> PALETTE_CATEGORIES = {"say", "units", "world", "logic", "vars", "mission"};

struct PaletteBlock {
  std::string_view category;
  std::string_view keyword;  // label "blk." + keyword, help "blk.help." + keyword
};
// The 23 statement rows of the palette, in the order they are shown.
inline constexpr std::array<PaletteBlock, 23> PALETTE_BLOCKS = {{
    {"say", "message"},   {"say", "objective"}, {"say", "hint"},      {"units", "spawn"},    {"units", "wave"},
    {"units", "kill"},    {"world", "terrain"}, {"world", "reveal"},  {"world", "camera"},   {"world", "gold"},
    {"world", "mana"},    {"world", "weather"}, {"world", "talentxp"}, {"logic", "if"},      {"logic", "repeat"},
    {"logic", "until"},   {"logic", "dountil"}, {"logic", "wait"},    {"logic", "trigger"},  {"vars", "setvar"},
    {"vars", "addvar"},   {"mission", "win"},   {"mission", "lose"},
}};

// The keyword of each Block alternative, in alternative order.
inline constexpr std::array<std::string_view, BLOCK_KIND_COUNT> BLOCK_KEYWORDS = {
    "message", "objective", "hint", "spawn", "wave",  "gold",   "mana",   "setvar",
    "addvar",  "if",        "repeat", "until", "dountil", "wait", "win",   "lose",
    "reveal",  "camera",    "terrain", "kill", "trigger", "weather", "talentxp",
};
inline std::string_view block_keyword(const Block& b) { return BLOCK_KEYWORDS[b.b.index()]; }

}  // namespace vt
