// The hover lines about the unit or tile under the pointer, on small pocket worlds:
// each case sets the world up and lists the lines it must give, keys resolved in English.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../game/game_fixture.h"
#include "economy/names.h"
#include "i18n/i18n.h"
#include "ui/hover_info.h"

namespace vt {
namespace {

using testing::place_unit;

// Keeps the text and drops the colours, so a case compares wording and order; the colours have
// tests of their own below.
std::vector<std::string> texts(const std::vector<HoverLine>& lines) {
  std::vector<std::string> out;
  for (const HoverLine& l : lines) out.push_back(l.text);
  return out;
}

// Exact float comparison is enough here, because a line's colour is a constant that is passed
// through and not computed.
bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

constexpr Color GOLD{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Color RED{0.95f, 0.3f, 0.3f, 1.0f};
constexpr Color GREEN{0.45f, 0.9f, 0.45f, 1.0f};

// The game member is built before the constructor body picks English. That order does no harm,
// since the expected strings are resolved later, inside the test bodies.
class UiHoverInfo : public ::testing::Test {
 protected:
  UiHoverInfo() { choose_language("en"); }
  Game game = new_game(testing::pocket_map(), 5);
  Tile& tile(std::int32_t x, std::int32_t y) { return game.map.t[tile_index(x, y)]; }
  // Passes a tile together with the unit, so the unit cases also show that no tile lines get mixed
  // in.
  std::vector<HoverLine> unit_info(std::size_t u) { return draw_hover_info(game, u, TilePos{26, 26}); }
  // Leaves the unit empty, which is what lets the tile be described at all.
  std::vector<HoverLine> tile_info(std::int32_t x, std::int32_t y) { return draw_hover_info(game, std::nullopt, TilePos{x, y}); }
};

// The expected lines are a function of the unit because level and health are known only after
// set_up has placed and altered it.
struct UnitCase {
  const char* what;
  std::function<std::size_t(Game&)> set_up;  // returns the unit's index
  std::function<std::vector<std::string>(const Ent&)> lines;
};

std::string level_line(const Ent& u, const char* kind_key) { return tr_args("info.level", {tr(kind_key), std::to_string(u.level)}); }
// Takes the rank number itself and not the unit, so a case spells out which rank a level must
// give, such as 10 for level 12.
std::string rank_line(int k) { return tr_args("info.rank", {tr("rank." + std::to_string(k))}); }
// Health is floored at zero and then cut to a whole number: -4.0 reads as 0 and 999.9 would read
// as 999. The maximum is cut the same way but has no floor.
std::string hp_line(const Ent& u) {
  return tr_args("info.hp", {std::to_string(static_cast<int>(std::max<float>(u.hp, 0.0f))), std::to_string(static_cast<int>(u.max_hp))});
}

TEST_F(UiHoverInfo, UnitLines) {
  const UnitCase cases[] = {
      {"an unnamed own creature: level first, then needs, mood and wage",
       [](Game& g) {
         // The reference is taken after place_unit, since adding a unit can move the elements of
         // ents. Name 0 means there is no name line, so the level comes first. Energy 0.505 must
         // read as 51, which pins rounding to nearest, while hunger 0.3 must read as 15 and so is
         // not a plain percentage.
         const std::size_t i = place_unit(g, CreatureKind::Ogre, false, 26.5f, 26.5f, 0, 3);
         Ent& u = g.ents[i];
         u.name = 0;
         u.energy = 0.505f;
         u.hunger = 0.3f;
         u.happy = 0.5f;
         return i;
       },
       [](const Ent& u) {
         return std::vector<std::string>{level_line(u, "unit.ogre"), rank_line(3), hp_line(u), tr("job.none"),
                                         tr_args("info.needs", {"51", "15"}), tr_args("info.mood", {tr("mood.grumpy")}),
                                         tr_args("info.wage", {"180"})};
       }},
      {"a named level-12 hero guarding",
       [](Game& g) {
         // A non-zero name puts the name line in front of the level line. Level 12 must give rank
         // 10, so the rank stops rising before the level does. The guard flag changes two lines at
         // once: the job and the closing line, which would otherwise call the hero an intruder.
         const std::size_t i = place_unit(g, CreatureKind::Knight, true, 26.5f, 26.5f, 1, 12);
         g.ents[i].name = 4242;
         g.ents[i].guard = true;
         return i;
       },
       [](const Ent& u) {
         return std::vector<std::string>{unit_name(u.kind, u.name, u.level), level_line(u, "unit.knight"), rank_line(10), hp_line(u),
                                         tr("job.guard"), tr("info.guard")};
       }},
      {"level 0 ranks as 1",
       [](Game& g) {
         // The level is overwritten after placing, to reach a value below the lowest rank. The
         // level line still shows the raw 0, while the rank is raised to 1 so that its key exists.
         const std::size_t i = place_unit(g, CreatureKind::Knight, true, 26.5f, 26.5f, 1, 1);
         g.ents[i].level = 0;
         g.ents[i].name = 0;
         return i;
       },
       [](const Ent& u) {
         return std::vector<std::string>{level_line(u, "unit.knight"), rank_line(1), hp_line(u), tr("job.none"), tr("info.intruder")};
       }},
      {"a captured hero stops after its state",
       [](Game& g) {
         // The captive state takes the place of both the job and the intruder line. The negative
         // health checks the floor in the same case: the line must start at 0, not -4.
         const std::size_t i = place_unit(g, CreatureKind::Archer, true, 26.5f, 26.5f, 1, 2);
         g.ents[i].name = 0;
         g.ents[i].captive = 3;
         g.ents[i].hp = -4.0f;
         return i;
       },
       [](const Ent& u) {
         return std::vector<std::string>{level_line(u, "unit.archer"), rank_line(2), hp_line(u), tr("info.tortured")};
       }},
      {"a neutral dwarf with gear",
       [](Game& g) {
         // Gear 9 must read as the text of gear.3. The side given here, 6, is what adds the
         // neutral line after the general dwarf line.
         const std::size_t i = place_unit(g, CreatureKind::Dwarf, false, 26.5f, 26.5f, 6, 1);
         g.ents[i].name = 0;
         g.ents[i].gear = 9;
         return i;
       },
       [](const Ent& u) {
         return std::vector<std::string>{level_line(u, "unit.dwarf"), rank_line(1), hp_line(u), tr("gear.3"), tr("info.dwarf"),
                                         tr("info.dwarf_neutral")};
       }},
      {"an own worker shows only what it carries",
       [](Game& g) {
         // Sleep together with moving gives the text for walking to bed, not for sleeping. The
         // side is 0 as for the ogre above, yet no needs, mood or wage may follow for a worker.
         const std::size_t i = place_unit(g, CreatureKind::Worker, false, 26.5f, 26.5f, 0, 1);
         g.ents[i].name = 0;
         g.ents[i].carry = 30;
         g.ents[i].job = Job::of(JobKind::Sleep);
         g.ents[i].moving = true;
         return i;
       },
       [](const Ent& u) {
         return std::vector<std::string>{level_line(u, "unit.worker"), rank_line(1), hp_line(u), tr("job.sleep_go"),
                                         tr_args("info.carries", {"30"})};
       }},
      {"another side's creature shows no needs",
       [](Game& g) {
         // Sleep differs by moving, and here the attack text is asked for with working set. The
         // side is not 0, so the list must end at the job, with no needs, mood or wage.
         const std::size_t i = place_unit(g, CreatureKind::Spider, false, 26.5f, 26.5f, 2, 1);
         g.ents[i].name = 0;
         g.ents[i].side = 2;
         g.ents[i].job = Job::of(JobKind::AttackCore);
         g.ents[i].working = true;
         return i;
       },
       [](const Ent& u) {
         return std::vector<std::string>{level_line(u, "unit.spider"), rank_line(1), hp_line(u), tr("job.core_attack")};
       }},
  };
  for (const UnitCase& c : cases) {
    // The same game serves all the cases, so the units of the previous case are removed first. The
    // index from set_up stays valid until the next clear.
    game.ents.clear();
    const std::size_t i = c.set_up(game);
    EXPECT_EQ(texts(unit_info(i)), c.lines(game.ents[i])) << c.what;
  }
}

// A captive with a name gives five lines: name, level, rank, health and state. Rank, at index 2,
// is the one whose colour is not checked.
TEST_F(UiHoverInfo, LineColoursOfAUnit) {
  const std::size_t i = place_unit(game, CreatureKind::Archer, true, 26.5f, 26.5f, 1, 2);
  game.ents[i].name = 77;
  game.ents[i].captive = 1;
  const std::vector<HoverLine> lines = unit_info(i);
  // Stops the test here if the count is off, because the indexing below would read past the end of
  // a shorter list.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(same(lines[0].colour, GOLD));                         // name
  EXPECT_TRUE(same(lines[1].colour, Color{0.5f, 0.75f, 1.0f, 1.0f}));  // a hero's level line
  EXPECT_TRUE(same(lines[3].colour, GREEN));                        // health
  EXPECT_TRUE(same(lines[4].colour, RED));                          // captive state
}

TEST_F(UiHoverInfo, TraderShowsItsOffer) {
  const std::size_t i = place_unit(game, CreatureKind::Trader, false, 26.5f, 26.5f);
  // The visit is tied to the unit by its id. The time left is rounded up, so 12.2 reads as 13 and
  // a visit still running does not show 0. A trader gets no level, rank or health line.
  game.trading.here = TraderVisit{game.ents[i].id, 1, 12.2f};
  EXPECT_EQ(texts(unit_info(i)), (std::vector<std::string>{tr("unit.trader"), tr_args("trader.info", {tr("trader.wyrm"), "1200"}),
                                                           tr_args("trader.left", {"13"})}));
  // A damaged save's offer past the table: the name line alone.
  game.trading.here->offer = 5;
  EXPECT_EQ(texts(unit_info(i)), std::vector<std::string>{tr("unit.trader")});
  game.trading.here->offer = 255;
  EXPECT_EQ(texts(unit_info(i)), std::vector<std::string>{tr("unit.trader")});
}

// Here the expected lines are plain strings, since they follow from the values written in set_up
// and nothing has to be read back from the game.
struct TileCase {
  const char* what;
  std::function<void(Game&)> set_up;
  std::vector<std::string> lines;
};

TEST_F(UiHoverInfo, TileLines) {
  // Works on the game it is handed, so a set-up changes just the world that the loop passes to it.
  const auto at = [](Game& g, std::int32_t x, std::int32_t y) -> Tile& { return g.map.t[tile_index(x, y)]; };
  const std::string floor_owned = tr("owner.player");
  const TileCase cases[] = {
      {"claimed floor", [&](Game& g) { at(g, 26, 26).o = Side::Player; }, {tr("tile.floor"), floor_owned}},
      {"unexplored, marked",
       [&](Game& g) {
         // The pocket map is 64 by 64, and both layers hold one entry per tile. The dig mark is
         // still shown on a tile whose kind is kept back.
         g.map.explored.assign(64 * 64, 0);
         at(g, 26, 26).m = true;
       },
       {tr("tile.unexplored"), tr("tile.marked")}},
      {"unexplored but visible is described",
       [&](Game& g) {
         // Clearing the explored layer alone would give the unexplored line; current sight
         // overrides it, and the floor and its owner are named again.
         g.map.explored.assign(64 * 64, 0);
         g.map.visible.assign(64 * 64, 1);
       },
       {tr("tile.floor"), tr("owner.none")}},
      {"a trap hides the room and the dig mark",
       [&](Game& g) {
         // The tile has a room kind and a mark so that both have something to hide. Progress 37.5
         // must read as 50 percent, so it is measured against a full value of 75.
         at(g, 26, 26).k = TileKind::Library;
         at(g, 26, 26).m = true;
         g.traps.push_back(Trap{.kind = TrapKind::Fire, .tile = tile_index(26, 26), .progress = 37.5f});
       },
       {tr("trap.fire"), tr_args("trap.ordered", {"50"})}},
      {"an armed door with its lock",
       [&](Game& g) {
         // Health 999.9 must read as 999: it is cut, not rounded, so a damaged door does not look
         // healthier than it is. The lock has a line of its own after it.
         g.traps.push_back(Trap{.kind = TrapKind::IronDoor, .tile = tile_index(26, 26), .stage = TrapStage::Armed, .hp = 999.9f,
                                .locked = true});
       },
       {tr("trap.door_iron"), tr_args("info.hp", {"999", "1100"}), tr("trap.locked")}},
      {"a memorial hides the dig mark",
       [&](Game& g) {
         at(g, 26, 26).m = true;
         g.memorials.push_back(Memorial{tile_index(26, 26), CreatureKind::Ogre, 99, 11});
       },
       {tr("tile.memorial"), tr_args("tile.memorial_info", {unit_name(CreatureKind::Ogre, 99, 11), tr("unit.ogre"), "11"})}},
      {"five torture tiles hold two cells",
       [&](Game& g) {
         // The map gets a single torture tile, so the room's size is given through counts. Five
         // tiles make two cells, the odd one adding none. Captive values 1 and 3 both count as
         // prisoners and 0 does not, which gives 2 of 2. Using ents.back() relies on place_unit
         // appending.
         at(g, 26, 26).k = TileKind::Torture;
         g.counts[5] = 5;
         for (std::uint8_t captive : {1, 3, 0}) {
           place_unit(g, CreatureKind::Knight, true, 27.5f, 27.5f, 1);
           g.ents.back().captive = captive;
         }
       },
       {tr("room.torture"), tr_args("info.prison", {"2", "2"})}},
      {"a cannon at level 3",
       [&](Game& g) {
         // Level 3 is the top, so no upgrade line follows the stats.
         at(g, 26, 26).k = TileKind::Tower;
         g.towers.push_back(Tower{.kind = TowerKind::Cannon, .tile = tile_index(26, 26), .level = 3, .hp = 600.0f});
       },
       {tr_args("info.tower", {tr("tower.cannon"), "3"}), tr_args("info.hp", {"600", "855"}), tr_args("info.tower_stats", {"70", "10.0"})}},
      {"a cannon at level 2",
       [&](Game& g) {
         at(g, 26, 26).k = TileKind::Tower;
         g.towers.push_back(Tower{.kind = TowerKind::Cannon, .tile = tile_index(26, 26), .level = 2, .hp = 630.0f});
       },
       {tr_args("info.tower", {tr("tower.cannon"), "2"}), tr_args("info.hp", {"630", "630"}), tr_args("info.tower_stats", {"48", "9.2"}),
        tr_args("info.tower_upgrade", {"500"})}},
      {"a tower of level 0 from a save counts as the top level",
       [&](Game& g) {
         // Health and stats come from the top level, 855 and 70, but the title keeps the stored 0.
         // An upgrade line still appears, unlike at level 3, because the stored level is below the
         // top.
         at(g, 26, 26).k = TileKind::Tower;
         g.towers.push_back(Tower{.kind = TowerKind::Cannon, .tile = tile_index(26, 26), .level = 0, .hp = 10.0f});
       },
       {tr_args("info.tower", {tr("tower.cannon"), "0"}), tr_args("info.hp", {"10", "855"}), tr_args("info.tower_stats", {"70", "10.0"}),
        tr_args("info.tower_upgrade", {"450"})}},
      {"a drawbridge raised by itself, burning and worn",
       [&](Game& g) {
         // The whole tile is replaced, so nothing from the pocket map remains. State 3 gives the
         // text for raised by itself. Burning and wear are looked up by tile in bridgework; wear
         // 0.356 is cut to 35 percent.
         at(g, 26, 26) = Tile{.k = TileKind::Drawbridge, .o = Side::Player, .rs = 3};
         g.bridgework.burning.push_back({tile_index(26, 26), 2.0f});
         g.bridgework.wear.push_back({tile_index(26, 26), 0.356f});
       },
       {tr("tile.drawbridge"), floor_owned, tr("tile.drawbridge_auto_up"), tr("tile.bridge_burning"), tr_args("tile.bridge_worn", {"35"})}},
      {"a growing mushroom",
       [&](Game& g) { at(g, 26, 26) = Tile{.k = TileKind::Mushroom, .f = 0.25f}; },
       {tr("tile.mushroom"), tr_args("tile.mushroom_growing", {"75"})}},
      {"a grown mushroom",
       [&](Game& g) { at(g, 26, 26) = Tile{.k = TileKind::Mushroom, .f = 0.0f}; },
       {tr("tile.mushroom"), tr("tile.mushroom_grown"), tr_args("tile.plant_info", {"4"})}},
      {"a mushroom with a broken timer",
       [&](Game& g) { at(g, 26, 26) = Tile{.k = TileKind::Mushroom, .f = std::nanf("")}; },
       {tr("tile.mushroom"), tr_args("tile.mushroom_growing", {"100"})}},
      {"a treasury holding rubies",
       [&](Game& g) { at(g, 26, 26) = Tile{.k = TileKind::Treasury, .g = 120, .rs = 6}; },
       {tr("room.treasury"), tr_args("treasury.content", {"120", tr("res.ruby")})}},
      {"cooling obsidian, marked",
       [&](Game& g) {
         // The 3.2 left is rounded up to 4, and the dig mark comes after the tile's own lines.
         at(g, 26, 26) = Tile{.k = TileKind::Obsidian, .m = true};
         g.bridgework.cooled.push_back({tile_index(26, 26), 3.2f});
       },
       {tr("tile.obsidian"), tr_args("tile.obsidian_info", {"4"}), tr("tile.marked")}},
      {"a lair: free beds and arrivals on lines of their own, each fits the box",
       [&](Game& g) { at(g, 26, 26) = Tile{.k = TileKind::Lair, .o = Side::Player}; },
       {tr("room.lair"), tr("lair.free"), tr_args("lair.beds", {"0"}), tr_args("lair.arrivals", {"33"})}},
      {"a kind past the list says nothing of its own",
       [&](Game& g) { at(g, 26, 26) = Tile{.k = static_cast<TileKind>(200), .m = true}; },
       {tr("tile.marked")}},
  };
  for (const TileCase& c : cases) {
    // A fresh world for each case, because the set-ups also change tiles, traps, towers, counts
    // and bridgework, which clearing the units would not undo.
    game = new_game(testing::pocket_map(), 5);
    game.ents.clear();
    c.set_up(game);
    EXPECT_EQ(texts(tile_info(26, 26)), c.lines) << c.what;
  }
}

TEST_F(UiHoverInfo, UnitHidesTheTileAndNothingGivesNothing) {
  const std::size_t i = place_unit(game, CreatureKind::Bat, false, 26.5f, 26.5f, 3);
  game.ents[i].name = 0;
  EXPECT_EQ(unit_info(i).front().text, tr_args("info.level", {tr("unit.bat"), "1"}));
  EXPECT_TRUE(draw_hover_info(game, std::nullopt, std::nullopt).empty());
  // One step outside on either axis: -1 is left of the map and 64 is one past the last row. Both
  // must give an empty list without reading a tile.
  EXPECT_TRUE(tile_info(-1, 5).empty());
  EXPECT_TRUE(tile_info(5, 64).empty());
}

TEST_F(UiHoverInfo, ColoursOfStates) {
  tile(26, 26) = Tile{.k = TileKind::Obsidian};
  game.bridgework.cooled.push_back({tile_index(26, 26), 7.0f});
  // The state line is the last one in these set-ups, so back() picks it out whatever stands above
  // it.
  EXPECT_TRUE(same(tile_info(26, 26).back().colour, Color{0.6f, 0.56f, 0.5f, 1.0f}));
  game.traps.push_back(Trap{.kind = TrapKind::Spikes, .tile = tile_index(26, 26), .stage = TrapStage::Armed});
  EXPECT_TRUE(same(tile_info(26, 26).back().colour, GREEN));
  game.traps.back().stage = static_cast<TrapStage>(4);  // past armed: described as armed, in gold
  EXPECT_EQ(tile_info(26, 26).back().text, tr("trap.armed"));
  EXPECT_TRUE(same(tile_info(26, 26).back().colour, GOLD));
}

// The flag says whether a tile kind is a room and the code gives its place in ROOM_TILE_KINDS. The
// flag is needed because code 0 is also a real room: kind 4 gives 1 and 0, a kind that is no room
// gives 0 and 0.
TEST(UiTileInfoCodes, RoomKindsAndTheirNumbers) {
  struct Case {
    std::uint8_t kind, flag, code;
  };
  const Case cases[] = {{0, 0, 0},  {3, 0, 0},  {4, 1, 0},   {5, 1, 1},   {8, 1, 4},   {9, 0, 0},   {12, 1, 5},
                        {14, 1, 6}, {23, 1, 7}, {27, 1, 8},  {29, 1, 9},  {31, 1, 11}, {33, 1, 13}, {34, 0, 0},
                        {38, 0, 0}, {255, 0, 0}};
  for (const Case& c : cases) {
    const auto [flag, code] = tile_info_codes(c.kind);
    // The kind is widened to int because a std::uint8_t would be printed as a character.
    EXPECT_EQ(flag, c.flag) << int{c.kind};
    EXPECT_EQ(code, c.code) << int{c.kind};
  }
  // Checks the other direction: going through the table itself, each room must map back to its own
  // index, so a reordered table cannot drift from the codes.
  for (std::size_t room = 0; room < ROOM_TILE_KINDS.size(); ++room)
    EXPECT_EQ(tile_info_codes(static_cast<std::uint8_t>(ROOM_TILE_KINDS[room])), (std::pair<std::uint8_t, std::uint8_t>{1, room}));
}

}  // namespace
}  // namespace vt
