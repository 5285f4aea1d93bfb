// simrun: runs the world headless for a number of seconds of game time and prints
// a short report and a hash of the tiles and units. Usage text below.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "game/rules.h"
#include "game/sides.h"
#include "game/simrun.h"
#include "game/stats.h"
#include "game/step.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "platform/os.h"

namespace {

constexpr const char* USAGE =
    "usage: simrun SEED WIDTH HEIGHT SECONDS [COMMANDS]\n"
    "  Builds a world on a generated map (WIDTH and HEIGHT 64..256), applies the commands of the file\n"
    "  COMMANDS at their times, runs SECONDS of game time and prints a report and a\n"
    "  hash of the tiles and units. COMMANDS holds one command per line:\n"
    "    TIME dig|sell|steel|wall|drawbridge X0 Y0 X1 Y1\n"
    "    TIME room KIND X0 Y0 X1 Y1      KIND Treasury, Lair, ... Altar or 0..13\n"
    "    TIME tower Arrow|Cannon|Magic|Rune X Y\n"
    "    TIME siege ram|catapult X Y\n"
    "    TIME workers N                  N more Workers beside the core\n"
    "  TIME is in seconds of game time; '#' starts a comment. Further lines:\n";

void print_usage() {
  std::fputs(USAGE, stderr);
  for (const vt::SimVerb& verb : vt::sim_verbs()) std::fprintf(stderr, "    TIME %.*s\n", int(verb.usage.size()), verb.usage.data());
}

bool parse_u32(const char* s, std::uint32_t& out) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(s, &end, 10);
  if (end == s || *end != '\0' || v > 0xffffffffu) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vt;
  std::uint32_t seed = 0, width = 0, height = 0, seconds = 0;
  if ((argc != 5 && argc != 6) || !parse_u32(argv[1], seed) || !parse_u32(argv[2], width) ||
      !parse_u32(argv[3], height) || !parse_u32(argv[4], seconds) || width < 64 || width > 256 || height < 64 ||
      height > 256 || seconds > 360000) {
    print_usage();
    return 2;
  }
  std::vector<ScriptLine> script;
  if (argc == 6) {
    auto bytes = os::read_file(argv[5]);
    if (!bytes) {
      std::printf("simrun: %s\n", bytes.error().c_str());
      return 1;
    }
    auto parsed = parse_sim_script(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed) {
      std::printf("simrun: %s: %s\n", argv[5], parsed.error().c_str());
      return 1;
    }
    script = std::move(*parsed);
  }

  MapGenOptions options;
  options.hero_gate = true;  // waves come from the heroes' gate
  Map map = generate_map(seed, width, height, options);
  Game game = new_game(std::move(map), seed);

  const auto total = static_cast<std::uint64_t>(seconds) * 50;
  std::size_t next = 0;
  const double start = os::monotonic_seconds();
  for (std::uint64_t tick = 0; tick < total; ++tick) {
    std::vector<Command> commands;
    for (; next < script.size() && script[next].time <= game.time + 1e-4f; ++next) {
      if (script[next].workers > 0) add_workers(game, script[next].workers);
      if (script[next].setup) script[next].setup(game);
      if (script[next].act) commands.push_back(Command{*script[next].act, game.command_seq++, game.local_side});
    }
    step_game(game, std::move(commands), 1);
  }
  const double elapsed = os::monotonic_seconds() - start;

  std::size_t claimed = 0;
  for (const Tile& t : game.map.t)
    if (static_cast<std::uint8_t>(t.o) == game.team) ++claimed;
  std::map<std::string, std::size_t> kinds;
  for (const Ent& u : game.ents)
    if (u.alive) ++kinds[std::string(creature_kind_name(u.kind))];
  const float dug = game.stats.c.size() > STAT_DUG ? game.stats.c[STAT_DUG] : 0.0f;
  // The local side's creatures by job, and how content they are.
  std::map<std::string, std::size_t> jobs;
  float happy = 0.0f;
  std::size_t creatures = 0;
  for (const Ent& u : game.ents) {
    if (!u.alive || !is_own_creature(u)) continue;
    ++jobs[std::string(job_kind_name(u.job.kind))];
    happy += u.happy;
    ++creatures;
  }

  std::printf("time %.2f s\n", static_cast<double>(game.time));
  constexpr const char* STATE_NAMES[] = {"playing", "won", "lost"};
  std::printf("match %s\n", game.state <= STATE_LOST ? STATE_NAMES[game.state] : "?");
  std::printf("gold %.0f\n", static_cast<double>(game.gold));
  std::printf("dug %.0f tiles\n", static_cast<double>(dug));
  std::printf("claimed %zu tiles\n", claimed);
  for (const auto& [name, count] : kinds) std::printf("units %s %zu\n", name.c_str(), count);
  const auto heroes = std::count_if(game.ents.begin(), game.ents.end(), [](const Ent& u) { return u.alive && u.hero; });
  std::printf("wave %u, next in %.2f s\n", game.wave, static_cast<double>(game.wave_timer));
  std::printf("gate_hp %.1f\n", static_cast<double>(game.gate_hp));
  std::printf("core_hp %.1f\n", static_cast<double>(game.core_hp));
  std::printf("heroes %td\n", heroes);
  for (const auto& [name, count] : jobs) std::printf("creatures %s %zu\n", name.c_str(), count);
  if (creatures > 0)
    std::printf("creatures happy %.2f\n", static_cast<double>(happy / static_cast<float>(creatures)));
  std::printf("steps %llu in %.3f s (%.0f steps/s)\n", static_cast<unsigned long long>(total), elapsed,
              elapsed > 0.0 ? static_cast<double>(total) / elapsed : 0.0);
  std::printf("hash %016llx\n", static_cast<unsigned long long>(world_hash(game)));
  return 0;
}
