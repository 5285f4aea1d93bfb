/*
 * Builds and draws the bestiary card for a unit, a tool or a rank. bestiary_card_lines turns the
 * item into coloured facts and bestiary_lore_key into the language key of its longer text, and
 * neither touches the menu. draw_bestiary_page puts them together: portrait, level buttons, badge,
 * then the wrapped facts beside the portrait and the lore beneath, both cut off at the bottom
 * edge. The code tests for units and tools and takes what remains as a rank, so a further
 * alternative in BestiaryItem would make std::get throw.
 */
#include "menu/bestiary/bestiary_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/num.h"
#include "base/utf8.h"
#include "economy/research.h"
#include "game/build.h"
#include "i18n/i18n.h"
#include "menu/tool_cost.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"
#include "ui/rank_badge.h"
#include "ui/text.h"
#include "ui/tool_info.h"

namespace vt {

namespace {

constexpr Color GREEN{0.45f, 0.9f, 0.45f, 1.0f};
constexpr Color RED{0.95f, 0.3f, 0.3f, 1.0f};
constexpr Color BLUE{0.5f, 0.75f, 1.0f, 1.0f};
constexpr Color ORANGE{0.9f, 0.6f, 0.3f, 1.0f};
constexpr Color PORTRAIT_FILL{0.1f, 0.07f, 0.07f, 1.0f};

// Kinds whose card ends with a bounty in place of wage, lure and traits. These are the same
// fourteen kinds as HUMANS in bestiary_nav.cpp; one added only there would get a creature's card.
constexpr CreatureKind HERO_KINDS[] = {
    CreatureKind::Knight, CreatureKind::Archer,     CreatureKind::Priest, CreatureKind::Dwarf,
    CreatureKind::Paladin, CreatureKind::Giant,     CreatureKind::Fairy,  CreatureKind::BattleMage,
    CreatureKind::Ram,    CreatureKind::Catapult,   CreatureKind::Thief,  CreatureKind::Monk,
    CreatureKind::Ranger, CreatureKind::Inquisitor,
};

// A value written with `decimals` digits after the point, rounded.
std::string fixed(float value, int decimals) {
  // Room enough for the largest float, 39 digits, with a sign and the single decimal used here;
  // snprintf would cut anything longer.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
  return buffer;
}
std::string whole(float value) { return std::to_string(sat_cast<std::int64_t>(value)); }

// Gives null for a kind without a row, as the hero kinds are. The pointer leads into the constant
// table, so nobody has to free it.
const BestiaryTraits* traits_of(CreatureKind kind) {
  const auto it = std::ranges::find(BESTIARY_TRAITS, kind, &BestiaryTraits::kind);
  return it == BESTIARY_TRAITS.end() ? nullptr : &*it;
}

// The kind's name key without its "unit." prefix: "ogre".
std::string kind_word(CreatureKind kind) {
  std::string_view key = unit_kind_info(kind).name_key;
  if (key.starts_with("unit.")) key.remove_prefix(5);
  return std::string(key);
}

// The third figure is damage per unit of time: 12 damage at an interval of 1.5 shows 8. The
// interval must not be zero.
void attack_line(std::vector<CardLine>& lines, float damage, float interval) {
  lines.push_back({tr_args("best.attack", {fixed(damage, 0), fixed(interval, 1), fixed(damage / interval, 0)}), RED});
}

// Adds the facts in reading order and stops early for cave units, heroes and kinds without traits.
// Growth is linear on the base value, 15% for health, 12% for damage and 10% for the wage per
// level after the first: at level 5 the factors are 1.6, 1.48 and 1.4.
void unit_lines(std::vector<CardLine>& lines, const BestiaryUnit& unit, std::uint32_t level) {
  const UnitKindInfo& info = unit_kind_info(unit.kind);
  // Level 0 counts as level 1; subtracting from it directly would wrap the unsigned value.
  const auto l = static_cast<float>(level > 0 ? level - 1 : 0);
  lines.push_back({tr_args("info.rank", {"@rank." + std::to_string(std::clamp<std::uint32_t>(level, 1, 10))}), MENU_BRIGHT});
  lines.push_back({tr_args("best.hp", {whole(info.hp * (1.0f + 0.15f * l))}), GREEN});
  attack_line(lines, info.damage * (1.0f + 0.12f * l), info.interval);
  lines.push_back(info.range > 1.5f ? CardLine{tr_args("best.range", {fixed(info.range, 1)}), MENU_PALE}
                                    : CardLine{tr("best.melee"), MENU_PALE});
  lines.push_back({tr_args("best.speed", {fixed(info.speed, 1)}), MENU_PALE});
  // Has to come before the hero test: the cave dwarf has the kind Dwarf, which is also in
  // HERO_KINDS, and would otherwise show a bounty.
  if (unit.cave) {
    lines.push_back({tr("best.neutral"), ORANGE});
    return;
  }
  if (std::ranges::find(HERO_KINDS, unit.kind) != std::end(HERO_KINDS)) {
    lines.push_back({tr_args("best.bounty", {std::to_string(info.bounty)}), MENU_BRIGHT});
    return;
  }
  if (info.wage > 0)
    lines.push_back({tr_args("best.wage", {whole(static_cast<float>(info.wage) * (1.0f + 0.1f * l))}), MENU_BRIGHT});
  lines.push_back({tr_args("best.lure", {tr("best." + kind_word(unit.kind) + ".lure")}), BLUE});
  const BestiaryTraits* traits = traits_of(unit.kind);
  if (!traits) return;
  lines.push_back({tr_args("best.likes", {tr(traits->loves)}), GREEN});
  // The hates array has two slots whatever the kind, with Worker as filler in the unused ones, so
  // hate_count must bound the loop. The Kobold has a count of 1 and lists only the Mage.
  if (traits->hate_count > 0) {
    std::string hated;
    for (std::size_t i = 0; i < traits->hate_count; ++i)
      hated += (i > 0 ? ", " : "") + tr(unit_kind_info(traits->hates[i]).name_key);
    lines.push_back({tr_args("best.hates", {hated}), RED});
  }
  if (!traits->ability.empty()) {
    const std::string ability = "ability." + std::string(traits->ability);
    // The ability is listed at every level but stays dim until it is reached: the Kobold's dash,
    // which comes at 5, is dim at 4 and bright at 5.
    lines.push_back({tr_args("best.ability", {std::to_string(traits->ability_level), tr(ability + ".name"), tr(ability + ".desc")}),
                     level >= traits->ability_level ? MENU_BRIGHT : MENU_DIM});
  }
}

void tool_lines(std::vector<CardLine>& lines, const BestiaryTool& entry, std::uint32_t level) {
  // An id past the table shows the last tool instead of reading out of bounds; the portrait and
  // the lore key clamp the same way, so the parts of the card agree.
  const Tool tool = TOOL_LIST[std::min<std::uint64_t>(entry.id, TOOL_COUNT - 1)];
  const ToolInfo info = tool_info(tool);
  lines.push_back({info.name, MENU_GOLD});
  if (tool.tag == ToolTag::Tower) {
    // Clamping before the subtraction keeps level 0 at row 0. Level 2 reads row 1 of the tower
    // level tables.
    const std::size_t row = std::clamp<std::uint32_t>(level, 1, 3) - 1;
    const TowerStatRow& stats = TOWER_STATS[std::min<std::size_t>(tool.small, 3)];
    lines.push_back({tr_args("best.hp", {whole(stats.hp * TOWER_LEVEL_HP[row])}), GREEN});
    attack_line(lines, stats.damage * TOWER_LEVEL_DAMAGE[row], stats.interval);
    // Range grows by a fixed step and not by a factor, so a level 3 tower reaches 1.5 further than
    // at level 1.
    lines.push_back({tr_args("best.range", {fixed(stats.range + 0.75f * static_cast<float>(row), 1)}), MENU_PALE});
  }
  // Rooms are priced by the tile, looked up through tool.wide; other tools get their text from
  // tool_cost_text. An empty text leaves the cost line out.
  const std::string cost = tool.tag == ToolTag::Room
                               ? tr_args("cost.gold_tile", {std::to_string(ROOM_COST[std::min<std::uint64_t>(tool.wide, 13)])})
                               : tool_cost_text(tool.tag, tool.small);
  if (!cost.empty()) lines.push_back({tr_args("ui.cost", {cost}), MENU_BRIGHT});
  lines.push_back({info.desc, MENU_DIM});
}

void rank_lines(std::vector<CardLine>& lines, std::uint32_t n) {
  const std::string rank = std::to_string(n);
  lines.push_back({tr_args("best.rank_title", {rank, "@rank." + rank}), MENU_GOLD});
  const std::uint32_t up = n > 0 ? n - 1 : 0;
  // These percentages repeat the health and damage growth in unit_lines and must change with it.
  // Rank 4 shows 45 and 36.
  lines.push_back({tr_args("best.rank_bonus", {std::to_string(15 * up), std::to_string(12 * up)}), GREEN});
  // Rank 1 has badge text 0, ranks 2 to 4 text 1, ranks 5 to 7 text 2, and higher ones text 3.
  const int badge = n <= 1 ? 0 : n <= 4 ? 1 : n <= 7 ? 2 : 3;
  lines.push_back({tr("best.badge." + std::to_string(badge)), MENU_BRIGHT});
}

// The sprite row of a rank tier: two ranks to a tier, five tiers.
std::uint32_t sprite_tier(std::uint32_t level) { return std::min<std::uint32_t>((level > 0 ? level - 1 : 0) / 2, 4); }

void draw_portrait(const CardTextures& textures, const BestiaryItem& item, std::uint32_t level, float x, float y, float s) {
  ui_fill({x, y, 168.0f * s, 168.0f * s}, PORTRAIT_FILL);
  ui_outline({x, y, 168.0f * s, 168.0f * s}, 2.0f, MENU_BRONZE);
  if (const auto* tool = std::get_if<BestiaryTool>(&item)) {
    const std::uint32_t c = tool_info(TOOL_LIST[std::min<std::uint64_t>(tool->id, TOOL_COUNT - 1)]).icon;
    // The atlas has sixteen tiles of 16 pixels to a row, so icon 35 is at x = 48, y = 32.
    ui_image(textures.terrain_atlas, {static_cast<float>(c % 16 * 16), static_cast<float>(c / 16 * 16), 16.0f, 16.0f},
             {x + 24.0f * s, y + 24.0f * s, 120.0f * s, 120.0f * s}, {1.0f, 1.0f, 1.0f, 1.0f});
    return;
  }
  const auto* unit = std::get_if<BestiaryUnit>(&item);
  // A rank entry has no creature of its own, so the Ogre models its gear.
  const auto kind = static_cast<float>(unit ? static_cast<int>(unit->kind) : static_cast<int>(CreatureKind::Ogre));
  const std::uint32_t tier = sprite_tier(unit ? level : std::get<BestiaryRankEntry>(item).n);
  // The kind picks a column 12 pixels wide and the tier a row, with rows 24 pixels apart. Level 5
  // is tier 2 and starts at y = 48.
  ui_image(textures.unit_sheet, {12.0f * kind, 24.0f * static_cast<float>(tier), 12.0f, 12.0f},
           {x + 12.0f * s, y + 12.0f * s, 144.0f * s, 144.0f * s}, {1.0f, 1.0f, 1.0f, 1.0f});
}

// Draws the buttons and records their steps but leaves the level as it is; bestiary_nav applies
// the step and keeps it in range. Both buttons therefore stay clickable at either limit.
void draw_level_selector(MenuState& menu, const UiFont& font, const MenuScreen& screen, std::uint32_t level, float x,
                         float y) {
  const float s = screen.s, by = y + 180.0f * s, bw = 30.0f * s, bh = 32.0f * s;
  const float plus_x = x + 138.0f * s;
  text_button(font, s, {x, by, bw, bh}, "-", pointer_in(screen, x, by, bw, bh), MENU_BRONZE);
  text_button(font, s, {plus_x, by, bw, bh}, "+", pointer_in(screen, plus_x, by, bw, bh), MENU_BRONZE);
  menu.click_rects.push_back(ClickRect{x, by, bw, bh, MenuAction{menu_action::BestiaryRank, -1}});
  menu.click_rects.push_back(ClickRect{plus_x, by, bw, bh, MenuAction{menu_action::BestiaryRank, 1}});
  const std::string label = tr_args("best.level", {std::to_string(level)});
  // Centring needs the number of characters, not bytes, since a translated label may hold letters
  // of several bytes.
  const auto chars = static_cast<float>(utf8_length(label));
  draw_text(font, label, x + (168.0f * s - 12.0f * s * chars) / 2.0f, y + 188.0f * s, 2.0f * s, MENU_BRIGHT);
}

// Never fewer than 10 characters, so a very narrow card still wraps into usable lines. At scale 1
// a width of 648 holds 54.
std::size_t chars_in(float width, float s) {
  return static_cast<std::size_t>(std::max<std::int64_t>(sat_cast<std::int64_t>(std::floor(width / (12.0f * s))), 10));
}

}  // namespace

std::vector<CardLine> bestiary_card_lines(const BestiaryItem& item, std::uint32_t level) {
  std::vector<CardLine> lines;
  if (const auto* unit = std::get_if<BestiaryUnit>(&item)) {
    // Only units get their title here; tool_lines and rank_lines push their own first line.
    lines.push_back({bestiary_entry_title(item), MENU_GOLD});
    unit_lines(lines, *unit, level);
  } else if (const auto* tool = std::get_if<BestiaryTool>(&item)) {
    tool_lines(lines, *tool, level);
  } else {
    rank_lines(lines, std::get<BestiaryRankEntry>(item).n);
  }
  return lines;
}

std::string bestiary_lore_key(const BestiaryItem& item) {
  if (const auto* unit = std::get_if<BestiaryUnit>(&item))
    return unit->cave ? "best.cavedwarf.text" : "best." + kind_word(unit->kind) + ".text";
  if (const auto* tool = std::get_if<BestiaryTool>(&item)) {
    const Tool t = TOOL_LIST[std::min<std::uint64_t>(tool->id, TOOL_COUNT - 1)];
    switch (t.tag) {
      case ToolTag::Room: case ToolTag::Tower: case ToolTag::Bridge: case ToolTag::Drawbridge: case ToolTag::Wall:
      case ToolTag::Trap:
        return "best.b." + std::string(tool_word(t)) + ".text";
      // The remaining tool kinds share a single text.
      default:
        return "best.b.steel.text";
    }
  }
  // Uses the same tiers as the portrait, so the text matches the gear drawn: rank 7 gives (7 - 1)
  // / 2 = 3.
  const std::uint32_t n = std::get<BestiaryRankEntry>(item).n;
  return "best.gear." + std::to_string(sprite_tier(n));
}

void draw_bestiary_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const CardTextures& textures,
                        const BestiaryItem& item, std::uint32_t level, float x, float y, float w, float bottom) {
  const float s = screen.s, line_h = 16.0f * s;
  draw_portrait(textures, item, level, x, y, s);
  const auto* tool = std::get_if<BestiaryTool>(&item);
  // Only units and towers have levels to choose from, so other entries get no buttons.
  const bool tower = tool && TOOL_LIST[std::min<std::uint64_t>(tool->id, TOOL_COUNT - 1)].tag == ToolTag::Tower;
  if (std::holds_alternative<BestiaryUnit>(item) || tower) draw_level_selector(menu, font, screen, level, x, y);
  if (!tool) {
    // For a unit the badge follows the chosen level; a rank entry shows its own number whatever
    // the level.
    const std::uint32_t rank = std::holds_alternative<BestiaryUnit>(item) ? level : std::get<BestiaryRankEntry>(item).n;
    draw_rank_badge(x + 16.0f * s, y + 16.0f * s, rank, std::max(4.0f * s, 2.0f));
  }

  const float tx = x + 192.0f * s;
  const std::size_t cw = chars_in(w - 192.0f * s, s);
  float ly = y;
  // The inner break leaves only the pieces of one fact line, so this flag ends the outer loop as
  // well. Without it a later line would be tried again at the full edge.
  bool full = false;
  for (const CardLine& line : bestiary_card_lines(item, level)) {
    for (const std::string& piece : kept_wrap(line.text, cw)) {
      if (ly + line_h > bottom) {
        full = true;
        break;
      }
      draw_text(font, piece, tx, ly, 2.0f * s, line.colour);
      ly += line_h;
    }
    if (full) break;
  }

  // Starts below the level buttons, which end at 212 scaled units, or below the facts if they
  // reach further down.
  float lore_y = std::max(y + 228.0f * s, ly + 16.0f * s);
  const std::string lore = tr(bestiary_lore_key(item));
  const std::size_t lore_cw = chars_in(w, s);
  std::size_t from = 0;
  // The lore is one string with " | " between paragraphs. The test allows from to equal the size,
  // which happens when the text ends in a separator; substr accepts that position and gives an
  // empty part.
  while (from <= lore.size()) {
    const std::size_t bar = lore.find(" | ", from);
    const std::string_view part = std::string_view(lore).substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    for (const std::string& piece : kept_wrap(part, lore_cw)) {
      if (lore_y + line_h > bottom) return;
      draw_text(font, piece, x, lore_y, 2.0f * s, MENU_PALE);
      lore_y += line_h;
    }
    lore_y += 8.0f * s;
    if (bar == std::string::npos) break;
    // Steps over the three characters of the separator.
    from = bar + 3;
  }
}

}  // namespace vt
