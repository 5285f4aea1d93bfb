#pragma once
// The player's profile and its achievements: lifetime totals of the match
// counters, the achievements earned with the moment they were earned, and the hall
// of the fallen. The profile only ever grows: totals rise, ids are added and keep
// their first time, the hall keeps its newest 200 entries. It is stored as JSON
// under "vt.profile"; the profile tracker (profile_tracker.h) feeds it from the
// running world.
//
// An achievement id is a series family with its tier counted from 1 ("heroes.3"),
// or the name of a single achievement ("legend").
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/records.h"
#include "savegame/store_bounds.h"  // PROFILE_HALL_MAX, the profile's bounds

namespace vt {

inline constexpr std::string_view PROFILE_STORE_KEY = "vt.profile";

struct Profile {
  std::map<std::string, double> totals;           // counter name -> lifetime value
  std::map<std::string, std::uint64_t> unlocked;  // id -> seconds since 1970 when earned
  std::vector<Fallen> hall;                       // oldest first
  friend bool operator==(const Profile&, const Profile&) = default;
};

// A series of counter achievements: the totals key it reads, its thresholds in tier
// order and its cell of the icon atlas.
struct AchievementSeries {
  std::string_view family;
  std::uint8_t tiers;
  std::array<double, 4> thresholds;
  std::uint32_t icon;
};

inline constexpr std::array<AchievementSeries, 20> ACHIEVEMENTS = {{
    {"heroes", 4, {1, 50, 250, 1000}, 0},
    {"bosses", 3, {1, 5, 20}, 1},
    {"dug", 3, {100, 1000, 10000}, 2},
    {"gold", 3, {10000, 100000, 1000000}, 3},
    {"wood", 3, {50, 500, 2000}, 4},
    {"walls", 2, {10, 100}, 5},
    {"rooms", 3, {50, 500, 2000}, 6},
    {"spells", 3, {10, 100, 500}, 7},
    {"slaps", 3, {10, 100, 1000}, 8},
    {"traps", 3, {5, 50, 200}, 9},
    {"towers", 2, {5, 50}, 10},
    {"drowned", 3, {1, 25, 100}, 11},
    {"burnt", 2, {5, 50}, 12},
    {"siege", 2, {1, 10}, 13},
    {"captured", 3, {1, 25, 100}, 14},
    {"drawbridge", 2, {1, 50}, 15},
    {"wins", 3, {1, 10, 50}, 16},
    {"missions", 3, {1, 10, 30}, 17},
    {"coop", 3, {1, 10, 20}, 18},
    {"minutes", 3, {60, 600, 3000}, 19},
}};

// The achievements earned by one event rather than a counter, in the order the
// achievements page lists them; hidden ones show as "???" until earned.
struct SingleAchievement {
  std::string_view id;
  std::uint32_t icon;
  bool hidden;
};

inline constexpr std::array<SingleAchievement, 8> SINGLE_ACHIEVEMENTS = {{
    {"flawless", 20, false},
    {"speedrun", 21, false},
    {"campaign", 22, false},
    {"surface", 23, false},
    {"defeat", 24, true},
    {"legend", 25, false},
    {"wyrm", 26, true},
    {"fullhand", 27, true},
}};

// 56 tiers and 8 singles.
inline constexpr std::size_t ACHIEVEMENT_COUNT = 64;

// The stored profile holds the achievements of these tables and no others: as many as
// its bound, none of an id longer than its bound.
static_assert(ACHIEVEMENT_COUNT == PROFILE_UNLOCKED_MAX);
static_assert([] {
  std::size_t longest = 0, count = SINGLE_ACHIEVEMENTS.size();
  for (const AchievementSeries& s : ACHIEVEMENTS) {
    longest = std::max(longest, s.family.size() + 2);  // ".1" to ".9"
    count += s.tiers;
  }
  for (const SingleAchievement& s : SINGLE_ACHIEVEMENTS) longest = std::max(longest, s.id.size());
  return count == ACHIEVEMENT_COUNT && longest == PROFILE_ID_BYTES_MAX;
}());

// Whether the id names an achievement of the tables, as the game enters it ("heroes.3",
// "legend"): the only ids a profile holds.
bool is_achievement_id(std::string_view id);

// The profile from its JSON: an object (keys in any order, unknown keys skipped)
// or the array [totals, unlocked, hall]; whatever is missing is empty. Refused, with
// the reason, when it does not read or holds more than its rows in the table of bounds
// (savegame/store_bounds.h): a total the game does not count, an id of no achievement,
// a hall past its newest 200.
std::expected<Profile, std::string> load_profile(std::string_view text);
// Why a profile is past its rows, naming the first; empty when it is within them.
std::string profile_refusal(const Profile& profile);
// {"totals":{...},"unlocked":{...},"hall":[...]}, map keys in byte order.
std::string save_profile(const Profile& profile);

// Enters every reached, not yet earned tier of every series with the time `now` and
// gives their ids in table and tier order.
std::vector<std::string> check_achievements(Profile& profile, std::uint64_t now);
// True when the id was new and is now earned at `now`; an id of no achievement is not
// entered.
bool unlock_achievement(Profile& profile, std::string_view id, std::uint64_t now);

// A series id taken apart: the family before the first "." and the tier after it
// (a leading "+" allowed; empty, zero or not a number reads as tier 1).
struct TierId {
  std::string_view family;
  std::uint64_t tier = 1;
};
TierId parse_tier_id(std::string_view id);
// The family's threshold of that tier, or none for an unknown family or tier.
std::optional<double> tier_threshold(std::string_view family, std::uint64_t tier);

// The (name, description) the player reads for an id, in the current language. A
// series' description gets the threshold twice: as the grouped number shown ({0})
// and in plain digits ({1}), which its counted words choose their forms by.
std::pair<std::string, std::string> achievement_text(std::string_view id);

// x rounded half away from zero, with "." between groups of three digits:
// 1234567 gives "1.234.567", -1000 gives "-1.000". NaN gives "0".
std::string format_thousands(double x);
// The same rounded number in plain digits ("-1000"): a grouped "1.000" is no whole
// number to the plural forms of a text, so a counted word takes its form from this.
std::string whole_count(double x);

}  // namespace vt
