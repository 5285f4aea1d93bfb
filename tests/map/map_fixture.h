#pragma once
// Small maps drawn as text for the map tests. Legend:
//   .  Floor          #  Rock          E  Earth         R  reinforced Earth
//   G  Gold           S  Steel         W  Water         L  Lava
//   D  Door           d  locked Door   B  Drawbridge    b  raised Drawbridge
//   C  Core (Player)  T  Tree          M  Mushroom      t  Treasury
#include <string>
#include <vector>

#include "map/map.h"

namespace vt::testing {

// Sets MAP_SIZE for one test and puts back the previous size afterwards.
struct MapSizeGuard {
  MapSize saved = map_size();
  MapSizeGuard(std::uint64_t w, std::uint64_t h) { set_map_size(w, h); }
  ~MapSizeGuard() { MAP_SIZE = saved; }
};

inline Tile tile_from_char(char c) {
  Tile t;
  switch (c) {
    case '.': t.k = TileKind::Floor; break;
    case '#': t.k = TileKind::Rock; break;
    case 'E': t.k = TileKind::Earth; break;
    case 'R': t.k = TileKind::Earth; t.rf = true; break;
    case 'G': t.k = TileKind::Gold; break;
    case 'S': t.k = TileKind::Steel; break;
    case 'W': t.k = TileKind::Water; break;
    case 'L': t.k = TileKind::Lava; break;
    case 'D': t.k = TileKind::Door; break;
    case 'd': t.k = TileKind::Door; t.rs = RS_RAISED_OR_LOCKED; break;
    case 'B': t.k = TileKind::Drawbridge; break;
    case 'b': t.k = TileKind::Drawbridge; t.rs = RS_RAISED_OR_LOCKED; break;
    case 'C': t.k = TileKind::Core; t.o = Side::Player; break;
    case 'T': t.k = TileKind::Tree; break;
    case 'M': t.k = TileKind::Mushroom; break;
    case 't': t.k = TileKind::Treasury; break;
    default: t.k = TileKind::Rock; break;
  }
  return t;
}

// A map drawn row by row; also makes its size the one in use (keep the guard alive).
struct DrawnMap {
  MapSizeGuard size;
  std::vector<Tile> tiles;

  explicit DrawnMap(const std::vector<std::string>& rows) : size(rows.at(0).size(), rows.size()) {
    for (const std::string& row : rows) {
      for (char c : row) tiles.push_back(tile_from_char(c));
    }
  }
  Tile& at(std::int32_t x, std::int32_t y) { return tiles[tile_index(x, y)]; }
};

}  // namespace vt::testing
