// Reading and writing a document shaped like a saved world (about 1 MB: mostly numbers,
// short strings and nested arrays), against nlohmann-json on the same bytes.
#include <benchmark/benchmark.h>
#include <malloc.h>  // mallinfo2: heap bytes in use, to weigh a tree

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "json/json.h"

namespace vt {
namespace {

// kind is an index into BENCH_JOBS and must stay below its length, because write_json uses it
// unchecked. arg counts for kinds 1 to 3 only.
struct BenchJob {
  std::size_t kind = 0;
  std::uint64_t arg = 0;
};
// The order matters: read_json and write_json both take positions 1 to 3 as the jobs that carry a
// number, so a name inserted before them would shift which ones do.
constexpr std::string_view BENCH_JOBS[] = {"None", "Dig", "Claim", "Sleep", "Wander"};

struct BenchUnit {
  std::uint32_t id = 0;
  std::string kind;
  std::int32_t side = 0;
  float x = 0, y = 0, hp = 0, max_hp = 0, xp = 0;
  std::uint8_t level = 0;
  BenchJob job;
  std::vector<std::uint64_t> path;
  std::optional<std::uint32_t> target;
  std::array<float, 4> stats{};
};

struct BenchTile {
  std::uint8_t k = 0, o = 0;
  std::int32_t hp = 0;
  std::uint32_t gold = 0;
};

struct BenchWorld {
  std::string name;
  std::uint64_t tick = 0;
  std::vector<BenchTile> tiles;
  std::vector<BenchUnit> units;
  std::vector<std::vector<float>> heat;
};

// The tag decides the payload: a number for Dig, Claim and Sleep, nothing for None and Wander.
// end_enum runs only once the payload has been read. j.kind is set before that, so a failed read
// can leave j partly filled.
bool read_json(json::Reader& r, BenchJob& j) {
  json::EnumTag tag;
  if (!json::begin_enum(r, BENCH_JOBS, tag)) return false;
  j.kind = tag.index;
  bool has_tile = tag.index >= 1 && tag.index <= 3;
  bool ok = has_tile ? json::newtype_payload(r, tag) && json::read_usize(r, j.arg) : json::unit_payload(r, tag);
  return ok && json::end_enum(r, tag);
}
// Kind 1 with arg 17 is written as {"Dig":17}, while kind 4 becomes the bare string "Wander" and
// its arg is dropped.
void write_json(json::Writer& w, const BenchJob& j) {
  if (j.kind >= 1 && j.kind <= 3) {
    w.begin_object();
    w.field(BENCH_JOBS[j.kind], j.arg);
    w.end_object();
  } else {
    w.string_value(BENCH_JOBS[j.kind]);
  }
}

// The keys here and in the write_json below must match; a new member has to go into both, or the
// text written no longer reads back as this record.
bool read_json(json::Reader& r, BenchUnit& u) {
  return json::read_record(r, "Ent",
                           {json::required("id", u.id), json::required("kind", u.kind), json::required("side", u.side),
                            json::required("x", u.x), json::required("y", u.y), json::required("hp", u.hp),
                            json::required("max_hp", u.max_hp), json::required("xp", u.xp),
                            json::required("level", u.level), json::required("job", u.job),
                            json::required("path", u.path), json::required("target", u.target),
                            json::required("stats", u.stats)});
}
void write_json(json::Writer& w, const BenchUnit& u) {
  w.begin_object();
  w.field("id", u.id);
  w.field("kind", u.kind);
  w.field("side", u.side);
  w.field("x", u.x);
  w.field("y", u.y);
  w.field("hp", u.hp);
  w.field("max_hp", u.max_hp);
  w.field("xp", u.xp);
  w.field("level", u.level);
  w.field("job", u.job);
  w.field("path", u.path);
  w.field("target", u.target);
  w.field("stats", u.stats);
  w.end_object();
}

bool read_json(json::Reader& r, BenchTile& t) {
  return json::read_record(r, "Tile", {json::required("k", t.k), json::required("o", t.o), json::required("hp", t.hp),
                                       json::required("gold", t.gold)});
}
void write_json(json::Writer& w, const BenchTile& t) {
  w.begin_object();
  w.field("k", t.k);
  w.field("o", t.o);
  w.field("hp", t.hp);
  w.field("gold", t.gold);
  w.end_object();
}

// Tiles and units are read element by element through the overloads above; heat needs none, being
// plain arrays of numbers.
bool read_json(json::Reader& r, BenchWorld& g) {
  return json::read_record(r, "Game", {json::required("name", g.name), json::required("tick", g.tick),
                                       json::required("tiles", g.tiles), json::required("units", g.units),
                                       json::required("heat", g.heat)});
}
void write_json(json::Writer& w, const BenchWorld& g) {
  w.begin_object();
  w.field("name", g.name);
  w.field("tick", g.tick);
  w.field("tiles", g.tiles);
  w.field("units", g.units);
  w.field("heat", g.heat);
  w.end_object();
}

// The fixed seed gives every benchmark the same document. Braced lists are evaluated left to
// right, so the draws inside them keep their order too; a draw added or moved changes everything
// generated after it.
BenchWorld make_world() {
  std::mt19937 rng(7);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const char* kinds[] = {"Worker", "Kobold", "Spider", "Mage", "Ogre", "Knight", "Priestess"};
  BenchWorld g;
  g.name = "Drachenhöhle";
  g.tick = 123456;
  // 9,216 tiles. Gold takes a second draw only when the first is a multiple of 4, so about three
  // quarters of the tiles hold 0.
  for (int i = 0; i < 96 * 96; ++i)
    g.tiles.push_back({static_cast<std::uint8_t>(rng() % 39), static_cast<std::uint8_t>(rng() % 6),
                       static_cast<std::int32_t>(rng() % 900), rng() % 4 == 0 ? static_cast<std::uint32_t>(rng() % 5000) : 0});
  for (std::uint32_t i = 0; i < 2800; ++i) {
    BenchUnit u;
    u.id = i + 1;
    u.kind = kinds[rng() % std::size(kinds)];
    // The cast comes before the subtraction, so a draw of 0 gives -1 instead of wrapping round as
    // an unsigned number; the range is -1 to 3.
    u.side = static_cast<std::int32_t>(rng() % 5) - 1;
    u.x = uni(0, 64), u.y = uni(0, 64), u.hp = uni(0, 200), u.max_hp = 200.0f, u.xp = uni(0, 5000);
    u.level = static_cast<std::uint8_t>(rng() % 10);
    u.job = {rng() % 5, rng() % 4096};
    // The length is drawn once, in the initialiser, and lies between 0 and 23, so some paths are
    // empty.
    for (int k = static_cast<int>(rng() % 24); k > 0; --k) u.path.push_back(rng() % 4096);
    if (rng() % 3 == 0) u.target = rng() % 1500;
    u.stats = {uni(0, 1), uni(0, 10), 1.5f, uni(-100, 100)};
    g.units.push_back(std::move(u));
  }
  for (int i = 0; i < 64; ++i) {
    std::vector<float> row;
    for (int k = 0; k < 64; ++k) row.push_back(rng() % 4 == 0 ? 0.0f : uni(0, 1));
    g.heat.push_back(std::move(row));
  }
  return g;
}

// Built on the first call and then kept, so the reading benchmarks fetch it before their loop to
// keep the generation out of the timing.
const std::string& world_text() {
  static const std::string text = json::write(make_world());
  return text;
}

// Belongs after the timed loop, when iterations() holds the full count: 200 passes over 1,000,000
// bytes are reported as 200,000,000 bytes.
void set_bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(world_text().size()));
  state.counters["doc_bytes"] = static_cast<double>(world_text().size());
}

// The game's way: straight into the records.
void BM_JsonReadRecords(benchmark::State& state) {
  const std::string& text = world_text();
  for (auto _ : state) {
    // The result is destroyed at the end of each pass, so the time covers freeing the records as
    // well as filling them.
    auto g = json::read<BenchWorld>(text);
    if (!g) state.SkipWithError(g.error().c_str());
    benchmark::DoNotOptimize(g);
  }
  set_bytes(state);
}
BENCHMARK(BM_JsonReadRecords)->Unit(benchmark::kMillisecond);

// Heap bytes a tree holds per byte of its text, allocator overhead included.
double tree_bytes_per_input_byte(const std::string& text) {
  std::size_t before = mallinfo2().uordblks;
  auto v = json::read<json::Value>(text);
  // v is still alive here, so the difference is what the finished tree holds; a rise of 8 MB for a
  // text of 1 MB gives 8.
  std::size_t after = mallinfo2().uordblks;
  return static_cast<double>(after - before) / static_cast<double>(text.size());
}

// Counts the bytes of the text it was given, where set_bytes would count those of world_text. The
// heap is weighed after the loop, on one more tree, so that it adds nothing to the time.
void read_tree(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto v = json::read<json::Value>(text);
    if (!v) state.SkipWithError(v.error().c_str());
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["doc_bytes"] = static_cast<double>(text.size());
  state.counters["heap_per_byte"] = tree_bytes_per_input_byte(text);
}

// The game's tree, for comparison with a tree-building parser.
void BM_JsonReadTree(benchmark::State& state) { read_tree(state, world_text()); }
BENCHMARK(BM_JsonReadTree)->Unit(benchmark::kMillisecond);

// The tree's worst common shape: a long list of small numbers.
void BM_JsonReadTreeZeros(benchmark::State& state) {
  static const std::string text = [] {
    // Two bytes to start with and two per step reach 1,048,576 exactly, which makes 524,288 zeros
    // before the closing bracket.
    std::string t = "[0";
    while (t.size() < (1u << 20)) t += ",0";
    return t + "]";
  }();
  read_tree(state, text);
}
BENCHMARK(BM_JsonReadTreeZeros)->Unit(benchmark::kMillisecond);

// Syntax check only (what json_check does).
void BM_JsonSkip(benchmark::State& state) {
  const std::string& text = world_text();
  for (auto _ : state) {
    // A fresh reader each pass starts again at the beginning of the text; finish is reached only
    // if skip_value succeeded.
    json::Reader r(text);
    benchmark::DoNotOptimize(r.skip_value() && r.finish());
  }
  set_bytes(state);
}
BENCHMARK(BM_JsonSkip)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
  const std::string& text = world_text();
  for (auto _ : state) {
    // parse throws on malformed text, so no result is checked here. It builds a whole tree, which
    // makes BM_JsonReadTree its closest peer.
    auto j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  set_bytes(state);
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_JsonWriteRecords(benchmark::State& state) {
  // Kept static so that generating the world stays out of the timing and is not repeated when the
  // library calls the function again.
  static const BenchWorld g = make_world();
  for (auto _ : state) {
    json::Writer w(false, 1 << 20);
    write_json(w, g);
    benchmark::DoNotOptimize(w.text().data());
  }
  set_bytes(state);
}
BENCHMARK(BM_JsonWriteRecords)->Unit(benchmark::kMillisecond);

void BM_NlohmannDump(benchmark::State& state) {
  // Parsed once, outside the loop, so only the dump is timed. nlohmann::json sorts object keys by
  // default, so the fields come out in another order than in world_text, whose size still sets the
  // reported rate.
  static const nlohmann::json j = nlohmann::json::parse(world_text());
  for (auto _ : state) {
    std::string s = j.dump();
    benchmark::DoNotOptimize(s.data());
  }
  set_bytes(state);
}
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt
