// The pieces every block row is made of: identities from block paths, the row cursor
// that lays a header row out like text, the text between fields and the glyphs of the
// grip and the cross, drawn by hand where the font lacks them.
#include <array>
#include <cmath>

#include "base/hash.h"
#include "base/utf8.h"
#include "editor/blocks_ui_parts.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"
#include "ui/glyphs.h"

namespace vt {

namespace {

constexpr std::uint64_t PATH_HASH_START = 0x9e3779b97f4a7c15ull;
constexpr std::uint64_t ROW_KEY_SALT = 0x45fe;
constexpr std::uint64_t WIDGET_SLOT_BASE = 7919;

// A picture of a glyph the font lacks: the lit pixels of its 6 x 8 cell, one row of
// six characters per pixel row.
struct HandGlyph {
  char32_t code;
  std::array<std::string_view, 8> rows;
};
constexpr std::array<HandGlyph, 3> HAND_GLYPHS = {{
    {U'\u2261', {"      ", "######", "      ", "######", "      ", "######", "      ", "      "}},
    {U'\u00D7', {"      ", "#   # ", " # #  ", "  #   ", " # #  ", "#   # ", "      ", "      "}},
    {U'\u2192', {"      ", "   #  ", "    # ", "######", "    # ", "   #  ", "      ", "      "}},
}};

}  // namespace

// Takes each path element in one multiply step, so their order counts. The empty path, which names
// the top list, yields the start value unchanged.
std::uint64_t block_path_hash(const BlockPath& path) {
  std::uint64_t h = PATH_HASH_START;
  for (const std::uint32_t e : path) h = (h ^ e) * FNV64_PRIME;
  return h;
}

// Ids follow position, so a block that moves in the script gets new ones. Under one path two slots
// cannot share an id: the xor and the odd multiplier both keep different inputs different.
std::uint64_t block_widget_id(const BlockPath& path, std::uint64_t slot) {
  return (block_path_hash(path) ^ (WIDGET_SLOT_BASE + slot)) * FNV64_PRIME;
}

std::uint64_t block_row_key(const BlockPath& path) { return (block_path_hash(path) ^ ROW_KEY_SALT) * FNV64_PRIME; }

// Runs the last step of block_path_hash on the index itself, so a long list is hashed once and no
// path is built per row. For path {2} both ways reach (start ^ 2) * prime before the salt; change
// them together, or the keys of one row no longer agree.
std::uint64_t block_row_key_at(std::uint64_t list_hash, std::uint32_t index) {
  return (((list_hash ^ index) * FNV64_PRIME) ^ ROW_KEY_SALT) * FNV64_PRIME;
}

// A part too wide even for an empty line stays there, since the second test refuses to wrap near
// the left edge. The 2.2 step equals the height draw_statement_block gives each counted line.
void row_wrap_for(RowCursor& cursor, float w) {
  if (cursor.x + w > cursor.right && cursor.x > cursor.left + 1.0f) {
    cursor.y += 2.2f * block_line();
    cursor.lines += 1;
    cursor.x = cursor.left;
  }
}

ScreenRect row_place(RowCursor& cursor, float w) {
  row_wrap_for(cursor, w);
  const ScreenRect part{cursor.x, cursor.y, w, 1.5f * block_line()};
  cursor.x += w + 7.2f * block_s();
  return part;
}

std::string keyed_text(std::string_view prefix, std::string_view word) {
  std::string key(prefix);
  key += word;
  return tr(key);
}

// Keeps the order of the words, so an index chosen among the texts is also the index of its word.
std::vector<std::string> keyed_texts(std::string_view prefix, std::span<const std::string_view> words) {
  std::vector<std::string> out;
  for (const std::string_view w : words) out.push_back(keyed_text(prefix, w));
  return out;
}

void draw_block_glyph(const UiFont& font, char32_t code, float x, float y, float scale, Color colour) {
  if (!glyph_cell(*font.glyphs, code))
    for (const HandGlyph& g : HAND_GLYPHS) {
      if (g.code != code) continue;
      for (std::size_t row = 0; row < g.rows.size(); ++row)
        for (std::size_t col = 0; col < g.rows[row].size(); ++col)
          if (g.rows[row][col] == '#')
            ui_fill({std::floor(x) + static_cast<float>(col) * scale, std::floor(y) + static_cast<float>(row) * scale,
                     scale, scale},
                    colour);
      // Without this the font would also be asked to draw the glyph it lacks.
      return;
    }
  draw_glyph(font, code, x, y, scale, colour);
}

void draw_block_text(RowCursor& cursor, const UiFont& font, std::string_view text) {
  const float s = block_s();
  // The whole text is one part, so it never breaks across lines: 5 characters take 60 units and
  // move the cursor on by 67.2, both times block_s().
  const ScreenRect part = row_place(cursor, static_cast<float>(utf8_length(text)) * 12.0f * s);
  float x = part.x;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8_next(text, pos);
    if (c != U' ') draw_block_glyph(font, c, x, part.y + 0.25f * block_line(), 2.0f * s, BLOCK_LABEL);
    x += 12.0f * s;
  }
}

std::pair<bool, std::uint64_t> row_dropdown(UiState& ui, const UiFont& font, std::uint64_t id, RowCursor& cursor,
                                            float w, const std::string& shown,
                                            const std::vector<std::string>& entries) {
  return widget_dropdown(ui, font, id, row_place(cursor, w), shown, entries);
}

}  // namespace vt
