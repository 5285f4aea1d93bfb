/*
 * Pins the rule that turns a calendar day into a seasonal theme: first on month and day pairs,
 * then on clock seconds, then through the answer cached in SEASON.
 */
#include "render3d/season.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(Render3dSeason, DatesChooseTheTheme) {
  struct Case {
    int month, day;
    std::uint8_t theme;
  };
  // The pairs straddle each edge: autumn runs from 20 October to 5 November, winter from 1
  // December through a leap day.
  const Case cases[] = {{10, 19, SEASON_NONE},  {10, 20, SEASON_AUTUMN}, {10, 31, SEASON_AUTUMN},
                        {11, 5, SEASON_AUTUMN}, {11, 6, SEASON_NONE},    {11, 30, SEASON_NONE},
                        {12, 1, SEASON_WINTER}, {1, 15, SEASON_WINTER},  {2, 29, SEASON_WINTER},
                        {3, 1, SEASON_NONE},    {7, 4, SEASON_NONE}};
  for (const Case& c : cases) EXPECT_EQ(season_of_date(c.month, c.day), c.theme) << c.month << "-" << c.day;
}

TEST(Render3dSeason, ClockSecondsAreReadAsUtcDates) {
  EXPECT_EQ(season_at(1709164800), SEASON_WINTER);      // 2024-02-29 00:00
  EXPECT_EQ(season_at(1709251199), SEASON_WINTER);      // 2024-02-29 23:59:59
  EXPECT_EQ(season_at(1709251200), SEASON_NONE);        // 2024-03-01 00:00
  EXPECT_EQ(season_at(1729382400), SEASON_AUTUMN);      // 2024-10-20 00:00
  EXPECT_EQ(season_at(1729382399), SEASON_NONE);        // 2024-10-19 23:59:59
  // This is 31 December 1969, between two winter dates tested above, yet no theme is expected for
  // a negative time.
  EXPECT_EQ(season_at(-86400), SEASON_NONE);            // before 1970
}

TEST(Render3dSeason, TheFirstAnswerIsKeptForTheRun) {
  // SEASON is shared by the whole process, so it is put back at the end.
  const std::uint8_t saved = SEASON;
  SEASON = SEASON_UNSET;
  const std::uint8_t first = current_season();
  EXPECT_LE(first, SEASON_WINTER);
  EXPECT_EQ(SEASON, first);
  SEASON = first == SEASON_AUTUMN ? SEASON_WINTER : SEASON_AUTUMN;  // as if the date had moved on
  EXPECT_EQ(current_season(), SEASON);
  SEASON = saved;
}

}  // namespace
}  // namespace vt
