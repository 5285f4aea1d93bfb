// The mission-script runtime's cost: one working run (every fifth simulation step) of
// 64 threads looping endlessly and 20 zone triggers over 300 units on a 256 x 256 map.
// A working run every fifth step of 20 ms; the average step's share is a fifth of it.
//
// Hostile scripts on a generated 256 x 256 world, beside the same world without scripts:
// loops without a Wait whose statements touch the whole map, thousands of triggers over
// map-wide zones, a text of thousands of placeholders. A game second and one working
// step each; the work budget must keep a step near 5 ms and a game second under 0.1 s.
//
// Checking: the problems of a mission with 24,000 triggers, as campaign validation and
// the editor's campaign page count them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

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

// The hostile scripts; "" runs the world without scripts. Every zone covers the map.
constexpr const char* EVERYWHERE = R"({"name":"everywhere","shape":"rect","from":[0,0],"to":[255,255]})";
constexpr const char* SPAWN_KILL = R"(["Until",["Bool",false],[["Spawn",1,"Knight",["Num",20],["Num",1],{"p":"Core"},"n"],)"
                                   R"(["Kill","everywhere",1]]])";

// 3,000 triggers, each over a map-wide zone of its own, so that no count can be shared,
// and a thousand units:
// tile counts (ZoneDug, ZoneClaimed), units in a rectangle and in a long tile list
// (ZoneCount, ZoneEnter).
std::string trigger_heavy() {
  std::string zones = EVERYWHERE, triggers;
  std::string all_tiles;
  for (int i = 0; i < 4096; ++i) all_tiles += std::string(i ? "," : "") + "[" + std::to_string(i * 16 % 256) + "," + std::to_string(i / 16) + "]";
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i), zone = "z" + n;
    if (i % 4 == 3) {
      zones += R"(,{"name":")" + zone + R"(","shape":"tiles","tiles":[)" + all_tiles + "]}";
    } else {
      zones += R"(,{"name":")" + zone + R"(","shape":"rect","from":[0,0],"to":[255,)" + std::to_string(255 - i % 7) + "]}";
    }
    const char* kinds[] = {R"(["ZoneDug",")", R"(["ZoneClaimed",")", R"(["ZoneCount",")", R"(["ZoneEnter",")"};
    std::string kind = kinds[i % 4] + zone + "\"";
    if (i % 4 == 2) kind += R"(,-1,"",">=",1000)";
    if (i % 4 == 3) kind += R"(,-1,"")";
    triggers += std::string(i ? "," : "") + R"({"name":"t)" + n + R"(","once":false,"kind":)" + kind + R"(],"script":[]})";
  }
  // A thousand of the player's units at the core, for the unit counts to look at.
  return R"({"zones":[)" + zones + R"(],"scripts":{"start":[["Repeat",["Num",50],[["Spawn",0,"Knight",["Num",20],)"
         R"(["Num",1],{"p":"Core"},""]]]],"triggers":[)" + triggers + "]}}";
}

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
  for (int i = 0; i < 3000; ++i) {
    last = std::string(4000, 'z') + std::to_string(10000 + i);
    zones += std::string(i ? "," : "") + R"({"name":")" + last + R"(","shape":"circle","at":[5,5]})";
  }
  return R"({"zones":[)" + zones + R"(],"scripts":{"start":[["Until",["Bool",false],[["Reveal",")" + last + R"("]]]]}})";
}

// 400 triggers of one event kind, none of them once; the storm itself is made between
// the runs (stir below), or by the scripts for deaths: 1,500 units spawned and killed.
const char* const EVENT_KINDS[] = {R"(["UnitDies",-1,"",""])", R"(["TowerFalls",-1])", R"(["RoomBuilt",""])",
                                   R"(["SpellCast",""])",      R"(["Slap"])",           R"(["Research"])"};
std::string event_storm(std::size_t kind) {
  std::string triggers;
  for (int i = 0; i < 400; ++i)
    triggers += std::string(i ? "," : "") + R"({"name":"e)" + std::to_string(i) + R"(","once":false,"kind":)" +
                EVENT_KINDS[kind] + R"(,"script":[["AddVar","n",["Num",1]]]})";
  const std::string start =
      kind == 0 ? R"(["Until",["Bool",false],[["Repeat",["Num",75],[["Spawn",1,"Knight",["Num",20],["Num",1],)"
                  R"({"p":"Core"},""]]],["Wait",["Num",0.1]],["Kill","everywhere",-1],["Wait",["Num",0.1]]]])"
                : "";
  return std::string(R"({"zones":[)") + EVERYWHERE + R"(],"scripts":{"start":[)" + start + R"(],"triggers":[)" +
         triggers + "]}}";
}

constexpr std::int64_t STORMS_FROM = 7;
std::string hostile_file(std::int64_t which) {
  auto loop = [](const std::string& scripts) { return std::string(R"({"zones":[)") + EVERYWHERE + R"(],"scripts":)" + scripts + "}"; };
  switch (which) {
    case 1:
      return loop(std::string(R"({"start":[)") + SPAWN_KILL + R"(],"triggers":[{"name":"again","kind":["Timer",0,true],)"
                  R"("once":false,"script":[)" + SPAWN_KILL + "]}]}");
    case 2: return loop(R"({"start":[["Until",["Bool",false],[["Terrain","everywhere","floor"]]]]})");
    case 3: return loop(R"({"start":[["Until",["Bool",false],[["Reveal","everywhere"]]]]})");
    case 4: return trigger_heavy();
    case 5: return fill_heavy();
    case 6: return one_long_text();
    case 13: return long_names();
    default:
      if (which >= STORMS_FROM && which < STORMS_FROM + 6) return event_storm(static_cast<std::size_t>(which - STORMS_FROM));
      return "";
  }
}
constexpr const char* HOSTILE_NAMES[] = {"none",        "spawn_kill",  "terrain",   "reveal",   "triggers",
                                         "fill",        "one_text",    "unit_dies", "towers",   "rooms",
                                         "spells",      "slaps",       "research",  "long_names"};
constexpr std::int64_t HOSTILE_KINDS = 14;

// What the players and the world do between two runs under an event storm: a hundred
// towers fall, every room kind grows, a thousand spells and slaps, tools learnt.
void stir(vt::Game& game, std::int64_t which, std::uint32_t& next_id) {
  switch (which - STORMS_FROM) {
    case 1:
      game.towers.clear();
      for (int i = 0; i < 100; ++i) game.towers.push_back(vt::Tower{.id = next_id++, .hp = 100.0f, .hero = i % 2 == 0});
      break;
    case 2:
      for (auto& c : game.counts) c += 1;
      break;
    case 3:
    case 4:
      for (int i = 0; i < 1000; ++i)
        vt::queue_script_event(game, which - STORMS_FROM == 3 ? vt::ScriptEvent{vt::ScriptEventKind::Spell, "Haste"}
                                                              : vt::ScriptEvent{vt::ScriptEventKind::Slap, {}});
      break;
    case 5:  // every tool forgotten, then all learnt at the next run
      std::fill(game.known.begin(), game.known.end(), next_id++ % 2 == 0);
      break;
    default: break;
  }
}

// A generated 256 x 256 world running the hostile scripts, past their first run.
vt::Game hostile_world(std::int64_t which) {
  vt::MapGenOptions options;
  options.hero_gate = true;
  vt::Game game = vt::new_game(vt::generate_map(1, 256, 256, options), 1);
  if (const std::string file = hostile_file(which); !file.empty())
    vt::start_mission_scripts(game, *vt::read_mission_scripts_file(file), 1);
  for (int step = 0; step < 10; ++step) vt::step_game(game, {}, 1);
  return game;
}

// A game second (50 steps, ten working runs of the scripts) under each hostile script.
// The goal is a tenth of a wall second at most.
void BM_HostileScriptSecond(benchmark::State& state) {
  vt::Game game = hostile_world(state.range(0));
  std::uint32_t next_id = 1'000'000;
  for (auto _ : state)
    for (int step = 0; step < 50; ++step) {
      if ((game.tick + 1) % vt::SCRIPT_RUN_EVERY == 0) stir(game, state.range(0), next_id);
      vt::step_game(game, {}, 1);
    }
  state.SetLabel(HOSTILE_NAMES[state.range(0)]);
  state.counters["units"] = static_cast<double>(game.ents.size());
}
BENCHMARK(BM_HostileScriptSecond)->DenseRange(0, HOSTILE_KINDS - 1)->Unit(benchmark::kMillisecond);

// One working step under each hostile script (second argument 0: the world's tick and
// a working run of the scripts; 1: the run alone, the time of one working call); the
// steps between are not timed. The goal is about 5 ms at most, and a unit of work about
// the same time whatever the scripts do: "ns_per_unit" is the time over the run's work
// (with the world's tick, see "none" for its share).
void BM_HostileScriptRun(benchmark::State& state) {
  const bool run_alone = state.range(1) != 0;
  vt::Game game = hostile_world(state.range(0));
  std::uint64_t most = 0, total = 0;
  std::uint32_t next_id = 1'000'000;
  for (auto _ : state) {
    state.PauseTiming();
    while ((game.tick + 1) % vt::SCRIPT_RUN_EVERY != 0) vt::step_game(game, {}, 1);
    stir(game, state.range(0), next_id);
    if (run_alone) {
      // The step's own counting, without the world's tick.
      game.tick += 1;
      game.time += 0.02f;
    }
    state.ResumeTiming();
    if (run_alone) {
      vt::run_scripts(game);
    } else {
      vt::step_game(game, {}, 1);
    }
    most = std::max(most, vt::last_script_work());
    total += vt::last_script_work();
  }
  state.SetLabel(HOSTILE_NAMES[state.range(0)]);
  if (game.script) {
    state.counters["work"] = static_cast<double>(most);
    state.counters["ns_per_unit"] =
        benchmark::Counter(static_cast<double>(total) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}
BENCHMARK(BM_HostileScriptRun)
    ->ArgsProduct({benchmark::CreateDenseRange(0, HOSTILE_KINDS - 1, 1), {0, 1}})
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
