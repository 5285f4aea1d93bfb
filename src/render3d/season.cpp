/*
 * Maps calendar dates to a seasonal theme and keeps the answer per thread: `current_season` asks
 * the clock only while `SEASON` is unset, passing the time through `season_at` to
 * `season_of_date`.
 */
#include "render3d/season.h"

#include "platform/os.h"

namespace vt {

thread_local std::uint8_t SEASON = SEASON_UNSET;

std::uint8_t season_of_date(int month, int day) {
  if (month == 12 || month == 1 || month == 2) return SEASON_WINTER;
  if ((month == 10 && day >= 20) || (month == 11 && day <= 5)) return SEASON_AUTUMN;
  return SEASON_NONE;
}

std::uint8_t season_at(std::int64_t unix_seconds) {
  if (unix_seconds < 0) return SEASON_NONE;
  const os::UtcTime t = os::utc_from_unix(unix_seconds);
  return season_of_date(t.month, t.day);
}

std::uint8_t current_season() {
  if (SEASON == SEASON_UNSET) SEASON = season_at(os::utc_now().unix_seconds);
  return SEASON;
}

}  // namespace vt
