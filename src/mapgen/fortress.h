#pragma once
// Knight fortresses: a rectangle of reinforced hero walls with gates, optionally
// the heroes' gate and a shard room in the middle, treasure vaults in the inner
// corners, defence towers, a garrison standing guard and patrols.
#include <cstdint>
#include <utility>
#include <vector>

#include "game/records.h"
#include "game/units.h"

namespace vt {

struct Game;

// One hero of a garrison or patrol: its kind and level (0 counts as 1).
using FortUnit = std::pair<CreatureKind, std::int32_t>;

struct FortLayout {
  std::int32_t x = 0, y = 0;  // top-left tile of the wall rectangle
  std::int32_t w = 0, h = 0;
  std::vector<std::uint64_t> gates;  // wall sides with an opening: 0 north, 1 east, 2 south, 3 west
  std::vector<TowerKind> towers;     // one kind per tower spot, in spot order; at most 8 are used;
                                     // a kind out of range leaves its spot empty
  std::uint32_t tower_level = 1;
  std::vector<FortUnit> garrison;
  std::vector<std::vector<FortUnit>> patrols;
  std::uint32_t vaults = 0;  // at most 4
  std::int32_t vault_gold = 0;  // per vault, spread over its nine Treasury tiles
  bool shard = false;
  bool hero_gate = false;
};

// Stamps the fortress into the world. Vault contents draw from the world's
// gameplay generator; everything else is fixed by the layout. A gate side other
// than 0..3 opens nothing.
void build_fortress(Game& game, const FortLayout& layout);

}  // namespace vt
