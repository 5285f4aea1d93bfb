/*
 * Builds one fixed world for the save tests by generating a seeded 64 by 64 map, running the game
 * on a dig command and then assigning the remaining state directly. The assignments come after the
 * run so that no game step can change them. Tests compare against some of these literals, such as
 * the fallen rival's side 4 and the hall entry's 96, so a change here has to be carried over to
 * them.
 */
#pragma once
// A world record that reaches every key: a generated world after some digging, with
// one or more of each nested record filled in with awkward but finite values.
#include <cstdint>
#include <string>

#include "game/simrun.h"
#include "game/step.h"
#include "game/world.h"
#include "json/json.h"
#include "savegame/game_json.h"

namespace vt::testing {

inline Game rich_world() {
  Game g = new_game(earth_pocket_map(7, 64, 64), 7);
  add_workers(g, 4);
  const TilePos c = g.map.core;
  step_game(g, {Command{act::Dig{Rect{c.x - 6, c.y - 8, c.x + 6, c.y - 5}}, 0, 0}}, 300);
  // Used as an index in many records below; the highest, `t + 5`, is 135, well inside the map's 64
  // * 64 = 4096 tiles.
  const std::uint64_t t = 130;
  g.gear_stock = {1, 0, 65535};
  g.gear_work = 0.13f;
  g.room_level = {0, 2, 255};
  g.flag = t;
  g.torches = {{t, 3, false}, {t + 1, 0, true}};
  // Floats that are easily lost in text: negative zero, a tiny number and the largest finite f32.
  g.towers = {{90, TowerKind::Rune, t, 3, 125.5f, -0.0f, 1e-7f, 3.4028235e38f, true, true}};
  g.entry_history = {{1, 2}, {63, 63}};
  g.planned_entries = {{0, 5}};
  g.mission = MissionState{3, {{GoalKind::KillAll, 0}, {GoalKind::Survive, 10}}, {true, false}, true, 4, true, false,
                           900.0f, 2};
  g.script = std::nullopt;
  // Needs escapes for the newline, quotes, backslash and control character, and ends in a two-byte
  // UTF-8 letter.
  g.objective = "line\nfeed \"quoted\" \\ \x01 caf\xc3\xa9";
  g.rivals = {{2, {10, 12}, 2000.0f, true, 5, 20.0f, 5.0f, 0.0f, 1, 0.0f, 60.0f, 2.0f, false, 0.0f, std::nullopt, false},
              {4, {50, 40}, 0.0f, false, 7, 1.5f, 2.5f, 3.5f, 2, 9.75f, 0.5f, 1.25f, true, 100.0f, 3, true}};
  g.rivals[1].attack_since = 612.5f;
  g.rivals[1].ground_tiles = 1114;
  g.rivals[1].ground_t = 1104.25f;
  g.gate_on = false;
  g.traps = {{91, TrapKind::MagicDoor, t, TrapStage::Armed, t + 2, 1.0f, 2.0f, 3.0f, true, 7, 4.0f, 5.0f, true, false}};
  g.rollers = {{1.5f, 2.5f, -1.0f, 0.0f, 99.0f, {4, 5}}};
  g.clouds = {{3.0f, 4.0f, 5.9f}};
  g.known = {true, false, true};
  g.researchable = {false, true};
  g.research = 77.5f;
  g.reveals = {{1.0f, 2.0f, 3.0f}};
  g.graves = {{t, 80.0f, true}};
  g.altar_last = CreatureKind::Kobold;
  g.dwarf_caves = {{{20, 30}, 4}};
  g.bridgework = {{{t, 1.5f}}, {{t + 1, 2.5f}}, {{t + 2, 3.5f}}, 4.5f};
  g.weather = {3, 1, 0.5f, 30.0f, 2.0f, 0.25f};
  g.memorials = {{t, CreatureKind::Ogre, 815, 12}};
  g.hall = {{CreatureKind::Ogre, 815, 12, 40, 3, 812.5f, 96}};
  g.trading = {12.5f, TraderVisit{77, 4, 30.0f}};
  g.happenings = Events{480.0f};
  g.snares = {t, t + 3};
  g.talents = {100.0f, {2, 0, 1, 3}};
  g.guard_marks = {t};
  g.attack_marks = {t + 4};
  g.marks_t = 0.5f;
  g.stats.c = {1.0f, 2.0f};
  g.stats.samples = {{10.0f, 1500.0f, 4, 12.5f}};
  g.stats.sample_t = 3.0f;
  g.wall_plans = {{static_cast<std::size_t>(t), 0}};
  g.woodwork = {{{t, 90.0f}}, {t + 5}};
  g.rune_free = 1, g.rune_final = 2, g.rune_next = 3, g.freed = 4;
  MasterState m;
  m.side = 2;
  m.owner = static_cast<std::uint8_t>(Side::Rival1);
  m.core = {10, 12};
  m.gold = 400.0f;
  m.hand = {5};
  m.flag = t;
  m.incoming = {{40.5f, 2, std::nullopt}, {10.0f, 1, t}};
  m.counts[3] = 9;
  m.room_level = {1};
  m.gear_stock = {2};
  m.guard_marks = {t};
  m.known = {true};
  m.forge_work = 1.5f;
  m.talents = {3.0f, {1, 1, 0, 0}};
  // Shows a master with nothing but its side set. The sides 2 and 4 match the two rivals above.
  MasterState empty;
  empty.side = 4;
  g.masters = {m, empty};
  return g;
}

}  // namespace vt::testing
