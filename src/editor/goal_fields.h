#pragma once
// Goal texts as the editor edits them: "Loot(3000)" split into a name and a number and
// put back together, the label of a goal name, and the first number and step of the
// four kinds that carry one. Whether a goal carries a number goes by its name alone,
// compared exactly: a hand-written "loot(5)" keeps its text but gets no number field.
#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

struct SplitGoal {
  std::string name;          // the text before the first "(", untrimmed
  std::uint32_t number = 0;  // 0 when there is none or it does not read
};
SplitGoal split_goal(std::string_view text);

// The name with the number in parentheses (0 raised to 1) for Loot, Survive, Springs
// and Freed; the bare name for every other name.
std::string goal_text(std::string_view name, std::uint32_t number);

// Loot, Survive, Springs and Freed (exact, case-sensitive).
bool goal_name_has_number(std::string_view name);

// The number a newly chosen numbered kind starts at, and how far one step moves it.
struct GoalNumberRule {
  std::uint32_t first = 3;
  std::uint32_t step = 1;
};
GoalNumberRule goal_number_rule(std::string_view name);

// tr("ed.goal." + the name in lower case): the key itself for a name without a text.
std::string goal_label(std::string_view name);

}  // namespace vt
