#pragma once
// Rival masters and their hearts: placing a rival and giving it an economy, the
// per-tick upkeep of every rival (heart mirror, defeat, partner gifts, the think
// step), and the march of any unit on another side's heart.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "map/map.h"

namespace vt {

struct Game;
struct Rival;
struct MasterState;

// Gold a rival side starts with, by difficulty (easy, normal, hard).
inline constexpr std::array<float, 3> RIVAL_START_GOLD = {1500.0f, 2500.0f, 3500.0f};

// Places a rival master whose Core centre tile is (x, y): start area, portal, its
// `Rival` record and its economy with four Workers.
void place_rival(Game& game, std::uint8_t side, std::int32_t x, std::int32_t y, std::uint8_t difficulty);
// Gives a side its economy (start gold by difficulty, 150 mana) unless it has one.
void init_rival_side(Game& game, std::uint8_t side, std::int32_t core_x, std::int32_t core_y,
                     std::uint8_t difficulty, bool with_workers);
// The rivals' share of the world tick: for each living rival in list order the heart
// mirror, its defeat, a partner's gifts and the think step with its side swapped in.
void rival_upkeep(Game& game);
// The heart of rival i has fallen: its units vanish and its ground becomes unowned.
void rival_defeated(Game& game, std::size_t i);

// Whether a unit standing on tile i strikes the home of `side` from there: beside the
// heroes' gate for side 1, beside a Core tile of the side's team for a master.
bool next_to_side_home(std::span<const Tile> tiles, std::size_t i, std::uint8_t side);
// One tick of a unit that has a target side. False when it has no target, or the
// target is gone or unreachable (the target is then cleared).
bool march_on_target(Game& game, std::size_t unit, float dt);
// One blow of a unit on the heart of `side`.
void hit_heart(Game& game, std::size_t unit, std::uint8_t side);

// A co-op partner: every side allied and the rival's side played by another human.
bool is_partner(const Game& game, const Rival& rival);
// The parked economy of a side, or null (also for the current side).
const MasterState* parked_state(const Game& game, std::uint8_t side);
MasterState* parked_state(Game& game, std::uint8_t side);
// The core hit points of a side with an economy (current or parked); none without one.
std::optional<float> side_core_hp(const Game& game, std::uint8_t side);
// Not out of the match and its core still above 0 hit points.
bool side_standing(const Game& game, std::uint8_t side);

}  // namespace vt
