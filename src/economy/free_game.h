#pragma once
// The free game: a generated map with the player's core, the opponents (rival
// masters, or the heroes' gate with a rival on larger maps, chosen by a coin from
// the seed), the wilderness, dwarves, the surface, the event timer and the welcome
// messages. The same settings and seed always give the same world. The shell opens
// it with `opening_cam` (the world layer knows no camera).
#include <cstdint>
#include <vector>

#include "game/world.h"
#include "map/map.h"
#include "storage/settings.h"

namespace vt {

enum class SkirmishVariant : std::uint8_t { Gate, Rivals };

// Seconds before the first hero wave: 300, and 1.5 more per tile that the gate lies
// beyond 45 tiles (across plus down) from the core, 600 at most.
float first_wave_time(TilePos gate, TilePos core);

// The coin of a seed: seeds differing only in bit 0 share it.
SkirmishVariant skirmish_variant(std::uint32_t seed);

// The Core centre tiles of the rivals a free game places on a W x H map (`small`: the
// settings' map area is at most 128 x 128), sides 2, 3, ... in order.
std::vector<TilePos> skirmish_rival_spots(SkirmishVariant variant, bool small, std::int32_t w, std::int32_t h,
                                          TilePos gate);

// The default settings with the given map size: the free game of the tools and checks.
Settings skirmish_settings(std::uint64_t width, std::uint64_t height);

// Reads the settings' map_w, map_h, surface, events and difficulty.
Game new_skirmish(const Settings& settings, std::uint32_t seed);

// The opponents given instead of the coin and the table (the tools' soak matches):
// the variant and the Core centre tiles of the rivals, sides 2, 3, 4 in order (none:
// the table's spots for the variant).
struct SkirmishOpponents {
  SkirmishVariant variant = SkirmishVariant::Rivals;
  std::vector<TilePos> rivals;
};
Game new_skirmish(const Settings& settings, std::uint32_t seed, const SkirmishOpponents& opponents);

}  // namespace vt
