/*
 * Turns a goal kind and its number into text in the current language, passing the number on only
 * for the kinds whose text takes it.
 */
#include "menu/goal_text.h"

#include "i18n/i18n.h"

namespace vt {

std::string goal_display_text(GoalKind kind, std::uint32_t arg) {
  const std::string n = std::to_string(arg);
  switch (kind) {
    case GoalKind::Shards: return tr("goal.shards");
    case GoalKind::Heart: return tr("goal.heart");
    case GoalKind::KillAll: return tr("goal.killall");
    case GoalKind::Loot: return tr_args("goal.loot", {n});
    case GoalKind::Towers: return tr("goal.towers");
    case GoalKind::Survive: return tr_args("goal.survive", {n});
    case GoalKind::Rivals: return tr("goal.rivals");
    case GoalKind::Springs: return tr_args("goal.springs", {n});
    case GoalKind::Freed: return tr_args("goal.freed", {n});
  }
  // Reached only by a value outside the cases above, which yields an empty string.
  return {};
}

}  // namespace vt
