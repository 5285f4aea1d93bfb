// The table of bounds: every list a save holds has a row (the saved-members test asks it
// for every list member it walks); the Load refuses one entry past any row with a short
// reason naming the list and the right bound; each row's longest entry is what the game
// can write; a world with every list play grows at its bound, every unit at its longest,
// writes a save within the room the Load counted for it when it was empty; that room
// never rises as play fills the world; and the largest world save the table allows fits
// what the reader takes.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "economy/bridges.h"
#include "economy/spells.h"
#include "economy/traps.h"
#include "game/build.h"
#include "game/fallen.h"
#include "game/rules.h"
#include "game/simrun.h"
#include "game/torches.h"
#include "json/reader.h"
#include "map/map_fixture.h"
#include "savegame/bounds.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"
#include "savegame/save_room.h"
#include "savegame/thread_values.h"
#include "script/scripts_file.h"

namespace vt {
namespace bounds_test {  // named: its helpers stay apart from other test files' in a batch

constexpr float F = -FLT_MIN;  // a float at its longest text, -1.17549435e-38
constexpr std::uint32_t U32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t U64 = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t TILE = 65535;  // a tile of the largest map at its longest
constexpr CreatureKind LONG_KIND = CreatureKind::Chainbreaker;

// Sets one list of the world to n entries, each at its longest; a list kept per unit,
// roller, side, trigger or thread is set in the first of them.
using Fill = std::function<void(Game&, std::size_t)>;

template <class T>
Fill of(std::vector<T> Game::*list, T entry) {
  return [list, entry](Game& g, std::size_t n) { (g.*list).assign(n, entry); };
}
template <class T>
Fill of_script(std::vector<T> ScriptState::*list, T entry) {
  return [list, entry](Game& g, std::size_t n) { ((*g.script).*list).assign(n, entry); };
}
template <class T>
Fill of_master(std::vector<T> MasterState::*list, T entry) {
  return [list, entry](Game& g, std::size_t n) { (g.masters.at(0).*list).assign(n, entry); };
}

const Fallen LONG_FALLEN{LONG_KIND, U32, U32, U32, 255, F, U64};
const Tower LONG_TOWER{U32, TowerKind::Cannon, TILE, U32, F, F, F, F, false, false};
const Trap LONG_TRAP{U32, TrapKind::MagicDoor, TILE, TrapStage::Armed, TILE, F, F, F, false, U32, F, F, false, false,
                     5};
const Roller LONG_ROLLER{F, F, F, F, F, {}, 5};
const Income LONG_INCOME{F, 255, TILE};
Tower small_tower() { return Tower{9, TowerKind::Arrow, 5, 1, 100.0f, 0.0f, 0.0f, 0.0f, false, false}; }

// One fill for every row of the table, in its order.
const std::vector<std::pair<std::string_view, Fill>>& fills() {
  static const std::vector<std::pair<std::string_view, Fill>> rows = {
      {"ents", [](Game& g, std::size_t n) { g.ents.resize(n, g.ents.front()); }},
      {"ents.path", [](Game& g, std::size_t n) { g.ents.at(0).path.assign(n, TILE); }},
      {"ents.patrol", [](Game& g, std::size_t n) { g.ents.at(0).patrol.assign(n, TilePos{255, 255}); }},
      {"hand", of(&Game::hand, U32)},
      {"gear_stock", of<std::uint16_t>(&Game::gear_stock, 65535)},
      {"room_level", of<std::uint8_t>(&Game::room_level, 255)},
      {"torches", of(&Game::torches, Torch{TILE, 3, false})},
      {"towers", of(&Game::towers, LONG_TOWER)},
      {"entry_history", of(&Game::entry_history, TilePos{255, 255})},
      {"planned_entries", of(&Game::planned_entries, TilePos{255, 255})},
      {"objective", [](Game& g, std::size_t n) { g.objective = std::string(n, 'o'); }},
      {"rivals", of(&Game::rivals, Rival{4, {255, 255}, F, true, -2147483647, F, F, F, 255, F, F, F, true, F, 255,
                                         true})},
      {"traps", of(&Game::traps, LONG_TRAP)},
      {"rollers", of(&Game::rollers, LONG_ROLLER)},
      {"rollers.hit", [](Game& g, std::size_t n) { g.rollers.assign(1, LONG_ROLLER), g.rollers[0].hit.assign(n, U32); }},
      {"clouds", of(&Game::clouds, Cloud{F, F, F, 5})},
      {"known", of(&Game::known, false)},
      {"researchable", of(&Game::researchable, false)},
      {"reveals", of(&Game::reveals, std::array<float, 3>{F, F, F})},
      {"graves", of(&Game::graves, Grave{TILE, F, false})},
      {"dwarf_caves", of(&Game::dwarf_caves, DwarfCave{{255, 255}, U32})},
      {"bridgework.burning", [](Game& g, std::size_t n) { g.bridgework.burning.assign(n, {TILE, F}); }},
      {"bridgework.wear", [](Game& g, std::size_t n) { g.bridgework.wear.assign(n, {TILE, F}); }},
      {"bridgework.cooled", [](Game& g, std::size_t n) { g.bridgework.cooled.assign(n, {TILE, F}); }},
      {"memorials", of(&Game::memorials, Memorial{TILE, LONG_KIND, U32, U32})},
      {"hall", of(&Game::hall, LONG_FALLEN)},
      {"snares", of<std::uint64_t>(&Game::snares, TILE)},
      {"guard_marks", of<std::uint64_t>(&Game::guard_marks, TILE)},
      {"attack_marks", of<std::uint64_t>(&Game::attack_marks, TILE)},
      {"stats.c", [](Game& g, std::size_t n) { g.stats.c.assign(n, F); }},
      {"stats.samples", [](Game& g, std::size_t n) { g.stats.samples.assign(n, StatSample{F, F, 65535, F}); }},
      {"wall_plans", of(&Game::wall_plans, WallPlan{TILE, 255})},
      {"woodwork.regrow", [](Game& g, std::size_t n) { g.woodwork.regrow.assign(n, {TILE, F}); }},
      {"woodwork.growing", [](Game& g, std::size_t n) { g.woodwork.growing.assign(n, TILE); }},
      {"masters", [](Game& g, std::size_t n) {
         MasterState m;
         m.side = 5, m.owner = 255, m.core = {255, 255}, m.flag = TILE, m.springs = U64;
         m.core_hp = m.gold = m.wood = m.mana = m.payday = m.reserve = m.training_bill = m.gear_work = F;
         m.research = m.forge_work = m.portal_timer = m.punch_ready = F;
         m.rune_free = m.rune_final = m.rune_next = U32;
         m.talents = Talents{F, {255, 255, 255, 255}};
         m.counts.fill(U64);
         g.masters.assign(n, m);
       }},
      {"masters.hand", of_master(&MasterState::hand, U32)},
      {"masters.incoming", of_master(&MasterState::incoming, LONG_INCOME)},
      {"masters.room_level", of_master<std::uint8_t>(&MasterState::room_level, 255)},
      {"masters.gear_stock", of_master<std::uint16_t>(&MasterState::gear_stock, 65535)},
      {"masters.guard_marks", of_master<std::uint64_t>(&MasterState::guard_marks, TILE)},
      {"masters.attack_marks", of_master<std::uint64_t>(&MasterState::attack_marks, TILE)},
      {"masters.known", of_master(&MasterState::known, false)},
      {"masters.researchable", of_master(&MasterState::researchable, false)},
      {"mission.goals", [](Game& g, std::size_t n) { g.mission->goals.assign(n, Goal{GoalKind::Springs, U32}); }},
      {"mission.tools", [](Game& g, std::size_t n) { g.mission->tools.assign(n, false); }},
      {"map.t", [](Game& g, std::size_t n) { g.map.t.resize(n); }},
      {"map.portals", [](Game& g, std::size_t n) { g.map.portals.assign(n, TilePos{255, 255}); }},
      {"map.treasures", [](Game& g, std::size_t n) { g.map.treasures.assign(n, TilePos{255, 255}); }},
      {"map.explored", [](Game& g, std::size_t n) { g.map.explored.assign(n, 1); }},
      {"map.sky", [](Game& g, std::size_t n) { g.map.sky.assign(n, 1); }},
      {"map.upgrades", [](Game& g, std::size_t n) { g.map.upgrades.assign(n, RoomUpgrade{255, 255, 255}); }},
      {"script.zones", [](Game& g, std::size_t n) { g.script->zones.resize(n); }},
      {"script.vars",
       [](Game& g, std::size_t n) {
         g.script->vars.clear();
         for (std::size_t i = 0; i < n; ++i) g.script->vars["v" + std::to_string(i)] = -DBL_MIN;
       }},
      {"script.enabled", of_script(&ScriptState::enabled, false)},
      {"script.done", of_script(&ScriptState::done, false)},
      {"script.inside", [](Game& g, std::size_t n) { g.script->inside.resize(n); }},
      {"script.inside[]", [](Game& g, std::size_t n) { g.script->inside.at(0).assign(n, U32); }},
      {"script.sides", [](Game& g, std::size_t n) { g.script->sides.resize(n); }},
      {"script.sides[]", [](Game& g, std::size_t n) { g.script->sides.at(2).assign(n, {U32, std::int8_t{-1}}); }},
      {"script.last", of_script(&ScriptState::last, -DBL_MIN)},
      {"script.alive", of_script(&ScriptState::alive, Seen{U32, LONG_KIND, 255, F, F})},
      {"script.towers", of_script(&ScriptState::towers, std::pair<std::uint32_t, bool>{U32, false})},
      {"script.rooms", of_script<std::uint64_t>(&ScriptState::rooms, U64)},
      {"script.events",
       of_script(&ScriptState::events, ScriptEvent{ScriptEventKind::Spell, std::string(SCRIPT_NAME_MAX, 's')})},
      {"script.events.spell",
       [](Game& g, std::size_t n) { g.script->events.assign(1, ScriptEvent{ScriptEventKind::Spell, std::string(n, 's')}); }},
      {"script.names",
       of_script(&ScriptState::names, std::pair<std::string, std::uint32_t>{std::string(SCRIPT_NAME_MAX, 'g'), U32})},
      {"script.log", of_script(&ScriptState::log, std::pair<float, std::string>{F, std::string(SCRIPT_NAME_MAX, 'l')})},
      {"script.error", [](Game& g, std::size_t n) { g.script->error = std::string(n, 'e'); }},
      // A thread without its frames, which the rows below price.
      {"script.threads", of_script(&ScriptState::threads, Thread{{SourceKind::Trigger, U64}, {}, F,
                                                                 EventInfo{LONG_KIND, std::pair{F, F}}})},
      {"script.threads.frames",
       [](Game& g, std::size_t n) {
         g.script->threads.assign(1, Thread{});
         g.script->threads[0].frames.assign(n, Frame{{}, U64, std::numeric_limits<std::int64_t>::min(), 255, U64});
       }},
      {"script.threads.frames.lp",
       [](Game& g, std::size_t n) {
         g.script->threads.assign(1, Thread{});
         g.script->threads[0].frames.assign(1, Frame{std::vector<std::uint64_t>(n, U64), 0, -1, 0, 0});
       }},
  };
  return rows;
}

// A 64 x 64 world with scripts that follow units (a zone entered and a line crossed),
// a parked side, a mission and a roller, so that every list of the table has a place.
Game listed_world(std::uint32_t w = 64, std::uint32_t h = 64) {
  Game g = save_check_world(4, w, h);
  const auto file = read_mission_scripts_file(
      R"({"zones":[{"name":"z","shape":"rect","from":[0,0],"to":[63,63]}],"scripts":{"triggers":[)"
      R"({"name":"in","kind":["ZoneEnter","z",-1,""],"once":false,"script":[]},)"
      R"({"name":"out","kind":["ZoneLeave","z",-1,""],"once":false,"script":[]},)"
      R"({"name":"across","kind":["LineCross","z",-1,""],"once":false,"script":[]}]}})");
  EXPECT_TRUE(file) << file.error();
  g.script = new_script_state(file->scripts, file->zones, 4, 0);
  if (g.masters.empty()) {
    MasterState parked;
    parked.side = 2;
    g.masters.push_back(parked);
  }
  if (!g.mission) g.mission = MissionState{};
  return g;
}

TEST(Bounds, EveryRowHasItsFillAndNamesItsListOnce) {
  std::set<std::string_view> names;
  for (const SaveBound& row : SAVE_BOUNDS) EXPECT_TRUE(names.insert(row.list).second) << row.list << " twice";
  ASSERT_EQ(fills().size(), std::size(SAVE_BOUNDS));
  for (std::size_t i = 0; i < fills().size(); ++i) EXPECT_EQ(fills()[i].first, SAVE_BOUNDS[i].list);
}

// Each list at its bound passes; one entry more is refused, the reason naming the list
// and the bound that holds in this world (the map's tiles where they are fewer).
TEST(Bounds, EachListPastItsBoundIsRefusedNamingIt) {
  testing::MapSizeGuard guard(64, 64);
  const Game base = listed_world();
  ASSERT_FALSE(bounds_refusal(base)) << *bounds_refusal(base);
  for (std::size_t i = 0; i < std::size(SAVE_BOUNDS); ++i) {
    const SaveBound& row = SAVE_BOUNDS[i];
    SCOPED_TRACE(std::string(row.list));
    const std::size_t bound = bound_in(row, base);
    EXPECT_EQ(bound, row.per_tile ? std::min(row.max, base.map.t.size()) : row.max);
    Game at = base;
    fills()[i].second(at, bound);
    EXPECT_EQ(row.held(at), bound);
    const auto within = bounds_refusal(at);
    EXPECT_TRUE(!within || !within->starts_with(std::string(row.list) + ":")) << *within;
    Game past = base;
    fills()[i].second(past, bound + 1);
    const auto refused = bounds_refusal(past);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, std::string(row.list) + ": " + std::to_string(bound + 1) + ", more than " +
                            std::to_string(bound) + (bound < row.max ? " (the map's tiles)" : ""));
  }
}

// The Load takes the table's refusals whole: a save past a bound, of another map size
// than the running world's, is refused with its short reason and changes nothing.
TEST(Bounds, TheLoadRefusesASavePastABoundAndKeepsTheWorld) {
  testing::MapSizeGuard guard(64, 64);
  const KeptThreadValues kept;
  struct Case {
    std::function<void(Game&)> edit;
    std::string reason;
  };
  const Case cases[] = {
      {[](Game& g) { g.towers.assign(10000, small_tower()); },
       "towers: 10000, more than 256"},
      {[](Game& g) { g.traps.assign(20000, Trap{9, TrapKind::Spikes, 5, TrapStage::Armed, 5, 0.0f, 0.0f, 100.0f, false, 0, 0.0f, 0.0f, false, false, 0}); },
       "traps: 20000, more than 1024"},
      {[](Game& g) { g.hall.assign(HALL_MAX + 1, LONG_FALLEN); }, "hall: 1001, more than 1000"},
      {[](Game& g) { g.ents.at(0).path.assign(4097, 7); }, "ents.path: 4097, more than 512"},
  };
  for (const Case& c : cases) {
    std::string text;
    {
      testing::MapSizeGuard other(80, 64);
      Game g = listed_world(80, 64);
      c.edit(g);
      text = save_game_text(g);
    }
    const ThreadValues before = thread_values();
    const auto loaded = read_checked_save(text);
    ASSERT_FALSE(loaded) << c.reason;
    EXPECT_EQ(thread_values(), before) << c.reason;
    EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << loaded.error();
    EXPECT_LT(loaded.error().size(), 300u) << loaded.error();
  }
  // Towers on a map of fewer tiles than the bound: the map's tiles are the limit named.
  testing::MapSizeGuard small(10, 8);
  Game g;
  g.map.w = 10, g.map.h = 8;
  g.map.t.resize(80);
  g.towers.assign(105, small_tower());
  const auto refused = bounds_refusal(g);
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "towers: 105, more than 80 (the map's tiles)");
}

// What play grows stops at the table's bound: each list filled to its bound, the rule
// that adds to it adds nothing more, or drops the oldest entry for the newest.
TEST(Bounds, PlayStopsAtEachBound) {
  testing::MapSizeGuard guard(64, 64);
  const Game base = [] {
    Game g = listed_world();
    g.gold = g.mana = 1e6f;
    // Own floor at (20..29, 20..29), a forge and a graveyard tile beside it, and lava.
    for (std::int32_t y = 18; y <= 31; ++y)
      for (std::int32_t x = 18; x <= 31; ++x) {
        Tile& t = g.map.t[tile_index(x, y)];
        t.k = x < 20 || x > 29 || y < 20 || y > 29 ? TileKind::Earth : TileKind::Floor;
        t.o = x < 20 || x > 29 || y < 20 || y > 29 ? Side::None : Side::Player;
      }
    g.map.t[tile_index(25, 29)].k = TileKind::Forge;
    g.map.t[tile_index(26, 29)].k = TileKind::Graveyard;
    g.map.t[tile_index(40, 40)].k = TileKind::Lava;
    recount_rooms(g);
    return g;
  }();
  struct Case {
    std::string_view list;
    std::function<void(Game&)> act;
    bool drops_oldest = false;
  };
  const Case cases[] = {
      {"hall",
       [](Game& g) {
         Ent u = g.ents.front();
         u.name = 7, u.level = 3, u.side = g.local_side, u.hero = false;
         record_fallen(g, u);
       },
       true},
      {"reveals", [](Game& g) { cast_spell(g, SpellKind::Eye, 22.5f, 22.5f); }, true},
      {"towers", [](Game& g) { build_tower(g, TowerKind::Arrow, 21, 21); }},
      {"traps", [](Game& g) { place_trap(g, TrapKind::Spikes, 22, 21); }},
      {"wall_plans", [](Game& g) { plan_walls(g, Rect{23, 23, 24, 24}); }},
      {"graves", [](Game& g) { bury_unit(g, 26.5f, 28.5f); }},
      {"torches", [](Game& g) { place_torches(g, tile_index(20, 20)); }},
      {"bridgework.cooled", [](Game& g) { cool_lava(g, 40.5f, 40.5f, 20.0f); }},
      {"ents.path",
       [](Game& g) {
         const std::vector<std::size_t> long_way(5000, 7);
         set_path(g.ents.front(), long_way);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list));
    const auto row = std::ranges::find(SAVE_BOUNDS, c.list, &SaveBound::list);
    ASSERT_NE(row, std::end(SAVE_BOUNDS));
    const std::size_t bound = bound_in(*row, base);
    // Below the bound the rule adds one: the case exercises it.
    Game below = base;
    fills()[static_cast<std::size_t>(row - std::begin(SAVE_BOUNDS))].second(below, bound - 1);
    if (c.list == "ents.path") below.ents.front().path.clear();
    const std::size_t before = row->held(below);
    c.act(below);
    EXPECT_GT(row->held(below), before) << "the rule added nothing below its bound";
    Game full = base;
    fills()[static_cast<std::size_t>(row - std::begin(SAVE_BOUNDS))].second(full, bound);
    const Game was = full;
    c.act(full);
    EXPECT_EQ(row->held(full), bound);
    EXPECT_FALSE(bounds_refusal(full) && bounds_refusal(full)->starts_with(std::string(c.list) + ":"));
    if (c.drops_oldest) {
      EXPECT_NE(save_game_text(full), save_game_text(was)) << "the newest entry is kept";
    }
  }
}

// The entry of each row, written by the game with every value at its longest (as the
// largest map and the widest numbers let it be), takes no more than the row says.
TEST(Bounds, EachRowsLongestEntryIsWhatTheGameWrites) {
  testing::MapSizeGuard guard(64, 64);
  const Game base = listed_world();
  for (std::size_t i = 0; i < std::size(SAVE_BOUNDS); ++i) {
    const SaveBound& row = SAVE_BOUNDS[i];
    // The tiles and flags are packed (save_sizes.h); a unit has its own test.
    if (row.entry_bytes == 0 || row.list == "ents" || row.list.starts_with("map.t") || row.list == "map.explored" ||
        row.list == "map.sky")
      continue;
    SCOPED_TRACE(std::string(row.list));
    Game one = base, two = base;
    fills()[i].second(one, 1);
    fills()[i].second(two, 2);
    const std::string a = save_game_text(one), b = save_game_text(two);
    ASSERT_GT(b.size(), a.size());
    std::size_t from = 0;
    while (from < a.size() && a[from] == b[from]) ++from;
    const std::string_view entry = std::string_view(b).substr(from, b.size() - a.size());
    EXPECT_LE(entry.size(), row.entry_bytes) << entry.substr(0, 200);
  }
}

// A world whose every list play grows is at its bound, with entries at their longest,
// its units all made with paths of UNIT_PATH_MAX tiles, its triggers' memories full and
// its threads as deep as its scripts: its save stays within the room the Load counted
// for the same world when it held none of that.
TEST(Bounds, AWorldGrownToEveryBoundStaysInTheRoomCountedAtItsStart) {
  testing::MapSizeGuard guard(64, 64);
  const Game start = listed_world();
  const std::size_t room = save_game_text(start).size() + save_growth_bytes(start);
  Game grown = start;
  for (std::size_t i = 0; i < std::size(SAVE_BOUNDS); ++i) {
    const SaveBound& row = SAVE_BOUNDS[i];
    if (row.grows) fills()[i].second(grown, bound_in(row, grown));
  }
  Ent longest = grown.ents.front();
  longest.path.assign(UNIT_PATH_MAX, TILE);
  longest.bed = TILE, longest.waypoint = TilePos{255, 255}, longest.home = {F, F}, longest.target = 255;
  longest.x = longest.y = longest.hp = longest.xp = longest.timer = F;
  grown.ents.assign(WORLD_UNIT_MAX, longest);
  ScriptState& s = *grown.script;
  s.inside[0].assign(WORLD_UNIT_MAX, U32), s.inside[1].assign(WORLD_UNIT_MAX, U32);
  s.sides[2].assign(WORLD_UNIT_MAX, {U32, std::int8_t{-1}});
  s.alive.assign(WORLD_UNIT_MAX, Seen{U32, LONG_KIND, 255, F, F});
  s.names.assign(WORLD_UNIT_MAX, {std::string(SCRIPT_NAME_MAX, 'g'), U32});
  s.last.assign(s.last.size(), -DBL_MIN);
  for (MasterState& m : grown.masters) {
    m.incoming.assign(WORLD_UNIT_MAX, LONG_INCOME);
    m.hand.assign(HAND_CAPACITY, U32);
  }
  grown.rollers.assign(TRAP_MAX, LONG_ROLLER);
  for (Roller& r : grown.rollers) r.hit.assign(ROLLER_HIT_MAX, U32);
  // Every tile of the map different from the one before it: the packed form at its longest.
  for (std::size_t i = 0; i < grown.map.t.size(); ++i) grown.map.t[i].g = static_cast<std::int32_t>(i);
  const std::size_t written = save_game_text(grown).size();
  EXPECT_LE(written, room) << "written " << written << ", counted " << room;
}

// The room the Load counts for a world, what it writes now and what play can still add,
// never rises as play fills the world: its own numbers at their longest, every list play
// grows filled step by step to its bound, the lists each roller and parked side keep,
// and the memories of the triggers that follow units. So a save the Load took writes autosaves within the same room.
// The members a world writes as null, or leaves out, until play sets them: none set.
void without_later_members(Game& g) {
  g.flag.reset();
  g.altar_last.reset();
  g.happenings.reset();
  g.trading.here.reset();
  g.mission->heroes_due = false;
  g.script->measure_from = 0;
  g.map.explored.clear();
  g.map.sky.clear();
}

TEST(SaveRoom, TheRoomNeverRisesAsPlayFillsTheWorld) {
  testing::MapSizeGuard guard(64, 64);
  Game g = listed_world();
  without_later_members(g);
  const auto room = [](const Game& w) { return save_game_text(w).size() + save_growth_bytes(w); };
  const std::size_t start = room(g);
  struct Step {
    std::string name;
    Fill fill;
    std::size_t bound;
  };
  std::vector<Step> steps;
  // The record's own numbers at their longest text.
  steps.push_back({"gold, mana and wood", [](Game& w, std::size_t) { w.gold = w.mana = w.wood = F; }, 1});
  // What it writes as null or leaves out until play sets it, at its longest.
  steps.push_back({"flag", [](Game& w, std::size_t) { w.flag = U64; }, 1});
  steps.push_back({"altar_last", [](Game& w, std::size_t) { w.altar_last = LONG_KIND; }, 1});
  steps.push_back({"happenings", [](Game& w, std::size_t) { w.happenings = Events{F}; }, 1});
  steps.push_back({"trading.here", [](Game& w, std::size_t) { w.trading.here = TraderVisit{U32, 255, F}; }, 1});
  steps.push_back({"mission.heroes_due", [](Game& w, std::size_t) { w.mission->heroes_due = true; }, 1});
  steps.push_back({"script.measure_from", [](Game& w, std::size_t) { w.script->measure_from = U64; }, 1});
  steps.push_back({"map.explored and map.sky", [](Game& w, std::size_t) {
                     w.map.explored.assign(w.map.t.size(), 1);
                     w.map.sky.assign(w.map.t.size(), 1);
                   }, 1});
  for (std::size_t i = 0; i < std::size(SAVE_BOUNDS); ++i)
    if (SAVE_BOUNDS[i].grows) steps.push_back({std::string(SAVE_BOUNDS[i].list), fills()[i].second, bound_in(SAVE_BOUNDS[i], g)});
  // What each entry of a grown list keeps, in every entry (after the list is grown).
  steps.push_back({"rollers.hit", [](Game& w, std::size_t n) { for (Roller& r : w.rollers) r.hit.assign(n, U32); },
                   ROLLER_HIT_MAX});
  const auto in_masters = [](auto fill) {
    return [fill](Game& w, std::size_t n) { for (MasterState& m : w.masters) fill(m, n); };
  };
  steps.push_back({"masters.hand", in_masters([](MasterState& m, std::size_t n) { m.hand.assign(n, U32); }), HAND_CAPACITY});
  steps.push_back({"masters.incoming", in_masters([](MasterState& m, std::size_t n) { m.incoming.assign(n, LONG_INCOME); }),
                   WORLD_UNIT_MAX});
  steps.push_back({"masters.guard_marks", in_masters([](MasterState& m, std::size_t n) { m.guard_marks.assign(n, TILE); }),
                   MAX_MARKS});
  steps.push_back({"masters.attack_marks", in_masters([](MasterState& m, std::size_t n) { m.attack_marks.assign(n, TILE); }),
                   MAX_MARKS});
  // The scripts' memories: the units each trigger follows, seen and named, and when each fired.
  steps.push_back({"script.inside", [](Game& w, std::size_t n) { for (auto& l : w.script->inside) l.assign(n, U32); },
                   WORLD_UNIT_MAX});
  steps.push_back({"script.sides",
                   [](Game& w, std::size_t n) { for (auto& l : w.script->sides) l.assign(n, {U32, std::int8_t{-1}}); },
                   WORLD_UNIT_MAX});
  steps.push_back({"script.alive", of_script(&ScriptState::alive, Seen{U32, LONG_KIND, 255, F, F}), WORLD_UNIT_MAX});
  steps.push_back({"script.names",
                   of_script(&ScriptState::names, std::pair<std::string, std::uint32_t>{std::string(SCRIPT_NAME_MAX, 'g'), U32}),
                   WORLD_UNIT_MAX});
  steps.push_back({"script.last", [](Game& w, std::size_t) { w.script->last.assign(w.script->last.size(), -DBL_MIN); }, 1});
  for (const Step& step : steps)
    for (std::size_t n : {std::max<std::size_t>(step.bound / 2, 1), step.bound}) {
      step.fill(g, n);
      EXPECT_LE(room(g), start) << step.name << " holding " << n;
    }
  // The world grown whole still takes no more than its start was counted for.
  EXPECT_LE(save_game_text(g).size(), start);
}

// Every member of the world record written as null or as a text has its room counted:
// a row of the table, a member play sets later, or a part of the units, the map or the
// scripts' memories. A member added without it fails here.
TEST(SaveRoom, EveryMemberWrittenAsNullOrTextIsPriced) {
  testing::MapSizeGuard guard(64, 64);
  Game none = listed_world();
  without_later_members(none);
  Game set = listed_world();
  set.flag = 1, set.altar_last = LONG_KIND, set.happenings = Events{}, set.trading.here = TraderVisit{};
  set.objective = "o";
  set.script->error = "e";
  for (const Game& g : {none, set, save_check_world(1, 64, 64)})
    EXPECT_EQ(unpriced_members(g), std::vector<std::string>{});
}

// The largest save any world writes, every list at its bound and every record at its
// longest on the largest map, against what the reader takes: without scripts, and with
// as many triggers following units as a mission may hold, each remembering a full
// world's units, the rest of the cap left for the document and what its mission brings.
TEST(Bounds, TheLargestSaveFitsTheReader) {
  const std::size_t plain = largest_world_save_bytes(MissionScripts{});
  MissionScripts followed;
  TriggerDoc line;
  line.kind = TriggerKind{trig::LineCross{"l", -1, ""}};
  followed.triggers.assign(UNIT_TRIGGER_MAX, line);
  const std::size_t scripted = largest_world_save_bytes(followed);
  std::printf("largest world save: %zu bytes without scripts, %zu with %zu unit-following triggers; reader's cap %zu\n",
              plain, scripted, UNIT_TRIGGER_MAX, json::MAX_DOCUMENT_BYTES);
  EXPECT_LE(plain, json::MAX_DOCUMENT_BYTES);
  EXPECT_LE(scripted + (std::size_t{1} << 20), json::MAX_DOCUMENT_BYTES);
}

}  // namespace bounds_test
}  // namespace vt
