/*
 * Turns a tool into the word its language keys are built from, and a room kind into its name key.
 * The tool's tag picks the case; for rooms, towers, traps and spells the number stored with it
 * then indexes a fixed word table. Numbers past a table's end are held at its last entry, so an
 * odd tool still yields a valid word. The views returned point at literals and stay good for the
 * whole run.
 */
#include "economy/tool_words.h"

#include <array>

namespace vt {

namespace {

struct RoomWords {
  std::string_view word;
  std::string_view name_key;
};
constexpr std::array<RoomWords, 14> ROOM_WORDS = {{
    {"treasury", "room.treasury"},
    {"lair", "room.lair"},
    {"farm", "room.farm"},
    {"training", "room.training"},
    {"library", "room.library"},
    {"torture", "room.torture"},
    {"temple", "room.temple"},
    {"aerie", "room.aerie"},
    {"forge", "room.forge"},
    {"prison", "room.prison"},
    {"graveyard", "room.graveyard"},
    {"guardpost", "room.guardpost"},
    {"arena", "room.arena"},
    {"altar", "room.altar"},
}};

constexpr std::array<std::string_view, 4> TOWER_WORDS = {"arrow", "cannon", "magic", "rune"};
// The seven traps come first and the three doors last; the position is the number a trap tool
// carries in small.
constexpr std::array<std::string_view, 10> TRAP_WORDS = {"spikes", "poison", "fire", "roller", "alarm",
                                                         "mine",   "frost",  "door_wood", "door_iron", "door_magic"};
constexpr std::array<std::string_view, 9> SPELL_WORDS = {"eye",       "cavein", "haste",  "stoneskin", "goldrain",
                                                         "invisible", "plague", "quake", "freeze"};

// Twelve gives the arena; 13 and anything above, say 200, give the altar.
const RoomWords& room_words(std::uint64_t room) { return ROOM_WORDS[room < 13 ? room : 13]; }

}  // namespace

std::string_view room_name_key(std::uint64_t room) { return room_words(room).name_key; }

std::string_view tool_word(const Tool& tool) {
  const std::uint8_t a = tool.small;
  switch (tool.tag) {
    case ToolTag::Hand: return "hand";
    case ToolTag::Room: return room_words(tool.wide).word;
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

std::string tool_name_key(const Tool& tool) {
  // A room uses the key of the room itself, such as room.lair, while a spikes trap gives
  // tool.spikes.name.
  if (tool.tag == ToolTag::Room) return std::string(room_name_key(tool.wide));
  return "tool." + std::string(tool_word(tool)) + ".name";
}

}  // namespace vt
