#pragma once
// What the block widget files share: the value menus' tables, the colours of block
// rows, the glyphs a row draws, and the small controls a header row is built from
// (dropdowns and the number field placed at the row cursor).
//
// Every control of a block is known by block_widget_id of the block's path and a slot,
// so a field keeps its focus or open list from frame to frame while the script around
// it is drawn anew, and two fields of one block never share an identity.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/blocks_ui.h"

namespace vt {

// The value kinds a value menu offers where a yes/no value is expected and where a
// number is; an entry shows "blk.v." + keyword and makes default_value_block of it.
inline constexpr std::array<std::string_view, 7> VALUE_PALETTE_BOOL = {"cmp",  "and",       "or",       "not",
                                                                       "bool", "eventkind", "weatheris"};
inline constexpr std::array<std::string_view, 9> VALUE_PALETTE_NUM = {"num",       "var",    "gold",   "mana", "time",
                                                                      "creatures", "inzone", "random", "math"};
// The value-menu keyword of each Val alternative, in alternative order.
inline constexpr std::array<std::string_view, VAL_KIND_COUNT> VAL_KEYWORDS = {
    "num",    "bool", "var", "gold", "mana", "time", "creatures", "inzone",
    "random", "math", "cmp", "and",  "or",   "not",  "eventkind", "weatheris",
};

// The Terrain block's menu, in the order it is offered; every word is one of the
// script language's TERRAIN_WORDS, shown as "ed.terrain." + word.
inline constexpr std::array<std::string_view, 7> TERRAIN_MENU = {"floor", "earth", "rock", "water",
                                                                 "lava",  "gold",  "grove"};

inline constexpr Color BLOCK_LABEL{0.9f, 0.86f, 0.78f, 1.0f};
inline constexpr Color BLOCK_GRIP{1.0f, 1.0f, 1.0f, 0.6f};
inline constexpr Color BLOCK_PROBLEM{0.95f, 0.3f, 0.3f, 1.0f};
inline constexpr Color EMPTY_BODY_OUTLINE{0.4f, 0.33f, 0.25f, 0.8f};
inline constexpr Color EMPTY_BODY_TEXT{0.6f, 0.56f, 0.5f, 1.0f};
inline constexpr Color VALUE_MENU_FILL{0.0f, 0.0f, 0.0f, 0.35f};

// The UI scale s as a float, and the text line L = 16s of the block widgets.
inline float block_s() { return static_cast<float>(ui_scale()); }
inline float block_line() { return 16.0f * block_s(); }

// The text of the language key `prefix` + `word` ("blk.help." + a keyword, ...).
std::string keyed_text(std::string_view prefix, std::string_view word);
std::vector<std::string> keyed_texts(std::string_view prefix, std::span<const std::string_view> words);

// One glyph of a row from the bitmap font; the grip "≡", the cross "×" and the arrow
// "→" are drawn as small pictures of the same 6 x 8 cell when the font lacks them.
void draw_block_glyph(const UiFont& font, char32_t code, float x, float y, float scale, Color colour);
// Wraps the row first when a part `w` wide would pass the right limit (and the row is
// not at its left x already), as placing it would.
void row_wrap_for(RowCursor& cursor, float w);

// A dropdown of height 1.5L placed at the cursor; whether an entry was chosen this
// frame, and which.
std::pair<bool, std::uint64_t> row_dropdown(UiState& ui, const UiFont& font, std::uint64_t id, RowCursor& cursor,
                                            float w, const std::string& shown, const std::vector<std::string>& entries);
// The number field of a Num value (96s wide, at most 10 characters).
void number_field(BlockEditorState& state, UiState& ui, const UiFont& font, double& n, const BlockPath& owner,
                  std::uint64_t slot, RowCursor& cursor);
// What a number field's text stands for: white space trimmed at both ends, "," read as
// ".", then a decimal number; none unless it reads as a whole and is finite (a file can
// hold no infinite number).
std::optional<double> number_field_value(std::string_view text);
// The operators a Math or Cmp value offers: the four arithmetic ones while it holds one
// of them, else the six comparisons.
std::vector<std::string> operator_menu(std::string_view op);

// The controls of statement rows and values besides the pickers: Spawn's place, the
// Terrain block's ground, named things, and two-way switches.
void pick_place(UiState& ui, const UiFont& font, Place& place, const std::vector<std::string>& zones,
                const BlockPath& path, std::uint64_t slot, RowCursor& cursor);
void pick_terrain(UiState& ui, const UiFont& font, std::string& kind, const BlockPath& path, std::uint64_t slot,
                  RowCursor& cursor);
// A name chosen from `names` (zones, triggers, variables), showing the text of
// `empty_key` while none is chosen.
void pick_name(UiState& ui, const UiFont& font, std::string& name, const std::vector<std::string>& names,
               std::string_view empty_key, float w, const BlockPath& path, std::uint64_t slot, RowCursor& cursor);
// Two entries (the texts of `yes_key` and `no_key`), showing the first while `flag` is set.
void pick_flag(UiState& ui, const UiFont& font, bool& flag, std::string_view yes_key, std::string_view no_key, float w,
               const BlockPath& path, std::uint64_t slot, RowCursor& cursor);

}  // namespace vt
