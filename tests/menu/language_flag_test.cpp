// The language flags: rows of the table, the white flag for other codes, and the
// cells drawn.
#include <gtest/gtest.h>

#include "i18n/i18n.h"
#include "menu/language_flag.h"
#include "ui/draw_log.h"

namespace vt {
namespace {

TEST(MenuLanguageFlag, EveryLanguageHasItsOwnFlag) {
  const auto& white = language_flag_rows("xx");
  for (std::string_view code : LANGUAGE_CODES) EXPECT_NE(language_flag_rows(code), white) << code;
  EXPECT_EQ(language_flag_rows("de")[0], "KKKKKKKKKKKK");
  EXPECT_EQ(language_flag_rows("el")[1], "LLWLLLLLLLLL");
}

TEST(MenuLanguageFlag, OtherCodesGetTheWhiteFlag) {
  for (std::string_view code : {"", "d", "deu", "zz", "DE"})
    for (std::string_view row : language_flag_rows(code)) EXPECT_EQ(row, "WWWWWWWWWWWW") << code;
}

TEST(MenuLanguageFlag, CellsAreSquaresInTheirLetterColour) {
  DrawLog log = record_only_log();
  {
    const ScopedDrawLog recording(log);
    draw_language_flag("it", 10.0f, 20.0f, 4.0f);
  }
  ASSERT_EQ(log.rects.size(), 108u);
  const LoggedRect& last = log.rects.back();  // row 9, column 12: red
  EXPECT_FLOAT_EQ(last.rect.x, 10.0f + 11.0f * 4.0f);
  EXPECT_FLOAT_EQ(last.rect.y, 20.0f + 8.0f * 4.0f);
  EXPECT_FLOAT_EQ(last.rect.w, 4.0f);
  EXPECT_FLOAT_EQ(last.colour.r, 206.0f / 255.0f);
  EXPECT_FLOAT_EQ(log.rects.front().colour.g, 146.0f / 255.0f);  // green first
}

}  // namespace
}  // namespace vt
