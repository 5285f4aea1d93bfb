#pragma once
// Bitmap-font text, box frames and block bars. A glyph is a 6 x 8 atlas cell drawn
// at a scale; text advances one cell per character with no kerning, and lengths
// count characters (code points), never bytes. A missing glyph is retried once
// with a plain substitute, then drawn as the question mark.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/font_atlas.h"
#include "platform/batch.h"
#include "platform/gl_texture.h"
#include "ui/glyphs.h"

namespace vt {

// The font's presence tables with the texture its atlas was uploaded to.
struct UiFont {
  const BitmapFont* glyphs = nullptr;
  Texture texture;
};

// The plain character drawn in place of one the font lacks, or none.
std::optional<char32_t> glyph_substitute(char32_t code);
// The cell of a character's own glyph or of its substitute's, or none.
std::optional<GlyphCell> own_or_substitute_cell(const BitmapFont& font, char32_t code);
// The "?" cell: on the Unicode sheet when it is there, else on the CP437 sheet, else (0, 0).
GlyphCell fallback_glyph_cell(const BitmapFont& font);
// The cell drawn for a character after substitution and fallback.
GlyphCell drawn_glyph_cell(const BitmapFont& font, char32_t code);

void draw_glyph(const UiFont& font, char32_t code, float x, float y, float scale, Color colour);
// One line; spaces advance without drawing, line breaks are drawn like any character.
void draw_text(const UiFont& font, std::string_view text, float x, float y, float scale, Color colour);
float text_width(std::string_view text, float scale);
// Lines of at most n characters (0 counts as 1): at line breaks, then at spaces; a
// longer word is cut. A group in round brackets that fits on a line is not broken
// at its spaces. Trailing empty lines are dropped.
std::vector<std::string> word_wrap(std::string_view text, std::size_t n);
// How many texts word_wrap has wrapped on this thread: a test's view of whether a
// frame wraps again what the frame before it showed.
std::size_t word_wraps_made();
// A text as a page of it shows: every line feed starts a line (an empty piece is a
// blank line, also after a final line feed), each piece wrapped by word_wrap.
std::vector<std::string> wrap_pieces(std::string_view text, std::size_t n);

void draw_frame(const UiFont& font, float x, float y, std::int32_t cols, std::int32_t rows, float scale, bool double_line,
                Color border, Color fill);
void draw_titled_frame(const UiFont& font, float x, float y, std::int32_t cols, std::int32_t rows, float scale,
                       bool double_line, Color border, Color fill, std::string_view title, Color title_colour);
// A bar of `cells` character cells filled to the fraction in eighths of a cell.
void draw_bar(const UiFont& font, float x, float y, std::int32_t cells, float fraction, Color colour, float scale);

}  // namespace vt
