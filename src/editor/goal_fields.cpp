/*
 * Converts between a goal's text and the name and number the editor's fields work on. split_goal
 * cuts at the first "(" and goal_text joins the parts again, so "Loot(3000)" survives the round
 * trip, while a goal without a number comes back as its bare name.
 */
#include "editor/goal_fields.h"

#include <array>
#include <limits>

#include "base/utf8_case.h"
#include "i18n/i18n.h"

namespace vt {

namespace {

constexpr std::array<std::string_view, 4> NUMBERED_GOALS = {"Loot", "Survive", "Springs", "Freed"};

// An optional "+" and one or more digits within 32 bits; anything else reads as 0.
std::uint32_t goal_number(std::string_view digits) {
  // One sign is dropped, so "+12" reads as 12, while "+" alone is empty and reads as 0.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return 0;
  std::uint64_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    // Testing after each digit keeps n below 2^32 before the next multiplication, so the 64-bit
    // sum cannot wrap however long the text is.
    if (n > std::numeric_limits<std::uint32_t>::max()) return 0;
  }
  return static_cast<std::uint32_t>(n);
}

}  // namespace

SplitGoal split_goal(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return {std::string(text), 0};
  std::string_view rest = text.substr(open + 1);
  while (rest.ends_with(')')) rest.remove_suffix(1);
  return {std::string(text.substr(0, open)), goal_number(rest)};
}

bool goal_name_has_number(std::string_view name) {
  for (const std::string_view n : NUMBERED_GOALS)
    if (n == name) return true;
  return false;
}

std::string goal_text(std::string_view name, std::uint32_t number) {
  if (!goal_name_has_number(name)) return std::string(name);
  return std::string(name) + "(" + std::to_string(number == 0 ? 1 : number) + ")";
}

GoalNumberRule goal_number_rule(std::string_view name) {
  if (name == "Loot") return {3000, 500};
  return {3, 1};
}

std::string goal_label(std::string_view name) { return tr("ed.goal." + utf8_lower(name)); }

}  // namespace vt
