// Writing and reading the bulk of a saved world: 2,000 units and a 256 x 256 map with
// its explored and open-sky flags. Reading is timed with byte input, as saves are read.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "game/world.h"
#include "json/json.h"
#include "mapgen/sample_world.h"
#include "savegame/ents_json.h"
#include "savegame/map_json.h"

namespace vt {
namespace {

// Units as a busy late game holds them: every kind, walking, working, some with beds,
// waypoints and patrols.
std::vector<Ent> busy_units(const Map& map) {
  // The fixed seed gives the same units on every run, so times and document sizes stay comparable;
  // adding, dropping or reordering a draw changes every value drawn after it.
  std::mt19937 rng(42);
  // An index into the map's tiles, always in range; the map must not be empty, since its size is
  // the divisor.
  auto tile = [&] { return static_cast<std::uint64_t>(rng() % map.t.size()); };
  // From 0 to about 100.3 (99999 / 997); dividing by 997 makes most values long fractions instead
  // of short round numbers.
  auto unit_float = [&] { return static_cast<float>(rng() % 100000) / 997.0f; };
  std::vector<Ent> units(2000);
  for (std::size_t n = 0; n < units.size(); ++n) {
    Ent& e = units[n];
    e.id = static_cast<std::uint32_t>(n + 1);
    e.kind = static_cast<CreatureKind>(n % CREATURE_KIND_COUNT);
    e.hero = n % 5 == 0;
    e.x = unit_float(), e.y = unit_float(), e.hp = unit_float(), e.max_hp = 400.0f, e.xp = unit_float();
    e.level = 1 + static_cast<std::uint32_t>(n % 10);
    e.job = Job::of(static_cast<JobKind>(n % JOB_KIND_COUNT), tile());
    // The length is drawn once, when the loop starts, giving a path of 0 to 11 tiles.
    for (std::size_t i = rng() % 12; i > 0; --i) e.path.push_back(tile());
    e.timer = unit_float(), e.cd = unit_float(), e.think = unit_float(), e.anim = unit_float();
    e.hunger = unit_float(), e.energy = 0.75f, e.happy = 0.5f, e.dir = unit_float();
    // The steps 3, 7 and 11 share no factor, so the optional fields occur alone and in every
    // combination: unit 21 has a bed and a waypoint, unit 231 all three.
    if (n % 3 == 0) e.bed = tile();
    if (n % 7 == 0) e.waypoint = TilePos{static_cast<std::int32_t>(rng() % 256), static_cast<std::int32_t>(rng() % 256)};
    if (n % 11 == 0) e.patrol = {{1, 2}, {30, 40}, {100, 7}};
    e.name = static_cast<std::uint32_t>(rng());
    e.side = static_cast<std::uint8_t>(n % 5);
  }
  return units;
}

// The write benchmarks start from the map and units, the read benchmarks from the texts written
// from them.
struct Bulk {
  Map map;
  std::vector<Ent> units;
  std::string map_text, units_text;
};

// Built on the first call and then shared; each benchmark fetches it before its timed loop, so
// generation is not measured.
const Bulk& bulk() {
  static const Bulk b = [] {
    Bulk b;
    b.map = generate_sample_world({.seed = 7, .width = 256, .height = 256, .fortresses = 2, .dwarves = true,
                                   .wilds = true, .surface = true})
                .map;
    b.map.explored.assign(b.map.t.size(), 0);
    // Every other tile is explored, so neighbouring flags in the array always differ.
    for (std::size_t i = 0; i < b.map.t.size(); i += 2) b.map.explored[i] = 1;
    b.units = busy_units(b.map);
    json::Writer w;
    write_map(w, b.map);
    b.map_text = w.take();
    json::Writer u;
    write_ents(u, b.units);
    b.units_text = u.take();
    return b;
  }();
  return b;
}

void report(benchmark::State& state, const std::string& text) {
  // Call after the timed loop, when the iteration count is final: 100 passes over a 2,000-byte
  // text count as 200,000 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["doc_bytes"] = static_cast<double>(text.size());
}

void BM_SaveWriteUnits(benchmark::State& state) {
  const Bulk& b = bulk();
  for (auto _ : state) {
    // A new writer for each pass keeps every pass to one document, with the growth of its text
    // included in the time.
    json::Writer w;
    write_ents(w, b.units);
    benchmark::DoNotOptimize(w.text().data());
  }
  report(state, b.units_text);
}
BENCHMARK(BM_SaveWriteUnits)->Unit(benchmark::kMillisecond);

void BM_SaveReadUnits(benchmark::State& state) {
  const Bulk& b = bulk();
  for (auto _ : state) {
    json::Reader r(b.units_text, json::Input::Bytes);
    std::vector<Ent> units;
    if (!read_ents(r, units)) state.SkipWithError(r.error_text().c_str());
    benchmark::DoNotOptimize(units.data());
  }
  report(state, b.units_text);
}
BENCHMARK(BM_SaveReadUnits)->Unit(benchmark::kMillisecond);

void BM_SaveWriteMap(benchmark::State& state) {
  const Bulk& b = bulk();
  for (auto _ : state) {
    json::Writer w;
    write_map(w, b.map);
    benchmark::DoNotOptimize(w.text().data());
  }
  report(state, b.map_text);
}
BENCHMARK(BM_SaveWriteMap)->Unit(benchmark::kMillisecond);

void BM_SaveReadMap(benchmark::State& state) {
  const Bulk& b = bulk();
  for (auto _ : state) {
    // The reader and the map are both new in each pass, so every read starts at the beginning of
    // the text and fills an empty map.
    json::Reader r(b.map_text, json::Input::Bytes);
    Map map;
    if (!read_map(r, map)) state.SkipWithError(r.error_text().c_str());
    benchmark::DoNotOptimize(map.t.data());
  }
  report(state, b.map_text);
}
BENCHMARK(BM_SaveReadMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt
