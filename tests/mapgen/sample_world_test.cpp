#include "mapgen/sample_world.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/hash.h"
#include "mapgen_fixture.h"

namespace vt {
namespace {

using testing::MapSizeGuard;

// The map hash extended by the units, towers, colonies and growing mushrooms.
std::uint64_t world_hash(const Game& game) {
  Fnv1a64 h{testing::map_hash(game.map)};
  auto mix = [&h](std::uint64_t v) { h.word(v); };
  for (const Ent& e : game.ents) {
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &e.x, 4);
    std::memcpy(&y, &e.y, 4);
    mix(static_cast<std::uint64_t>(e.kind) | std::uint64_t{e.level} << 8 | std::uint64_t{e.side} << 16 |
        std::uint64_t{e.hero} << 24 | std::uint64_t{e.chained} << 25 | std::uint64_t{e.guard} << 26);
    mix(x | std::uint64_t{y} << 32);
  }
  for (const Tower& t : game.towers) mix(t.tile | std::uint64_t{t.id} << 32);
  for (const DwarfCave& c : game.dwarf_caves) mix(static_cast<std::uint32_t>(c.at.x) | std::uint64_t{static_cast<std::uint32_t>(c.at.y)} << 32);
  for (const std::uint64_t i : game.woodwork.growing) mix(i);
  mix(game.rng);
  return h.h;
}

SampleWorldOptions everything(std::uint32_t seed, std::size_t w, std::size_t h) {
  return {.seed = seed, .width = w, .height = h, .fortresses = 2, .dwarves = true, .wilds = true, .surface = true,
          .rivers = true};
}

// Any change to the draw order of any generator step changes these.
TEST(SampleWorld, GoldenWorldsWithEveryStep) {
  MapSizeGuard guard(64, 64);
  EXPECT_EQ(world_hash(generate_sample_world(everything(8, 96, 80))), 7357131302338017320ull);
  EXPECT_EQ(world_hash(generate_sample_world(everything(1234567, 160, 128))), 602899224304335118ull);
  // Without fortresses: the match order, with the wilds' random rivers.
  SampleWorldOptions match = everything(4242, 128, 128);
  match.fortresses = 0;
  EXPECT_EQ(world_hash(generate_sample_world(match)), 13539920747020167041ull);
}

}  // namespace
}  // namespace vt
