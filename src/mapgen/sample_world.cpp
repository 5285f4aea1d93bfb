/*
 * Builds a demonstration world by passing one map through the generators in turn. Listed rivers
 * edit the bare map; new_game then takes it over, and later steps change the Game. Fort layouts
 * depend only on index and map size, not on the seed.
 */
#include "mapgen/sample_world.h"

#include <algorithm>

#include "mapgen/dwarves.h"
#include "mapgen/mapgen.h"
#include "mapgen/surface.h"
#include "mapgen/wilds.h"

namespace vt {

FortLayout sample_fort_layout(std::uint32_t i, std::int32_t map_w, std::int32_t map_h) {
  FortLayout f;
  f.w = 17;
  f.h = 15;
  // Two columns of forts east of the core, upper and lower half.
  f.x = map_w * (i % 2 == 0 ? 45 : 70) / 100 - f.w / 2;
  // Halving i picks the row: at height 80, forts 0 and 1 start at 22 - 7 = 15, forts 2 and 3 at 57
  // - 7 = 50.
  f.y = map_h * (i / 2 % 2 == 0 ? 28 : 72) / 100 - f.h / 2;
  f.gates = {3, 1};
  f.towers = {TowerKind::Arrow, TowerKind::Cannon, TowerKind::Magic, TowerKind::Arrow, TowerKind::Rune};
  f.tower_level = 1 + i % 3;
  f.garrison = {{CreatureKind::Knight, 2}, {CreatureKind::Archer, 2}, {CreatureKind::Knight, 3},
                {CreatureKind::Priest, 2}};
  f.patrols = {{{CreatureKind::Knight, 2}, {CreatureKind::Archer, 1}}, {{CreatureKind::Paladin, 3}}};
  f.vaults = 2;
  f.vault_gold = 1800;
  f.shard = i == 0;
  return f;
}

Game generate_sample_world(const SampleWorldOptions& o) {
  MapGenOptions gen;
  gen.hero_gate = true;
  Map map = generate_map(o.seed, o.width, o.height, gen);
  const bool mission = o.fortresses > 0;
  if (o.rivers && mission) {
    // A mission lists its rivers; they run before its fortresses are built.
    carve_river(map, RiverSpec{.at = 0.3f, .width = 3, .bridges = 2}, o.seed);
    carve_river(map, RiverSpec{.at = 0.6f, .width = 4, .bridges = 3, .lava = true, .vertical = true}, o.seed + 1);
  }
  // Read before the move below, and from the map because generate_map may have clamped the
  // requested size.
  const auto w = static_cast<std::int32_t>(map.w), h = static_cast<std::int32_t>(map.h);
  Game game = new_game(std::move(map), o.seed);
  // Capped at 4 because index 4 would land on fort 0's spot.
  for (std::uint32_t i = 0; i < std::min(o.fortresses, 4u); ++i) build_fortress(game, sample_fort_layout(i, w, h));
  if (o.dwarves) place_dwarf_colonies(game, o.seed);
  if (o.wilds) generate_wilds(game, o.seed, o.rivers && !mission);
  // Runs last so that tiles owned by then keep their kind; height 80 gives 3 tunnels.
  if (o.surface) generate_surface(game, o.seed, 0.5f, static_cast<std::uint32_t>(h / 64 + 2));
  return game;
}

}  // namespace vt
