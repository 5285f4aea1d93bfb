/*
 * Paints the cursor pictures from text templates in which a letter stands for a colour. The
 * palette is built at compile time as a table indexed by letter, and paint_ascii_sprite looks up
 * each template character there and writes the matches as opaque pixels. paint_cursor_sheet starts
 * from a transparent strip, paints the five cells, then adds the motion and spark dots on top.
 */
#include "gfx/cursor_sheet.h"

#include <cstdint>

#include "base/utf8.h"
#include "gfx/atlas_paint.h"

namespace vt {
namespace {

// Colours of the template letters, indexed by letter code minus 'G' (letters G..y).
// Only G, g, k, l, s, w and y are palette letters; every other slot stays unused.
struct CursorPalette {
  // 'G' is 71 and 'y' is 121 in ASCII, so 51 slots cover the whole span.
  std::array<std::uint8_t, 51> red{}, green{}, blue{};
  // Tells an unused slot from a real colour, since unused slots also hold zeros.
  std::array<bool, 51> used{};
};

constexpr CursorPalette make_cursor_palette() {
  CursorPalette p;
  struct Entry { char letter; std::uint8_t r, g, b; };
  constexpr Entry entries[] = {
      {'G', 70, 100, 56},    // dark green shading
      {'g', 112, 152, 84},   // green skin
      {'k', 20, 16, 18},     // near-black outline
      {'l', 168, 206, 124},  // light green highlight
      {'s', 255, 255, 255},  // white
      {'w', 236, 230, 208},  // pale nail
      {'y', 255, 220, 80},   // yellow
  };
  for (const Entry& e : entries) {
    // For example 'g' is 103, so green skin lands in slot 32.
    const int n = e.letter - 'G';
    p.red[n] = e.r;
    p.green[n] = e.g;
    p.blue[n] = e.b;
    p.used[n] = true;
  }
  return p;
}

constexpr CursorPalette CURSOR_PALETTE = make_cursor_palette();

constexpr std::array<std::string_view, 16> POINTING_HAND = {
    "..kk............", ".kwwk...........", ".kggk...........", ".kggk...........",
    ".kggkkk.........", ".kggkggkkk......", ".kggkggkggkk....", "kkggggggggggk...",
    "kgkgggggggggk...", "kggggggggggGk...", ".kgggggggggGk...", "..kggggggggGk...",
    "..kgggggggGk....", "...kGGGGGGk.....", "...kkkkkkkk.....", "................",
};

constexpr std::array<std::string_view, 16> OPEN_HAND = {
    "...kk.kk.kk.....", "..klkklkklk.kk..", "..kgkkgkkgk.klk.", "..kgkkgkkgkkgk..",
    "..kgkkgkkgkkgk..", "..kggggggggggk..", "kk.kgggggggggk..", "klkkggggggggGk..",
    "kggkggggggggGk..", ".kgggggggggGGk..", "..kggggggggGk...", "...kgggggggGk...",
    "....kggggGGk....", ".....kkkkkk.....", "................", "................",
};

constexpr std::array<std::string_view, 16> FIST = {
    "................", "................", "....kkkkkkk.....", "...klklklklk....",
    "..kgkgkgkgGk....", "..kgkgkgkgGGk...", ".kkkkkkkggGGk...", "kllllllkgGGk....",
    "kggggggkgGGk....", ".kkkkkkggGGk....", "..kgggggggGk....", "...kggggggGk....",
    "....kGGGGGk.....", ".....kkkkk......", "................", "................",
};

}  // namespace

void paint_ascii_sprite(RgbaImage& image, int cell, std::span<const std::string_view> rows, bool mirror) {
  // A template with fewer rows than the cell height leaves the remaining rows untouched.
  for (int r = 0; r < CURSOR_CELL && r < static_cast<int>(rows.size()); ++r) {
    const std::string_view row = rows[r];
    std::size_t pos = 0;
    // c counts decoded characters while pos counts bytes, so a multi-byte character still takes
    // one column. The loop also advances c for skipped characters, which keeps the later ones in
    // place.
    for (int c = 0; pos < row.size(); ++c) {
      const char32_t ch = utf8_next(row, pos);
      const long n = static_cast<long>(ch) - 'G';
      // The range tests must precede the table lookup: '.' gives 46 - 71 = -25, which is no valid
      // index.
      if (n < 0 || n > 50 || !CURSOR_PALETTE.used[n]) continue;
      // Rows must hold at most 16 characters, as a palette letter in column 16 would fall outside
      // this cell. Mirrored, column 2 of cell 3 becomes x = 48 + 13 = 61.
      const int x = CURSOR_CELL * cell + (mirror ? CURSOR_CELL - 1 - c : c);
      put_opaque_pixel(image, x, r, CURSOR_PALETTE.red[n], CURSOR_PALETTE.green[n], CURSOR_PALETTE.blue[n]);
    }
  }
}

RgbaImage paint_cursor_sheet() {
  RgbaImage image{CURSOR_CELL * CURSOR_CELLS, CURSOR_CELL, {}};
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  paint_ascii_sprite(image, 0, POINTING_HAND, false);
  paint_ascii_sprite(image, 1, OPEN_HAND, false);
  paint_ascii_sprite(image, 2, FIST, false);
  paint_ascii_sprite(image, 3, OPEN_HAND, true);
  paint_ascii_sprite(image, 4, FIST, false);
  // Motion lines behind the swinging hand, sparks around the striking fist.
  constexpr int motion[][2] = {{0, 5}, {1, 5}, {0, 7}, {1, 7}, {2, 7}, {0, 9}, {1, 9}};
  // 48 is the left edge of cell 3. The dots must follow the sprite, because the one at (2, 7)
  // replaces an outline pixel of the mirrored hand.
  for (const auto& m : motion) put_opaque_pixel(image, 48 + m[0], m[1], 255, 255, 255);
  constexpr int sparks[][2] = {{0, 0}, {3, 0}, {2, 1}, {1, 2}, {4, 2}, {0, 3}, {2, 4}};
  // 64 is the left edge of cell 4. The sparks at (4, 2) and (2, 4) likewise replace outline pixels
  // of the fist.
  for (const auto& s : sparks) put_opaque_pixel(image, 64 + s[0], s[1], 255, 220, 80);
  return image;
}

}  // namespace vt
