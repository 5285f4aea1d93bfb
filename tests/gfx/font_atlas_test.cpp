#include "gfx/font_atlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

#include "base/assets.h"
#include "gfx_test_support.h"

namespace vt {
namespace {

using test::pixel;
using test::TRANSPARENT;
using test::undrawable_chars;

const BitmapFont& font() {
  static const BitmapFont f = build_font_atlas();
  return f;
}

RgbaImage blank(int w, int h) { return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 0)}; }

void set(RgbaImage& im, int x, int y, std::array<std::uint8_t, 4> rgba) {
  std::copy(rgba.begin(), rgba.end(), &im.pixels[(static_cast<std::size_t>(y) * im.width + x) * 4]);
}

// The 6 x 8 pixels of an atlas cell as one string of '#' and '.'.
std::string cell_bits(const RgbaImage& atlas, int x0, int y0) {
  std::string bits;
  for (int y = y0; y < y0 + 8; ++y)
    for (int x = x0; x < x0 + 6; ++x) bits += pixel(atlas, x, y)[3] ? '#' : '.';
  return bits;
}

TEST(FontAtlas, LayoutAndColours) {
  const RgbaImage& atlas = font().atlas;
  ASSERT_EQ(atlas.width, 576);
  ASSERT_EQ(atlas.height, 384);
  for (std::size_t i = 0; i < atlas.pixels.size(); i += 4) {
    const std::uint8_t* p = &atlas.pixels[i];
    const bool clear = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
    const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
    ASSERT_TRUE(clear || white) << "pixel " << i / 4;
  }
  for (int y = 128; y < 384; ++y)
    for (int x = 480; x < 576; ++x) ASSERT_EQ(pixel(atlas, x, y), TRANSPARENT) << x << "," << y;
}

TEST(FontAtlas, BlankCells) {
  const BitmapFont& f = font();
  for (int c : {0, 32, 255}) EXPECT_EQ(f.cp437_present[c], 0) << c;
  for (char32_t code = 0; code <= 0x20; ++code) EXPECT_EQ(f.unicode_present[*unicode_sheet_cell(code)], 0);
  EXPECT_EQ(std::accumulate(f.cp437_present.begin(), f.cp437_present.end(), 0), 253);
  const int unicode_cells = std::accumulate(f.unicode_present.begin(), f.unicode_present.end(), 0);
  EXPECT_GT(unicode_cells, 1350);
  EXPECT_LE(unicode_cells, 1937);
}

TEST(FontAtlas, UnicodeBandsMapCodePointsToCells) {
  EXPECT_EQ(unicode_sheet_cell(U'A'), 4 * 80 + 1);
  EXPECT_EQ(unicode_sheet_cell(0x02FF), 47 * 80 + 15);
  EXPECT_EQ(unicode_sheet_cell(0x0310), 16);
  EXPECT_EQ(unicode_sheet_cell(0x06FF), 15 * 80 + 47);
  EXPECT_EQ(unicode_sheet_cell(0x2000), 16 * 80 + 32);
  EXPECT_EQ(unicode_sheet_cell(0x2302), 16 * 80 + 50);
  EXPECT_EQ(unicode_sheet_cell(0x263A), 19 * 80 + 74);
  for (char32_t none : {char32_t{0x0300}, char32_t{0x030F}, char32_t{0x0700}, char32_t{0x1FFF}, char32_t{0x2800},
                        char32_t{0x1F600}})
    EXPECT_FALSE(unicode_sheet_cell(none)) << static_cast<unsigned>(none);
}

TEST(FontAtlas, SwappedCodePageCellsHoldTheirGlyphs) {
  const RgbaImage& atlas = font().atlas;
  auto unicode_bits = [&](char32_t code) {
    const int i = *unicode_sheet_cell(code);
    return cell_bits(atlas, 6 * (i % 80), 8 * (i / 80));
  };
  auto cp_bits = [&](int n) { return cell_bits(atlas, 480 + 6 * (n % 16), 8 * (n / 16)); };
  EXPECT_EQ(cp_bits(148), unicode_bits(0x00F2));  // ò
  EXPECT_EQ(cp_bits(149), unicode_bits(0x00F6));  // ö
  EXPECT_NE(cp_bits(148), cp_bits(149));
  EXPECT_EQ(cp_bits('A'), unicode_bits(U'A'));
}

TEST(FontAtlas, OnlyBrightOpaqueCodePagePixelsCount) {
  RgbaImage uni = blank(480, 384), cp = blank(96, 128);
  set(uni, 0, 0, {0, 0, 0, 255});        // dark ink still counts on the Unicode sheet
  set(uni, 1, 0, {255, 255, 255, 128});  // too faint
  set(uni, 2, 0, {10, 10, 10, 129});
  set(cp, 0, 0, {128, 255, 255, 255});   // red too low on the CP437 sheet
  set(cp, 1, 0, {129, 0, 0, 129});
  set(cp, 2, 0, {255, 255, 255, 128});
  const auto merged = font_from_sheets(uni, cp);
  ASSERT_TRUE(merged);
  const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
  EXPECT_EQ(pixel(merged->atlas, 0, 0), white);
  EXPECT_EQ(pixel(merged->atlas, 1, 0), TRANSPARENT);
  EXPECT_EQ(pixel(merged->atlas, 2, 0), white);
  EXPECT_EQ(pixel(merged->atlas, 480, 0), TRANSPARENT);
  EXPECT_EQ(pixel(merged->atlas, 481, 0), white);
  EXPECT_EQ(pixel(merged->atlas, 482, 0), TRANSPARENT);
  EXPECT_EQ(merged->unicode_present[0], 1);
  EXPECT_EQ(merged->unicode_present[1], 0);
  EXPECT_EQ(merged->cp437_present[0], 1);
  EXPECT_EQ(std::accumulate(merged->cp437_present.begin(), merged->cp437_present.end(), 0), 1);
}

TEST(FontAtlas, RejectsSheetsOfTheWrongSize) {
  EXPECT_FALSE(font_from_sheets(blank(479, 384), blank(96, 128)));
  EXPECT_FALSE(font_from_sheets(blank(480, 384), blank(96, 127)));
  RgbaImage short_pixels = blank(96, 128);
  short_pixels.pixels.resize(100);
  EXPECT_FALSE(font_from_sheets(blank(480, 384), short_pixels));
}

TEST(FontAtlas, DecodeErrorsNameTheSheetAndKeepTheReason) {
  const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  const std::string reason = decode_png(junk).error();
  ASSERT_FALSE(reason.empty());
  const auto uni = embedded_asset(FONT_PNGS[0]), cp = embedded_asset(FONT_PNGS[1]);
  const auto bad_uni = font_from_pngs(junk, cp);
  ASSERT_FALSE(bad_uni);
  EXPECT_EQ(bad_uni.error(), "font/unicode.png: " + reason);
  const auto bad_cp = font_from_pngs(uni, junk);
  ASSERT_FALSE(bad_cp);
  EXPECT_EQ(bad_cp.error(), "font/cp437.png: " + reason);
  const auto good = font_from_pngs(uni, cp);
  ASSERT_TRUE(good);
  EXPECT_EQ(good->atlas.pixels, font().atlas.pixels);
}

TEST(FontAtlas, CellPresenceIgnoresPixelsBeyondTheCount) {
  RgbaImage im = blank(12, 8);
  set(im, 7, 7, {255, 255, 255, 1});
  EXPECT_TRUE(glyph_cell_present(im.pixels, 96, 12, 6, 0));
  EXPECT_FALSE(glyph_cell_present(im.pixels, 7 * 12 + 7, 12, 6, 0));
  EXPECT_FALSE(glyph_cell_present(im.pixels, 96, 12, 0, 0));
}

// The alphabets and punctuation of the game's eighteen languages.
TEST(FontAtlas, EveryLanguageScriptIsDrawable) {
  const BitmapFont& f = font();
  const char* texts[] = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 .,:;!?'\"()[]{}<>+-*/=%&#@_|~^$",
      "ÄÖÜäöüß„“”‚‘’–—…«»›‹",                             // de
      "ÁÉÍÓÚÑÜáéíóúñü¿¡",                                 // es
      "ÀÁÂÃÇÉÊÍÓÔÕÚàáâãçéêíóôõú",                         // pt
      "ÉËÏÓÖÜéëïóöüĳĲ",                                    // nl
      "ÆØÅæøå",                                            // da, no
      "ÅÄÖåäö",                                            // sv, fi
      "ŠŽšž",                                              // fi
      "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя",  // ru
      "ČĆĐŠŽčćđšž",                                        // hr
      "ÁÉÍÓÖŐÚÜŰáéíóöőúüű",                                // hu
      "ЂЈЉЊЋЏђјљњћџ",                                      // sr
      "ĂÂÎȘȚăâîșțŞŢşţ",                                    // ro
      "ÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽáäčďéíĺľňóôŕšťúýž",                // sk
      "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž",                    // cs
      "ÀÈÉÌÍÎÒÓÙÚàèéìíîòóùú",                              // it
      "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρσςτυφχψωΆΈΉΊΌΎΏάέήίόύώϊϋΐΰ;·",  // el
  };
  for (const char* text : texts) EXPECT_EQ(undrawable_chars(f, text), "") << text;
}

// A glyph as the eye takes it in: drawn at `scale` screen pixels per font pixel and
// blurred by a Gaussian of one screen pixel, about what a pixel becomes at reading
// distance, on a margin that keeps all of the blur.
struct SeenGlyph {
  int width = 0;
  std::vector<double> light;
};

SeenGlyph seen_glyph(const RgbaImage& atlas, char32_t code, int scale) {
  constexpr int RADIUS = 3;  // three sigmas
  const int margin = 2 * RADIUS, w = 6 * scale + 2 * margin, h = 8 * scale + 2 * margin;
  const int cell = *unicode_sheet_cell(code);
  std::vector<double> image(static_cast<std::size_t>(w) * h, 0.0), across(image.size(), 0.0);
  for (int y = 0; y < 8 * scale; ++y)
    for (int x = 0; x < 6 * scale; ++x)
      if (pixel(atlas, 6 * (cell % 80) + x / scale, 8 * (cell / 80) + y / scale)[3])
        image[static_cast<std::size_t>(y + margin) * w + x + margin] = 1.0;
  std::vector<double> kernel;
  double sum = 0.0;
  for (int i = -RADIUS; i <= RADIUS; ++i) sum += kernel.emplace_back(std::exp(-0.5 * i * i));
  for (double& k : kernel) k /= sum;
  SeenGlyph out{w, std::vector<double>(image.size(), 0.0)};
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<double>& from = pass == 0 ? image : across;
    std::vector<double>& to = pass == 0 ? across : out.light;
    for (int y = RADIUS; y < h - RADIUS; ++y)
      for (int x = RADIUS; x < w - RADIUS; ++x)
        for (int i = -RADIUS; i <= RADIUS; ++i)
          to[static_cast<std::size_t>(y) * w + x] +=
              kernel[i + RADIUS] * from[pass == 0 ? static_cast<std::size_t>(y) * w + x + i
                                                  : static_cast<std::size_t>(y + i) * w + x];
  }
  return out;
}

// The letters and digits that key names and numbers show, and the small l that
// stands beside I and 1. Each pair of them must differ, as seen, by at least two
// font pixels of ink: a pixel moved one place (5x8's U against V, O against G, I
// against l) counts for much less than one, as it does to a reader.
TEST(FontAtlas, KeyAndNumberGlyphsDifferAtEveryHudScale) {
  constexpr std::u32string_view CHARS = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789l";
  const RgbaImage& atlas = font().atlas;
  // Small text is drawn at the interface scale (1 to 4), page text at twice it.
  for (const int scale : {1, 2, 3, 4, 6, 8}) {
    std::vector<SeenGlyph> seen;
    for (const char32_t c : CHARS) seen.push_back(seen_glyph(atlas, c, scale));
    for (std::size_t a = 0; a < CHARS.size(); ++a)
      for (std::size_t b = a + 1; b < CHARS.size(); ++b) {
        double apart = 0.0;
        for (std::size_t i = 0; i < seen[a].light.size(); ++i) apart += std::abs(seen[a].light[i] - seen[b].light[i]);
        apart /= scale * scale;  // in font pixels
        EXPECT_GE(apart, 2.0 - 1e-9) << static_cast<char>(CHARS[a]) << " and " << static_cast<char>(CHARS[b])
                                     << " at scale " << scale;
      }
  }
}

// Changes only when the committed font sheets or the merge rules change.
TEST(FontAtlas, StableImage) { EXPECT_EQ(test::fnv1a64(font().atlas.pixels), 8824169208477216185ull); }

}  // namespace
}  // namespace vt
