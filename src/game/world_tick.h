#pragma once
// The world tick: the world-wide half of a simulation step, run once per step
// after every side's economy step. In fixed order, with the lowest side in play
// current unless a step acts for another: hero waves and the gate, the danger mask,
// all units, snares, towers, reveals, graves, the rival masters, dwarf colonies,
// weather, bridges, wood, random events, the trader, masters put out (co-op); then,
// with the local side current, the end-of-match tests and fog of war. The local
// side is current on return.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "map/path.h"

namespace vt {
struct Game;

void world_tick(Game& game);

// The danger mask (`Game::danger`), rebuilt once each tick before the units move
// and read by every claim and every rival master's think in that tick, with the
// hunted ground (`Game::hunted`) that the think step's Workers keep off. Per tile:
// - a side's danger bit: a unit hostile to that master side (0 to 4) stands within
//   two tiles. Nobody claims a foe's ground under its nose;
// - a side's guarded-ground bit: a foe of that side would fall upon its Workers
//   there: within 8 tiles of a free hero or a foe's fighting unit (Workers, traders
//   and chained units fight nobody), within 8 tiles of the home a wild beast or a
//   colony guards (their leash), wherever they stand now, and within a foe's tower's
//   range. A rival master digs, tunnels, claims and starts clear of it;
// - a side's hunted bit (bit s of `Game::hunted`): within 8 tiles of a foe that
//   roams: a free hero that neither guards a post nor patrols, or a fighting unit of
//   a master. A garrison, a den's beasts and towers stay where they are: ground near
//   them is guarded, but a player may send Workers to dig up to them.
void build_danger_mask(Game& game);
// How a den's guarded ground is drawn: its leash, a disc about its home, which is all
// its beasts fall upon; or, for placing a start, a wider margin: the square of 8
// tiles about its home and about each of its beasts.
enum class DenGround : std::uint8_t { Leash, Wide };
// The same mask written into `mask` (sized to the map), for a search that runs
// outside the tick, such as the placing of a start.
void fill_danger_mask(const Game& game, std::vector<std::uint16_t>& mask, DenGround dens = DenGround::Leash);
bool danger_near(const Game& game, std::size_t tile, std::uint8_t side);
bool guarded_near(const Game& game, std::size_t tile, std::uint8_t side);
bool guarded_near(std::span<const std::uint16_t> mask, std::size_t tile, std::uint8_t side);
// The side's hunted ground in this tick's mask, as ground a walker keeps off
// (nothing for a side that is not a master's).
KeepOff hunted_ground_of(const Game& game, std::uint8_t side);

}  // namespace vt
