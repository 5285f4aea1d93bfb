#pragma once
// How far each master has come: the ground it owns, its rooms, its creatures, its
// Workers, its gold and its mana. The tools print it as one line per master side, and the
// soak checks with it that a master still in the match keeps growing.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vt {

struct Game;

struct SideTally {
  std::size_t tiles = 0;      // tiles of the side's team
  std::size_t rooms = 0;      // of them, room tiles
  std::size_t creatures = 0;  // living, unchained non-Worker units of the side
  std::size_t workers = 0;
  float gold = 0.0f;
  float mana = 0.0f;
};

SideTally tally_side(const Game& game, std::uint8_t side);
// "side S: tiles T rooms R creatures C workers W gold G mana M" (gold and mana
// rounded down).
std::string side_line(std::uint8_t side, const SideTally& tally);
// One side line for every master side (the current and the parked ones), ascending.
std::string side_lines(const Game& game);

}  // namespace vt
