/*
 * Spends the points in game.research, first on tools in the order of RESEARCH_ORDER, then on room
 * upgrades once no tool row is open. research_target decides which of the two is due, add_research
 * collects points and advance_research buys. The known tools and room levels are read afresh at
 * each call, so no current project is stored.
 */
#include "economy/research.h"

#include <algorithm>
#include <string>

#include "economy/tool_words.h"
#include "game/messages.h"
#include "game/sides.h"
#include "game/world.h"

namespace vt {

namespace {

constexpr std::uint8_t SOUND_RESEARCHED = 20;

// A row is open while its tool is researchable and not yet known; a list too short
// to hold the tool's id leaves it closed.
bool open_row(const Game& game, const ResearchRow& row) {
  return row.tool < game.known.size() && row.tool < game.researchable.size() && !game.known[row.tool] &&
         game.researchable[row.tool];
}

const ResearchRow* first_open_row(const Game& game) {
  for (const ResearchRow& row : RESEARCH_ORDER)
    if (open_row(game, row)) return &row;
  return nullptr;
}

// A missing entry reads as 0, below any upgrade's level above it, so upgrades can be chosen before
// the list exists.
std::uint8_t room_level(const Game& game, std::uint64_t room) {
  return room < game.room_level.size() ? game.room_level[room] : 0;
}

// The caller must have checked that the points cover row.cost.
void complete_upgrade(Game& game, std::size_t r) {
  const RoomUpgradeRow& row = ROOM_UPGRADES[r];
  game.research -= row.cost;
  // Rooms researched nothing yet stand at level 1 once the list exists.
  if (game.room_level.size() < ROOM_TILE_KINDS.size()) game.room_level.resize(ROOM_TILE_KINDS.size(), 1);
  game.room_level[row.room] = row.level;
  auto& upgrades = game.map.upgrades;
  const auto room = static_cast<std::uint8_t>(row.room);
  // The old entry goes before the new one is added, which keeps one entry per side and room.
  std::erase_if(upgrades, [&](const RoomUpgrade& u) { return u.side == game.side && u.room == room; });
  upgrades.push_back({game.side, room, row.level});
  // The numeral follows the row's position, not row.level, so the first eight rows of
  // ROOM_UPGRADES must be those for level II.
  post_message(game, "msg.room_upgraded", {"@" + std::string(room_name_key(row.room)), r < 8 ? "II" : "III"});
  play_sound(game, SOUND_RESEARCHED);
}

}  // namespace

// The index has meaning only when the flag is true. False stands both for a tool still being open
// and for everything being done.
std::pair<bool, std::size_t> research_target(const Game& game) {
  if (first_open_row(game)) return {false, 0};
  for (std::size_t r = 0; r < ROOM_UPGRADES.size(); ++r)
    if (room_level(game, ROOM_UPGRADES[r].room) < ROOM_UPGRADES[r].level) return {true, r};
  return {false, ROOM_UPGRADES.size() - 1};
}

void add_research(Game& game, float points) {
  // Points that arrive when nothing is left to research are dropped, not saved.
  if (first_open_row(game) || research_target(game).first) game.research += points;
}

std::vector<std::size_t> next_research_list(const Game& game) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < RESEARCH_ORDER.size() && rows.size() < 4; ++i)
    if (open_row(game, RESEARCH_ORDER[i])) rows.push_back(i);
  return rows;
}

// Buys at most one thing per call and keeps the remainder: 500 points and a cost of 300 leave 200
// for the next call. Having exactly the cost is enough.
void advance_research(Game& game) {
  if (const auto [upgrading, r] = research_target(game); upgrading) {
    if (ROOM_UPGRADES[r].cost <= game.research) complete_upgrade(game, r);
    return;
  }
  const ResearchRow* row = first_open_row(game);
  if (!row || row->cost > game.research) return;
  game.research -= row->cost;
  game.known[row->tool] = true;
  post_message(game, "msg.researched", {"@" + tool_name_key(TOOL_LIST[row->tool])});
  play_sound(game, SOUND_RESEARCHED);
}

}  // namespace vt
