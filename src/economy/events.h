#pragma once
// Random events: every eight to twelve minutes of a game with events switched on an
// earthquake fills tunnels with earth, lava or a river overflows, or a gold vein is
// found. Every master hears of it with a compass word from its own heart, and a
// popup marks the place.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "map/map.h"

namespace vt {

struct Game;

inline constexpr std::int32_t QUAKE_CLAIM_RADIUS = 6;
inline constexpr std::int32_t VEIN_CLAIM_RADIUS = 5;
inline constexpr std::size_t OVERFLOW_TILES = 8;
inline constexpr std::int32_t VEIN_GOLD = 900;

// The event timer of the world tick; nothing while `happenings` is null.
void events_tick(Game& game);

// The three events. Each returns whether anything happened.
bool event_quake(Game& game);
bool event_overflow(Game& game, TileKind liquid);
bool event_gold_vein(Game& game);

// Tells every master about an event at a tile, each with the direction from its own
// heart, and marks the place with a popup.
void broadcast_located(Game& game, const std::string& key, std::size_t tile);
// The compass word ("dir.n", "dir.se", ...) of the way from one tile to another.
std::string compass_key(TilePos from, TilePos to);

// Whether walkable ground of a master (Player or a rival team) lies in the square of
// radius r around tile i.
bool near_claimed_ground(std::span<const Tile> tiles, std::size_t i, std::int32_t r);

enum class EventSite : std::uint8_t { Quake, Vein };
// Every site of an earthquake or a gold vein, in tile order.
std::vector<std::size_t> find_event_site(const Game& game, EventSite kind);
// Every tile a liquid may overflow onto, in tile order.
std::vector<std::size_t> next_overflow_site(const Game& game, TileKind liquid);

}  // namespace vt
