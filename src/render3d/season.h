#pragma once
// The seasonal look of the world: snow in winter, pumpkins around the end of
// October. Chosen once per thread from today's UTC date and kept for the run.
#include <cstdint>

namespace vt {

inline constexpr std::uint8_t SEASON_NONE = 0;
inline constexpr std::uint8_t SEASON_AUTUMN = 1;  // 20 October to 5 November: pumpkins
inline constexpr std::uint8_t SEASON_WINTER = 2;  // December to February: snow
inline constexpr std::uint8_t SEASON_UNSET = 255;

// The theme in force on this thread; SEASON_UNSET until the first current_season.
extern thread_local std::uint8_t SEASON;

// The theme of a calendar date (month 1..12, day 1..31).
std::uint8_t season_of_date(int month, int day);
// The theme at a time in seconds since 1970 (UTC); none before 1970.
std::uint8_t season_at(std::int64_t unix_seconds);

// Reads the clock on the first call only; later calls return the same theme even
// when the run goes on into another season.
std::uint8_t current_season();

}  // namespace vt
