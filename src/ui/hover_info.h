#pragma once
// The hover lines: what lies under the pointer, as coloured text lines for the
// HUD's info box. A unit takes precedence over the tile beneath it. Reads the
// world only; draws nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "map/map.h"
#include "ui/hud_layout.h"

namespace vt {

struct Game;

// Owner texts by the tile owner Side.
inline constexpr std::array<std::string_view, 6> OWNER_KEYS = {
    "owner.none", "owner.player", "owner.hero", "owner.rival1", "owner.rival2", "owner.rival3",
};

// Name part of a trap's key ("trap." + name), by TrapKind.
inline constexpr std::array<std::string_view, 10> TRAP_NAMES = {
    "spikes", "poison", "fire", "roller", "alarm", "mine", "frost", "door_wood", "door_iron", "door_magic",
};

// Room names by room number (the position of the kind in ROOM_TILE_KINDS).
inline constexpr std::array<std::string_view, 14> ROOM_NAME_KEYS = {
    "room.treasury", "room.lair",   "room.farm",  "room.training", "room.library",   "room.torture",   "room.temple",
    "room.aerie",    "room.forge",  "room.prison", "room.graveyard", "room.guardpost", "room.arena",    "room.altar",
};

// Tile kinds 4 (Treasury) to 33 (Altar), indexed by kind - 4: whether the kind is
// a room, and its room number.
inline constexpr std::uint8_t FIRST_CODED_KIND = 4;
inline constexpr std::array<std::uint8_t, 30> TILE_ROOM_FLAGS = {
    1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0,  // Treasury .. LavaBridge
    0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1,  // Shard .. Altar
};
inline constexpr std::array<std::uint8_t, 30> TILE_ROOM_CODES = {
    0, 1, 2, 3, 4, 0, 0, 0, 5, 0, 6, 0, 0, 0, 0,   // Treasury .. LavaBridge
    0, 0, 0, 0, 7, 0, 0, 0, 8, 0, 9, 10, 11, 12, 13,  // Shard .. Altar
};

// (room flag, room number) of a tile kind; kinds outside 4..33 are no room.
std::pair<std::uint8_t, std::uint8_t> tile_info_codes(std::uint8_t kind);

// Appends the burning and wear lines of the bridge on tile i (0 to 2 lines).
void bridge_state_text(const Game& game, std::uint64_t tile, std::vector<HoverLine>& lines);

// The lines about the unit (an index into the unit list) or else the tile under
// the pointer; empty when there is neither.
std::vector<HoverLine> draw_hover_info(const Game& game, std::optional<std::size_t> unit, std::optional<TilePos> tile);

}  // namespace vt
