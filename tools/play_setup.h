#pragma once
// The worlds the play tools (simrun, savecheck) play, named by the same options: the
// generated map, the free game with its rivals and surface band, a story mission, a
// mission of a campaign document (the co-op league as the game plays it) and a mission
// scripts file, with side 0 played by the rivals' think step when asked.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/builtin_campaign.h"
#include "campaign/mission_setup.h"
#include "doc_support.h"
#include "economy/soak_match.h"
#include "game/world.h"
#include "mapgen/mapgen.h"
#include "script/mscript.h"

namespace vt::tools {

inline bool parse_u32(const char* s, std::uint32_t& out) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(s, &end, 10);
  if (end == s || *end != '\0' || v > 0xffffffffu) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

// The lines of a text, for tools that print each behind their name.
inline std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    out.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return out;
}

inline constexpr const char* PLAY_OPTIONS_USAGE =
    "  --free-game   the free game of the seed with the default settings and the given size\n"
    "  --rivals N    (1..3) the rivals variant with rivals on sides 2..N+1, east, south-east, south\n"
    "  --surface     the free game has its surface band and weather\n"
    "  --ai-player   the rival masters' think step plays side 0 as well\n"
    "  --scripts FILE runs a mission scripts file {\"zones\": [...], \"scripts\": {...}} on the\n"
    "  world (as mission 0, the seed SEED). A file whose scripts have problems (the lines of\n"
    "  doccheck --scripts) is refused, as the game does.\n"
    "  --mission POS (or --story POS) starts built-in campaign mission POS (0..29, no carry) in\n"
    "  place of the plain world; its own map size replaces WIDTH and HEIGHT, and it keeps its own\n"
    "  seed, as the campaign plays it: SEED is not used (simrun's report says so).\n"
    "  --doc FILE KEY plays the mission KEY of the campaign document FILE instead (the run seed\n"
    "  SEED; the mission's own map size replaces WIDTH and HEIGHT). KEY may also be the\n"
    "  mission's number in the document (0 the first) when no mission has it as its key. FILE\n"
    "  is read as the game reads a picked document file. FILE \"tutorial\" or \"demo\" is the\n"
    "  document the game builds itself (English texts); FILE \"coop\" is the co-op league,\n"
    "  played as the game plays it: a match beside the computer partner on side 2.\n";

struct PlayOptions {
  const char* scripts_path = nullptr;
  std::optional<std::uint32_t> mission;
  const char* doc_path = nullptr;
  const char* doc_key = nullptr;
  bool free_game = false, surface = false, ai_player = false;
  std::uint32_t rivals = 0;
};

enum class OptionTaken { No, Yes, Bad };

// Takes argv[i] with its arguments when it is one of the play options, leaving i on the
// last word taken; No for any other word, Bad for a play option without its arguments.
inline OptionTaken take_play_option(int argc, char** argv, int& i, PlayOptions& o) {
  const std::string_view a = argv[i];
  if (a == "--free-game") {
    o.free_game = true;
  } else if (a == "--surface") {
    o.surface = true;
  } else if (a == "--ai-player") {
    o.ai_player = true;
  } else if (a == "--scripts") {
    if (i + 1 >= argc || o.scripts_path) return OptionTaken::Bad;
    o.scripts_path = argv[++i];
  } else if (a == "--mission" || a == "--story") {
    std::uint32_t pos = 0;
    if (i + 1 >= argc || o.mission || !parse_u32(argv[++i], pos) || pos >= BUILTIN_MISSION_COUNT)
      return OptionTaken::Bad;
    o.mission = pos;
  } else if (a == "--doc") {
    if (i + 2 >= argc || o.doc_path) return OptionTaken::Bad;
    o.doc_path = argv[++i];
    o.doc_key = argv[++i];
  } else if (a == "--rivals") {
    if (i + 1 >= argc || !parse_u32(argv[++i], o.rivals) || o.rivals < 1 || o.rivals > 3) return OptionTaken::Bad;
  } else {
    return OptionTaken::No;
  }
  return OptionTaken::Yes;
}

// The options name one world: rivals and surface only with the free game, a document
// or a mission alone.
inline bool play_options_fit(const PlayOptions& o) {
  const bool plain_options = o.free_game || (!o.surface && o.rivals == 0);
  const bool doc_alone = !o.doc_path || (!o.free_game && !o.scripts_path);
  const bool mission_alone = !o.mission || (!o.free_game && !o.doc_path);
  return plain_options && doc_alone && mission_alone;
}

// Whether WIDTH and HEIGHT are those of a generated map (a document mission brings its own).
inline bool play_size_fits(const PlayOptions& o, std::uint32_t width, std::uint32_t height) {
  return o.doc_path || (width >= 64 && width <= 256 && height >= 64 && height <= 256);
}

// The world the options name, with its mission scripts started, and what the run
// reports of it.
struct PlayWorld {
  Game game;
  std::optional<DocRun> doc;                  // a document mission's key and place (its world is `game`)
  std::optional<MissionScriptsFile> scripts;  // the scripts file, started on `game`
};

// The error, or the lines of a scripts file's problems: the game plays no mission whose
// scripts have problems, and neither do the tools, so that what they measure can be played.
inline std::expected<PlayWorld, std::string> build_play_world(const PlayOptions& o, std::uint32_t seed,
                                                              std::uint32_t width, std::uint32_t height) {
  PlayWorld play;
  if (o.scripts_path) {
    auto parsed = read_scripts_file(o.scripts_path);
    if (!parsed) return std::unexpected(std::string(o.scripts_path) + ": " + parsed.error());
    // The first problems tell what is wrong; a hostile file may have a million.
    std::string problems;
    const std::size_t shown = std::min(parsed->problems.size(), PROBLEM_LINES_SHOWN);
    for (std::size_t i = 0; i < shown; ++i) problems += std::string(o.scripts_path) + ": " + parsed->problems[i] + "\n";
    if (parsed->problems.size() > shown)
      problems += std::string(o.scripts_path) + ": " + std::to_string(parsed->problems.size() - shown) + " more problem(s)\n";
    if (!problems.empty()) {
      problems.pop_back();
      return std::unexpected(problems);
    }
    play.scripts = std::move(parsed->file);
  }
  if (o.doc_path) {
    auto started = start_doc_run(o.doc_path, o.doc_key, seed);
    if (!started) return std::unexpected(started.error());
    play.game = std::move(started->game);
    play.doc = std::move(*started);
  } else if (o.free_game) {
    play.game = soak_match(seed, width, height, o.rivals, o.surface);
  } else if (o.mission) {
    play.game = start_builtin_mission(*o.mission, std::nullopt, false);
  } else {
    MapGenOptions options;
    options.hero_gate = true;  // waves come from the heroes' gate
    play.game = new_game(generate_map(seed, width, height, options), seed);
  }
  if (play.scripts) start_mission_scripts(play.game, *play.scripts, seed);
  return play;
}

}  // namespace vt::tools
