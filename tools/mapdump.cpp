// mapdump SEED WIDTH HEIGHT [fortresses=N] [dwarves=0|1] [wilds=0|1] [surface=0|1] [rivers=0|1]
// Generates a world and prints it as text, one character per tile kind, then the
// core, the gate, the portals and the number of living units per side.
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "mapgen/sample_world.h"

namespace {

// One character per tile kind, in kind order.
constexpr std::string_view KIND_CHARS = "#:$.tlfxbCPGuTm~=Hh*srdaSMcFDpgkALBoy^\"";
// Ties the string's length to the number of kinds, so a kind added without its character stops the
// build instead of letting the legend and the map index past the end. A change of order alone is
// not caught: the characters must be moved along with the kinds.
static_assert(KIND_CHARS.size() == vt::TILE_KIND_COUNT);

// Splits at the first '=' and needs a number after it, so "wilds" and "wilds=yes" both fail. A
// refused fortresses count is already stored in o by then, so the caller must drop o on false, as
// main does by exiting.
bool parse_option(std::string_view arg, vt::SampleWorldOptions& o) {
  const std::size_t eq = arg.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = arg.substr(0, eq);
  const auto value = vt::parse_decimal<std::uint32_t>(arg.substr(eq + 1));
  if (!value) return false;
  if (name == "fortresses") {
    o.fortresses = *value;
    return *value <= 4;
  }
  // Picks the member to set by address, so one range check and one assignment serve all four
  // switches; an unknown name leaves null.
  bool* flag = name == "dwarves" ? &o.dwarves
               : name == "wilds" ? &o.wilds
               : name == "surface" ? &o.surface
               : name == "rivers" ? &o.rivers
                                   : nullptr;
  if (!flag || *value > 1) return false;
  *flag = *value == 1;
  return true;
}

void print_legend() {
  std::printf("legend:");
  for (std::size_t k = 0; k < vt::TILE_KIND_COUNT; ++k) {
    const auto name = vt::tile_kind_name(static_cast<vt::TileKind>(k));
    std::printf(" %c=%.*s", KIND_CHARS[k], static_cast<int>(name.size()), name.data());
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: mapdump SEED WIDTH HEIGHT [fortresses=0..4] [dwarves=0|1] [wilds=0|1] [surface=0|1] "
                 "[rivers=0|1]\n");
    return 2;
  }
  vt::SampleWorldOptions o;
  const auto seed = vt::parse_decimal<std::uint32_t>(argv[1]);
  const auto width = vt::parse_decimal<std::size_t>(argv[2]);
  const auto height = vt::parse_decimal<std::size_t>(argv[3]);
  // Tests whether each number was read, not its value: a SEED of 0 passes.
  if (!seed || !width || !height) {
    std::fprintf(stderr, "mapdump: SEED, WIDTH and HEIGHT must be unsigned numbers\n");
    return 2;
  }
  o.seed = *seed;
  o.width = *width;
  o.height = *height;
  // Options apply in order, so a repeated one overrides the earlier.
  for (int i = 4; i < argc; ++i) {
    if (!parse_option(argv[i], o)) {
      std::fprintf(stderr, "mapdump: bad option '%s'\n", argv[i]);
      return 2;
    }
  }

  const vt::Game game = vt::generate_sample_world(o);
  const vt::Map& map = game.map;
  print_legend();
  std::printf("size %llu x %llu\n", static_cast<unsigned long long>(map.w), static_cast<unsigned long long>(map.h));
  std::string row;
  for (std::uint64_t y = 0; y < map.h; ++y) {
    row.clear();
    // Tiles lie row by row: at width 64, x 3, y 2 is tile 2 * 64 + 3 = 131.
    for (std::uint64_t x = 0; x < map.w; ++x) row += KIND_CHARS[static_cast<std::size_t>(map.t[y * map.w + x].k)];
    std::printf("%s\n", row.c_str());
  }
  std::printf("core %d %d\n", map.core.x, map.core.y);
  std::printf("gate %d %d\n", map.gate.x, map.gate.y);
  std::printf("portals");
  for (const vt::TilePos p : map.portals) std::printf(" (%d %d)", p.x, p.y);
  std::printf("\n");

  // The map prints its keys in text order, "heroes" before any "side N"; a side with no living
  // unit gets no entry.
  std::map<std::string, int> units;
  for (const vt::Ent& u : game.ents)
    if (u.alive) ++units[u.hero ? std::string("heroes") : "side " + std::to_string(u.side)];
  std::printf("units");
  for (const auto& [who, count] : units) std::printf(" %s=%d", who.c_str(), count);
  std::printf("\ntowers %zu dwarf colonies %zu\n", game.towers.size(), game.dwarf_caves.size());
  return 0;
}
