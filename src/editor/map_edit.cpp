/*
 * Changes the edited world's tiles and the mission's zones one stroke at a time, and steps back
 * and forth through earlier worlds. open_map_edit has to come first, because it puts the world's
 * map size in use, and in_map and tile_index take no map of their own. brush_tiles turns a pointer
 * tile into the list of touched tiles; brush strokes, fills and tile zones all work from that
 * list, which keeps the ring and mirror rules in one place. Undo and redo swap m.game as a whole
 * and do not touch mission.zones.
 */
#include "editor/map_edit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/rules.h"
#include "savegame/doc_bounds.h"  // DOC_BOUNDS
#include "savegame/game_json.h"

namespace vt {

namespace {

std::int32_t map_w(const MapEdit& m) { return static_cast<std::int32_t>(m.game.map.w); }
std::int32_t map_h(const MapEdit& m) { return static_cast<std::int32_t>(m.game.map.h); }

// Takes the newest text off `from`, keeps the current world on `to`, and reads the
// taken text back; a text that does not read leaves the world as it is.
void step_snapshot(MapEdit& m, std::vector<std::string>& from, std::vector<std::string>& to) {
  if (from.empty()) return;
  std::string text = std::move(from.back());
  from.pop_back();
  to.push_back(game_to_json(m.game));
  if (std::optional<Game> world = game_from_json(text)) m.game = std::move(*world);
}

}  // namespace

std::int32_t ore_amount(TileKind kind) {
  switch (kind) {
    case TileKind::Gold: return 1200;
    case TileKind::Silver: return 900;
    case TileKind::Ruby: return 1500;
    case TileKind::Diamond: return 2500;
    default: return 0;
  }
}

MapEdit open_map_edit(Game game) {
  MapEdit m;
  m.game = std::move(game);
  apply_map_size(m.game.map);
  recount_rooms(m.game);
  std::erase_if(m.game.ents, [](const Ent& e) { return !e.alive; });
  m.game.map.explored.clear();
  m.game.map.visible.clear();
  m.camera = Cam{};
  // The offset of 1.5 reaches the middle of a three-tile span: a core.x of 40 covers 40 to 43 and
  // gives 41.5.
  m.camera.tx = static_cast<float>(m.game.map.core.x) + 1.5f;
  m.camera.tz = static_cast<float>(m.game.map.core.y) + 1.5f;
  m.camera.zoom = 28.0f;
  // The eased view starts on its target, so the camera does not glide in from elsewhere on the
  // first frame.
  m.camera.view_x = m.camera.tx;
  m.camera.view_z = m.camera.tz;
  m.camera.view_set = 1;
  return m;
}

void undo_map(MapEdit& m) { step_snapshot(m, m.undo, m.redo); }
void redo_map(MapEdit& m) { step_snapshot(m, m.redo, m.undo); }

void push_undo(MapEdit& m) {
  m.undo.push_back(game_to_json(m.game));
  // A new stroke starts from the current world, so the worlds that redo held no longer follow from
  // it.
  m.redo.clear();
  std::size_t total = 0;
  for (const std::string& s : m.undo) total += s.size();
  std::size_t drop = 0;
  while (total > UNDO_BYTES && m.undo.size() - drop > 1) total -= m.undo[drop++].size();
  // The oldest texts are counted first and erased in one go. With three snapshots of 20,000,000
  // bytes the total of 60,000,000 is over the limit, one is dropped and 40,000,000 stay.
  m.undo.erase(m.undo.begin(), m.undo.begin() + static_cast<std::ptrdiff_t>(drop));
}

std::vector<EditTile> brush_tiles(const MapEdit& m, std::int32_t x, std::int32_t y) {
  std::int32_t x0, x1, y0, y1;
  // Rectangle mode needs drag_start to be still set; once it is reset, the same call gives the
  // plain brush square.
  if (m.rect && m.drag_start) {
    const auto [sx, sy] = *m.drag_start;
    x0 = std::min(sx, x), x1 = std::max(sx, x), y0 = std::min(sy, y), y1 = std::max(sy, y);
  } else {
    const auto n = static_cast<std::int32_t>(std::clamp<std::uint32_t>(m.brush, 1, 5));
    // An even brush reaches one tile further right and down: n = 4 gives a = 1 and covers x - 1 to
    // x + 2, while n = 5 covers x - 2 to x + 2.
    const std::int32_t a = (n - 1) / 2;
    x0 = x - a, x1 = x + (n - 1 - a), y0 = y - a, y1 = y + (n - 1 - a);
  }
  const std::int32_t w = map_w(m), h = map_h(m);
  // The ring is left out before mirroring too: a rectangle over the whole map stays
  // as many tiles as the map has inside its ring.
  x0 = std::max(x0, 1), y0 = std::max(y0, 1), x1 = std::min(x1, w - 2), y1 = std::min(y1, h - 2);
  std::vector<EditTile> base;
  for (std::int32_t ty = y0; ty <= y1; ++ty)
    for (std::int32_t tx = x0; tx <= x1; ++tx) base.emplace_back(tx, ty);
  std::vector<EditTile> out = base;
  // Mirroring reflects about the middle of the map: with w = 64, tx = 10 also gives 53. With both
  // bits set the diagonal copy is added as well, making up to four tiles from one.
  for (const auto& [tx, ty] : base) {
    if (m.mirror & 1) out.emplace_back(w - 1 - tx, ty);
    if (m.mirror & 2) out.emplace_back(tx, h - 1 - ty);
    if (m.mirror == 3) out.emplace_back(w - 1 - tx, h - 1 - ty);
  }
  std::erase_if(out, [&](const EditTile& t) { return t.first <= 0 || t.second <= 0 || t.first >= w - 1 || t.second >= h - 1; });
  // erase_zone_tiles searches this list by halving, so the order matters beyond tidiness. Sorting
  // also brings together the duplicates that arise where a stroke overlaps its own mirror image.
  std::ranges::sort(out);
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void paint_tile(MapEdit& m, std::int32_t x, std::int32_t y) {
  if (!in_map(x, y)) return;
  const std::size_t i = tile_index(x, y);
  Map& map = m.game.map;
  Tile& t = map.t[i];
  if (t.k == TileKind::Core || t.k == TileKind::Portal || t.k == TileKind::Gate || t.k == TileKind::Tower) return;
  if (m.category == MapToolCategory::Rooms) {
    // Rooms go only on ground that is already open; a solid tile has to be painted as floor first.
    if (kind_in(EDIT_SOLID_SET, t.k)) return;
    // Item 0 is plain floor and item k is ROOM_TILE_KINDS[k - 1], so the largest valid item equals
    // the table's size, not one less.
    const std::uint64_t item = std::min<std::uint64_t>(m.item, ROOM_TILE_KINDS.size());
    t.k = item == 0 ? TileKind::Floor : ROOM_TILE_KINDS[item - 1];
    t.o = OWNER_CHOICES[std::min<std::uint64_t>(m.owner, 5)];
    return;
  }
  if (m.category != MapToolCategory::Terrain) return;
  const TerrainEntry& e = TERRAIN_PALETTE[std::min<std::uint64_t>(m.item, TERRAIN_PALETTE.size() - 1)];
  // The sky list is either as long as the tile list or not in use. It is created, all zero, by the
  // first sky tile painted, so a map without sky tiles does not carry one.
  if (map.sky.size() == map.t.size()) map.sky[i] = e.sky ? 1 : 0;
  else if (e.sky) {
    map.sky.assign(map.t.size(), 0);
    map.sky[i] = 1;
  }
  // A torch hangs on a wall tile by its index, so repainting that tile takes its torches away.
  std::erase_if(m.game.torches, [&](const Torch& torch) { return torch.wall == i; });
  Side owner = e.owned ? OWNER_CHOICES[std::min<std::uint64_t>(m.owner, 5)] : Side::None;
  // Reinforced earth has to belong to someone: with "no owner" chosen it goes to the player.
  if (e.reinforced && owner == Side::None) owner = Side::Player;
  if (e.kind == TileKind::Mushroom) {
    // This reads the old kind, so it must run before t.k is replaced. A mushroom over a grove sets
    // bit 0, one over an existing mushroom keeps the bit it had, and bit 1 is cleared either way.
    t.rs = static_cast<std::uint8_t>((t.rs & ~2u) | (t.k == TileKind::Grove ? 1u : 0u));
    t.f = 0.0f;
  } else if (t.k == TileKind::Mushroom) {
    t.rs = 0;
  }
  t.k = e.kind;
  t.rf = e.reinforced;
  t.o = owner;
  t.m = false;
  if (e.kind == TileKind::Mushroom) {
    t.h = 4.0f;
    t.g = 0;
  } else if (e.kind == TileKind::Tree) {
    t.h = 6.0f;
    t.g = 0;
  } else {
    t.g = ore_amount(e.kind);
  }
  if (i < map.explored.size()) map.explored[i] = 1;
}

void fill_area(MapEdit& m, std::int32_t x, std::int32_t y) {
  if (!in_map(x, y)) return;
  // A copy, not a reference: painting changes the pressed tile itself, and the later comparisons
  // need its kind and owner from before.
  const Tile start = m.game.map.t[tile_index(x, y)];
  const std::int32_t w = map_w(m), h = map_h(m);
  std::vector<std::uint8_t> visited(m.game.map.t.size(), 0);
  std::vector<EditTile> stack{{x, y}};
  std::size_t count = 0;
  while (!stack.empty()) {
    const auto [tx, ty] = stack.back();
    stack.pop_back();
    if (tx == 0 || ty == 0 || !in_map(tx, ty) || tx >= w - 1 || ty >= h - 1) continue;
    const std::size_t i = tile_index(tx, ty);
    const Tile& t = m.game.map.t[i];
    if (visited[i] || t.k != start.k || t.o != start.o) continue;
    // Painting may leave a tile's kind and owner as they were, so the comparison alone would not
    // stop the fill from walking in circles.
    visited[i] = 1;
    // The limit counts the tiles the fill has stepped on, not those the brush painted; what was
    // painted before it is reached stays.
    if (count == FILL_LIMIT) return;
    for (const auto& [px, py] : brush_tiles(m, tx, ty)) paint_tile(m, px, py);
    stack.insert(stack.end(), {{tx, ty - 1}, {tx + 1, ty}, {tx, ty + 1}, {tx - 1, ty}});
    ++count;
  }
}

void add_zone(MapEdit& m, MissionDoc& mission, std::int32_t sx, std::int32_t sy, std::int32_t x, std::int32_t y) {
  const std::string_view shape = ZONE_SHAPES[std::min<std::uint64_t>(m.zone_shape, 3)];
  // With a tile zone selected, the stroke adds to it instead of making a new one. The first step
  // of a drag creates and selects the zone, and the following steps land here.
  if (shape == "tiles" && m.selected_zone < mission.zones.size() && mission.zones[m.selected_zone].shape == "tiles") {
    ZoneDoc& zone = mission.zones[m.selected_zone];
    if (!zone.tiles) zone.tiles.emplace();
    // A zone lists no more tiles than a map holds: one read in with more stays as it is.
    for (const EditTile& t : brush_tiles(m, x, y))
      if (zone.tiles->size() < ZONE_TILES_MAX && std::ranges::find(*zone.tiles, t) == zone.tiles->end())
        zone.tiles->push_back(t);
    return;
  }
  // A mission holds no more zones than its row of the table of bounds: the file would
  // not open again.
  if (mission.zones.size() >= doc_bound("zones")->max) return;
  const auto taken = [&](std::string_view name) {
    return std::ranges::any_of(mission.zones, [&](const ZoneDoc& z) { return z.name == name; });
  };
  ZoneDoc zone;
  const std::string_view typed = m.zone_name;
  const std::size_t a = typed.find_first_not_of(" \t\r\n"), b = typed.find_last_not_of(" \t\r\n");
  zone.name = a == std::string_view::npos ? std::string{} : std::string(typed.substr(a, b - a + 1));
  if (zone.name.empty() || (taken(zone.name) && shape != "tiles")) {
    // With two zones the search starts at "zone3" and goes on to "zone4" if that is taken. It ends
    // because the zones can hold only finitely many of the names.
    for (std::size_t k = mission.zones.size() + 1;; ++k) {
      zone.name = "zone" + std::to_string(k);
      if (!taken(zone.name)) break;
    }
  }
  zone.shape = std::string(shape);
  const auto fx = static_cast<float>(sx), fy = static_cast<float>(sy);
  if (shape == "circle") {
    zone.at = ZonePoint{fx, fy};
    const float dx = static_cast<float>(x - sx), dy = static_cast<float>(y - sy);
    // A click without a drag has distance 0 and still gets radius 1; a drag by 3 and 4 tiles gives
    // 5.
    zone.radius = std::max(1.0f, std::sqrt(dx * dx + dy * dy));
  } else if (shape == "rect") {
    zone.from = ZonePoint{static_cast<float>(std::min(sx, x)), static_cast<float>(std::min(sy, y))};
    zone.to = ZonePoint{static_cast<float>(std::max(sx, x)), static_cast<float>(std::max(sy, y))};
  } else if (shape == "line") {
    zone.from = ZonePoint{fx, fy};
    // Unlike the rectangle, whose corners are sorted, a line keeps the direction in which it was
    // dragged.
    zone.to = ZonePoint{static_cast<float>(x), static_cast<float>(y)};
  } else {
    zone.tiles = brush_tiles(m, x, y);
  }
  mission.zones.push_back(std::move(zone));
  m.selected_zone = mission.zones.size() - 1;
  m.zone_scroll = ~std::uint64_t{0};
  m.zone_name.clear();
}

void erase_zone_tiles(MapEdit& m, std::vector<ZoneDoc>& zones, std::int32_t x, std::int32_t y) {
  if (m.selected_zone >= zones.size()) return;
  ZoneDoc& zone = zones[m.selected_zone];
  if (zone.shape != "tiles" || !zone.tiles) return;
  const std::vector<EditTile> gone = brush_tiles(m, x, y);
  std::erase_if(*zone.tiles, [&](const EditTile& t) { return std::ranges::binary_search(gone, t); });
}

}  // namespace vt
