// savecheck: plays a game, saves and loads it in the middle, plays on, and compares
// the result with the same game played unbroken. Prints "equal" or the first
// difference (key path and both values) and exits 1 on a difference.
//
// savecheck --read FILE: loads a save file as the game's Load does, plays 10 seconds,
// saves and reads that back. Prints "ok" and the world's hash, or the error with the
// reader's reason (exit 1).
//
// savecheck --edges WIDTH HEIGHT SECONDS: the worlds at the edges of what a loaded world
// may hold (edge_worlds.h) on a WIDTH x HEIGHT map, each played SECONDS with a save
// every few seconds that must read back, then cut at half time against the unbroken run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "campaign/builtin_campaign.h"
#include "campaign/mission_setup.h"
#include "doc_support.h"
#include "platform/os.h"
#include "savegame/edge_worlds.h"
#include "savegame/save_check.h"
#include "script/mscript.h"
#include "storage/file_dialog.h"

namespace {

constexpr const char* USAGE =
    "usage: savecheck SEED WIDTH HEIGHT SECONDS_A SECONDS_B [--wave] [--scripts FILE]\n"
    "       savecheck --read FILE\n"
    "       savecheck --edges WIDTH HEIGHT SECONDS\n"
    "  Plays SECONDS_A seconds of a game on a generated map (WIDTH and HEIGHT 64..256), saves\n"
    "  and loads it, plays SECONDS_B more, and compares the world with one played unbroken.\n"
    "  --wave: play on after SECONDS_A until the next hero wave starts, then save.\n"
    "  --scripts FILE: both games run the mission scripts file {\"zones\": [...], \"scripts\": {...}}.\n"
    "  --story N: play story mission N (0..29) in place of the generated map.\n"
    "  --doc DOC MISSION: play a mission of a campaign document, on SEED: DOC is demo,\n"
    "    tutorial, coop (the built-in documents) or a campaign document file, MISSION the\n"
    "    mission's key or its number in the document.\n"
    "  --timers: save no earlier than just after the one-shot timers of the world's scripts\n"
    "    (a mission's own, or those of --scripts) due within 300 s have fired.\n"
    "  --read FILE: loads the save FILE as the game does, plays 10 seconds, saves and reads that\n"
    "  back; prints \"ok\" and the world's hash, or the error and the reader's reason.\n"
    "  --edges WIDTH HEIGHT SECONDS (1..256 each side): every layout of the core, gate, portals\n"
    "  and towers on the edges of such a map, with scripts acting there, played SECONDS with\n"
    "  saves that must read back, then saved at half time and compared with the unbroken run.\n";

bool parse_u32(const char* s, std::uint32_t& out) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(s, &end, 10);
  if (end == s || *end != '\0' || v > 0xffffffffu) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

// The file goes the way of a picked or dropped one: read whole under the same cap,
// then taken in as a save.
int read_check(const char* path) {
  auto bytes = vt::os::read_file(path, vt::MAX_PICKED_FILE_BYTES);
  if (!bytes) {
    std::printf("savecheck: %s: %s\n", path, bytes.error().c_str());
    return 1;
  }
  const auto hash =
      vt::check_save_bytes(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!hash) {
    std::printf("savecheck: %s: %s\n", path, hash.error().c_str());
    return 1;
  }
  std::printf("ok %016llx\n", static_cast<unsigned long long>(*hash));
  return 0;
}

int edges_check(const char* width, const char* height, const char* seconds) {
  std::uint32_t w = 0, h = 0, s = 0;
  if (!parse_u32(width, w) || !parse_u32(height, h) || !parse_u32(seconds, s) || w < 1 || w > 256 || h < 1 ||
      h > 256 || s < 2 || s > 3600) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  int failed = 0;
  for (std::uint32_t layout = 0; layout < vt::EDGE_LAYOUTS; ++layout) {
    const vt::EdgeWorld world = vt::edge_world(w, h, layout, 40 + layout);
    const std::string failure = vt::saves_read_back(world, s, 3);
    std::printf("%s: %s\n", world.name.c_str(), failure.empty() ? "equal" : failure.c_str());
    failed |= failure.empty() ? 0 : 1;
  }
  return failed;
}

// A document's mission by key, or by its number when no mission has that key.
std::expected<vt::Game, std::string> doc_world(const char* doc_name, const char* mission, std::uint32_t seed) {
  auto run = vt::tools::start_doc_run(doc_name, mission, seed);
  if (!run) return std::unexpected(run.error());
  return std::move(run->game);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--read") return read_check(argv[2]);
  if (argc == 5 && std::string_view(argv[1]) == "--edges") return edges_check(argv[2], argv[3], argv[4]);
  vt::SaveCheck check;
  std::vector<const char*> args;
  const char* scripts_path = nullptr;
  const char* story = nullptr;
  const char* doc_name = nullptr;
  const char* doc_mission = nullptr;
  bool wave = false, timers = false, bad = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--wave" && !wave) {
      wave = true;
    } else if (a == "--timers" && !timers) {
      timers = true;
    } else if (a == "--scripts" && i + 1 < argc && !scripts_path) {
      scripts_path = argv[++i];
    } else if (a == "--story" && i + 1 < argc && !story && !doc_name) {
      story = argv[++i];
    } else if (a == "--doc" && i + 2 < argc && !story && !doc_name) {
      doc_name = argv[++i];
      doc_mission = argv[++i];
    } else if (a.starts_with("--")) {
      bad = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (bad || args.size() != 5 || !parse_u32(args[0], check.seed) || !parse_u32(args[1], check.width) ||
      !parse_u32(args[2], check.height) || !parse_u32(args[3], check.seconds_a) ||
      !parse_u32(args[4], check.seconds_b) || check.width < 64 || check.width > 256 || check.height < 64 ||
      check.height > 256 || check.seconds_a > 36000 || check.seconds_b > 36000) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  check.cut_after_wave = wave;
  std::uint32_t mission = 0;
  if (story && (!parse_u32(story, mission) || mission >= vt::BUILTIN_MISSION_COUNT)) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  if (story) check.world = vt::start_builtin_mission(mission, std::nullopt, false);
  if (doc_name) {
    auto world = doc_world(doc_name, doc_mission, check.seed);
    if (!world) {
      std::printf("savecheck: %s\n", world.error().c_str());
      return 1;
    }
    check.world = std::move(*world);
  }
  if (scripts_path) {
    // Scripts the game would refuse are refused here too: a save of them proves nothing.
    auto parsed = vt::tools::read_scripts_file(scripts_path);
    if (!parsed) {
      std::printf("savecheck: %s: %s\n", scripts_path, parsed.error().c_str());
      return 1;
    }
    vt::tools::print_problem_lines("savecheck: " + std::string(scripts_path) + ": ", parsed->problems);
    if (!parsed->problems.empty()) return 1;
    check.scripts = std::move(parsed->file);
  }
  if (timers) {
    // The timers are those of the world as both runs start it: scripts given on the
    // command line run from the start too.
    vt::Game world = check.world ? *check.world : vt::save_check_world(check.seed, check.width, check.height);
    if (check.scripts) vt::start_mission_scripts(world, *check.scripts, check.seed);
    check.seconds_a = std::max(check.seconds_a, vt::seconds_past_timers(world, 300.0));
  }
  const auto result = vt::run_save_check(check);
  if (!result) {
    std::printf("savecheck: %s\n", result.error().c_str());
    return 1;
  }
  std::printf("saved at %.2f s, wave %u, %zu bytes\n", static_cast<double>(result->cut_time), result->wave,
              result->save_bytes);
  if (result->cut_statements)
    std::printf("%zu script threads waited part way through a zone-wide statement\n", result->cut_statements);
  if (result->difference) {
    std::printf("%s\n", result->difference->c_str());
    return 1;
  }
  std::printf("equal\n");
  return 0;
}
