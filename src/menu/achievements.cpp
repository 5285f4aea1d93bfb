/*
 * Turns the totals in a profile into earned achievements, and achievement ids into the text the
 * player reads. The tables in the header decide which ids exist; a tier's id is built from its
 * family and number, and taken apart again for its text. Both ways of earning insert through
 * try_emplace, so an id already held keeps its first time and is not reported again.
 */
#include "menu/achievements.h"

#include <cmath>
#include <cstdlib>

#include "base/num.h"
#include "base/text.h"
#include "i18n/i18n.h"

namespace vt {

namespace {

// Points into the constant table, or is null for an unknown family.
const AchievementSeries* find_series(std::string_view family) {
  for (const AchievementSeries& s : ACHIEVEMENTS)
    if (s.family == family) return &s;
  return nullptr;
}

std::string tier_id(std::string_view family, std::size_t tier) {
  return std::string(family) + "." + std::to_string(tier);
}

constexpr std::array<std::string_view, 5> ROMAN = {"I", "II", "III", "IV", "V"};

}  // namespace

std::vector<std::string> check_achievements(Profile& profile, std::uint64_t now) {
  std::vector<std::string> earned;
  for (const AchievementSeries& series : ACHIEVEMENTS) {
    const auto total = profile.totals.find(std::string(series.family));
    const double v = total == profile.totals.end() ? 0.0 : total->second;
    // Stops at the series' own tier count: the unused places of the four thresholds are zero and
    // would count as reached at once.
    for (std::size_t k = 0; k < series.tiers; ++k) {
      // Several tiers can fall in one call: a heroes total of 300 passes 1, 50 and 250 and enters
      // heroes.1 to heroes.3. Written as a negation, the test also skips a total that is NaN.
      if (!(series.thresholds[k] <= v)) continue;
      std::string id = tier_id(series.family, k + 1);
      if (profile.unlocked.try_emplace(id, now).second) earned.push_back(std::move(id));
    }
  }
  return earned;
}

bool unlock_achievement(Profile& profile, std::string_view id, std::uint64_t now) {
  return is_achievement_id(id) && profile.unlocked.try_emplace(std::string(id), now).second;
}

// Compares with the exact ids, so "heroes.+3" is refused here although parse_tier_id reads it as
// tier 3.
bool is_achievement_id(std::string_view id) {
  for (const SingleAchievement& s : SINGLE_ACHIEVEMENTS)
    if (s.id == id) return true;
  for (const AchievementSeries& s : ACHIEVEMENTS)
    for (std::size_t k = 0; k < s.tiers; ++k)
      if (id == tier_id(s.family, k + 1)) return true;
  return false;
}

TierId parse_tier_id(std::string_view id) {
  const std::size_t dot = id.find('.');
  // The family is a view into `id`, so the result must not outlive that text.
  TierId out{id.substr(0, dot), 1};
  if (dot == std::string_view::npos) return out;
  std::string_view number = id.substr(dot + 1);
  if (number.starts_with('+')) number.remove_prefix(1);
  // Tier 0 has no place in a series counted from 1: it reads as the first tier.
  if (const auto tier = parse_decimal<std::uint64_t>(number); tier && *tier > 0) out.tier = *tier;
  return out;
}

std::optional<double> tier_threshold(std::string_view family, std::uint64_t tier) {
  const AchievementSeries* series = find_series(family);
  if (!series || tier == 0 || tier > series->tiers) return std::nullopt;
  // Tiers count from 1 and the array from 0, hence the range check before this.
  return series->thresholds[tier - 1];
}

std::pair<std::string, std::string> achievement_text(std::string_view id) {
  if (id.find('.') == std::string_view::npos)
    return {tr("ach." + std::string(id) + ".name"), tr("ach." + std::string(id) + ".desc")};
  const TierId t = parse_tier_id(id);
  const std::string family(t.family);
  // The tier is at least 1 here, so the subtraction cannot wrap; tiers past the fifth all show
  // "V".
  const std::string roman(ROMAN[std::min<std::uint64_t>(t.tier - 1, ROMAN.size() - 1)]);
  const double threshold = tier_threshold(t.family, t.tier).value_or(0.0);
  return {tr_args("ach." + family + ".name", {roman}),
          tr_args("ach." + family + ".desc", {format_thousands(threshold), whole_count(threshold)})};
}

std::string format_thousands(double x) {
  const std::string plain = whole_count(x);
  const std::size_t sign = plain.starts_with('-') ? 1 : 0;
  const std::size_t digits = plain.size() - sign;
  std::string out = plain.substr(0, sign);
  for (std::size_t i = 0; i < digits; ++i) {
    // A dot goes in wherever a multiple of three digits remains: with 7 digits that is before i =
    // 1 and i = 4. The test i > 0 keeps a number of 3 or 6 digits from starting with one.
    if (i > 0 && (digits - i) % 3 == 0) out += '.';
    out += plain[sign + i];
  }
  return out;
}

std::string whole_count(double x) { return std::to_string(sat_cast<std::int64_t>(std::round(x))); }

}  // namespace vt
