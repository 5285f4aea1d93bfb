#include "game/tile_marks.h"

#include <algorithm>
#include <span>
#include <vector>

#include "game/world.h"
#include "map/tile_scan.h"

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

// Builds the boxes from every tile, as the update found the map.
void build_boxes(Game& game) {
  TileMarks& marks = game.tile_marks;
  marks.boxes.clear();
  const std::span<const Tile> tiles(game.map.t);
  for_noted_tiles(tiles, [](const Tile& t) { return (t.r | t.b) != 0; }, [&](std::size_t i) {
    if (tiles[i].r != 0) widen(marks.boxes[tiles[i].r].r, i);
    if (tiles[i].b != 0) widen(marks.boxes[tiles[i].b].b, i);
  });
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
  TileMarks& marks = game.tile_marks;
  if (!marks.open || game.map.t.size() != map_tile_count()) {
    // Outside an update, or a tile list that is not of the map's size: every tile,
    // eight at a time.
    std::vector<Tile>& tiles = game.map.t;
    for_noted_tiles(
        std::span(tiles), [mark, beds](const Tile& t) { return (t.r == mark) | (beds & (t.b == mark)); },
        [&](std::size_t i) {
          if (tiles[i].r == mark) tiles[i].r = 0;
          if (beds && tiles[i].b == mark) tiles[i].b = 0;
        });
    return;
  }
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

void widen_if_known(Game& game, std::uint32_t mark, std::size_t tile, MarkBox UnitMarkBoxes::*box) {
  TileMarks& marks = game.tile_marks;
  if (marks.open && marks.known && mark != 0) widen(marks.boxes[mark].*box, tile);
}

}  // namespace

TileMarkScope::TileMarkScope(Game& game) {
  if (game.tile_marks.open) return;
  game_ = &game;
  game.tile_marks.open = true;
}

// The boxes go with the update: the map may be written by hand before the next.
TileMarkScope::~TileMarkScope() {
  if (game_ != nullptr) game_->tile_marks = TileMarks{};
}

void reserve_tile(Game& game, std::size_t tile, std::uint32_t mark) {
  game.map.t[tile].r = mark;
  widen_if_known(game, mark, tile, &UnitMarkBoxes::r);
}

void mark_bed(Game& game, std::size_t tile, std::uint32_t mark) {
  game.map.t[tile].b = mark;
  widen_if_known(game, mark, tile, &UnitMarkBoxes::b);
}

void clear_tile_refs(Game& game, std::uint32_t id) { clear_marks(game, id, true); }

void clear_reservations(Game& game, std::uint32_t id) { clear_marks(game, id, false); }

}  // namespace vt
