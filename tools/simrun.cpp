// simrun: runs the world headless for a number of seconds of game time and prints
// a short report and a hash of the tiles and units. Usage text below.
#include <algorithm>
#include <cstdio>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/builtin_campaign.h"
#include "campaign/carry.h"
#include "campaign/mission_setup.h"
#include "campaign/campaign_doc.h"
#include "campaign/campaign_texts.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "doc_support.h"
#include "economy/rival.h"
#include "economy/side_tally.h"
#include "economy/soak_match.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/simrun.h"
#include "game/stats.h"
#include "game/step.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "platform/os.h"
#include "savegame/save_doc.h"
#include "savegame/world_check.h"
#include "script/mscript.h"
#include "script/script_problems.h"
#include "script/scripts_file.h"
#include "script/work.h"
#include "storage/settings.h"

namespace {

constexpr const char* USAGE =
    "usage: simrun SEED WIDTH HEIGHT SECONDS [COMMANDS] [--free-game [--rivals N] [--surface]] [--ai-player]\n"
    "              [--scripts FILE] [--mission POS | --doc FILE KEY]\n"
    "  Builds a world on a generated map (WIDTH and HEIGHT 64..256), applies the commands of the file\n"
    "  COMMANDS at their times, runs SECONDS of game time and prints a report and a\n"
    "  hash of the tiles and units, and how many commands were given and which of them the game\n"
    "  refused (left the world as the same step without them). COMMANDS holds one command per line:\n"
    "    TIME dig|sell|steel|wall|drawbridge X0 Y0 X1 Y1\n"
    "    TIME room KIND X0 Y0 X1 Y1      KIND Treasury, Lair, ... Altar or 0..13\n"
    "    TIME tower Arrow|Cannon|Magic|Rune X Y\n"
    "    TIME siege ram|catapult X Y\n"
    "    TIME workers N                  N more Workers beside the core\n"
    "  TIME is in seconds of game time; '#' starts a comment.\n"
    "  --free-game   the free game of the seed with the default settings and the given size\n"
    "  --rivals N    (1..3) the rivals variant with rivals on sides 2..N+1, east, south-east, south\n"
    "  --surface     the free game has its surface band and weather\n"
    "  --ai-player   the rival masters' think step plays side 0 as well\n"
    "  --report-every N  prints the masters' side lines at the start and every N seconds of game\n"
    "                time while the match is played (they close the report anyway):\n"
    "                side S: tiles T rooms R creatures C workers W gold G mana M\n"
    "  --scripts FILE runs a mission scripts file {\"zones\": [...], \"scripts\": {...}} on the\n"
    "  world (as mission 0, the seed SEED) and prints every message given, with its time, then\n"
    "  the script log and the variables, and the most work one run of the scripts took. A file\n"
    "  whose scripts have problems (the lines of doccheck --scripts) is refused, as the game does.\n"
    "  --mission POS starts built-in campaign mission POS (0..29, no carry) in place of the plain\n"
    "  world; its own map size replaces WIDTH and HEIGHT. The report adds its goals, end state\n"
    "  and the carry a win would hand on. The `cheat` lines below reach goals quickly.\n"
    "  --doc FILE KEY plays the mission KEY of the campaign document FILE instead (the run seed\n"
    "  SEED; the mission's own map size replaces WIDTH and HEIGHT) and adds its goals to the report.\n"
    "  KEY may also be the mission's number in the document (0 the first) when no mission has it\n"
    "  as its key. FILE is read as the game reads a picked document file.\n"
    "  FILE \"tutorial\" or \"demo\" is the document the game builds itself (English texts); FILE\n"
    "  \"coop\" is the co-op league, played as the game plays it: a match beside the computer\n"
    "  partner on side 2, whose side line the report shows with the others.\n"
    "  Further lines:\n";

void print_usage() {
  std::fputs(USAGE, stderr);
  for (const vt::SimVerb& verb : vt::sim_verbs()) std::fprintf(stderr, "    TIME %.*s\n", int(verb.usage.size()), verb.usage.data());
}

// What happened along the way that the final state no longer shows: weather
// changes, trader visits and the gold thieves took (whether they escaped or fell).
struct RunEvents {
  std::uint8_t weather = 0;
  std::optional<std::uint32_t> trader;
  std::map<std::uint32_t, std::int32_t> sacks;  // thief id -> most gold carried
  std::uint32_t weather_changes = 0, trader_visits = 0;

  void observe(const vt::Game& game) {
    if (game.weather.kind != weather) ++weather_changes;
    weather = game.weather.kind;
    const std::optional<std::uint32_t> here =
        game.trading.here ? std::optional(game.trading.here->unit) : std::nullopt;
    if (here && here != trader) ++trader_visits;
    trader = here;
    for (const vt::Ent& u : game.ents)
      if (u.kind == vt::CreatureKind::Thief && u.carry > 0) sacks[u.id] = std::max(sacks[u.id], u.carry);
  }
  std::int64_t gold_stolen() const {
    std::int64_t sum = 0;
    for (const auto& [id, carry] : sacks) sum += carry;
    return sum;
  }
};

bool parse_u32(const char* s, std::uint32_t& out) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(s, &end, 10);
  if (end == s || *end != '\0' || v > 0xffffffffu) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

struct Options {
  std::vector<std::string> positional;
  const char* scripts_path = nullptr;
  std::optional<std::uint32_t> mission;
  const char* doc_path = nullptr;
  const char* doc_key = nullptr;
  bool free_game = false, surface = false, ai_player = false;
  std::uint32_t rivals = 0;
  std::uint32_t report_every = 0;  // seconds between side lines along the run; 0 for none
};

bool parse_options(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--free-game") {
      o.free_game = true;
    } else if (a == "--surface") {
      o.surface = true;
    } else if (a == "--ai-player") {
      o.ai_player = true;
    } else if (a == "--scripts") {
      if (i + 1 >= argc || o.scripts_path) return false;
      o.scripts_path = argv[++i];
    } else if (a == "--mission") {
      std::uint32_t pos = 0;
      if (i + 1 >= argc || o.mission || !parse_u32(argv[++i], pos) || pos >= vt::BUILTIN_MISSION_COUNT) return false;
      o.mission = pos;
    } else if (a == "--doc") {
      if (i + 2 >= argc || o.doc_path) return false;
      o.doc_path = argv[++i];
      o.doc_key = argv[++i];
    } else if (a == "--rivals") {
      if (i + 1 >= argc || !parse_u32(argv[++i], o.rivals) || o.rivals < 1 || o.rivals > 3) return false;
    } else if (a == "--report-every") {
      if (i + 1 >= argc || !parse_u32(argv[++i], o.report_every) || o.report_every == 0) return false;
    } else if (a.starts_with("--")) {
      return false;
    } else {
      o.positional.push_back(a);
    }
  }
  const bool plain_options = o.free_game || (!o.surface && o.rivals == 0);
  const bool doc_alone = !o.doc_path || (!o.free_game && !o.scripts_path);
  const bool mission_alone = !o.mission || (!o.free_game && !o.doc_path);
  return (o.positional.size() == 4 || o.positional.size() == 5) && plain_options && doc_alone && mission_alone;
}

vt::Game build_world(const Options& o, std::uint32_t seed, std::uint32_t width, std::uint32_t height) {
  using namespace vt;
  if (o.free_game) return soak_match(seed, width, height, o.rivals, o.surface);
  if (o.mission) return start_builtin_mission(*o.mission, std::nullopt, false);
  MapGenOptions options;
  options.hero_gate = true;  // waves come from the heroes' gate
  return new_game(generate_map(seed, width, height, options), seed);
}

// The mission's goals as the game checks them at the end of the run.
void print_goals(const vt::Game& game) {
  using namespace vt;
  if (!game.mission) return;
  for (const Goal& goal : game.mission->goals) {
    std::printf("goal %s %s\n", goal_to_text(goal).c_str(), goal_met(game, goal.kind, goal.arg) ? "met" : "open");
  }
  if (game.mission->goals.empty()) std::printf("goals none\n");
}

const char* state_name(std::uint8_t state) {
  return state == vt::STATE_WON ? "won" : state == vt::STATE_LOST ? "lost" : "playing";
}

// How the match stands at the end: what a soak compares between runs and reports.
void print_end_state(const vt::Game& game) {
  using namespace vt;
  std::printf("state %s at %.2f s\n", state_name(game.state), static_cast<double>(game.time));
  for (std::uint8_t side : all_sides(game))
    std::printf("core_hp side %u %.1f\n", side, static_cast<double>(side_core_hp(game, side).value_or(0.0f)));
  std::printf("wave %u\n", game.wave);
  std::map<unsigned, std::size_t> living;
  for (const Ent& u : game.ents)
    if (u.alive) ++living[u.hero ? SIDE_HEROES : u.side];
  for (const auto& [side, count] : living) std::printf("units side %u %zu\n", side, count);
  const auto alive = std::count_if(game.rivals.begin(), game.rivals.end(), [](const Rival& r) { return r.alive; });
  std::printf("rivals alive %td of %zu\n", alive, game.rivals.size());
  const std::optional<std::string> bad = first_non_finite(game);
  std::printf("non-finite: %s\n", bad ? bad->c_str() : "none");
}

// A mission run's goals, each met or open, and what a win would carry on.
void print_mission(const vt::Game& game) {
  using namespace vt;
  if (!game.mission) return;
  std::printf("mission %llu\n", static_cast<unsigned long long>(game.mission->index));
  for (const Goal& goal : game.mission->goals)
    std::printf("goal %s %s\n", goal_to_text(goal).c_str(), goal_met(game, goal.kind, goal.arg) ? "met" : "open");
  const Carry carry = carry_over(game);
  std::printf("carry gold %.0f rune_free %u rune_final %u creatures %zu\n", static_cast<double>(carry.gold),
              carry.rune_free, carry.rune_final, carry.creatures.size());
  for (const CarriedCreature& c : carry.creatures)
    std::printf("carry %s level %u xp %.1f\n", std::string(creature_kind_name(c.kind)).c_str(), c.level,
                static_cast<double>(c.xp));
}

// The masters' side lines along the run, while the match is being played (a match
// that ended has nothing left to grow).
void report_sides(const vt::Game& game) {
  if (game.state != vt::STATE_PLAYING) return;
  std::printf("at %.2f s\n%s", static_cast<double>(game.time), vt::side_lines(game).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vt;
  Options o;
  std::uint32_t seed = 0, width = 0, height = 0, seconds = 0;
  if (!parse_options(argc, argv, o) || !parse_u32(o.positional[0].c_str(), seed) ||
      !parse_u32(o.positional[1].c_str(), width) || !parse_u32(o.positional[2].c_str(), height) ||
      !parse_u32(o.positional[3].c_str(), seconds) ||
      (!o.doc_path && (width < 64 || width > 256 || height < 64 || height > 256)) || seconds > 360000) {
    print_usage();
    return 2;
  }
  std::vector<ScriptLine> script;
  if (o.positional.size() == 5) {
    const char* path = o.positional[4].c_str();
    auto bytes = os::read_file(path);
    if (!bytes) {
      std::printf("simrun: %s\n", bytes.error().c_str());
      return 1;
    }
    auto parsed = parse_sim_script(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed) {
      std::printf("simrun: %s: %s\n", path, parsed.error().c_str());
      return 1;
    }
    script = std::move(*parsed);
  }
  std::optional<MissionScriptsFile> mission_scripts;
  if (o.scripts_path) {
    auto parsed = tools::read_scripts_file(o.scripts_path);
    if (!parsed) {
      std::printf("simrun: %s: %s\n", o.scripts_path, parsed.error().c_str());
      return 1;
    }
    // The game plays no mission whose scripts have problems: neither does simrun, so
    // that what it measures is what can be played.
    vt::tools::print_problem_lines("simrun: " + std::string(o.scripts_path) + ": ", parsed->problems);
    if (!parsed->problems.empty()) return 1;
    mission_scripts = std::move(parsed->file);
  }

  std::optional<tools::DocRun> doc_run;
  if (o.doc_path) {
    auto started = tools::start_doc_run(o.doc_path, o.doc_key, seed);
    if (!started) {
      std::printf("simrun: %s\n", started.error().c_str());
      return 1;
    }
    doc_run = std::move(*started);
  }
  Game game = doc_run ? std::move(doc_run->game) : build_world(o, seed, width, height);
  AiPlayer player(game);
  // Script runs (a scripts file, or a document mission with scripts) report every message.
  const bool scripted = mission_scripts.has_value() || (doc_run && game.script);
  if (mission_scripts) start_mission_scripts(game, *mission_scripts, seed);
  std::vector<std::string> given;  // the messages of a scripts run, with their times
  std::uint64_t script_work = 0;   // the most work one run of the scripts took

  const auto total = static_cast<std::uint64_t>(seconds) * 50;
  std::size_t next = 0;
  RunEvents events;
  if (o.report_every != 0) report_sides(game);
  const double start = os::monotonic_seconds();
  std::size_t given_commands = 0;
  std::vector<std::string> refused;  // "line N at T s" of each command the game refused
  for (std::uint64_t tick = 0; tick < total; ++tick) {
    std::vector<Command> commands;
    std::vector<std::size_t> numbers;  // the script line of each command
    for (; next < script.size() && script[next].time <= game.time + 1e-4f; ++next) {
      if (script[next].workers > 0) add_workers(game, script[next].workers);
      if (script[next].setup) script[next].setup(game);
      if (script[next].act) {
        commands.push_back(Command{*script[next].act, game.command_seq++, game.local_side});
        numbers.push_back(script[next].number);
      }
    }
    if (o.ai_player) player.think(game);
    // A command that leaves the saved world as the same step without it does is one
    // the game refused (no gold, no room for it, the wrong ground): a run that means to
    // show what commands do says so.
    for (std::size_t i = 0; i < commands.size(); ++i) {
      ++given_commands;
      Game with = game, without = game;
      step_game(with, {commands[i]}, 1);
      step_game(without, {}, 1);
      if (save_game_text(with) != save_game_text(without)) continue;
      char at[64];
      std::snprintf(at, sizeof at, "line %zu at %.2f s", numbers[i], static_cast<double>(game.time));
      refused.emplace_back(at);
    }
    step_game(game, std::move(commands), 1);
    events.observe(game);
    if (o.report_every != 0 && (tick + 1) % (std::uint64_t{o.report_every} * 50) == 0) report_sides(game);
    if (scripted) {
      script_work = std::max(script_work, last_script_work());
      char time[32];
      std::snprintf(time, sizeof time, "%.2f ", static_cast<double>(game.time));
      for (const Message& m : game.messages) given.push_back(time + message_line(m));
      game.messages.clear();
    }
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
  std::printf("weather changes %u, now %u\n", events.weather_changes, static_cast<unsigned>(game.weather.kind));
  std::printf("trader visits %u\n", events.trader_visits);
  std::printf("gold stolen %lld\n", static_cast<long long>(events.gold_stolen()));
  std::printf("commands %zu, refused %zu\n", given_commands, refused.size());
  for (const std::string& line : refused) std::printf("refused %s\n", line.c_str());
  std::printf("steps %llu in %.3f s (%.0f steps/s)\n", static_cast<unsigned long long>(total), elapsed,
              elapsed > 0.0 ? static_cast<double>(total) / elapsed : 0.0);
  if (doc_run) {
    std::printf("mission %s (%zu of %zu), map %llu x %llu\n", doc_run->key.c_str(), doc_run->index + 1, doc_run->count,
                static_cast<unsigned long long>(game.map.w), static_cast<unsigned long long>(game.map.h));
    print_goals(game);
  }
  print_end_state(game);
  std::fputs(side_lines(game).c_str(), stdout);
  print_mission(game);
  std::printf("hash %016llx\n", static_cast<unsigned long long>(world_hash(game)));
  if (scripted) {
    std::printf("script work %llu of %llu per run at most\n", static_cast<unsigned long long>(script_work),
                static_cast<unsigned long long>(SCRIPT_WORK_BUDGET));
    for (const std::string& line : given) std::printf("%s\n", line.c_str());
    std::fputs(script_log_report(game).c_str(), stdout);
  }
  return 0;
}
