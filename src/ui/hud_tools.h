#pragma once
// The tool bar's categories and the rules of which tools a side may use.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "economy/research.h"

namespace vt {

struct Game;

struct ToolCategory {
  std::string_view label_key;
  std::span<const std::uint8_t> tools;  // ids into TOOL_LIST, in shown order
};

namespace category_rows {
inline constexpr std::uint8_t DIG[] = {0};
inline constexpr std::uint8_t HAND[] = {1};
inline constexpr std::uint8_t ROOMS[] = {2, 3, 4, 5, 6, 12, 40, 13, 18, 21, 41, 42, 43, 44, 17, 47, 49};
inline constexpr std::uint8_t TOWERS[] = {14, 15, 16, 20};
inline constexpr std::uint8_t TRAPS[] = {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 19, 50, 51};
inline constexpr std::uint8_t SPELLS[] = {9, 10, 11, 32, 33, 34, 35, 36, 37, 38, 39, 48};
inline constexpr std::uint8_t ORDERS[] = {8, 45, 46, 7};
}  // namespace category_rows

inline constexpr std::array<ToolCategory, 7> CATEGORY_TOOLS = {{
    {"cat.dig", category_rows::DIG},
    {"cat.hand", category_rows::HAND},
    {"cat.rooms", category_rows::ROOMS},
    {"cat.towers", category_rows::TOWERS},
    {"cat.traps", category_rows::TRAPS},
    {"cat.spells", category_rows::SPELLS},
    {"cat.orders", category_rows::ORDERS},
}};

inline constexpr std::size_t HAND_TOOL = 1, LIBRARY_TOOL = 6, RUNE_TOWER_TOOL = 20, FORGE_TOOL = 21, RAM_TOOL = 50,
                             CATAPULT_TOOL = 51;

// Whether the current side may use tool t: its `known` list decides when it has
// one, else the mission's tool list (every tool without a mission); ids beyond
// either list are available.
bool tool_available(const Game& game, std::size_t t);
// Why tool t is drawn greyed, as a language key: not in this mission, not
// researched yet, or a siege engine without a Forge; empty when it is not greyed.
// Prices grey nothing: a tool the side cannot afford shows its price instead.
std::string_view tool_greyed_reason(const Game& game, std::size_t t);
// The refusal of a tool that is not available (a click or key on it): not
// researched yet where research can bring it, else not in this mission.
std::string_view locked_tool_message(const Game& game, std::uint64_t t);
// No tool of the category is available.
bool category_locked(const Game& game, std::size_t category);
// Whether two tools are the same for the tool bar: the tag, and the room kind or the
// small argument where the tag has one.
bool same_tool(const Tool& a, const Tool& b);
// The id of the first TOOL_LIST entry that is the given tool, else 0.
std::size_t tool_index(const Tool& tool);

}  // namespace vt
