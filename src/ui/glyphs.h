#pragma once
// Where a character's glyph lies in the font atlas. The Unicode sheet wins for
// every character it holds; a character it lacks is looked up on the code-page-437
// sheet through the code page's own layout. Pure and allocation-free: it runs once
// per drawn character per frame.
#include <optional>
#include <string_view>

#include "gfx/font_atlas.h"

namespace vt {

// The pictographs code page 437 shows at its control positions 1..31 (position 0
// only holds the place of cell 0).
inline constexpr std::u32string_view CP437_PICTOGRAPHS =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// The upper half of code page 437: position k stands for cell 128 + k.
inline constexpr std::u32string_view CP437_UPPER =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// The atlas pixel of a glyph cell's top-left corner.
struct GlyphCell {
  float x = 0.0f, y = 0.0f;
  friend bool operator==(const GlyphCell&, const GlyphCell&) = default;
};

// The CP437 cell of a character, or none when the code page has no place for it.
std::optional<int> cp437_cell(char32_t code);

// The cell of a character's glyph, or none when the font has no glyph for it.
std::optional<GlyphCell> glyph_cell(const BitmapFont& font, char32_t code);

}  // namespace vt
