// A world at its unit cap, as the largest save the Load takes holds it: a generated
// 256 x 256 map (or the smallest, 64 x 64) with WORLD_UNIT_MAX units spread over its open ground or clumped on
// nine tiles, saved, loaded as the game loads a save, and played. The time is that of
// a game second (50 steps); the goal is a tenth of a wall second at most over the
// plain match of the same map, measured first in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/build.h"
#include "game/step.h"
#include "game/units.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"

namespace {

using enum vt::CreatureKind;

enum class Lay : std::uint8_t {
  Spread,   // over the whole open ground
  Clumped,  // on the block of 3 x 3 open tiles nearest the gate
};

struct Member {
  vt::CreatureKind kind;
  bool hero;
};

struct Crowd {
  const char* name;
  std::vector<Member> members;  // placed in turn; none for the plain match
  Lay lay = Lay::Spread;
  bool mark_all = false;  // the player marks the whole map for digging
  bool hurt = false;      // every unit starts at half its hit points
  std::size_t size = 256;  // the map's width and height
};
// Heroes march on the core and fight, Workers dig and haul, creatures want beds and
// food; every Fairy mends the heroes about it each step and every Priest the worst
// hurt, every Priestess the worst hurt of her own; Thieves search the map for gold.
// Clumped, each finds the whole crowd about it; hurt, each heal has work to do.
const std::vector<Crowd> CROWDS = {
    {"plain match", {}},
    {"knights", {{Knight, true}}},
    {"workers", {{Worker, false}}},
    {"ogres", {{Ogre, false}}},
    {"fairies", {{Fairy, true}}},
    {"thieves", {{Thief, true}}},
    {"clumped fairies", {{Fairy, true}}, Lay::Clumped},
    {"clumped priests", {{Priest, true}}, Lay::Clumped},
    {"clumped knights", {{Knight, true}}, Lay::Clumped},
    {"workers, whole map marked", {{Worker, false}}, Lay::Spread, true},
    {"fight of two sides",
     {{Knight, true}, {Ogre, false}, {Fairy, true}, {Mage, false}, {Priest, true}, {Spider, false}, {Archer, true},
      {Kobold, false}}},
    {"clumped fairies, all hurt", {{Fairy, true}}, Lay::Clumped, false, true},
    {"clumped priests, all hurt", {{Priest, true}}, Lay::Clumped, false, true},
    {"clumped priestesses, all hurt", {{Priestess, false}}, Lay::Clumped, false, true},
    {"clumped thieves", {{Thief, true}}, Lay::Clumped},
    {"clumped hero kinds",
     {{Archer, true}, {Dwarf, true}, {Paladin, true}, {Monk, true}, {Ranger, true}, {Inquisitor, true},
      {BattleMage, true}, {Catapult, true}},
     Lay::Clumped},
    {"clumped fight of two sides",
     {{Knight, true}, {Ogre, false}, {Fairy, true}, {Mage, false}, {Priest, true}, {Spider, false}, {Archer, true},
      {Kobold, false}},
     Lay::Clumped, false, true},
    // The same crowds on the smallest map: the whole fight within sight of itself.
    {"fight of two sides, 64 x 64",
     {{Knight, true}, {Ogre, false}, {Fairy, true}, {Mage, false}, {Priest, true}, {Spider, false}, {Archer, true},
      {Kobold, false}},
     Lay::Spread, false, false, 64},
    {"clumped fight of two sides, 64 x 64",
     {{Knight, true}, {Ogre, false}, {Fairy, true}, {Mage, false}, {Priest, true}, {Spider, false}, {Archer, true},
      {Kobold, false}},
     Lay::Clumped, false, true, 64},
};

std::vector<std::uint64_t> open_tiles(const vt::Game& game) {
  std::vector<std::uint64_t> open;
  for (std::uint64_t i = 0; i < game.map.t.size(); ++i)
    if (vt::is_walkable_tile(game.map.t[i])) open.push_back(i);
  return open;
}

// The nine open tiles nearest the gate that make a 3 x 3 block.
std::vector<std::uint64_t> clump_tiles(const vt::Game& game) {
  const auto open = [&](std::int32_t x, std::int32_t y) {
    return vt::in_map(x, y) && vt::is_walkable_tile(game.map.t[vt::tile_index(x, y)]);
  };
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  std::vector<std::uint64_t> tiles;
  const auto w = static_cast<std::int32_t>(vt::map_size().w), h = static_cast<std::int32_t>(vt::map_size().h);
  for (std::int32_t y = 1; y + 1 < h; ++y)
    for (std::int32_t x = 1; x + 1 < w; ++x) {
      bool block = true;
      for (std::int32_t dy = -1; dy <= 1 && block; ++dy)
        for (std::int32_t dx = -1; dx <= 1 && block; ++dx) block = open(x + dx, y + dy);
      const std::int64_t gx = game.map.gate.x + 1 - x, gy = game.map.gate.y + 1 - y;
      if (!block || gx * gx + gy * gy >= best) continue;
      best = gx * gx + gy * gy;
      tiles.clear();
      for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) tiles.push_back(vt::tile_index(x + dx, y + dy));
    }
  return tiles;
}

std::string crowded_save(const Crowd& crowd) {
  vt::MapGenOptions options;
  options.hero_gate = true;
  vt::Game game = vt::new_game(vt::generate_map(1, crowd.size, crowd.size, options), 1);
  const auto w = static_cast<std::int32_t>(vt::map_size().w), h = static_cast<std::int32_t>(vt::map_size().h);
  if (crowd.mark_all) vt::mark_dig(game, vt::Rect{0, 0, w - 1, h - 1});
  const std::vector<std::uint64_t> at = crowd.lay == Lay::Clumped ? clump_tiles(game) : open_tiles(game);
  for (std::size_t placed = 0; !crowd.members.empty() && !vt::world_full(game) && !at.empty(); ++placed) {
    const auto [x, y] = vt::tile_xy(at[placed * 7919 % at.size()]);
    const Member m = crowd.members[placed % crowd.members.size()];
    vt::spawn_unit(game, m.kind, m.hero, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 3);
    if (crowd.hurt && !game.ents.empty()) game.ents.back().hp = 0.5f * game.ents.back().max_hp;
  }
  return vt::save_game_text(game);
}

void BM_GameSecondAtUnitCap(benchmark::State& state) {
  const Crowd& crowd = CROWDS[static_cast<std::size_t>(state.range(0))];
  const std::string text = crowded_save(crowd);
  auto loaded = vt::read_checked_save(text);
  if (!loaded) {
    state.SkipWithError(loaded.error().c_str());
    return;
  }
  vt::Game game = std::move(loaded->game);
  for (auto _ : state)
    for (int step = 0; step < 50; ++step) vt::step_game(game, {}, 1);
  state.SetLabel(crowd.name);
  state.counters["units"] = static_cast<double>(game.ents.size());
  state.counters["save_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_GameSecondAtUnitCap)
    ->DenseRange(0, static_cast<std::int64_t>(CROWDS.size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
