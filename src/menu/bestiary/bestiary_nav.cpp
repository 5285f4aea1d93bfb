/*
 * Decides what the bestiary lists under each tab and how menu actions move through it.
 * bestiary_entries builds a tab's list afresh on each call, and page.entry is an index into the
 * list for page.index, so a change of tab must reset the entry too. bestiary_nav applies an action
 * to the open page and keeps the level within what the chosen entry allows.
 */
#include "menu/bestiary/bestiary_nav.h"

#include <algorithm>
#include <array>

#include "base/check.h"
#include "base/num.h"
#include "economy/research.h"
#include "i18n/i18n.h"
#include "ui/tool_info.h"

namespace vt {

namespace {

using K = CreatureKind;

constexpr std::array<CreatureKind, 16> CREATURES = {K::Worker, K::Kobold,   K::Spider,   K::Mage,
                                                    K::Ogre,   K::Jailer,   K::Priestess, K::Chainbreaker,
                                                    K::Cogling, K::Revenant, K::Bat,      K::Gargoyle,
                                                    K::Owl,    K::Wyrm,     K::CaveBear, K::Beetle};
constexpr std::array<CreatureKind, 14> HUMANS = {K::Knight, K::Archer,     K::Priest, K::Dwarf, K::Fairy,
                                                 K::Thief,  K::BattleMage, K::Monk,   K::Giant, K::Ranger,
                                                 K::Inquisitor, K::Paladin, K::Ram,   K::Catapult};
// Rooms, bridges and walls, towers, then traps and doors.
constexpr std::array<std::uint64_t, 32> DUNGEON_TOOLS = {2,  3,  4,  5,  6,  12, 40, 13, 18, 21, 41,
                                                         42, 43, 44, 17, 47, 49, 19, 14, 15, 16, 20,
                                                         22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
constexpr std::uint32_t RANK_COUNT = 10;

// Repeats the tower ids by hand. The card offers its level buttons by ToolTag::Tower, so a new
// tower missing here would show buttons that cannot leave level 1.
constexpr bool is_tower_tool(std::uint64_t id) { return id == 14 || id == 15 || id == 16 || id == 20; }

std::uint64_t entry_count(std::uint64_t tab) { return bestiary_entries(tab).size(); }

// The level kept when moving to another entry: as far as the new entry allows.
void limit_level(Page& page) {
  const auto list = bestiary_entries(page.index);
  // The index is clamped in case the entry lies past the end; no tab has an empty list, so size()
  // - 1 does not wrap.
  const std::uint32_t limit = bestiary_level_limit(list[std::min<std::uint64_t>(page.entry, list.size() - 1)]);
  page.level = std::clamp<std::uint32_t>(page.level, 1, limit);
}

}  // namespace

std::vector<BestiaryItem> bestiary_entries(std::uint64_t tab) {
  std::vector<BestiaryItem> out;
  switch (tab) {
    case 0:
      for (CreatureKind k : CREATURES) out.emplace_back(BestiaryUnit{k});
      break;
    case 1:
      for (CreatureKind k : HUMANS) out.emplace_back(BestiaryUnit{k});
      // A second entry of the kind Dwarf, told apart by its cave flag, which gives it its own
      // title, lore and facts.
      out.emplace_back(BestiaryUnit{K::Dwarf, true});
      break;
    case 2:
      for (std::uint64_t id : DUNGEON_TOOLS) out.emplace_back(BestiaryTool{id});
      break;
    // Any other tab number lands on the ranks, so the list is never empty.
    default:
      for (std::uint32_t n = 1; n <= RANK_COUNT; ++n) out.emplace_back(BestiaryRankEntry{n});
      break;
  }
  return out;
}

std::string bestiary_entry_title(const BestiaryItem& item) {
  if (const auto* unit = std::get_if<BestiaryUnit>(&item))
    return unit->cave ? tr("best.cavedwarf.name") : tr(unit_kind_info(unit->kind).name_key);
  if (const auto* tool = std::get_if<BestiaryTool>(&item)) {
    VT_CHECK(tool->id < TOOL_COUNT);
    return tool_info(TOOL_LIST[tool->id]).name;
  }
  const std::uint32_t n = std::get<BestiaryRankEntry>(item).n;
  std::string number = std::to_string(n);
  // Pads one-digit ranks with a space so that their names line up with that of rank 10.
  if (number.size() < 2) number.insert(0, 1, ' ');
  return number + "  " + tr("rank." + std::to_string(n));
}

// Units go up to level 10 and towers to 3; everything else stays at 1.
std::uint32_t bestiary_level_limit(const BestiaryItem& item) {
  if (std::holds_alternative<BestiaryUnit>(item)) return 10;
  if (const auto* tool = std::get_if<BestiaryTool>(&item)) return is_tower_tool(tool->id) ? 3 : 1;
  return 1;
}

void bestiary_nav(MenuState& menu, const MenuAction& action) {
  // Without an open bestiary page there is nothing to move, and the action is ignored.
  if (!menu.page || menu.page->kind != PageKind::Bestiary) return;
  Page& page = *menu.page;
  namespace ma = menu_action;
  switch (action.id) {
    case ma::BestiaryTab:
      page.index = action.b;
      page.entry = 0;
      page.level = 1;
      break;
    case ma::BestiaryStep: {
      const auto n = static_cast<std::int64_t>(entry_count(page.index));
      const auto at = static_cast<std::int64_t>(std::min<std::uint64_t>(page.entry, static_cast<std::uint64_t>(n)));
      // Wraps at both ends: from entry 0 of 16 a step of -1 gives 15, where the plain % operator
      // would give -1.
      page.entry = static_cast<std::uint64_t>(euclid_mod<std::int64_t>(at + action.a, n));
      limit_level(page);
      break;
    }
    case ma::BestiaryEntry:
      // Only the list offers an index; a stale one past its end does nothing.
      if (action.b >= entry_count(page.index)) return;
      page.entry = action.b;
      limit_level(page);
      break;
    case ma::BestiaryRank: {
      const auto list = bestiary_entries(page.index);
      const std::uint32_t limit = bestiary_level_limit(list[std::min<std::uint64_t>(page.entry, list.size() - 1)]);
      // Signed 64-bit arithmetic lets a step down from level 1 reach 0 and be clamped back to 1,
      // where unsigned arithmetic would wrap to a huge level.
      const std::int64_t next = std::int64_t{page.level} + action.a;
      page.level = static_cast<std::uint32_t>(std::clamp<std::int64_t>(next, 1, limit));
      break;
    }
    default:
      return;
  }
  // Reached only when an action was applied; unknown actions and stale entries return earlier and
  // keep the scroll position.
  menu.list_scroll = 0;
}

}  // namespace vt
