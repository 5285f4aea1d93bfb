// The mission-script runtime's cost: one working run (every fifth simulation step) of
// 64 threads looping endlessly and 20 zone triggers over 300 units on a 256 x 256 map.
// A working run every fifth step of 20 ms; the average step's share is a fifth of it.
//
// Hostile scripts on a generated 256 x 256 world, one for each kind of work the budget
// counts (every event trigger kind under a storm, thousands of triggers with memory,
// long names and texts, loops without a Wait over spawns, kills and map-wide zones, deep
// nesting, values full of unit counts), beside the same world without scripts. A game
// second each (the goal: under 0.1 s), and one working call each, with the time of a
// unit of work: a call should stay near 5 ms, and a unit cost about the same time
// whatever the kind (the slowest at most four times the fastest).
//
// Checking: the problems of a mission with 24,000 triggers, as campaign validation and
// the editor's campaign page count them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/step.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "script/mscript.h"
#include "script/script_problems.h"
#include "script/scripts_file.h"
#include "script/work.h"

namespace {

// Twenty triggers of the zone kinds over 20 x 20 rectangles and lines across them.
std::string zone_triggers_file(bool looping_threads) {
  std::string zones, triggers;
  const char* kinds[] = {"ZoneEnter", "ZoneLeave", "ZoneCount", "LineCross", "ZoneClaimed"};
  for (int i = 0; i < 20; ++i) {
    const int x = 20 + (i % 5) * 44, y = 20 + (i / 5) * 50;
    const std::string name = "z" + std::to_string(i);
    const std::string kind = kinds[i % 5];
    if (i) zones += ",", triggers += ",";
    if (kind == "LineCross") {
      zones += R"({"name":")" + name + R"(","shape":"line","from":[)" + std::to_string(x) + "," +
               std::to_string(y + 10) + "],\"to\":[" + std::to_string(x + 20) + "," + std::to_string(y + 10) + "]}";
    } else {
      zones += R"({"name":")" + name + R"(","shape":"rect","from":[)" + std::to_string(x) + "," + std::to_string(y) +
               "],\"to\":[" + std::to_string(x + 20) + "," + std::to_string(y + 20) + "]}";
    }
    std::string t = "[\"" + kind + "\",\"" + name + "\"";
    if (kind == "ZoneCount") t += R"(,-1,"",">=",5)";
    else if (kind != "ZoneClaimed") t += R"(,-1,"")";
    triggers += R"({"name":"t)" + std::to_string(i) + R"(","once":false,"kind":)" + t + R"(],"script":[["AddVar","fired",["Num",1]]]})";
  }
  if (looping_threads)
    triggers += R"(,{"name":"loop","once":false,"kind":["Slap"],"script":[["DoUntil",["Bool",false],[)"
                R"(["AddVar","n",["Num",1]],["If",["Cmp",">",["Var","n"],["Num",1e9]],[["SetVar","n",["Num",0]]]]]]]})";
  return R"({"zones":[)" + zones + R"(],"scripts":{"triggers":[)" + triggers + "]}}";
}

vt::Game script_world(bool looping_threads) {
  vt::set_map_size(256, 256);
  vt::Map map;
  map.w = map.h = 256;
  map.t.assign(256 * 256, vt::Tile{.k = vt::TileKind::Floor});
  map.core = {120, 120};
  vt::Game game = vt::new_game(std::move(map), 7);
  for (int i = 0; i < 296; ++i)
    vt::spawn_unit(game, static_cast<vt::CreatureKind>(1 + i % 12), i % 7 == 0, 20.5f + static_cast<float>(i * 37 % 220),
                   20.5f + static_cast<float>(i * 53 % 200), 1);
  vt::start_mission_scripts(game, *vt::read_mission_scripts_file(zone_triggers_file(looping_threads)), 7);
  game.tick = 5;
  vt::run_scripts(game);  // the first run: set-up
  for (int i = 0; i < 64; ++i) vt::queue_script_event(game, {vt::ScriptEventKind::Slap, {}});
  return game;
}

// Units walk a little between runs, so zones and lines see entries, leavings and crossings.
void walk(vt::Game& game, std::uint64_t round) {
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    vt::Ent& u = game.ents[i];
    const float step = ((i + round) % 4 < 2) ? 0.7f : -0.7f;
    (i % 2 ? u.x : u.y) += step;
  }
}

void BM_ScriptWorkingRun(benchmark::State& state) {
  const bool threads = state.range(0) != 0;
  vt::Game game = script_world(threads);
  std::uint64_t round = 0;
  for (auto _ : state) {
    walk(game, ++round);
    game.time += 0.1f;
    game.tick += vt::SCRIPT_RUN_EVERY;
    vt::run_scripts(game);
    benchmark::DoNotOptimize(game.script->vars);
  }
  state.counters["threads"] = static_cast<double>(game.script->threads.size());
  state.counters["fired"] = game.script->vars.count("fired") ? game.script->vars.at("fired") : 0.0;
}
BENCHMARK(BM_ScriptWorkingRun)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The hostile scripts, one per kind of work the counter charges; "none" runs the world
// without scripts. Every zone named "everywhere" covers the map.
constexpr const char* EVERYWHERE = R"({"name":"everywhere","shape":"rect","from":[0,0],"to":[255,255]})";
constexpr const char* SPAWN_KILL = R"(["Until",["Bool",false],[["Spawn",1,"Knight",["Num",20],["Num",1],{"p":"Core"},"n"],)"
                                   R"(["Kill","everywhere",1]]])";
constexpr int MANY = 3000;

std::string with_zones(const std::string& zones, const std::string& scripts) {
  return R"({"zones":[)" + zones + R"(],"scripts":)" + scripts + "}";
}
// A start script looping without a Wait over `body`.
std::string endless(const std::string& body) {
  return with_zones(EVERYWHERE, R"({"start":[["Until",["Bool",false],[)" + body + "]]]}");
}
// "t12" and the like, built in place (a literal before a temporary string warns here).
std::string numbered(char prefix, int i) { return std::string(1, prefix).append(std::to_string(i)); }
std::string trigger_doc(const std::string& name, const std::string& kind, const std::string& script) {
  return R"({"name":")" + name + R"(","once":false,"kind":)" + kind + R"(,"script":)" + script + "}";
}

// MANY triggers of one kind, trigger i over zone "z<i>" of its own, so that no count
// can be shared; `kind` writes trigger i's kind and `zone` its zone ("" for none).
template <class Kind, class Zone>
std::string many_triggers(Kind kind, Zone zone, int count = MANY) {
  std::string zones = EVERYWHERE, triggers;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    if (const std::string z = zone(i, "z" + n); !z.empty()) zones += "," + z;
    triggers += std::string(i ? "," : "") + trigger_doc("t" + n, kind(i, "z" + n), R"([["AddVar","n",["Num",1]]])");
  }
  return with_zones(zones, R"({"start":[],"triggers":[)" + triggers + "]}");
}
std::string wide_rect(int i, const std::string& name) {
  return R"({"name":")" + name + R"(","shape":"rect","from":[0,0],"to":[255,)" + std::to_string(255 - i % 7) + "]}";
}
std::string long_tile_list(int, const std::string& name) {
  std::string tiles;
  for (int t = 0; t < 4096; ++t)
    tiles += std::string(t ? "," : "") + "[" + std::to_string(t * 16 % 256) + "," + std::to_string(t / 16) + "]";
  return R"({"name":")" + name + R"(","shape":"tiles","tiles":[)" + tiles + "]}";
}
std::string long_line(int i, const std::string& name) {
  return R"({"name":")" + name + R"(","shape":"line","from":[0,)" + std::to_string(20 + i % 200) + R"(],"to":[255,)" +
         std::to_string(30 + i % 200) + "]}";
}
std::string no_zone(int, const std::string&) { return ""; }
template <const char* Kind>
std::string zone_kind(int, const std::string& zone) {
  return std::string(R"([")") + Kind + R"(",")" + zone + R"(",-1,""])";
}
constexpr char ZONE_ENTER[] = "ZoneEnter", ZONE_LEAVE[] = "ZoneLeave", LINE_CROSS[] = "LineCross";

// A message of 10,000 placeholders, over and over.
std::string fill_heavy() {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "{a}";
  return std::string(R"({"zones":[],"scripts":{"start":[["SetVar","a",["Num",1.5]],["Until",["Bool",false],[["Message",")") +
         text + R"("]]]]}})";
}

// One Message of "{a}{b}" 1.4 million times (8.4 MB), with values of 13 digits.
std::string one_long_text() {
  std::string text;
  text.reserve(8'400'000);
  for (int i = 0; i < 1'400'000; ++i) text += "{a}{b}";
  return std::string(R"({"zones":[],"scripts":{"start":[["SetVar","a",["Num",1234567890123]],)"
                     R"(["SetVar","b",["Num",1234567890123]],["Until",["Bool",false],[["Message",")") +
         text + R"("]]]]}})";
}

// 3,000 zones whose 4,005-byte names differ only at the end, the last one revealed in
// a loop without a Wait.
std::string long_names() {
  std::string zones;
  std::string last;
  for (int i = 0; i < MANY; ++i) {
    last = std::string(4000, 'z') + std::to_string(10000 + i);
    zones += std::string(i ? "," : "") + R"({"name":")" + last + R"(","shape":"circle","at":[5,5]})";
  }
  return R"({"zones":[)" + zones + R"(],"scripts":{"start":[["Until",["Bool",false],[["Reveal",")" + last + R"("]]]]}})";
}

// 400 triggers of one event kind, none of them once; the storm itself is made between
// the runs (stir below).
std::string event_storm(const char* kind) {
  std::string triggers;
  for (int i = 0; i < 400; ++i)
    triggers += std::string(i ? "," : "") + trigger_doc(numbered('e', i), kind, R"([["AddVar","n",["Num",1]]])");
  return with_zones(EVERYWHERE, R"({"start":[],"triggers":[)" + triggers + "]}");
}
// A field of 200 x 254 tiles turned to lava, earth and floor again, in a loop after
// `first`.
constexpr const char* SPAWN_AT_CORE =
    R"(["Repeat",["Num",75],[["Spawn",0,"Knight",["Num",20],["Num",1],{"p":"Core"},""]]],)";
std::string field_terrain(const std::string& first) {
  return with_zones(std::string(EVERYWHERE) + R"(,{"name":"field","shape":"rect","from":[1,1],"to":[200,254]})",
                    R"({"start":[["Terrain","everywhere","floor"],["Until",["Bool",false],[)" + first +
                        R"(["Terrain","field","lava"],["Terrain","field","earth"],["Terrain","field","floor"]]]]})");
}

// A loop at the deepest level a save holds scripts: every step walks the path down.
std::string deep_nesting() {
  std::string open, close;
  for (int level = 0; level < 58; ++level) open += R"(["If",["Bool",true],[)", close += "]]";
  return endless(open + R"(["AddVar","n",["Num",1]])" + close);
}

// A value of 64 unit counts.
std::string unit_counts(const char* count) {
  std::string sum = R"(["Num",0])";
  for (int i = 0; i < 64; ++i) sum = std::string(R"(["Math","+",)") + sum + "," + count + "]";
  return endless(R"(["SetVar","x",)" + sum + "]");
}

// A balanced sum of `n` leaves, each a Random between two numbers or a number alone:
// the two kinds should cost a work unit about the same time.
std::string leaf_tree(const char* leaf, int n) {
  if (n == 1) return leaf;
  return std::string(R"(["Math","+",)") + leaf_tree(leaf, n / 2) + "," + leaf_tree(leaf, n - n / 2) + "]";
}
std::string leaf_sum(const char* leaf) { return endless(R"(["SetVar","x",)" + leaf_tree(leaf, 2000) + "]"); }

// Switching the last of 3,000 triggers off and on: the statement finds it by name.
std::string trigger_switching() {
  std::string triggers;
  for (int i = 0; i < MANY; ++i)
    triggers += std::string(i ? "," : "") + trigger_doc(numbered('t', 10000 + i), R"(["Timer",1000,false])", "[]");
  const std::string last = numbered('t', 10000 + MANY - 1);
  return with_zones(EVERYWHERE, R"({"start":[["Until",["Bool",false],[["Trigger",")" + last + R"(",false],["Trigger",")" +
                                    last + R"(",true]]]],"triggers":[)" + triggers + "]}");
}

// Every tile of the map once, in an order of their own, as zone "scattered".
std::string scattered_zone() {
  std::string tiles;
  for (std::uint32_t k = 0, t = 0; k < 256 * 256; ++k) {
    t = (t + 40503) % (256 * 256);
    tiles += (k ? ",[" : "[") + std::to_string(t % 256) + "," + std::to_string(t / 256) + "]";
  }
  return R"({"name":"scattered","shape":"tiles","tiles":[)" + tiles + "]}";
}
// Map-wide zones of every shape, each one listed afresh in every run: Terrain, Reveal
// and Camera over them.
std::string zone_shapes_loop() {
  const std::string zones = std::string(EVERYWHERE) + "," + scattered_zone() +
                            R"(,{"name":"ring","shape":"circle","at":[128,128],"radius":190})"
                            R"(,{"name":"slant","shape":"line","from":[0,0],"to":[255,200]})";
  return with_zones(zones, R"({"start":[["Until",["Bool",false],[["Terrain","everywhere","grove"],["Reveal","scattered"],)"
                           R"(["Camera","scattered"],["Reveal","ring"],["Camera","slant"],["Terrain","scattered","gold"],)"
                           R"(["Terrain","ring","grove"],["Reveal","everywhere"]]]]})");
}

// The generated 256 x 256 world the kinds run in, generated once.
const vt::Game& generated_world() {
  static const vt::Game generated = [] {
    vt::MapGenOptions options;
    options.hero_gate = true;
    return vt::new_game(vt::generate_map(1, 256, 256, options), 1);
  }();
  return generated;
}

// What the players and the world do between two runs under an event storm.
enum class Stir : std::uint8_t { None, Deaths, Towers, Rooms, Spells, Slaps, Research };

struct CostKind {
  const char* name;
  std::string (*file)();
  Stir stir = Stir::None;
  // Units of the player's spread over the map's open ground, for the kinds that look at units.
  bool crowd = false;
};

const CostKind COST_KINDS[] = {
    {"none", [] { return std::string(); }},
    // The event kinds, 400 triggers each under a storm.
    {"unit_dies", [] { return event_storm(R"(["UnitDies",-1,"",""])"); }, Stir::Deaths},
    {"towers", [] { return event_storm(R"(["TowerFalls",-1])"); }, Stir::Towers},
    {"rooms", [] { return event_storm(R"(["RoomBuilt",""])"); }, Stir::Rooms},
    {"spells", [] { return event_storm(R"(["SpellCast",""])"); }, Stir::Spells},
    {"slaps", [] { return event_storm(R"(["Slap"])"); }, Stir::Slaps},
    {"research", [] { return event_storm(R"(["Research"])"); }, Stir::Research},
    // The kinds with memory, 3,000 triggers each.
    {"timers", [] { return many_triggers([](int, const std::string&) { return std::string(R"(["Timer",0,true])"); }, no_zone); }},
    {"zone_dug", [] { return many_triggers([](int, const std::string& z) { return R"(["ZoneDug",")" + z + "\"]"; }, wide_rect); }},
    {"zone_claimed",
     [] { return many_triggers([](int, const std::string& z) { return R"(["ZoneClaimed",")" + z + "\"]"; }, wide_rect); }},
    {"zone_count",
     [] {
       return many_triggers([](int, const std::string& z) { return R"(["ZoneCount",")" + z + R"(",-1,"",">=",5000])"; },
                            wide_rect);
     },
     Stir::None, true},
    // A tenth as many over tile lists, to stay within the largest document read.
    {"zone_enter_tiles", [] { return many_triggers(zone_kind<ZONE_ENTER>, long_tile_list, MANY / 10); }, Stir::None, true},
    {"zone_leave", [] { return many_triggers(zone_kind<ZONE_LEAVE>, wide_rect); }, Stir::None, true},
    {"line_cross", [] { return many_triggers(zone_kind<LINE_CROSS>, long_line); }, Stir::None, true},
    {"value",
     [] {
       return many_triggers(
           [](int i, const std::string&) {
             return std::string(i % 2 ? R"(["Value","creatures","",">",5000])" : R"(["Value","var","n",">",1e12])");
           },
           no_zone);
     },
     Stir::None, true},
    // Statements and expressions.
    {"long_names", long_names},
    {"fill", fill_heavy},
    {"one_text", one_long_text},
    {"spawn_kill",
     [] {
       return with_zones(EVERYWHERE, std::string(R"({"start":[)") + SPAWN_KILL +
                                         R"(],"triggers":[{"name":"again","kind":["Timer",0,true],"once":false,"script":[)" +
                                         SPAWN_KILL + "]}]}");
     }},
    {"terrain", [] { return endless(R"(["Terrain","everywhere","floor"])"); }},
    // Ground that neither digs nor pushes out, over the map in rows and in a scattered order.
    {"terrain_grove", [] { return endless(R"(["Terrain","everywhere","grove"])"); }},
    {"terrain_scattered",
     [] { return with_zones(scattered_zone(), R"({"start":[["Until",["Bool",false],[["Terrain","scattered","grove"]]]]})"); }},
    {"zone_shapes", zone_shapes_loop},
    {"camera_scattered",
     [] { return with_zones(scattered_zone(), R"({"start":[["Until",["Bool",false],[["Camera","scattered"]]]]})"); }},
    // Ground that pushes units out, first with none to push, then with units spawned at
    // the core and caught by lava, so that they burn.
    {"terrain_evict", [] { return field_terrain(""); }},
    {"terrain_burn", [] { return field_terrain(SPAWN_AT_CORE); }},
    {"reveal", [] { return endless(R"(["Reveal","everywhere"])"); }},
    {"kill", [] { return endless(R"(["Kill","everywhere",1])"); }, Stir::None, true},
    {"nesting", deep_nesting},
    {"unit_counts", [] { return unit_counts(R"(["Creatures",-1,""])"); }, Stir::None, true},
    {"zone_unit_counts", [] { return unit_counts(R"(["InZone","everywhere",-1,""])"); }, Stir::None, true},
    {"trigger_switch", trigger_switching},
    {"random_leaves", [] { return leaf_sum(R"(["Random",["Num",1],["Num",1000000]])"); }},
    {"number_leaves", [] { return leaf_sum(R"(["Num",7])"); }},
};
constexpr std::int64_t COST_KIND_COUNT = std::size(COST_KINDS);

void stir(vt::Game& game, Stir how, std::uint32_t& next_id) {
  switch (how) {
    case Stir::Deaths: {  // 1,500 units die, and as many come in their place
      for (vt::Ent& u : game.ents)
        if (u.kind == vt::CreatureKind::Knight && !u.hero) u.alive = false;
      for (int i = 0; i < 1500; ++i)
        vt::spawn_unit(game, vt::CreatureKind::Knight, false, static_cast<float>(game.map.core.x) - 2.5f + static_cast<float>(i % 7),
                       static_cast<float>(game.map.core.y) - 2.5f + static_cast<float>(i / 7 % 7), 1);
      break;
    }
    case Stir::Towers:  // a hundred towers fall
      game.towers.clear();
      for (int i = 0; i < 100; ++i) game.towers.push_back(vt::Tower{.id = next_id++, .hp = 100.0f, .hero = i % 2 == 0});
      break;
    case Stir::Rooms:  // every room kind grows (past what the world's own recount gave)
      for (auto& c : game.counts) c = next_id;
      ++next_id;
      break;
    case Stir::Spells:
    case Stir::Slaps:  // a thousand spells or slaps
      for (int i = 0; i < 1000; ++i)
        vt::queue_script_event(game, how == Stir::Spells ? vt::ScriptEvent{vt::ScriptEventKind::Spell, "Haste"}
                                                         : vt::ScriptEvent{vt::ScriptEventKind::Slap, {}});
      break;
    case Stir::Research:  // every tool forgotten, then all learnt at the next run
      std::fill(game.known.begin(), game.known.end(), next_id++ % 2 == 0);
      break;
    case Stir::None: break;
  }
}

// A generated 256 x 256 world running the kind's scripts, past their first run; the map
// is generated once for all kinds.
vt::Game hostile_world(const CostKind& kind) {
  vt::Game game = generated_world();
  if (kind.crowd) {
    // A thousand of the player's units on open ground all over the map.
    std::vector<std::uint64_t> open;
    for (std::uint64_t i = 0; i < game.map.t.size(); ++i)
      if (vt::is_walkable_tile(game.map.t[i])) open.push_back(i);
    for (int placed = 0; placed < 1000 && !open.empty();) {
      const auto [x, y] = vt::tile_xy(open[static_cast<std::size_t>(placed) * 7919 % open.size()]);
      vt::spawn_unit(game, static_cast<vt::CreatureKind>(1 + placed % 4), false, static_cast<float>(x) + 0.5f,
                     static_cast<float>(y) + 0.5f, 1);
      ++placed;
    }
  }
  if (const std::string file = kind.file(); !file.empty()) {
    const auto scripts = vt::read_mission_scripts_file(file);
    if (!scripts) throw std::runtime_error(std::string(kind.name) + ": " + scripts.error());
    vt::start_mission_scripts(game, *scripts, 1);
  }
  for (int step = 0; step < 10; ++step) vt::step_game(game, {}, 1);
  return game;
}

// A game second (50 steps, ten working runs of the scripts) under each hostile script.
// The goal is a tenth of a wall second at most.
void BM_HostileScriptSecond(benchmark::State& state) {
  const CostKind& kind = COST_KINDS[state.range(0)];
  vt::Game game = hostile_world(kind);
  std::uint32_t next_id = 1'000'000;
  for (auto _ : state)
    for (int step = 0; step < 50; ++step) {
      if ((game.tick + 1) % vt::SCRIPT_RUN_EVERY == 0) stir(game, kind.stir, next_id);
      vt::step_game(game, {}, 1);
    }
  state.SetLabel(kind.name);
  state.counters["units"] = static_cast<double>(game.ents.size());
}
BENCHMARK(BM_HostileScriptSecond)->DenseRange(0, COST_KIND_COUNT - 1)->Unit(benchmark::kMillisecond);

// One working call of the scripts under each kind, alone: the world steps between the
// calls untimed. The time is that of an average call, "median_ms" and "worst_ms" those of
// the middle and the slowest call, "work" the most work a call counted and
// "ns_per_unit" the time over the work. The
// goals: no call much over 5 ms, and a unit about the same time whatever the kind.
void BM_ScriptCostKind(benchmark::State& state) {
  const CostKind& kind = COST_KINDS[state.range(0)];
  vt::Game game = hostile_world(kind);
  std::uint64_t most = 0;
  // Each call's time and work.
  std::vector<std::pair<double, std::uint64_t>> calls;
  std::uint32_t next_id = 1'000'000;
  for (auto _ : state) {
    if (game.state != vt::STATE_PLAYING) {
      state.SkipWithError("the game ended: no calls left to measure");
      break;
    }
    while ((game.tick + 1) % vt::SCRIPT_RUN_EVERY != 0) vt::step_game(game, {}, 1);
    stir(game, kind.stir, next_id);
    // The step's own counting, without the world's tick.
    game.tick += 1;
    game.time += 0.02f;
    const auto from = std::chrono::steady_clock::now();
    vt::run_scripts(game);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    state.SetIterationTime(secs);
    most = std::max(most, vt::last_script_work());
    calls.push_back({secs, vt::last_script_work()});
  }
  state.SetLabel(kind.name);
  if (calls.empty()) return;
  std::ranges::sort(calls);
  state.counters["median_ms"] = calls[calls.size() / 2].first * 1e3;
  state.counters["worst_ms"] = calls.back().first * 1e3;
  if (!game.script) return;
  // The unit's time over the heavy calls (at least half the most work): under a storm
  // that comes every other run, the calls between cost the run's own fixed overhead.
  double heavy_secs = 0.0, heavy_work = 0.0;
  for (const auto& [secs, work] : calls)
    if (2 * work >= most) heavy_secs += secs, heavy_work += static_cast<double>(work);
  state.counters["work"] = static_cast<double>(most);
  state.counters["ns_per_unit"] = heavy_work > 0.0 ? heavy_secs * 1e9 / heavy_work : 0.0;
}
BENCHMARK(BM_ScriptCostKind)
    ->DenseRange(0, COST_KIND_COUNT - 1)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// 24,000 triggers, each switching the next one on, setting its own variable and
// revealing a zone: every name a statement uses is looked up among thousands.
vt::MissionScriptsFile large_document() {
  constexpr int TRIGGERS = 24000;
  std::string triggers;
  for (int i = 0; i < TRIGGERS; ++i) {
    if (i) triggers += ",";
    const std::string n = std::to_string(i);
    triggers += R"({"name":"t)" + n + R"(","kind":["Timer",)" + n + R"(,false],"script":[["Trigger","t)" +
                std::to_string((i + 1) % TRIGGERS) + R"(",true],["SetVar","v)" + n + R"(",["Var","v)" +
                std::to_string(i / 2) + R"("]],["Reveal","z)" + std::to_string(i % 50) + R"("]]})";
  }
  std::string zones;
  for (int i = 0; i < 50; ++i) zones += std::string(i ? "," : "") + R"({"name":"z)" + std::to_string(i) + R"(","shape":"circle","at":[5,5]})";
  return *vt::read_mission_scripts_file(R"({"zones":[)" + zones + R"(],"scripts":{"triggers":[)" + triggers + "]}}");
}

void BM_CheckLargeDocument(benchmark::State& state) {
  const vt::MissionScriptsFile file = large_document();
  for (auto _ : state) benchmark::DoNotOptimize(vt::mission_script_problems(file.zones, file.scripts));
  state.counters["triggers"] = static_cast<double>(file.scripts.triggers.size());
}
BENCHMARK(BM_CheckLargeDocument)->Unit(benchmark::kMillisecond);

}  // namespace
