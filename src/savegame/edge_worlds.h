#pragma once
// Worlds at the limits of what a loaded world may hold, for the check that every save
// the game writes it also reads back: the smallest maps, the core, the heroes' gate,
// portals, treasures and towers in the corners and on the edges, and mission scripts
// whose zones reach past the edges, spawning, revealing and calling waves there. The
// loader accepts each of these worlds; whatever their play leads to, its saves must
// pass the same checks. Used by the tests and by `savecheck --edges` in the soak.
#include <cstdint>
#include <optional>
#include <string>

#include "game/world.h"
#include "script/scripts_file.h"

namespace vt {

struct EdgeWorld {
  std::string name;
  Game game;
  std::optional<MissionScriptsFile> scripts;  // started on the world with the seed below
  std::uint32_t seed = 1;
};

// Layouts of the fixed places: layout k puts the core in the k-th of the four corners
// and four edge middles, the gate in the opposite one, portals and treasures in the
// others.
inline constexpr std::uint32_t EDGE_LAYOUTS = 8;

// A W x H map (1..256 each) of floor: the places of `layout`, five level-0 Arrow towers
// along the edges, every trap and door kind armed beside the corners, stone rollers
// heading over the near edges, every unit kind in the corners and on the edges at the
// levels where its ability works and hurt so that it uses it (a Mage without a bed
// already fighting, a Gargoyle, the four champions), a prisoner, a chained creature,
// flyers over water, Kobolds the hand set down in the corners, hero waves due within
// seconds, and scripts that spawn heroes and creatures in zones on every edge and
// corner, reveal them, call waves, turn their ground and kill what stands in them.
EdgeWorld edge_world(std::uint32_t width, std::uint32_t height, std::uint32_t layout, std::uint32_t seed);

// A map two rows high with five level-0 Arrow towers and the gate beside the core.
EdgeWorld two_row_towers();

// Plays the world (its scripts started) for `seconds`, writing the save every `every`
// seconds as the autosave does; each must read back. Then the save check cuts the same
// world at half time and compares it with the unbroken run. The first failure, with
// the game time and the reader's reason, or empty.
std::string saves_read_back(const EdgeWorld& world, std::uint32_t seconds, std::uint32_t every);

}  // namespace vt
