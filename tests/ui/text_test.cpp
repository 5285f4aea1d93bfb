// Text measuring and wrapping, glyph substitution, frames and bars, read back from
// the draw log without a graphics context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ui/draw_log.h"
#include "ui/text.h"
#include "ui_test_font.h"

namespace vt {
namespace {

using Lines = std::vector<std::string>;

TEST(UiText, WordWrapCountsCharacters) {
  struct Case {
    const char* text;
    std::size_t n;
    Lines lines;
  };
  const Case cases[] = {
      {"", 10, {}},
      {"\n\n", 10, {}},
      {"a\n\nb", 10, {"a", "", "b"}},
      {"hello world", 5, {"hello", "world"}},
      {"hello world", 11, {"hello world"}},
      {"abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},
      {"a  b", 10, {"a  b"}},
      {"  a", 10, {"a"}},
      {"äöü äöü", 7, {"äöü äöü"}},
      {"ab", 0, {"a", "b"}},
      {"one two\r three", 9, {"one two\r", "three"}},
      {"ab cdefgh", 3, {"ab", "cde", "fgh"}},
      {"x\n", 4, {"x"}},
      // A bracketed group moves whole to the next line while it fits on one.
      {"Towers (2 left)", 12, {"Towers", "(2 left)"}},
      {"Towers (2 left). Go", 10, {"Towers", "(2 left).", "Go"}},
      {"a (b c d e f)", 5, {"a (b", "c d e", "f)"}},
      {"(unclosed a b", 9, {"(unclosed", "a b"}},
      // The ")" found for one group is kept for the words after it.
      {"(a (b c) d", 6, {"(a", "(b c)", "d"}},
      {"(a b) (c d)", 5, {"(a b)", "(c d)"}},
      {"(a b) x (c d)", 5, {"(a b)", "x", "(c d)"}},
      {"(ab (cd) e", 4, {"(ab", "(cd)", "e"}},
      {"(a (b c (d e) f", 5, {"(a (b", "c", "(d e)", "f"}},
  };
  for (const Case& c : cases) EXPECT_EQ(word_wrap(c.text, c.n), c.lines) << '"' << c.text << "\" at " << c.n;
}

// A group is only kept whole when it fits on a line, so a paragraph of words that each
// open a group wraps like one without brackets, whatever its length; the words after
// one long open group wrap as usual too.
TEST(UiText, WordWrapOfManyOpenGroupsMatchesPlainWrapping) {
  std::string open, plain;
  for (int i = 0; i < 2000; ++i) open += "(a ", plain += "xa ";
  // At 60 columns the last 60 bytes begin a line of their own; at 58 they do not, and
  // an open group taken whole to the paragraph's end would move them to a new line.
  for (const std::size_t width : {60, 58, 7}) {
    Lines lines = word_wrap(open, width);
    for (std::string& l : lines) std::replace(l.begin(), l.end(), '(', 'x');
    EXPECT_EQ(lines, word_wrap(plain, width)) << width;
  }
  EXPECT_EQ(word_wrap("(" + std::string(300, 'a') + " b c) d", 4).back(), "c) d");
}

TEST(UiText, WidthCountsCharactersTimesCells) {
  EXPECT_FLOAT_EQ(text_width("a b", 2.0f), 36.0f);
  EXPECT_FLOAT_EQ(text_width("äö", 1.0f), 12.0f);
  EXPECT_FLOAT_EQ(text_width("", 3.0f), 0.0f);
}

TEST(UiText, MissingGlyphsAreSubstitutedOnceThenQuestioned) {
  // The font has '.', '-', '\'', '"', ß, √ and '?' but no fancy punctuation.
  const BitmapFont font = testing::presence_font({U'.', U'-', U'\'', U'"', U'ß', U'√', U'?', U'x'}, {});
  struct Case {
    char32_t code;
    char32_t drawn_as;
  };
  const Case cases[] = {{0x2026, U'.'}, {0x2013, U'-'}, {0x2014, U'-'}, {0x2019, U'\''}, {0x201E, U'"'},
                        {0x1E9E, U'ß'}, {0x2713, U'√'}, {0x2714, U'√'}, {U'x', U'x'}, {0x4E2D, U'?'}};
  for (const Case& c : cases)
    EXPECT_EQ(drawn_glyph_cell(font, c.code), *glyph_cell(font, c.drawn_as)) << static_cast<std::uint32_t>(c.code);

  // Without a Unicode "?" the CP437 one serves, and without either the cell at (0, 0).
  EXPECT_EQ(drawn_glyph_cell(testing::presence_font({}, {63}), 0x4E2D), (GlyphCell{570, 24}));
  EXPECT_EQ(drawn_glyph_cell(testing::presence_font({}, {}), 0x4E2D), (GlyphCell{0, 0}));
  // A substitute that is missing too falls back to "?" as well.
  EXPECT_EQ(drawn_glyph_cell(testing::presence_font({U'?'}, {}), 0x2026), (GlyphCell{90, 24}));
}

class UiTextDrawing : public ::testing::Test {
 protected:
  BitmapFont glyphs = testing::full_font();
  UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  ScopedDrawLog recording{log};

  std::u32string codes() const {
    std::u32string s;
    for (const LoggedGlyph& g : log.glyphs) s += g.code;
    return s;
  }
};

TEST_F(UiTextDrawing, TextSkipsSpacesAndAdvancesWholeCells) {
  draw_text(font, "a b", 10.5f, 4.7f, 2.0f, WHITE);
  ASSERT_EQ(log.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(log.glyphs[0].rect.x, 10.0f);
  EXPECT_FLOAT_EQ(log.glyphs[0].rect.y, 4.0f);
  EXPECT_FLOAT_EQ(log.glyphs[1].rect.x, 34.0f);  // floor(10.5 + 24)
  EXPECT_FLOAT_EQ(log.glyphs[1].rect.w, 12.0f);
  EXPECT_FLOAT_EQ(log.glyphs[1].rect.h, 16.0f);
  const auto lines = logged_lines(log);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "a b");
}

TEST_F(UiTextDrawing, BarFillsEighthsOfCells) {
  const Color c{1.0f, 0.5f, 0.2f, 0.8f};
  struct Case {
    float fraction;
    std::u32string codes;
  };
  const Case cases[] = {
      {0.55f, U"█████░▌░░░░"},  // e = 44: five full, then the half block over a dim cell
      {1.5f, U"██████████"},
      {-1.0f, U"░░░░░░░░░░"},
      {std::numeric_limits<float>::quiet_NaN(), U"░░░░░░░░░░"},
      {0.0125f, U"░▏░░░░░░░░░"},  // one eighth
  };
  for (const Case& k : cases) {
    log.glyphs.clear();
    draw_bar(font, 3.0f, 5.0f, 10, k.fraction, c, 1.0f);
    EXPECT_EQ(codes(), k.codes) << k.fraction;
  }
  log.glyphs.clear();
  draw_bar(font, 3.0f, 5.0f, 10, 0.55f, c, 1.0f);
  EXPECT_FLOAT_EQ(log.glyphs[5].rect.x, 33.0f);
  EXPECT_FLOAT_EQ(log.glyphs[5].colour.r, 0.35f);   // the empty cell is dimmed
  EXPECT_FLOAT_EQ(log.glyphs[5].colour.a, 0.8f);
  EXPECT_FLOAT_EQ(log.glyphs[6].colour.r, 1.0f);    // the eighths glyph is not
  EXPECT_FLOAT_EQ(log.glyphs[6].rect.x, 33.0f);
}

TEST_F(UiTextDrawing, FrameBorderGlyphs) {
  draw_frame(font, 0.0f, 0.0f, 4, 3, 1.0f, false, WHITE, WHITE);
  EXPECT_EQ(codes(), U"┌│└────┐│┘");
  ASSERT_EQ(log.rects.size(), 1u);
  EXPECT_FLOAT_EQ(log.rects[0].rect.w, 24.0f);
  EXPECT_FLOAT_EQ(log.rects[0].rect.h, 24.0f);

  log.glyphs.clear();
  draw_frame(font, 0.0f, 0.0f, 3, 1, 1.0f, true, WHITE, WHITE);
  EXPECT_EQ(codes(), U"╔═╗");
  log.glyphs.clear();
  draw_frame(font, 0.0f, 0.0f, 1, 2, 1.0f, false, WHITE, WHITE);
  EXPECT_EQ(codes(), U"┌└");
  log.glyphs.clear();
  draw_frame(font, 0.0f, 0.0f, 0, 4, 1.0f, false, WHITE, WHITE);
  EXPECT_TRUE(log.glyphs.empty());
}

TEST_F(UiTextDrawing, TitledFrameCaption) {
  // "Abc" makes the caption " Abc " of 5 characters: ends need 10 columns.
  draw_titled_frame(font, 0.0f, 0.0f, 10, 1, 1.0f, false, WHITE, WHITE, "Abc",
                    WHITE);
  std::vector<LoggedGlyph> caption(log.glyphs.begin() + 10, log.glyphs.end());
  ASSERT_EQ(caption.size(), 5u);
  EXPECT_EQ(caption[0].code, U'╴');
  EXPECT_FLOAT_EQ(caption[0].rect.x, 6.0f);
  EXPECT_EQ(caption[1].code, U'A');
  EXPECT_FLOAT_EQ(caption[1].rect.x, 18.0f);  // the fourth cell
  EXPECT_EQ(caption[4].code, U'╶');
  EXPECT_FLOAT_EQ(caption[4].rect.x, 42.0f);  // l x (h + 2)

  log.glyphs.clear();
  draw_titled_frame(font, 0.0f, 0.0f, 9, 1, 1.0f, true, WHITE, WHITE, "Abc",
                    WHITE);
  caption.assign(log.glyphs.begin() + 9, log.glyphs.end());
  ASSERT_EQ(caption.size(), 3u);  // narrow: no caption ends
  EXPECT_EQ(caption[0].code, U'A');
  EXPECT_FLOAT_EQ(caption[0].rect.x, 18.0f);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST_F(UiTextDrawing, TextCheckFindsGlyphsOutOfPlace) {
  // A 10 x 4 frame of 6 x 8 cells at (0, 0) on a 100 x 100 screen.
  draw_titled_frame(font, 0.0f, 0.0f, 10, 4, 1.0f, false, WHITE, WHITE, "Title", WHITE);
  draw_text(font, "fits", 6.0f, 8.0f, 1.0f, WHITE);
  draw_text(font, "too long!", 6.0f, 16.0f, 1.0f, WHITE);  // its last letter stands on the right border
  draw_text(font, "low", 6.0f, 24.0f, 1.0f, WHITE);        // on the bottom border
  draw_text(font, "off", 90.0f, 50.0f, 1.0f, WHITE);       // past the screen's edge, in no frame
  const auto faults = check_logged_text(log, 100.0f, 100.0f);
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_EQ(faults[0].text, "too long!");
  EXPECT_EQ(faults[0].why, "on the border of \"Title\"");
  EXPECT_EQ(faults[1].text, "low");
  EXPECT_EQ(faults[2].text, "off");
  EXPECT_EQ(faults[2].why, "off the screen");
}

TEST_F(UiTextDrawing, TextCheckFindsTextPastItsPanelAndOverOtherText) {
  // A 10 x 4 frame of 6 x 8 cells: its inside ends at y = 24, the frame at 32.
  draw_titled_frame(font, 0.0f, 0.0f, 10, 4, 1.0f, false, WHITE, WHITE, "Title", WHITE);
  draw_text(font, "one", 6.0f, 8.0f, 1.0f, WHITE);
  draw_text(font, "two", 6.0f, 16.0f, 1.0f, WHITE);
  draw_text(font, "three", 6.0f, 32.0f, 1.0f, WHITE);  // the block goes on below the frame
  draw_text(font, "apart", 6.0f, 80.0f, 1.0f, WHITE);  // far below: a block of its own
  draw_text(font, "label", 60.0f, 60.0f, 1.0f, WHITE);
  draw_text(font, "value", 75.0f, 62.0f, 1.0f, WHITE);  // runs into "label"
  draw_text(font, "Shade", 40.0f, 90.0f, 2.0f, {0.0f, 0.0f, 0.0f, 1.0f});
  draw_text(font, "Shade", 42.0f, 88.0f, 2.0f, WHITE);  // over its own shadow
  draw_text(font, "under", 120.0f, 120.0f, 1.0f, WHITE);
  draw_frame(font, 114.0f, 112.0f, 8, 3, 1.0f, false, WHITE, WHITE);  // a tooltip's panel hides it
  draw_text(font, "tip", 120.0f, 120.0f, 1.0f, WHITE);
  const auto faults = check_logged_text(log, 200.0f, 200.0f);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0].text, "three");
  EXPECT_EQ(faults[0].why, "past the bottom of \"Title\"");
  EXPECT_EQ(faults[1].text, "value");
  EXPECT_EQ(faults[1].why, "over the text \"label\"");
}

TEST_F(UiTextDrawing, TextCheckFindsTextShowingThroughABoxDrawnOverIt) {
  // A line at (20, 20) on a 200 x 200 screen, then something drawn over it; a
  // tooltip's text at the same place comes last where the box is a tooltip.
  struct Case {
    const char* what;
    void (*cover)(const UiFont&);
    std::vector<std::string> whys;  // of the faults, in order
  };
  const Case cases[] = {
      {"an opaque tooltip hides it",
       [](const UiFont& f) { draw_titled_frame(f, 14.0f, 12.0f, 12, 4, 1.0f, false, WHITE, {0.1f, 0.1f, 0.1f, 1.0f}, "Tip", WHITE); },
       {}},
      {"a tooltip nearly opaque shows it, under its text",
       [](const UiFont& f) { draw_titled_frame(f, 14.0f, 12.0f, 12, 4, 1.0f, false, WHITE, {0.1f, 0.1f, 0.1f, 0.92f}, "Tip", WHITE); },
       {"over the text \"under text\"", "under \"Tip\" that shows it through"}},
      {"a plain panel fill that is not opaque",
       [](const UiFont& f) { (void)f; ui_fill({10.0f, 10.0f, 100.0f, 40.0f}, {0.0f, 0.0f, 0.0f, 0.8f}); },
       {"under a box that shows it through"}},
      {"a veil over the whole screen dims it on purpose",
       [](const UiFont& f) { (void)f; ui_fill({0.0f, 0.0f, 200.0f, 200.0f}, {0.0f, 0.0f, 0.0f, 0.6f}); },
       {}},
      {"a faint tint is no box",
       [](const UiFont& f) { (void)f; ui_fill({10.0f, 10.0f, 100.0f, 40.0f}, {1.0f, 1.0f, 1.0f, 0.3f}); },
       {}},
      {"a row highlight smaller than a panel",
       [](const UiFont& f) { (void)f; ui_fill({10.0f, 18.0f, 100.0f, 12.0f}, {0.3f, 0.2f, 0.1f, 0.9f}); },
       {}},
      {"a see-through frame beside it",
       [](const UiFont& f) { draw_frame(f, 120.0f, 120.0f, 8, 4, 1.0f, false, WHITE, {0.0f, 0.0f, 0.0f, 0.5f}); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log = record_only_log();
    draw_text(font, "under text", 20.0f, 20.0f, 1.0f, WHITE);
    c.cover(font);
    if (!log.frames.empty() && !log.frames.back().title.empty()) draw_text(font, "tip text", 20.0f, 20.0f, 1.0f, WHITE);
    std::vector<std::string> whys;
    for (const TextFault& f : check_logged_text(log, 200.0f, 200.0f)) whys.push_back(f.why);
    EXPECT_EQ(whys, c.whys);
  }
}

TEST_F(UiTextDrawing, TextCheckFindsCharactersTheFontLacks) {
  // A font with a, b, '.' and '?': the ellipsis is drawn as its substitute, the
  // Chinese character and the Greek letter as the fallback cell.
  glyphs = testing::presence_font({U'a', U'b', U'.', U'?'}, {});
  draw_text(font, "a\u2026b", 0.0f, 0.0f, 1.0f, WHITE);
  draw_text(font, "ab \u4E2Da", 0.0f, 20.0f, 1.0f, WHITE);
  const ScopedGlyphRole caption(GlyphRole::Caption);
  draw_text(font, "\u03B1\u03B2", 0.0f, 40.0f, 1.0f, WHITE);
  ASSERT_EQ(log.glyphs.size(), 9u);
  EXPECT_FALSE(log.glyphs[1].missing);
  EXPECT_TRUE(log.glyphs[5].missing);
  const auto faults = check_logged_text(log, 100.0f, 100.0f);
  ASSERT_EQ(faults.size(), 2u);  // one report per line
  EXPECT_EQ(faults[0].text, "ab \u4E2Da");
  EXPECT_EQ(faults[0].why, "without a glyph for U+4E2D");
  EXPECT_FLOAT_EQ(faults[0].rect.x, 18.0f);
  EXPECT_EQ(faults[1].why, "without a glyph for U+03B1");
}

TEST_F(UiTextDrawing, FramesAreMeasuredOnWholePixelsLikeTheirBorders) {
  // A box at fractional pixels: its borders stand at (3, 268), so a line one cell
  // below the top stands inside it, and the box ends where its last border cell does.
  draw_frame(font, 3.5f, 268.8f, 24, 5, 2.0f, true, WHITE, WHITE);
  draw_text(font, "PAUSED", 27.5f, 268.8f + 16.0f, 2.0f, WHITE);
  ASSERT_EQ(log.frames.size(), 1u);
  const ScreenRect box = log.frames[0].rect;
  EXPECT_FLOAT_EQ(box.x, 3.0f);
  EXPECT_FLOAT_EQ(box.y, 268.0f);
  EXPECT_FLOAT_EQ(box.x + box.w, std::floor(3.5f + 23.0f * 12.0f) + 12.0f);
  EXPECT_FLOAT_EQ(box.y + box.h, std::floor(268.8f + 4.0f * 16.0f) + 16.0f);
  EXPECT_TRUE(check_logged_text(log, 1024.0f, 768.0f).empty());
}

TEST_F(UiTextDrawing, OverlayTextIsCheckedAgainstTheScreenOnly) {
  draw_frame(font, 0.0f, 0.0f, 10, 4, 1.0f, false, WHITE, WHITE);
  const ScopedGlyphRole overlay(GlyphRole::Overlay);
  draw_text(font, "over", 0.0f, 0.0f, 1.0f, WHITE);  // on the frame's corner: laid over it
  draw_text(font, "off", 90.0f, 50.0f, 1.0f, WHITE);
  const auto faults = check_logged_text(log, 100.0f, 100.0f);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].text, "off");
  EXPECT_EQ(faults[0].why, "off the screen");
}

}  // namespace
}  // namespace vt
