#include "campaign/tool_unlock.h"

#include <algorithm>

#include "game/world.h"

namespace vt {

namespace {

// The free game starts with digging, the hand, the first five rooms but Training,
// selling, the flag, lightning, arrow and rune towers, bridges, orders and walls.
constexpr std::array<std::size_t, 15> FREE_GAME_KNOWN = {0, 1, 2, 3, 4, 6, 7, 8, 9, 14, 17, 20, 45, 46, 49};

// The Rune Forge Tower is a reward of the campaign, never of research.
constexpr std::size_t TOOL_RUNE_TOWER = 20;

// A mission may research a tool from four places before it is known.
constexpr std::uint64_t RESEARCH_LEAD = 4;

}  // namespace

void unlock_tools(Game& game, std::uint8_t mode, std::uint64_t index) {
  game.known.assign(TOOL_COUNT, false);
  game.researchable.assign(TOOL_COUNT, false);
  if (mode == UNLOCK_MISSION) {
    for (std::size_t i = 0; i < TOOL_COUNT; ++i) {
      game.known[i] = index >= TOOL_UNLOCK_MISSION[i];
      game.researchable[i] = i != TOOL_RUNE_TOWER && index + RESEARCH_LEAD >= TOOL_UNLOCK_MISSION[i];
    }
  } else {
    for (std::size_t i : FREE_GAME_KNOWN) game.known[i] = true;
    std::fill(game.researchable.begin(), game.researchable.end(), true);
  }
  game.research = 0.0f;
}

}  // namespace vt
