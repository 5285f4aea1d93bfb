#pragma once
// The player's tools and the research tables. Every tool has a fixed id, its place
// in TOOL_LIST: the id indexes the side's `known` and `researchable` lists, the
// tool lists of missions, the tool-bar slots, the key bindings and RESEARCH_ORDER.
// Research spends its points on RESEARCH_ORDER first, in table order, then on the
// room upgrades.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vt {

struct Game;

enum class ToolTag : std::uint8_t {
  Dig, Hand, Room, Sell, Flag, Lightning, Heal, Summon, Tower, Bridge, Steel, Drawbridge, Wall, Siege, Trap, Spell,
  Order,
};

// A tool: its tag, a small argument (tower, siege, trap, spell or order kind) and a
// wide one (the room kind).
struct Tool {
  ToolTag tag = ToolTag::Dig;
  std::uint8_t small = 0;
  std::uint64_t wide = 0;
  friend constexpr bool operator==(const Tool&, const Tool&) = default;
};

inline constexpr std::size_t TOOL_COUNT = 52;

namespace tool_rows {
constexpr Tool plain(ToolTag tag) { return {tag, 0, 0}; }
constexpr Tool room(std::uint64_t kind) { return {ToolTag::Room, 0, kind}; }
constexpr Tool with(ToolTag tag, std::uint8_t arg) { return {tag, arg, 0}; }
}  // namespace tool_rows

// Room kinds as the room tools carry them: 0 Treasury, 1 Lair, 2 Farm, 3 Training,
// 4 Library, 5 Torture, 6 Temple, 7 Aerie, 8 Forge, 9 Prison, 10 Graveyard,
// 11 GuardPost, 12 Arena, 13 Altar.
inline constexpr std::array<Tool, TOOL_COUNT> TOOL_LIST = [] {
  using namespace tool_rows;
  using T = ToolTag;
  return std::array<Tool, TOOL_COUNT>{
      plain(T::Dig),         // 0
      plain(T::Hand),        // 1
      room(0),               // 2 treasury
      room(1),               // 3 lair
      room(2),               // 4 farm
      room(3),               // 5 training
      room(4),               // 6 library
      plain(T::Sell),        // 7
      plain(T::Flag),        // 8
      plain(T::Lightning),   // 9
      plain(T::Heal),        // 10
      plain(T::Summon),      // 11
      room(5),               // 12 torture
      room(6),               // 13 temple
      with(T::Tower, 0),     // 14 arrow
      with(T::Tower, 1),     // 15 cannon
      with(T::Tower, 2),     // 16 magic
      plain(T::Bridge),      // 17
      room(7),               // 18 aerie
      plain(T::Steel),       // 19
      with(T::Tower, 3),     // 20 rune
      room(8),               // 21 forge
      with(T::Trap, 0),      // 22 spikes
      with(T::Trap, 1),      // 23 poison
      with(T::Trap, 2),      // 24 fire
      with(T::Trap, 3),      // 25 roller
      with(T::Trap, 4),      // 26 alarm
      with(T::Trap, 5),      // 27 mine
      with(T::Trap, 6),      // 28 frost
      with(T::Trap, 7),      // 29 wooden door
      with(T::Trap, 8),      // 30 iron door
      with(T::Trap, 9),      // 31 magic door
      with(T::Spell, 0),     // 32 eye
      with(T::Spell, 1),     // 33 cave-in
      with(T::Spell, 2),     // 34 haste
      with(T::Spell, 3),     // 35 stoneskin
      with(T::Spell, 4),     // 36 gold rain
      with(T::Spell, 5),     // 37 invisible
      with(T::Spell, 6),     // 38 plague
      with(T::Spell, 7),     // 39 quake
      room(9),               // 40 prison
      room(10),              // 41 graveyard
      room(11),              // 42 guard post
      room(12),              // 43 arena
      room(13),              // 44 altar
      with(T::Order, 0),     // 45 attack
      with(T::Order, 1),     // 46 guard
      plain(T::Drawbridge),  // 47
      with(T::Spell, 8),     // 48 freeze
      plain(T::Wall),        // 49
      with(T::Siege, 0),     // 50 ram
      with(T::Siege, 1),     // 51 catapult
  };
}();

struct ResearchRow {
  std::uint64_t tool = 0;  // id into TOOL_LIST
  float cost = 0.0f;
};

// The order in which research makes tools known.
inline constexpr std::array<ResearchRow, 37> RESEARCH_ORDER = {{
    {5, 200.0f},   {10, 250.0f},  {34, 250.0f},  {21, 300.0f},  {22, 250.0f},  {29, 250.0f},  {32, 300.0f},
    {15, 400.0f},  {42, 300.0f},  {12, 450.0f},  {40, 450.0f},  {26, 300.0f},  {35, 400.0f},  {11, 500.0f},
    {13, 550.0f},  {23, 500.0f},  {30, 500.0f},  {33, 550.0f},  {18, 550.0f},  {43, 550.0f},  {41, 600.0f},
    {16, 650.0f},  {36, 600.0f},  {24, 650.0f},  {25, 650.0f},  {37, 700.0f},  {19, 700.0f},  {47, 700.0f},
    {28, 800.0f},  {48, 800.0f},  {38, 850.0f},  {27, 900.0f},  {39, 950.0f},  {44, 900.0f},  {31, 1100.0f},
    {50, 900.0f},  {51, 1000.0f},
}};

struct RoomUpgradeRow {
  std::uint64_t room = 0;  // room kind
  std::uint8_t level = 0;
  float cost = 0.0f;
};

// The room upgrades research turns to once no tool is left: the level-2 row of
// eight rooms, then their level-3 rows.
inline constexpr std::array<RoomUpgradeRow, 16> ROOM_UPGRADES = {{
    {1, 2, 500.0f},  {2, 2, 500.0f},  {0, 2, 550.0f},  {4, 2, 600.0f},
    {3, 2, 600.0f},  {8, 2, 650.0f},  {6, 2, 650.0f},  {7, 2, 650.0f},
    {1, 3, 1000.0f}, {2, 3, 1000.0f}, {0, 3, 1100.0f}, {4, 3, 1200.0f},
    {3, 3, 1200.0f}, {8, 3, 1300.0f}, {6, 3, 1300.0f}, {7, 3, 1300.0f},
}};

// True with the next ROOM_UPGRADES row when research now goes into room upgrades;
// false while a tool of RESEARCH_ORDER is still to be researched, and false (row
// 15) once every upgrade is done.
std::pair<bool, std::size_t> research_target(const Game& game);

// Adds research points to the current side while something is left to research;
// otherwise the points are lost.
void add_research(Game& game, float points);

// Indices into RESEARCH_ORDER of the first open row and up to three open rows after
// it, in table order; empty when no tool is left to research.
std::vector<std::size_t> next_research_list(const Game& game);

// Spends the current side's points on the next tool, or the next room upgrade once
// no tool is left: at most one row per call, the rest carries over.
void advance_research(Game& game);

}  // namespace vt
