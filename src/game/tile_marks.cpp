#include "game/tile_marks.h"

#include <algorithm>

#include "game/world.h"

namespace vt {

namespace {

void widen(MarkBox& box, std::size_t tile) {
  const TileXY p = tile_xy(tile);
  const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
  if (box.x0 > box.x1) {
    box = {x, y, x, y};
    return;
  }
  box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
}

// Builds the boxes from every tile (a loaded world, or one a tool wrote into).
void build_boxes(Game& game) {
  TileMarks& marks = game.tile_marks;
  marks.boxes.clear();
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    const Tile& t = game.map.t[i];
    if (t.r != 0) widen(marks.boxes[t.r].r, i);
    if (t.b != 0) widen(marks.boxes[t.b].b, i);
  }
  marks.known = true;
}

// Clears `field` where it holds `mark` over the box (held to the map as it is now).
void clear_box(std::vector<Tile>& tiles, const MarkBox& box, std::uint32_t mark, std::uint32_t Tile::*field) {
  if (box.x0 > box.x1) return;
  const auto w = static_cast<std::int32_t>(MAP_SIZE.w), h = static_cast<std::int32_t>(MAP_SIZE.h);
  const std::int32_t x0 = std::max(box.x0, 0), x1 = std::min(box.x1, w - 1);
  for (std::int32_t y = std::max(box.y0, 0); y <= std::min(box.y1, h - 1); ++y)
    for (std::int32_t x = x0; x <= x1; ++x) {
      Tile& t = tiles[tile_index(x, y)];
      if (t.*field == mark) t.*field = 0;
    }
}

void clear_marks(Game& game, std::uint32_t id, bool beds) {
  const std::uint32_t mark = id + 1;
  if (game.map.t.size() != map_tile_count()) {
    // A tile list that is not of the map's size has no places to box: every tile.
    for (Tile& t : game.map.t) {
      if (t.r == mark) t.r = 0;
      if (beds && t.b == mark) t.b = 0;
    }
    return;
  }
  TileMarks& marks = game.tile_marks;
  if (!marks.known) build_boxes(game);
  const auto it = marks.boxes.find(mark);
  if (it == marks.boxes.end()) return;
  clear_box(game.map.t, it->second.r, mark, &Tile::r);
  it->second.r = {};
  if (beds) {
    clear_box(game.map.t, it->second.b, mark, &Tile::b);
    it->second.b = {};
  }
  if (it->second.b.x0 > it->second.b.x1) marks.boxes.erase(it);
}

}  // namespace

void reserve_tile(Game& game, std::size_t tile, std::uint32_t mark) {
  game.map.t[tile].r = mark;
  if (game.tile_marks.known && mark != 0) widen(game.tile_marks.boxes[mark].r, tile);
}

void mark_bed(Game& game, std::size_t tile, std::uint32_t mark) {
  game.map.t[tile].b = mark;
  if (game.tile_marks.known && mark != 0) widen(game.tile_marks.boxes[mark].b, tile);
}

void clear_tile_refs(Game& game, std::uint32_t id) { clear_marks(game, id, true); }

void clear_reservations(Game& game, std::uint32_t id) { clear_marks(game, id, false); }

void forget_tile_marks(Game& game) {
  game.tile_marks.known = false;
  game.tile_marks.boxes.clear();
}

}  // namespace vt
