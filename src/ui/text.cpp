/*
 * Draws interface text, frames and bars out of font cells and breaks text into lines. Characters
 * go through draw_glyph, which finds a cell by way of the character itself, its substitute and
 * then the fallback, and sets it on a whole pixel. Wrapping only produces strings, and it counts
 * code points as text_width does, so a line of n characters is n cells wide when drawn. Frames and
 * captions also leave records in the draw log, which makes the order of those calls matter.
 */
#include "ui/text.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/num.h"
#include "base/utf8.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

// The caption pair ends the horizontal border on either side of a title.
struct BoxGlyphs {
  char32_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical, caption_left, caption_right;
};
constexpr BoxGlyphs SINGLE_BOX{U'┌', U'┐', U'└', U'┘', U'─', U'│', U'╴', U'╶'};
constexpr BoxGlyphs DOUBLE_BOX{U'╔', U'╗', U'╚', U'╝', U'═', U'║', U'╡', U'╞'};

constexpr char32_t BAR_FULL = U'█', BAR_EMPTY = U'░';
// Entry r - 1 fills r eighths of a cell from the left.
constexpr char32_t BAR_EIGHTHS[7] = {U'▏', U'▎', U'▍', U'▌', U'▋', U'▊', U'▉'};

// Draws the characters of `text` from x with one cell of advance each, spaces skipped.
void draw_run(const UiFont& font, std::string_view text, float x, float y, float scale, Color colour) {
  const float advance = static_cast<float>(GLYPH_W) * scale;
  for (std::size_t pos = 0; pos < text.size(); x += advance) {
    const char32_t c = utf8_next(text, pos);
    if (c != U' ') draw_glyph(font, c, x, y, scale, colour);
  }
}

}  // namespace

// One character stands for one character, so a substitution never changes the width of a line: an
// ellipsis becomes a single full stop. The result is not substituted again.
std::optional<char32_t> glyph_substitute(char32_t code) {
  switch (code) {
    case 0x1E9E: return U'ß';
    case 0x2013: case 0x2014: return U'-';
    case 0x2018: case 0x2019: case 0x201A: return U'\'';
    case 0x201C: case 0x201D: case 0x201E: return U'"';
    case 0x2026: return U'.';
    case 0x2713: case 0x2714: return U'√';
    default: return std::nullopt;
  }
}

GlyphCell fallback_glyph_cell(const BitmapFont& font) {
  // The size is tested first because this table may be shorter than 256 entries. With 6 x 8 cells,
  // (90, 24) is column 15 of row 3, and (570, 24) below is column 95 of the same row.
  if (font.unicode_present.size() >= 256 && font.unicode_present[255] != 0) return {90.0f, 24.0f};
  if (font.cp437_present[63] != 0) return {570.0f, 24.0f};
  return {0.0f, 0.0f};
}

std::optional<GlyphCell> own_or_substitute_cell(const BitmapFont& font, char32_t code) {
  if (auto cell = glyph_cell(font, code)) return cell;
  if (auto sub = glyph_substitute(code)) return glyph_cell(font, *sub);
  return std::nullopt;
}

GlyphCell drawn_glyph_cell(const BitmapFont& font, char32_t code) {
  return own_or_substitute_cell(font, code).value_or(fallback_glyph_cell(font));
}

void draw_glyph(const UiFont& font, char32_t code, float x, float y, float scale, Color colour) {
  // Kept as an optional because the last argument of the quad tells whether the fallback had to be
  // used. A substitute counts as found, while the code passed on is still the one asked for.
  const std::optional<GlyphCell> own = own_or_substitute_cell(*font.glyphs, code);
  const GlyphCell cell = own.value_or(fallback_glyph_cell(*font.glyphs));
  ui_glyph_quad(code, font.texture, ScreenRect{cell.x, cell.y, GLYPH_W, GLYPH_H},
                ScreenRect{std::floor(x), std::floor(y), GLYPH_W * scale, GLYPH_H * scale}, colour, !own);
}

void draw_text(const UiFont& font, std::string_view text, float x, float y, float scale, Color colour) {
  draw_run(font, text, x, y, scale, colour);
}

float text_width(std::string_view text, float scale) {
  // UTF-8 continuation bytes have the top bits 10 and are left out. "né" is 3 bytes but 2
  // characters, so at scale 2 it is 24 pixels wide.
  const auto count = std::count_if(text.begin(), text.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; });
  return static_cast<float>(count) * static_cast<float>(GLYPH_W) * scale;
}

namespace {
// Only ever counts up, so a caller compares two readings.
thread_local std::size_t wraps_made = 0;
}  // namespace

std::size_t word_wraps_made() { return wraps_made; }

// The outer loop takes paragraphs and the inner one takes words, gathering them in `line` with its
// length in characters in `line_len`. A line is handed over when the next word no longer fits.
// Spaces at the start of a paragraph vanish, because an empty word on an empty line adds nothing,
// while repeated spaces inside a line are kept as long as they fit.
std::vector<std::string> word_wrap(std::string_view text, std::size_t n) {
  ++wraps_made;
  // With a width of 0 the cutting loop below would take empty pieces and never end.
  const std::size_t w = std::max<std::size_t>(n, 1);
  std::vector<std::string> lines;
  std::size_t para_start = 0;
  while (true) {
    const std::size_t para_end = std::min(text.find('\n', para_start), text.size());
    const std::string_view para = text.substr(para_start, para_end - para_start);
    std::string line;
    std::size_t line_len = 0;
    std::size_t word_start = 0;
    // The next ")" at or after the current word, and the end of the word it closes:
    // found once and kept until the words pass it, so a paragraph of many "(" words
    // without a ")" is searched once, not once per word.
    std::size_t close = 0, group_end = 0;
    bool close_known = false;
    while (true) {
      std::size_t word_end = std::min(para.find(' ', word_start), para.size());
      // A bracketed group that fits on a line, such as a goal's "(2 left)", is kept
      // whole: a line that ends in "(2" and a next that starts with "left)" read badly.
      if (word_start < para.size() && para[word_start] == '(') {
        // A remembered "no bracket ahead" stays true for the rest of the paragraph; a found one is
        // searched again only once the words have passed it.
        if (!close_known || (close != std::string_view::npos && close < word_start)) {
          close = para.find(')', word_start);
          // The group runs on to the next space, so punctuation behind the bracket stays attached:
          // "(2 left)," is kept whole with its comma.
          group_end = close == std::string_view::npos ? para.size() : std::min(para.find(' ', close), para.size());
          close_known = true;
        }
        // A group of more than 4 w bytes holds more than w characters: it is not
        // counted, which keeps the count to a line's worth of bytes per word.
        if (close != std::string_view::npos && group_end - word_start <= 4 * w &&
            utf8_length(para.substr(word_start, group_end - word_start)) <= w)
          word_end = group_end;
      }
      std::string_view word = para.substr(word_start, word_end - word_start);
      std::size_t len = utf8_length(word);
      // At width 4 a word of 10 characters gives two full lines, and the remaining 2 characters
      // are placed like an ordinary word, so later words can follow them. The line in progress is
      // handed over first to keep the order.
      while (len > w) {
        if (!line.empty()) {
          lines.push_back(std::move(line));
          line.clear();
          line_len = 0;
        }
        const std::string_view head = utf8_prefix(word, w);
        lines.emplace_back(head);
        word.remove_prefix(head.size());
        len -= w;
      }
      if (line.empty()) {
        line.assign(word);
        // The extra 1 is the joining space: at width 10, a line of 6 takes a word of 3 but not one
        // of 4.
        line_len = len;
      } else if (line_len + 1 + len <= w) {
        line += ' ';
        line += word;
        line_len += 1 + len;
      } else {
        lines.push_back(std::move(line));
        line.assign(word);
        line_len = len;
      }
      // A trailing space does not end the loop here: it leads to one more, empty word that starts
      // at the end of the paragraph, which is why the bracket test checks the position first.
      if (word_end >= para.size()) break;
      word_start = word_end + 1;
    }
    // Pushed even when empty, which keeps blank lines between paragraphs; the ones at the end are
    // removed after the loop.
    lines.push_back(std::move(line));
    if (para_end >= text.size()) break;
    para_start = para_end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> wrap_pieces(std::string_view text, std::size_t n) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (true) {
    const std::size_t feed = text.find('\n', from);
    std::vector<std::string> wrapped = word_wrap(text.substr(from, feed == std::string_view::npos ? feed : feed - from), n);
    // word_wrap returns nothing for an empty piece, so its blank line is put back. "a\n\n" gives
    // "a" and two blank lines here, but only "a" from word_wrap.
    if (wrapped.empty()) wrapped.emplace_back();
    std::ranges::move(wrapped, std::back_inserter(lines));
    if (feed == std::string_view::npos) break;
    from = feed + 1;
  }
  return lines;
}

void draw_frame(const UiFont& font, float x, float y, std::int32_t cols, std::int32_t rows, float scale, bool double_line,
                Color border, Color fill) {
  const float l = GLYPH_W * scale, m = GLYPH_H * scale;
  ui_fill({x, y, static_cast<float>(cols) * l, static_cast<float>(rows) * m}, fill);
  // The box its border glyphs make: they stand on whole pixels, as every glyph does,
  // so text is measured against the box as it shows.
  const float left = std::floor(x), top = std::floor(y);
  const float right = std::floor(x + static_cast<float>(cols - 1) * l), bottom = std::floor(y + static_cast<float>(rows - 1) * m);
  // The right and bottom values are the near edges of the last cells, hence one cell is added to
  // each. This is logged before the size test, so a frame without cells is recorded too, with zero
  // extent.
  log_frame({left, top, cols > 0 ? right + l - left : 0.0f, rows > 0 ? bottom + m - top : 0.0f}, cols, rows, scale, "", fill);
  if (cols < 1 || rows < 1) return;
  const ScopedGlyphRole role(GlyphRole::Border);
  const BoxGlyphs& g = double_line ? DOUBLE_BOX : SINGLE_BOX;
  for (std::int32_t i = 0; i < cols; ++i) {
    const float xi = std::floor(x + static_cast<float>(i) * l);
    const bool first = i == 0, last = i == cols - 1;
    draw_glyph(font, first ? g.top_left : last ? g.top_right : g.horizontal, xi, std::floor(y), scale, border);
    // A frame of one row is only its top edge; going on would draw the bottom corners over it.
    if (rows < 2) continue;
    if (first || last)
      for (std::int32_t j = 1; j <= rows - 2; ++j)
        draw_glyph(font, g.vertical, xi, std::floor(y + static_cast<float>(j) * m), scale, border);
    draw_glyph(font, first ? g.bottom_left : last ? g.bottom_right : g.horizontal, xi, bottom, scale, border);
  }
}

void draw_titled_frame(const UiFont& font, float x, float y, std::int32_t cols, std::int32_t rows, float scale,
                       bool double_line, Color border, Color fill, std::string_view title, Color title_colour) {
  draw_frame(font, x, y, cols, rows, scale, double_line, border, fill);
  if (title.empty()) return;
  // The title is written to the newest frame in the log, so this has to come right after
  // draw_frame.
  if (DrawLog* log = draw_log(); log && !log->frames.empty()) log->frames.back().title = std::string(title);
  std::string caption = " ";
  caption += title;
  caption += ' ';
  const auto h = static_cast<float>(utf8_length(caption));
  const ScopedGlyphRole role(GlyphRole::Caption);
  const float l = GLYPH_W * scale, m = GLYPH_H * scale;
  // A 5-letter title makes a caption of 7 cells and needs 12 columns for the end pieces. In a
  // narrower frame the caption is drawn without them.
  if (static_cast<float>(cols) < h + 5.0f) {
    ui_fill({x + 2.0f * l, y, h * l, m}, fill);
    draw_run(font, caption, x + 2.0f * l, y, scale, title_colour);
    return;
  }
  const BoxGlyphs& g = double_line ? DOUBLE_BOX : SINGLE_BOX;
  // Clears the border under the caption and both end pieces, from column 1 to column h + 2, as
  // glyphs alone would let the line show through.
  ui_fill({x + l, y, (h + 2.0f) * l, m}, fill);
  draw_glyph(font, g.caption_left, x + l, y, scale, border);
  draw_run(font, caption, x + 2.0f * l, y, scale, title_colour);
  draw_glyph(font, g.caption_right, x + l * (h + 2.0f), y, scale, border);
}

void draw_bar(const UiFont& font, float x, float y, std::int32_t cells, float fraction, Color colour, float scale) {
  const float f = std::clamp(fraction, 0.0f, 1.0f);  // NaN stays NaN and saturates to 0 below
  // Counted in eighths of a cell: 10 cells at 0.37 give 29.6, rounded to 30, so 3 full cells and
  // one of 6 eighths.
  const auto e = sat_cast<std::uint64_t>(std::round(static_cast<float>(cells) * f * 8.0f));
  const std::uint64_t t = e / 8, r = e % 8;
  const Color dim{colour.r * 0.35f, colour.g * 0.35f, colour.b * 0.35f, colour.a};
  for (std::int32_t i = 0; i < cells; ++i) {
    const float xi = std::floor(x + static_cast<float>(i) * GLYPH_W * scale);
    const auto cell = static_cast<std::uint64_t>(i);
    if (cell < t) {
      draw_glyph(font, BAR_FULL, xi, std::floor(y), scale, colour);
      continue;
    }
    // The partly filled cell gets the dim glyph first and the eighths on top. A full bar has r = 0
    // and t equal to the cell count, so it never reaches this line.
    draw_glyph(font, BAR_EMPTY, xi, std::floor(y), scale, dim);
    if (cell == t && r > 0) draw_glyph(font, BAR_EIGHTHS[r - 1], xi, std::floor(y), scale, colour);
  }
}

}  // namespace vt
