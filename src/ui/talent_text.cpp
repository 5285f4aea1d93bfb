/*
 * Turns a talent branch and level into translated text by multiplying the branch's two per-level
 * percentages by the level. talent_line joins the text of the present level to that of the next
 * one and stops looking ahead at the last described level.
 */
#include "ui/talent_text.h"

#include <array>
#include <string_view>

#include "base/check.h"
#include "i18n/i18n.h"

namespace vt {

namespace {
// The last level the line describes as final.
constexpr std::uint8_t MAX_LEVEL_DESCRIBED = 5;

struct TalentRow {
  std::string_view key;
  std::int32_t first, second;  // percent per level of the two numbers of the text
};
// Indexed by branch number, so the order of the rows is part of the contract.
constexpr std::array<TalentRow, TALENT_BRANCHES> TALENT_TEXTS = {{
    {"talent.builder.desc", 15, 10},
    {"talent.warlord.desc", 5, 5},
    {"talent.warlock.desc", 15, 6},
    {"talent.merchant.desc", 6, 6},
}};
}  // namespace

std::string talent_description(std::uint8_t branch, std::uint8_t level) {
  VT_CHECK(branch < TALENT_BRANCHES);
  const TalentRow& row = TALENT_TEXTS[branch];
  const std::int32_t n = level;
  return tr_args(row.key, {std::to_string(row.first * n), std::to_string(row.second * n)});
}

std::string talent_line(const Talents& talents, std::size_t branch) {
  VT_CHECK(branch < TALENT_BRANCHES);
  const auto b = static_cast<std::uint8_t>(branch);
  const std::uint8_t level = talents.lv[branch];
  std::string line = level == 0 ? tr("talent.none") : talent_description(b, level);
  // Builder at level 2 reads 30 and 20, then 45 and 30 for level 3; from level 5 on only the
  // present effect is given. Returning here also keeps level + 1 within its byte.
  if (level >= MAX_LEVEL_DESCRIBED) return line;
  line += ' ';
  line += tr_args("talent.then", {talent_description(b, static_cast<std::uint8_t>(level + 1))});
  return line;
}

}  // namespace vt
