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
#include "play_setup.h"
#include "economy/rival.h"
#include "economy/side_tally.h"
#include "economy/soak_match.h"
#include "game/route_budget.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/simrun.h"
#include "game/stats.h"
#include "game/step.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "platform/os.h"
#include "savegame/world_check.h"
#include "script/mscript.h"
#include "script/script_problems.h"
#include "script/scripts_file.h"
#include "script/work.h"
#include "storage/settings.h"

namespace {

// The text ends on "The world:" because print_usage puts the shared play options straight after
// it; keep that line last when adding to the text.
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
    "  --report-every N  prints the masters' side lines at the start and every N seconds of game\n"
    "                time while the match is played (they close the report anyway):\n"
    "                side S: tiles T rooms R creatures C workers W gold G mana M\n"
    "  A run of scripts (a scripts file, or a document mission with scripts) prints every message\n"
    "  given, with its time, then the script log and the variables, and the most work one run of\n"
    "  the scripts took. A mission run adds its goals, end state and the carry a win would hand\n"
    "  on; the `cheat` lines below reach goals quickly. The world:\n";

constexpr const char* FURTHER_LINES =
    "  Further lines:\n";

// The help is put together from four pieces in a fixed order: the text above, the options shared
// through play_setup.h, a heading, and one line for each entry of sim_verbs(). A verb added to
// that table therefore shows up here by itself. It goes to stderr, so it stays out of a report
// sent to a file.
void print_usage() {
  std::fputs(USAGE, stderr);
  std::fputs(vt::tools::PLAY_OPTIONS_USAGE, stderr);
  std::fputs(FURTHER_LINES, stderr);
  // The usage text is printed by its length, so it need not end in a zero byte.
  for (const vt::SimVerb& verb : vt::sim_verbs()) std::fprintf(stderr, "    TIME %.*s\n", int(verb.usage.size()), verb.usage.data());
}

// What happened along the way that the final state no longer shows: weather
// changes, trader visits and the gold thieves took (whether they escaped or fell).
struct RunEvents {
  // The kind seen after the step before. It starts at 0, so a world whose first observed kind is
  // another one counts as one change.
  std::uint8_t weather = 0;
  // The trader's unit id as of the last observe, empty while no trader was there.
  std::optional<std::uint32_t> trader;
  std::map<std::uint32_t, std::int32_t> sacks;  // thief id -> most gold carried
  std::uint32_t weather_changes = 0, trader_visits = 0;

  // Compares the world with what the last call saw, so it has to run after every step: a change
  // that came and went between two calls would not be counted.
  void observe(const vt::Game& game) {
    if (game.weather.kind != weather) ++weather_changes;
    weather = game.weather.kind;
    const std::optional<std::uint32_t> here =
        game.trading.here ? std::optional(game.trading.here->unit) : std::nullopt;
    // A visit counts when a trader stands there whose id is not the one seen last. Unit 7 staying
    // for 500 steps is one visit; if it leaves and unit 9 comes, that makes two.
    if (here && here != trader) ++trader_visits;
    trader = here;
    // Keeps each thief's highest load, since the load itself is gone once he drops it or leaves.
    // Loads of 40, 90 and then 0 leave 90 in the map.
    for (const vt::Ent& u : game.ents)
      if (u.kind == vt::CreatureKind::Thief && u.carry > 0) sacks[u.id] = std::max(sacks[u.id], u.carry);
  }
  // Adds up the peak loads, one per thief, in 64 bits so that many large sacks cannot overflow the
  // sum.
  std::int64_t gold_stolen() const {
    std::int64_t sum = 0;
    for (const auto& [id, carry] : sacks) sum += carry;
    return sum;
  }
};

struct Options {
  // SEED, WIDTH, HEIGHT, SECONDS and perhaps the COMMANDS file, in the order they were typed;
  // options may stand between them.
  std::vector<std::string> positional;
  vt::tools::PlayOptions play;
  std::uint32_t report_every = 0;  // seconds between side lines along the run; 0 for none
};

// Offers each argument to the shared play options first, then to this tool's own, and takes the
// rest as positional. False means that the caller should print the usage.
bool parse_options(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const vt::tools::OptionTaken taken = vt::tools::take_play_option(argc, argv, i, o.play);
    if (taken == vt::tools::OptionTaken::Bad) return false;
    if (taken == vt::tools::OptionTaken::Yes) continue;
    if (a == "--report-every") {
      // The value is consumed with ++i. A typed 0 is refused because 0 in this field stands for no
      // reports.
      if (i + 1 >= argc || !vt::tools::parse_u32(argv[++i], o.report_every) || o.report_every == 0) return false;
    } else if (a.starts_with("--")) {
      // An unknown option ends the parse, so a mistyped one is not taken for a file name.
      return false;
    } else {
      o.positional.push_back(a);
    }
  }
  // Whether the options go together is asked only after the whole line is read, and only with four
  // or five positionals.
  return (o.positional.size() == 4 || o.positional.size() == 5) && vt::tools::play_options_fit(o.play);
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

// A value that is neither won nor lost reads as "playing" here, while the match line in main
// prints "?" for one above STATE_LOST.
const char* state_name(std::uint8_t state) {
  return state == vt::STATE_WON ? "won" : state == vt::STATE_LOST ? "lost" : "playing";
}

// How the match stands at the end: what a soak compares between runs and reports.
void print_end_state(const vt::Game& game) {
  using namespace vt;
  std::printf("state %s at %.2f s\n", state_name(game.state), static_cast<double>(game.time));
  // A side without a core value prints 0.0, the same as a core at zero.
  for (std::uint8_t side : all_sides(game))
    std::printf("core_hp side %u %.1f\n", side, static_cast<double>(side_core_hp(game, side).value_or(0.0f)));
  std::printf("wave %u\n", game.wave);
  // Living units by side, with heroes put under SIDE_HEROES whatever side they carry. The map
  // keeps the lines in side order, so two reports can be compared line by line.
  std::map<unsigned, std::size_t> living;
  for (const Ent& u : game.ents)
    if (u.alive) ++living[u.hero ? SIDE_HEROES : u.side];
  for (const auto& [side, count] : living) std::printf("units side %u %zu\n", side, count);
  const auto alive = std::count_if(game.rivals.begin(), game.rivals.end(), [](const Rival& r) { return r.alive; });
  std::printf("rivals alive %td of %zu\n", alive, game.rivals.size());
  const std::optional<std::string> bad = first_non_finite(game);
  std::printf("non-finite: %s\n", bad ? bad->c_str() : "none");
  // Ordinary play never runs the route searches' allowance dry; a crowd past any wave does.
  if (const std::uint64_t waited = route_searches_waited())
    std::printf("route searches waited %llu (the allowance ran dry)\n", static_cast<unsigned long long>(waited));
}

// A mission run's goals, each met or open, and what a win would carry on.
void print_mission(const vt::Game& game) {
  using namespace vt;
  if (!game.mission) return;
  std::printf("mission %llu\n", static_cast<unsigned long long>(game.mission->index));
  for (const Goal& goal : game.mission->goals)
    std::printf("goal %s %s\n", goal_to_text(goal).c_str(), goal_met(game, goal.kind, goal.arg) ? "met" : "open");
  // Worked out whatever the state is, so a mission still open or lost shows a carry too.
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
  // parse_options has to come first: its success guarantees at least four positionals, and ||
  // stops before [0] to [3] are touched otherwise. The cap of 360000 seconds is 100 hours of game
  // time, or 18,000,000 steps.
  if (!parse_options(argc, argv, o) || !tools::parse_u32(o.positional[0].c_str(), seed) ||
      !tools::parse_u32(o.positional[1].c_str(), width) || !tools::parse_u32(o.positional[2].c_str(), height) ||
      !tools::parse_u32(o.positional[3].c_str(), seconds) || !tools::play_size_fits(o.play, width, height) ||
      seconds > 360000) {
    print_usage();
    // Exit code 2 is for a wrong command line, 1 for a file or world that could not be made ready.
    // A finished run returns 0, even with a lost match or refused commands.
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
    // The view points into bytes, which ends with this block, while the parsed lines live on in
    // script; they must not keep views into it.
    auto parsed = parse_sim_script(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed) {
      std::printf("simrun: %s: %s\n", path, parsed.error().c_str());
      return 1;
    }
    script = std::move(*parsed);
  }
  auto built = tools::build_play_world(o.play, seed, width, height);
  if (!built) {
    // The error may hold several lines; each gets the tool's prefix.
    for (const std::string& line : tools::lines(built.error())) std::printf("simrun: %s\n", line.c_str());
    return 1;
  }
  Game game = std::move(built->game);
  // A reference into built, so built must outlive it; only its game has been moved out.
  const std::optional<tools::DocRun>& doc_run = built->doc;
  if (o.play.mission) {
    const std::vector<MissionSpec> missions = builtin_missions();
    // A mission number past the end shows the last mission's seed: with 10 missions, number 12 is
    // held to index 9.
    std::printf("mission %u keeps its own seed %u: the run's seed %u is not used\n", *o.play.mission,
                missions[std::min<std::size_t>(*o.play.mission, missions.size() - 1)].seed, seed);
  }
  AiPlayer player(game);
  // Script runs (a scripts file, or a document mission with scripts) report every message.
  const bool scripted = built->scripts.has_value() || (doc_run && game.script);
  std::vector<std::string> given;  // the messages of a scripts run, with their times
  std::uint64_t script_work = 0;   // the most work one run of the scripts took

  // One second of game time is 50 steps, so 10 seconds run 500.
  const auto total = static_cast<std::uint64_t>(seconds) * 50;
  // The first script line not yet applied. It only moves forward and stops at the first line still
  // to come, so the lines must be in time order.
  std::size_t next = 0;
  RunEvents events;
  if (o.report_every != 0) report_sides(game);
  const double start = os::monotonic_seconds();
  std::size_t given_commands = 0;
  std::vector<std::string> refused;  // "line N at T s" of each command the game refused
  // The order within a step matters: due script lines, the AI player, the file's commands, the
  // step itself, then the observers.
  for (std::uint64_t tick = 0; tick < total; ++tick) {
    std::vector<Command> commands;
    // Runs parallel to commands: both are pushed together, so index i means the same command in
    // each.
    std::vector<std::size_t> numbers;  // the script line of each command
    // The small margin lets a line for 2.0 run when the float clock reads 1.99999, instead of one
    // step later.
    for (; next < script.size() && script[next].time <= game.time + 1e-4f; ++next) {
      // Workers and set-up changes act on the world at once, ahead of the commands of the same
      // step, and are not counted as commands.
      if (script[next].workers > 0) add_workers(game, script[next].workers);
      if (script[next].setup) script[next].setup(game);
      if (script[next].act) {
        // Each command takes the next sequence number and is given in the name of the local side.
        commands.push_back(Command{*script[next].act, game.command_seq++, game.local_side});
        numbers.push_back(script[next].number);
      }
    }
    if (o.play.ai_player) player.think(game);
    // The commands go in before the step's tick, as step_game gives them. One the
    // game refused (no gold, no room for it, the wrong ground) left the world as it
    // was: a run that means to show what commands do says so.
    for (std::size_t i = 0; i < commands.size(); ++i) {
      ++given_commands;
      if (give_sim_command(game, commands[i])) continue;
      char at[64];
      std::snprintf(at, sizeof at, "line %zu at %.2f s", numbers[i], static_cast<double>(game.time));
      refused.emplace_back(at);
    }
    // The command list is empty because the commands were already given above; passing them here
    // would give them twice.
    step_game(game, {}, 1);
    events.observe(game);
    // tick + 1 is the number of steps done. With N = 5 the lines come after steps 250, 500 and so
    // on; the product is taken in 64 bits so a large N cannot wrap.
    if (o.report_every != 0 && (tick + 1) % (std::uint64_t{o.report_every} * 50) == 0) report_sides(game);
    if (scripted) {
      // Read after each step, because the run's peak is kept only here.
      script_work = std::max(script_work, last_script_work());
      char time[32];
      std::snprintf(time, sizeof time, "%.2f ", static_cast<double>(game.time));
      for (const Message& m : game.messages) given.push_back(time + message_line(m));
      // Emptied after copying, or the next step would list the same messages again.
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
  // A counter list too short to hold STAT_DUG reads as nothing dug.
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
  // The state is used as an index, so the names must follow the order of the state values, with
  // STATE_LOST last.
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
  // Without creatures there is no average to print, and the division by zero is avoided.
  if (creatures > 0)
    std::printf("creatures happy %.2f\n", static_cast<double>(happy / static_cast<float>(creatures)));
  std::printf("weather changes %u, now %u\n", events.weather_changes, static_cast<unsigned>(game.weather.kind));
  std::printf("trader visits %u\n", events.trader_visits);
  std::printf("gold stolen %lld\n", static_cast<long long>(events.gold_stolen()));
  std::printf("commands %zu, refused %zu\n", given_commands, refused.size());
  for (const std::string& line : refused) std::printf("refused %s\n", line.c_str());
  // Wall-clock figures, which differ from run to run; leave this line out when comparing two
  // reports.
  std::printf("steps %llu in %.3f s (%.0f steps/s)\n", static_cast<unsigned long long>(total), elapsed,
              elapsed > 0.0 ? static_cast<double>(total) / elapsed : 0.0);
  if (doc_run) {
    // The index counts from 0, so the first of 5 missions prints as "1 of 5".
    std::printf("mission %s (%zu of %zu), map %llu x %llu\n", doc_run->key.c_str(), doc_run->index + 1, doc_run->count,
                static_cast<unsigned long long>(game.map.w), static_cast<unsigned long long>(game.map.h));
    print_goals(game);
  }
  print_end_state(game);
  std::fputs(side_lines(game).c_str(), stdout);
  print_mission(game);
  // Padded to 16 hex digits, so hashes of different runs line up.
  std::printf("hash %016llx\n", static_cast<unsigned long long>(world_hash(game)));
  if (scripted) {
    std::printf("script work %llu of %llu per run at most\n", static_cast<unsigned long long>(script_work),
                static_cast<unsigned long long>(SCRIPT_WORK_BUDGET));
    // Collected during the run but printed here, so the messages stand together after the report.
    for (const std::string& line : given) std::printf("%s\n", line.c_str());
    std::fputs(script_log_report(game).c_str(), stdout);
  }
  return 0;
}
