#pragma once
// The bestiary's entries and the moves through them: four tabs (creatures, humans,
// dungeon tools, ranks), the entry lists and titles, and the tab, step, entry and
// level actions. The page keeps its tab, entry and level in its Page data.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "game/units.h"
#include "menu/menu_state.h"

namespace vt {

struct BestiaryUnit {
  CreatureKind kind = CreatureKind::Worker;
  bool cave = false;  // the Dwarf as the neutral dwarf of the caves
  friend bool operator==(const BestiaryUnit&, const BestiaryUnit&) = default;
};
struct BestiaryTool {
  std::uint64_t id = 0;  // into TOOL_LIST
  friend bool operator==(const BestiaryTool&, const BestiaryTool&) = default;
};
struct BestiaryRankEntry {
  std::uint32_t n = 1;  // 1..10
  friend bool operator==(const BestiaryRankEntry&, const BestiaryRankEntry&) = default;
};
using BestiaryItem = std::variant<BestiaryUnit, BestiaryTool, BestiaryRankEntry>;

inline constexpr std::uint64_t BESTIARY_TABS = 4;
inline constexpr std::string_view BESTIARY_TAB_KEYS[BESTIARY_TABS] = {"best.tab.creatures", "best.tab.humans",
                                                                      "best.tab.dungeon", "best.tab.ranks"};

// A new list for the tab every call; any tab past the dungeon is the ranks.
std::vector<BestiaryItem> bestiary_entries(std::uint64_t tab);
std::string bestiary_entry_title(const BestiaryItem& item);
// The highest level the card shows: 10 for units, 3 for the four towers, else 1.
std::uint32_t bestiary_level_limit(const BestiaryItem& item);

// Applies BestiaryTab, BestiaryStep, BestiaryEntry and BestiaryRank on the
// bestiary page; anything else, or another page, is left alone.
void bestiary_nav(MenuState& menu, const MenuAction& action);

}  // namespace vt
