#pragma once
// The in-memory description of one mission: map size and seed, start gold, goals,
// and everything mission set-up stamps into a freshly generated map. The built-in
// story campaign carries 30 of these as data; a campaign document's random-map
// mission is turned into one, so one set-up serves both.
#include <cstdint>
#include <string>
#include <vector>

#include "game/records.h"
#include "game/units.h"
#include "mapgen/mapgen.h"  // RiverSpec, the river the generator carves

namespace vt {

// Creature kind byte meaning "nobody" (no fort captain, an empty captive cell).
inline constexpr std::uint8_t NO_CREATURE = 255;

struct FortSpec {
  std::vector<std::uint64_t> entrances;  // wall sides: 0 north, 1 east, 2 south, 3 west
  std::vector<TowerKind> towers;         // one per tower spot, in the fort's spot order
  float x = 0.5f, y = 0.5f;              // centre, as fractions of the map size
  std::uint32_t width = 15, height = 15;
  std::uint8_t captain = NO_CREATURE;  // CreatureKind byte
  std::uint32_t captain_level = 1;
  std::uint32_t tower_level = 1;
  std::uint32_t garrison = 0;  // guards
  std::uint32_t patrols = 0;   // patrol pairs
  std::uint32_t level = 1;     // of guards and patrols
  std::uint32_t vaults = 0;
  std::uint32_t vault_gold = 0;  // in each vault
  std::uint8_t shards = 0;
  bool gate = false;  // the order's gate stands in the fort
  friend bool operator==(const FortSpec&, const FortSpec&) = default;
};

struct UnitSpec {
  CreatureKind kind = CreatureKind::Worker;
  std::uint32_t level = 1;
  friend bool operator==(const UnitSpec&, const UnitSpec&) = default;
};

struct RivalSpec {
  float x = 0.5f, y = 0.5f;  // the rival's core, as fractions of the map size
  std::uint8_t difficulty = 0;  // 0..2
  std::uint8_t side = 2;
  friend bool operator==(const RivalSpec&, const RivalSpec&) = default;
};

struct ClearingSpec {
  float x = 0.5f, y = 0.5f;
  std::uint32_t radius = 2;  // floor radius
  std::uint32_t gold = 0;    // 0: no hoard
  bool lava = false;         // moat of lava instead of water
  bool spring = false;       // mana spring at the centre
  friend bool operator==(const ClearingSpec&, const ClearingSpec&) = default;
};

struct CellSpec {
  std::uint8_t kind = NO_CREATURE;  // the chained creature's CreatureKind byte; none: an empty cell
  std::uint32_t level = 1;
  float x = 0.5f, y = 0.5f;
  std::uint32_t gold = 0;  // 0: no hoard
  friend bool operator==(const CellSpec&, const CellSpec&) = default;
};

struct MissionSpec {
  std::string id;           // mission key; names the "camp.<id>.title" and ".story" texts
  std::vector<Goal> goals;  // kind and number (Loot, Survive, Springs and Freed carry one)
  std::vector<RiverSpec> rivers;
  std::vector<FortSpec> forts;
  std::vector<UnitSpec> units;  // creatures starting beside the player's core
  std::vector<RivalSpec> rivals;
  std::vector<ClearingSpec> clearings;
  std::vector<CellSpec> cells;
  std::uint64_t width = 64, height = 64;  // tiles; the map generator clamps to 64..256
  std::uint64_t portals = 1;
  std::uint64_t treasures = 0;  // knight treasure posts
  std::uint32_t seed = 0;
  float gold = 0.0f;            // the player's start gold
  std::uint32_t wave_limit = 0;  // 0: no limit
  float first_wave = 300.0f;     // seconds until the first hero wave
  float time_limit = 0.0f;       // seconds; 0: none
  float surface = 0.0f;          // fraction of the map height given to the open surface
  bool waves = false;
  bool gate = false;
  bool gate_defenders = false;
  friend bool operator==(const MissionSpec&, const MissionSpec&) = default;
};

}  // namespace vt
