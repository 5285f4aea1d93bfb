/*
 * Builds the translated price text of a tool from its tag and argument. Trap work comes from
 * TRAP_WORK, while the other amounts are written here, so changing one of those changes only what
 * is shown.
 */
#include "menu/tool_cost.h"

#include <array>

#include "base/num.h"
#include "economy/traps.h"
#include "i18n/i18n.h"

namespace vt {

namespace {
// Indexed by the spell's argument: 4 gives 100.
constexpr std::array<int, 9> SPELL_MANA = {40, 70, 30, 40, 100, 50, 80, 90, 80};

std::string num(int n) { return std::to_string(n); }
}  // namespace

std::string tool_cost_text(ToolTag tag, std::uint8_t arg) {
  switch (tag) {
    case ToolTag::Tower:
      switch (arg) {
        case 0: return tr_args("cost.tower", {num(250), num(200), num(300)});
        case 1: return tr_args("cost.tower", {num(450), num(350), num(500)});
        case 2: return tr_args("cost.tower", {num(350), num(300), num(450)}) + tr_args("cost.per_shot", {num(8)});
        // Every argument from 3 up takes this text.
        default: return tr_args("best.cost_rune", {num(800), num(1200)});
      }
    case ToolTag::Bridge: return tr_args("cost.bridge", {num(10), num(2), num(75)});
    case ToolTag::Steel: return tr_args("cost.steel", {num(80), num(40)});
    case ToolTag::Drawbridge: return tr_args("cost.drawbridge", {num(120), num(4), num(150)});
    case ToolTag::Wall: return tr_args("cost.gold_tile", {num(50)});
    case ToolTag::Siege:
      // Argument 0 has its own price, and all others share the second.
      return arg == 0 ? tr_args("cost.gold_wood", {num(250), num(15)}) : tr_args("cost.gold_wood", {num(350), num(25)});
    // An argument past the table gives empty text instead of a read beyond its end.
    case ToolTag::Trap: return arg < TRAP_WORK.size() ? tr_args("cost.work", {num(sat_cast<int>(TRAP_WORK[arg]))}) : std::string();
    case ToolTag::Spell: return arg < SPELL_MANA.size() ? tr_args("cost.mana", {num(SPELL_MANA[arg])}) : std::string();
    default: return {};
  }
}

}  // namespace vt
