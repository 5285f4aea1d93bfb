#include "ui/tool_info.h"

#include <array>

#include "i18n/i18n.h"

namespace vt {

namespace {

struct RoomRow {
  std::string_view word;
  std::string_view name_key;
  std::uint32_t icon;
};
constexpr std::array<RoomRow, 14> ROOMS = {{
    {"treasury", "room.treasury", 24},
    {"lair", "room.lair", 28},
    {"farm", "room.farm", 32},
    {"training", "room.training", 36},
    {"library", "room.library", 40},
    {"torture", "room.torture", 76},
    {"temple", "room.temple", 84},
    {"aerie", "room.aerie", 126},
    {"forge", "room.forge", 144},
    {"prison", "room.prison", 166},
    {"graveyard", "room.graveyard", 170},
    {"guardpost", "room.guardpost", 174},
    {"arena", "room.arena", 178},
    {"altar", "room.altar", 182},
}};

constexpr std::array<std::string_view, 4> TOWER_WORDS = {"arrow", "cannon", "magic", "rune"};
constexpr std::array<std::uint32_t, 4> TOWER_ICONS = {81, 82, 83, 143};
constexpr std::array<std::string_view, 10> TRAP_WORDS = {"spikes", "poison", "fire", "roller", "alarm",
                                                         "mine",   "frost",  "door_wood", "door_iron", "door_magic"};
constexpr std::array<std::string_view, 9> SPELL_WORDS = {"eye",       "cavein", "haste",  "stoneskin", "goldrain",
                                                         "invisible", "plague", "quake", "freeze"};

const RoomRow& room_row(std::uint64_t room) { return ROOMS[room < 13 ? room : 13]; }

}  // namespace

std::string_view room_name_key(std::uint64_t room) { return room_row(room).name_key; }

std::string_view tool_word(const Tool& tool) {
  const std::uint8_t a = tool.small;
  switch (tool.tag) {
    case ToolTag::Hand: return "hand";
    case ToolTag::Room: return room_row(tool.wide).word;
    case ToolTag::Sell: return "sell";
    case ToolTag::Flag: return "flag";
    case ToolTag::Lightning: return "lightning";
    case ToolTag::Heal: return "heal";
    case ToolTag::Summon: return "summon";
    case ToolTag::Tower: return TOWER_WORDS[a < 3 ? a : 3];
    case ToolTag::Bridge: return "bridge";
    case ToolTag::Steel: return "steel";
    case ToolTag::Drawbridge: return "drawbridge";
    case ToolTag::Wall: return "wall";
    case ToolTag::Siege: return a == 0 ? "ram" : "catapult";
    case ToolTag::Trap: return TRAP_WORDS[a < 9 ? a : 9];
    case ToolTag::Spell: return SPELL_WORDS[a < 8 ? a : 8];
    case ToolTag::Order: return a == 0 ? "order_attack" : "order_guard";
    case ToolTag::Dig:
    default: return "dig";
  }
}

std::uint32_t tool_icon(const Tool& tool) {
  const std::uint32_t a = tool.small;
  switch (tool.tag) {
    case ToolTag::Hand: return 66;
    case ToolTag::Room: return room_row(tool.wide).icon;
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
    case ToolTag::Trap: return 148 + (a < 9 ? a : 9);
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
  info.name = tool.tag == ToolTag::Room ? tr(room_name_key(tool.wide)) : tr(stem + ".name");
  info.desc = tr(stem + ".desc");
  info.icon = tool_icon(tool);
  return info;
}

}  // namespace vt
