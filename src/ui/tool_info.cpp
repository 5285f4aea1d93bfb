/*
 * Maps a tool to its atlas cell and its translated texts. tool_info builds the language keys from
 * the tool's word and takes the icon from tool_icon, which uses tables where the cells are
 * scattered and plain offsets where they are consecutive.
 */
#include "ui/tool_info.h"

#include <array>

#include "i18n/i18n.h"

namespace vt {

namespace {

// Terrain-atlas cells of the room tools, by room kind.
constexpr std::array<std::uint32_t, 14> ROOM_ICONS = {24, 28, 32, 36, 40, 76, 84, 126, 144, 166, 170, 174, 178, 182};
constexpr std::array<std::uint32_t, 4> TOWER_ICONS = {81, 82, 83, 143};

}  // namespace

std::uint32_t tool_icon(const Tool& tool) {
  const std::uint32_t a = tool.small;
  switch (tool.tag) {
    case ToolTag::Hand: return 66;
    // Kinds past the table share its last entry, which also keeps the index in range.
    case ToolTag::Room: return ROOM_ICONS[tool.wide < 13 ? tool.wide : 13];
    case ToolTag::Sell: return 67;
    case ToolTag::Flag: return 68;
    case ToolTag::Lightning: return 69;
    case ToolTag::Heal: return 70;
    case ToolTag::Summon: return 71;
    case ToolTag::Tower: return TOWER_ICONS[a < 3 ? a : 3];
    case ToolTag::Bridge: return 114;
    case ToolTag::Steel: return 134;
    case ToolTag::Drawbridge: return 193;
    case ToolTag::Wall: return 208;
    case ToolTag::Siege: return a == 0 ? 209 : 210;
    // Ten consecutive cells, 148 to 157; higher variants share the last.
    case ToolTag::Trap: return 148 + (a < 9 ? a : 9);
    // Variants 0 to 7 use cells 158 to 165. The next cell, 166, already belongs to a room, so the
    // others go to 194.
    case ToolTag::Spell: return a < 8 ? 158 + a : 194;
    case ToolTag::Order: return a == 0 ? 186 : 187;
    case ToolTag::Dig:
    default: return 65;
  }
}

ToolInfo tool_info(const Tool& tool) {
  const std::string stem = "tool." + std::string(tool_word(tool));
  ToolInfo info;
  info.label = tr(stem + ".label");
  info.name = tr(tool_name_key(tool));
  info.desc = tr(stem + ".desc");
  info.icon = tool_icon(tool);
  return info;
}

}  // namespace vt
