// The map editor's operations: the brush, painting, placing and erasing, zones, undo
// and redo, the flood fill, and the refusals that keep 3 x 3 places and fortresses
// whole inside the map.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/map_edit.h"
#include "mapgen/sample_world.h"
#include "savegame/doc_bounds.h"
#include "savegame/game_json.h"

namespace vt {
namespace {

// A bare world of plain floor inside a rock ring.
Game bare_world(std::uint64_t w, std::uint64_t h) {
  Game g;
  g.map.w = w;
  g.map.h = h;
  g.map.t.assign(w * h, Tile{.k = TileKind::Floor});
  g.map.core = {2, 2};
  return g;
}

// A 64 x 64 world whose inner tiles are plain unowned floor with a rock ring.
struct MapEditOps : ::testing::Test {
  // googletest builds a new fixture for each test, so the tool, brush, mirror and undo stacks a
  // test leaves in here don't reach the next one.
  MapEdit m;
  MapEditOps() {
    // The generated world only supplies a valid game of the right size. Its tiles are overwritten
    // and its lists emptied below, so a test that counts towers or traps starts from zero.
    Game g = generate_sample_world(SampleWorldOptions{.seed = 3, .width = 64, .height = 64});
    m = open_map_edit(std::move(g));
    for (std::int32_t y = 0; y < 64; ++y)
      for (std::int32_t x = 0; x < 64; ++x) {
        Tile& t = at(x, y);
        const bool ring = x == 0 || y == 0 || x == 63 || y == 63;
        // Resetting the whole tile first drops the generated owner, gold and reinforcement, which
        // setting the kind alone would leave behind.
        t = Tile{};
        t.k = ring ? TileKind::Rock : TileKind::Floor;
      }
    // These records live apart from the tiles and have to be cleared separately. The map's core
    // position is kept, although the tiles it points at are now plain floor.
    m.game.towers.clear();
    m.game.traps.clear();
    m.game.ents.clear();
    m.game.torches.clear();
    m.game.map.sky.clear();
  }
  // tile_index is given no width and works from the map size currently set, so this is right only
  // while that size is 64 x 64.
  Tile& at(std::int32_t x, std::int32_t y) { return m.game.map.t[tile_index(x, y)]; }
  // Changes category and item only. Owner, level, brush and mirror keep what the test last gave
  // them.
  void tool(MapToolCategory c, std::uint64_t item) {
    m.category = c;
    m.item = item;
  }
};

TEST_F(MapEditOps, BrushSquareMirrorAndRing) {
  // An even brush has no middle tile, so the extra one goes to the higher side: width 4 at 10
  // covers 9 to 12. The expected list runs x first, then y, which is the sorted order of the
  // pairs.
  m.brush = 4;
  std::vector<EditTile> expected;
  for (std::int32_t x = 9; x <= 12; ++x)
    for (std::int32_t y = 9; y <= 12; ++y) expected.emplace_back(x, y);
  EXPECT_EQ(brush_tiles(m, 10, 10), expected);

  // The square 9..12 reflects to 51..54, since 63 - 12 = 51 and 63 - 9 = 54. The four squares
  // don't overlap, which gives 4 * 16 = 64 tiles.
  m.mirror = 3;
  const std::vector<EditTile> all = brush_tiles(m, 10, 10);
  EXPECT_EQ(all.size(), 64u);
  EXPECT_TRUE(std::ranges::is_sorted(all));
  EXPECT_TRUE(std::ranges::binary_search(all, EditTile{53, 54}));  // 63 - 10, mirrored both ways
  EXPECT_TRUE(std::ranges::binary_search(all, EditTile{9, 51}));

  // A brush at the edge never reaches the ring, not even mirrored.
  m.mirror = 1;
  m.brush = 5;
  for (const auto& [x, y] : brush_tiles(m, 0, 0)) EXPECT_TRUE(x > 0 && y > 0 && x < 63 && y < 63);
  m.rect = true;
  // Both corners lie outside the map, so the rectangle is cut to 1..62 on each axis. Mirroring is
  // still on, so the exact count also shows that tiles reached twice are listed once.
  m.drag_start = EditTile{-5, -5};
  const std::vector<EditTile> whole = brush_tiles(m, 99, 99);
  EXPECT_EQ(whole.size(), 62u * 62u);
}

TEST_F(MapEditOps, PaintingTable) {
  // The owner column is an index into the tool's owner choices, not a Side: in these rows 0 gives
  // Player, 1 Hero, 2 Rival1 and 5 None. A kind that can't be owned ends as None whatever the
  // index.
  struct Case {
    const char* what;
    MapToolCategory category;
    std::uint64_t item, owner;
    TileKind before, after;
    Side owner_after;
    bool reinforced;
    std::int32_t gold;
  };
  const Case cases[] = {
      {"reinforced with no owner belongs to the player", MapToolCategory::Terrain, 2, 5, TileKind::Floor, TileKind::Earth, Side::Player, true, 0},
      {"earth is never owned", MapToolCategory::Terrain, 1, 0, TileKind::Floor, TileKind::Earth, Side::None, false, 0},
      {"gold vein", MapToolCategory::Terrain, 8, 0, TileKind::Floor, TileKind::Gold, Side::None, false, 1200},
      {"earth over a vein", MapToolCategory::Terrain, 1, 0, TileKind::Gold, TileKind::Earth, Side::None, false, 0},
      {"floor takes the owner", MapToolCategory::Terrain, 0, 1, TileKind::Earth, TileKind::Floor, Side::Hero, false, 0},
      {"core refuses paint", MapToolCategory::Terrain, 3, 0, TileKind::Core, TileKind::Core, Side::None, false, 0},
      {"portal refuses paint", MapToolCategory::Terrain, 3, 0, TileKind::Portal, TileKind::Portal, Side::None, false, 0},
      {"gate refuses rooms", MapToolCategory::Rooms, 1, 0, TileKind::Gate, TileKind::Gate, Side::None, false, 0},
      {"tower refuses rooms", MapToolCategory::Rooms, 1, 0, TileKind::Tower, TileKind::Tower, Side::None, false, 0},
      {"room on floor", MapToolCategory::Rooms, 1, 2, TileKind::Floor, TileKind::Treasury, Side::Rival1, false, 0},
      {"room on earth", MapToolCategory::Rooms, 2, 0, TileKind::Earth, TileKind::Earth, Side::None, false, 0},
      {"room on gold", MapToolCategory::Rooms, 2, 0, TileKind::Gold, TileKind::Gold, Side::None, false, 0},
      {"room on water", MapToolCategory::Rooms, 2, 0, TileKind::Water, TileKind::Water, Side::None, false, 0},
      {"room on steel", MapToolCategory::Rooms, 2, 0, TileKind::Steel, TileKind::Steel, Side::None, false, 0},
      {"rooms item 0 is floor", MapToolCategory::Rooms, 0, 0, TileKind::Lair, TileKind::Floor, Side::Player, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tile& t = at(20, 20);
    // The rows share one tile, so it is reset each time. Otherwise the owner or gold left by one
    // row would carry into a row whose paint is refused and which expects the defaults.
    t = Tile{};
    t.k = c.before;
    tool(c.category, c.item);
    m.owner = c.owner;
    paint_tile(m, 20, 20);
    EXPECT_EQ(t.k, c.after);
    EXPECT_EQ(t.o, c.owner_after);
    EXPECT_EQ(t.rf, c.reinforced);
    EXPECT_EQ(t.g, c.gold);
  }
}

TEST_F(MapEditOps, GrassMakesTheSkyListAndFloorClearsIt) {
  tool(MapToolCategory::Terrain, 15);
  paint_tile(m, 7, 5);
  // The list was empty, so the first grass tile has to size it for the whole map, 64 * 64 entries,
  // before its own entry can be set.
  ASSERT_EQ(m.game.map.sky.size(), m.game.map.t.size());
  EXPECT_EQ(std::ranges::count(m.game.map.sky, 1), 1);
  EXPECT_EQ(m.game.map.sky[tile_index(7, 5)], 1);
  tool(MapToolCategory::Terrain, 0);
  paint_tile(m, 7, 5);
  EXPECT_EQ(std::ranges::count(m.game.map.sky, 1), 0);
  // A plain kind on a map without a sky list leaves it empty.
  m.game.map.sky.clear();
  paint_tile(m, 8, 5);
  EXPECT_TRUE(m.game.map.sky.empty());
}

TEST_F(MapEditOps, TowersLevelsAndHitPoints) {
  tool(MapToolCategory::Towers, 1);  // Cannon
  // Levels outside 1 to 3 are brought to the nearest end: 0 becomes 1 and 7 becomes 3, and the hit
  // points follow the corrected level.
  m.level = 0;
  place_at(m, 10, 10);
  m.level = 7;
  place_at(m, 12, 10);
  ASSERT_EQ(m.game.towers.size(), 2u);
  EXPECT_EQ(m.game.towers[0].level, 1u);
  EXPECT_FLOAT_EQ(m.game.towers[0].hp, 450.0f);
  EXPECT_EQ(m.game.towers[1].level, 3u);
  EXPECT_FLOAT_EQ(m.game.towers[1].hp, 855.0f);
  EXPECT_EQ(at(12, 10).k, TileKind::Tower);
  EXPECT_EQ(m.game.towers[1].id + 0, m.game.towers[0].id + 1);
  // The kind is written directly to set up a refusal: the count checked below must stay at the two
  // towers already placed.
  at(14, 10).k = TileKind::Rock;
  place_at(m, 14, 10);
  EXPECT_EQ(m.game.towers.size(), 2u) << "no tower on solid ground";
}

TEST_F(MapEditOps, DoorsAndASecondTrap) {
  tool(MapToolCategory::Traps, 8);  // IronDoor
  place_at(m, 15, 15);
  ASSERT_EQ(m.game.traps.size(), 1u);
  // A door exists twice, as an entry in the trap list and as the kind of its tile. Erasing has to
  // take back both.
  EXPECT_EQ(at(15, 15).k, TileKind::Door);
  EXPECT_FLOAT_EQ(m.game.traps[0].hp, 1100.0f);
  EXPECT_EQ(m.game.traps[0].stage, TrapStage::Armed);
  // The tile is already taken by the door, so this placement adds nothing, while the same tool
  // works on the free tile beside it.
  tool(MapToolCategory::Traps, 0);
  place_at(m, 15, 15);
  EXPECT_EQ(m.game.traps.size(), 1u);
  place_at(m, 16, 15);
  ASSERT_EQ(m.game.traps.size(), 2u);
  EXPECT_FLOAT_EQ(m.game.traps[1].hp, 150.0f);
  tool(MapToolCategory::Erase, 0);
  place_at(m, 15, 15);
  EXPECT_EQ(at(15, 15).k, TileKind::Floor);
  EXPECT_EQ(m.game.traps.size(), 1u);
}

TEST_F(MapEditOps, PlacesRefusedOnTheOuterRing) {
  for (std::uint64_t item : {0u, 1u, 2u}) {
    SCOPED_TRACE(item);
    tool(MapToolCategory::Places, item);
    // Taken anew for each item, because the block placed at the end of the previous round has
    // changed the world.
    const std::string before = game_to_json(m.game);
    // One tile on each side of the map. A 3 x 3 block centred there would reach -1 or 64.
    for (const EditTile& t : {EditTile{0, 10}, EditTile{10, 0}, EditTile{63, 10}, EditTile{10, 63}}) place_at(m, t.first, t.second);
    EXPECT_TRUE(game_to_json(m.game) == before);
    place_at(m, 1, 1);  // the whole block fits: corner (0, 0)
    EXPECT_EQ(at(0, 0).k, item == 0 ? TileKind::Core : item == 1 ? TileKind::Portal : TileKind::Gate);
  }
  // The gate was the last item placed. Its position is stored as the block's low corner, so a
  // click at (1, 1) gives (0, 0).
  EXPECT_EQ(m.game.map.gate, (TilePos{0, 0}));
  EXPECT_FLOAT_EQ(m.game.gate_hp, 3000.0f);
}

TEST_F(MapEditOps, CoreMovesAndClearsItsGround) {
  tool(MapToolCategory::Places, 0);
  // The new core covers 29 to 31, so this rock lies outside it, two tiles from its edge. It shows
  // that the ground around the core is cleared and given to the player too.
  at(30, 27).k = TileKind::Rock;
  const TilePos old = m.game.map.core;
  place_at(m, 30, 30);
  EXPECT_EQ(m.game.map.core, (TilePos{29, 29}));
  EXPECT_EQ(at(30, 30).k, TileKind::Core);
  EXPECT_EQ(at(30, 27).k, TileKind::Floor);
  EXPECT_EQ(at(30, 27).o, Side::Player);
  // The old centre is checked only when its column is well clear of the new block, which could
  // otherwise cover it.
  if (old.x + 1 < 27 || old.x > 33) {
    EXPECT_NE(at(old.x + 1, old.y + 1).k, TileKind::Core);
  }
}

TEST_F(MapEditOps, FortsKeepOffTheEdgesAndSmallMapsRefuse) {
  tool(MapToolCategory::Forts, 2);  // a rival master
  place_at(m, 2, 2);
  ASSERT_EQ(m.game.rivals.size(), 1u);
  // The click at 2 is moved to 10, and the core is stored by its low corner, one less: 9.
  EXPECT_EQ(m.game.rivals[0].core, (TilePos{9, 9})) << "the centre clamped to 10";

  // A map below 20 tiles on a side has room for neither a rival nor a fortress.
  MapEdit s = open_map_edit(bare_world(18, 40));
  for (std::uint64_t item : {0u, 2u}) {
    s.category = MapToolCategory::Forts;
    s.item = item;
    // Comparing the whole saved game catches any side effect of a refused placement, not just an
    // added fortress.
    const std::string before = game_to_json(s.game);
    place_at(s, 9, 20);
    EXPECT_TRUE(game_to_json(s.game) == before);
  }
  // A fortress wider than the map leaves room for refuses; level 3 needs 21 x 19 plus 6.
  MapEdit n = open_map_edit(bare_world(26, 40));
  n.category = MapToolCategory::Forts;
  n.item = 0;
  // Level 3 needs 21 + 6 = 27 tiles across and the map has 26. Level 1 needs 17 + 6 = 23 and goes
  // in.
  n.level = 3;
  const std::string before = game_to_json(n.game);
  place_at(n, 13, 20);
  EXPECT_TRUE(game_to_json(n.game) == before);
  n.level = 1;  // 17 wide: fits
  place_at(n, 13, 20);
  EXPECT_FALSE(game_to_json(n.game) == before);
}

ZoneDoc named_zone(const char* name) {
  ZoneDoc z;
  z.name = name;
  return z;
}

TEST_F(MapEditOps, ZoneNamesAndShapes) {
  MissionDoc mission;
  for (const char* name : {"zone1", "zone2", "gate"}) mission.zones.push_back(named_zone(name));
  m.zone_shape = 1;
  // With no name typed, numbering starts at the zone count plus one, so three zones lead to zone4
  // even though zone3 is free. A drag that starts and ends on one tile still gets radius 1.
  add_zone(m, mission, 5, 5, 5, 5);
  EXPECT_EQ(mission.zones.back().name, "zone4");
  EXPECT_EQ(mission.zones.back().radius, 1.0f);
  EXPECT_EQ(m.selected_zone, 3u);
  EXPECT_EQ(m.zone_scroll, ~std::uint64_t{0});

  MissionDoc two;
  two.zones = {named_zone("zone1"), named_zone("zone3")};
  m.zone_shape = 0;
  m.zone_name = "  zone1 ";
  // The typed name is trimmed to zone1, which is taken, so a numbered one is used: two zones
  // suggest zone3, also taken, then zone4. The drag's corners are sorted per axis, so (9, 4) and
  // (2, 8) become (2, 4) and (9, 8).
  add_zone(m, two, 9, 4, 2, 8);
  EXPECT_EQ(two.zones.back().name, "zone4");
  EXPECT_EQ(two.zones.back().from, (ZonePoint{2.0f, 4.0f}));
  EXPECT_EQ(two.zones.back().to, (ZonePoint{9.0f, 8.0f}));
  EXPECT_TRUE(m.zone_name.empty());

  // Tiles: a taken name stays, and strokes on the selected tiles zone add only new tiles.
  m.zone_shape = 2;
  m.zone_name = "zone1";
  add_zone(m, two, 10, 10, 10, 10);
  EXPECT_EQ(two.zones.back().name, "zone1");
  m.brush = 2;
  // The square 10..11 adds three tiles to the one present, and the square 11..12 adds three more
  // because (11, 11) is shared: 1 + 3 + 3 = 7. Both strokes extend the selected zone, so the zone
  // count stays at 4.
  add_zone(m, two, 10, 10, 10, 10);
  add_zone(m, two, 11, 11, 11, 11);
  EXPECT_EQ(two.zones.size(), 4u);
  EXPECT_EQ(two.zones.back().tiles->size(), 7u);  // (10,10), then the squares at 10 and 11
  // The eraser uses the brush as well, so width 1 takes away a single tile.
  m.brush = 1;
  erase_zone_tiles(m, two.zones, 11, 11);
  EXPECT_EQ(two.zones.back().tiles->size(), 6u);
}

// No zone past the table of bounds: the document would not open again.
TEST_F(MapEditOps, AddsNoZonePastTheBound) {
  const std::size_t max = doc_bound("zones")->max;
  // One below the bound accepts the new zone and at the bound it is refused, so both rounds end at
  // the same count.
  for (const std::size_t n : {max - 1, max}) {
    MissionDoc mission;
    mission.zones.assign(n, named_zone("z"));
    m.zone_shape = 1;
    add_zone(m, mission, 5, 5, 5, 5);
    EXPECT_EQ(mission.zones.size(), max) << n;
  }
}

TEST_F(MapEditOps, UndoRedoGiveTheWorldBackExactly) {
  const std::string start = game_to_json(m.game);
  undo_map(m);
  redo_map(m);
  EXPECT_TRUE(game_to_json(m.game) == start) << "empty stacks change nothing";
  EXPECT_TRUE(m.undo.empty() && m.redo.empty());

  // The snapshot has to be taken before the change, since undo returns to the state saved here.
  push_undo(m);
  tool(MapToolCategory::Towers, 0);
  place_at(m, 20, 20);
  const std::string placed = game_to_json(m.game);
  undo_map(m);
  EXPECT_TRUE(game_to_json(m.game) == start);
  redo_map(m);
  EXPECT_TRUE(game_to_json(m.game) == placed);
  push_undo(m);
  EXPECT_TRUE(m.redo.empty());
}

TEST_F(MapEditOps, UndoKeepsTheNewestSnapshotUnderTheLimit) {
  // The two halves already fill the limit, so the new snapshot pushes the total over it and the
  // oldest, 'a', is dropped.
  m.undo = {std::string(UNDO_BYTES / 2, 'a'), std::string(UNDO_BYTES / 2, 'b')};
  push_undo(m);
  ASSERT_EQ(m.undo.size(), 2u);
  EXPECT_EQ(m.undo.front()[0], 'b');
  // A single snapshot over the limit stays.
  m.undo = {};
  push_undo(m);
  EXPECT_EQ(m.undo.size(), 1u);
}

TEST_F(MapEditOps, FillStopsAtTheLimitSparesTheRingAndUsesTheBrush) {
  Game big = generate_sample_world(SampleWorldOptions{.seed = 3, .width = 160, .height = 160});
  MapEdit b = open_map_edit(std::move(big));
  // The outer ring is floor too, so the fill can't be stopped there by a different kind. The
  // inside has 158 * 158 = 24964 tiles, more than the limit of 20000.
  for (Tile& t : b.game.map.t) t = Tile{.k = TileKind::Floor};
  b.category = MapToolCategory::Terrain;
  b.item = 4;  // water
  fill_area(b, 80, 80);
  EXPECT_EQ(std::ranges::count_if(b.game.map.t, [](const Tile& t) { return t.k == TileKind::Water; }), 20000);
  for (std::int32_t i = 0; i < 160; ++i) {
    EXPECT_EQ(b.game.map.t[tile_index(i, 0)].k, TileKind::Floor);
    EXPECT_EQ(b.game.map.t[tile_index(0, i)].k, TileKind::Floor);
    EXPECT_EQ(b.game.map.t[tile_index(i, 159)].k, TileKind::Floor);
  }
  // Opening the larger map changed the size tile_index works from. Without this, (62, 62) would
  // give 62 * 160 + 62 = 9982, far past the 4096 tiles of the fixture's map.
  set_map_size(64, 64);
  // Brush 3: the one-tile pocket is painted with the square around it.
  for (std::int32_t y = 1; y < 63; ++y)
    for (std::int32_t x = 1; x < 63; ++x) at(x, y).k = TileKind::Rock;
  at(20, 20).k = TileKind::Floor;
  tool(MapToolCategory::Terrain, 5);  // lava
  m.brush = 3;
  fill_area(m, 20, 20);
  // The fill itself finds only the pocket, but the brush paints over the rock around it: 3 * 3 =
  // 9.
  EXPECT_EQ(std::ranges::count_if(m.game.map.t, [](const Tile& t) { return t.k == TileKind::Lava; }), 9);
}

}  // namespace
}  // namespace vt
