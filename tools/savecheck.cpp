// savecheck: plays a game, saves and loads it at one or more times of the run, plays
// each loaded game on beside the unbroken one, and compares them. Prints a line per save
// ("equal" or the first difference, key path and both values), says when the match
// ended before a save time, and exits 1 on a difference.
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
#include <string>
#include <string_view>
#include <vector>

#include "play_setup.h"
#include "platform/os.h"
#include "savegame/edge_worlds.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"
#include "savegame/save_room.h"
#include "storage/file_dialog.h"

namespace {

constexpr const char* USAGE =
    "usage: savecheck SEED WIDTH HEIGHT SECONDS_A SECONDS_B [--saves N] [--wave] [--timers] [WORLD OPTIONS]\n"
    "       savecheck --read FILE\n"
    "       savecheck --edges WIDTH HEIGHT SECONDS\n"
    "  Plays the world that simrun plays with the same options (the generated map of SEED, WIDTH\n"
    "  and HEIGHT 64..256, when no option names another), saves and loads it after SECONDS_A\n"
    "  seconds, plays SECONDS_B more, and compares the world with one played unbroken.\n"
    "  --saves N: N saves of the one run (1..100), at N even steps up to SECONDS_A, each loaded\n"
    "    and played SECONDS_B seconds beside it. A match that ends before a save time is saved at\n"
    "    the step before its end and compared through it; the output says so.\n"
    "  --wave: play on after the save time until the next hero wave starts, then save.\n"
    "  --timers: save no earlier than just after the one-shot timers of the world's scripts\n"
    "    due within 300 s have fired.\n"
    "  --read FILE: loads the save FILE as the game does, plays 10 seconds, saves and reads that\n"
    "  back; prints \"ok\" and the world's hash, or the error and the reader's reason.\n"
    "  --edges WIDTH HEIGHT SECONDS (1..256 each side): every layout of the core, gate, portals\n"
    "  and towers on the edges of such a map, with scripts acting there, played SECONDS with\n"
    "  saves that must read back, then saved at half time and compared with the unbroken run.\n"
    "  WORLD OPTIONS, as simrun's:\n";

void print_usage() {
  std::fputs(USAGE, stderr);
  std::fputs(vt::tools::PLAY_OPTIONS_USAGE, stderr);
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
  if (!vt::tools::parse_u32(width, w) || !vt::tools::parse_u32(height, h) || !vt::tools::parse_u32(seconds, s) || w < 1 || w > 256 || h < 1 ||
      h > 256 || s < 2 || s > 3600) {
    print_usage();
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

// One line for a save of the run: where it was made and what the loaded game came to.
bool report(std::size_t n, const vt::SaveCheckResult& r) {
  if (r.ended_at) {
    std::printf("save %zu: the match was %s at %.2f s, before the save time %.2f s: saved at %.2f s, the step before\n"
                "  the end, wave %u, %zu bytes, and played through the end: ",
                n, r.end_state == vt::STATE_WON ? "won" : "lost", static_cast<double>(*r.ended_at),
                static_cast<double>(r.asked_steps) / 50.0, static_cast<double>(r.cut_time), r.wave, r.save_bytes);
  } else {
    std::printf("save %zu at %.2f s (step %llu), wave %u, %zu bytes: ", n, static_cast<double>(r.cut_time),
                static_cast<unsigned long long>(r.cut_steps), r.wave, r.save_bytes);
  }
  std::printf("%s\n", r.difference ? r.difference->c_str() : "equal");
  if (r.cut_statements)
    std::printf("  %zu script threads waited part way through a zone-wide statement\n", r.cut_statements);
  return !r.difference;
}

bool doc_save_reads_back(const vt::Game& world, const vt::SaveKind& kind) {
  const std::string text = vt::save_game_text(world, kind);
  const auto loaded = vt::read_checked_save(text);
  if (!loaded) {
    std::printf("savecheck: the started mission's save (%zu bytes) is refused: %s\n", text.size(), loaded.error().c_str());
    return false;
  }
  std::printf("started mission saved with its document, %zu bytes (%zu KiB of room to grow): reads back\n", text.size(),
              vt::save_growth_bytes(loaded->game) >> 10);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--read") return read_check(argv[2]);
  if (argc == 5 && std::string_view(argv[1]) == "--edges") return edges_check(argv[2], argv[3], argv[4]);
  vt::SaveCheck check;
  vt::tools::PlayOptions play;
  std::vector<const char*> args;
  std::uint32_t saves = 1;
  bool wave = false, timers = false, bad = false, saves_given = false;
  for (int i = 1; i < argc && !bad; ++i) {
    const std::string_view a = argv[i];
    const vt::tools::OptionTaken taken = vt::tools::take_play_option(argc, argv, i, play);
    if (taken != vt::tools::OptionTaken::No) {
      bad = taken == vt::tools::OptionTaken::Bad;
    } else if (a == "--wave" && !wave) {
      wave = true;
    } else if (a == "--timers" && !timers) {
      timers = true;
    } else if (a == "--saves" && i + 1 < argc && !saves_given) {
      saves_given = true;
      bad = !vt::tools::parse_u32(argv[++i], saves) || saves < 1 || saves > 100;
    } else if (a.starts_with("--")) {
      bad = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (bad || args.size() != 5 || !vt::tools::play_options_fit(play) || !vt::tools::parse_u32(args[0], check.seed) ||
      !vt::tools::parse_u32(args[1], check.width) || !vt::tools::parse_u32(args[2], check.height) ||
      !vt::tools::parse_u32(args[3], check.seconds_a) || !vt::tools::parse_u32(args[4], check.seconds_b) ||
      !vt::tools::play_size_fits(play, check.width, check.height) || check.seconds_a > 36000 ||
      check.seconds_b < 1 || check.seconds_b > 36000 || (wave && saves > 1)) {
    print_usage();
    return 2;
  }
  auto built = vt::tools::build_play_world(play, check.seed, check.width, check.height);
  if (!built) {
    for (const std::string& line : vt::tools::lines(built.error())) std::printf("savecheck: %s\n", line.c_str());
    return 1;
  }
  // A document's mission is saved with its document, as the game saves it: the Load
  // must read that save, its room to grow counted, before play.
  if (built->doc && !doc_save_reads_back(built->game, built->doc->kind)) return 1;
  check.world = std::move(built->game);
  check.ai_player = play.ai_player;
  check.cut_after_wave = wave;
  // The timers are those of the world as every run starts it, its scripts started.
  if (timers) check.seconds_a = std::max(check.seconds_a, vt::seconds_past_timers(*check.world, 300.0));
  std::vector<std::uint64_t> cuts;
  const std::uint64_t steps_a = std::uint64_t{check.seconds_a} * 50;
  for (std::uint32_t k = 1; k <= saves; ++k) cuts.push_back(steps_a * k / saves);
  const auto results = vt::run_save_checks(check, cuts);
  if (!results) {
    std::printf("savecheck: %s\n", results.error().c_str());
    return 1;
  }
  std::size_t equal = 0;
  for (std::size_t n = 0; n < results->size(); ++n) equal += report(n + 1, (*results)[n]) ? 1 : 0;
  std::printf("%zu of %zu saves equal%s\n", equal, results->size(),
              results->size() < saves ? " (the match ended before the later save times)" : "");
  return equal == results->size() ? 0 : 1;
}
