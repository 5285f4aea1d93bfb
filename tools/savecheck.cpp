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
//
// savecheck --room UNDER SECONDS: a save UNDER bytes within the room the Load counts
// (what it writes now and all play can grow it by, within json::MAX_DOCUMENT_BYTES): a
// 256 x 256 world full of Knights with a full hall of the fallen, its scripts following
// every unit and filling the room. Played SECONDS with the game's autosaves (every 15 s),
// each read back as the Load reads it, and last with what the world writes as null or
// leaves out until play sets it set at its longest. Prints one line per autosave and
// exits 1 when one is refused.
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "economy/traders.h"
#include "game/fallen.h"
#include "game/step.h"
#include "json/reader.h"
#include "map/map.h"
#include "play_setup.h"
#include "platform/os.h"
#include "savegame/edge_worlds.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"
#include "savegame/save_room.h"
#include "script/statements.h"
#include "storage/file_dialog.h"

namespace {

constexpr const char* USAGE =
    "usage: savecheck SEED WIDTH HEIGHT SECONDS_A SECONDS_B [--saves N] [--wave] [--timers] [WORLD OPTIONS]\n"
    "       savecheck --read FILE\n"
    "       savecheck --edges WIDTH HEIGHT SECONDS\n"
    "       savecheck --room UNDER SECONDS\n"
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
    "  --room UNDER SECONDS: a 256 x 256 world of 2,048 Knights and a full hall, its save UNDER\n"
    "  bytes within the room the Load counts, played SECONDS (1..3600) with an autosave every 15 s,\n"
    "  then saved with what play sets later (the flag, the altar's last, ...) at its longest,\n"
    "  each of which must read back.\n"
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

// The world of --room: the free game of 256 x 256 with Knights on its walkable ground
// until no unit more can be made, and a hall of the fallen at its bound.
vt::Game full_world() {
  vt::Game g = vt::save_check_world(11, 256, 256);
  vt::set_map_size(g.map.w, g.map.h);
  for (std::int32_t y = 1; y + 1 < 256 && !vt::world_full(g); ++y)
    for (std::int32_t x = 1; x + 1 < 256 && !vt::world_full(g); ++x)
      if (vt::is_walkable(g.map.t, x, y) && (x + y) % 3 == 0)
        vt::spawn_unit(g, vt::CreatureKind::Knight, true, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 3);
  while (g.hall.size() < vt::HALL_MAX)
    g.hall.push_back(vt::Fallen{vt::CreatureKind::Knight, 4000000000u + static_cast<std::uint32_t>(g.hall.size()), 10,
                                99999, 1, 12345.5f, 0});
  return g;
}

// The scripts of --room: UNIT_TRIGGER_MAX triggers that follow every unit over the whole
// map (their memories are the largest part of what a save can grow by), and a zone of
// tiles and Message texts that fill the save to `want` bytes of room.
std::size_t fill_room(vt::Game& g, std::size_t want) {
  vt::MissionScriptsFile file;
  vt::ZoneDoc& all = file.zones.emplace_back();
  all.name = "all";
  all.shape = "rect";
  all.from = vt::ZonePoint{0, 0};
  all.to = vt::ZonePoint{255, 255};
  for (std::size_t i = 0; i < vt::UNIT_TRIGGER_MAX; ++i)
    file.scripts.triggers.push_back(vt::TriggerDoc{"f" + std::to_string(i), vt::TriggerKind{vt::trig::ZoneEnter{"all", -1, ""}},
                                                   false, true, {}});
  const auto room = [&] {
    vt::Game started = g;
    vt::start_mission_scripts(started, file, 7);
    return vt::save_game_text(started).size() + vt::save_growth_bytes(started);
  };
  const std::size_t base = room();
  if (base > want) return base;
  // Zones of tiles, each within its bound, "[1,1]," a tile: the last one is trimmed.
  std::size_t now = room();
  for (std::size_t tiles = now <= want ? (want - now) / 6 : 0, k = 0; tiles > 0; ++k) {
    vt::ZoneDoc& zone = file.zones.emplace_back();
    zone.name = "pad" + std::to_string(k);
    zone.shape = "tiles";
    zone.tiles.emplace(std::min(tiles, vt::ZONE_TILES_MAX), vt::ZoneTile{1, 1});
    tiles -= zone.tiles->size();
  }
  vt::ZoneDoc& pad = file.zones.back();
  for (now = room(); now > want && pad.tiles && !pad.tiles->empty(); now = room())
    pad.tiles->resize(pad.tiles->size() - std::min(pad.tiles->size(), std::max<std::size_t>(1, (now - want) / 6)));
  // The rest in texts of Messages, each within SCRIPT_TEXT_MAX.
  for (; now < want; now = room()) {
    vt::Block& b = file.scripts.start.emplace_back(vt::Block{vt::blk::Message{}});
    const std::size_t with = room();
    // A Message needs a text: with no byte left for one, a tile of the pad makes room.
    if (with >= want) {
      file.scripts.start.pop_back();
      if (!pad.tiles || pad.tiles->empty()) break;
      pad.tiles->pop_back();
      continue;
    }
    std::get<vt::blk::Message>(b.b).text.assign(std::min(want - with, vt::SCRIPT_TEXT_MAX), 'a');
  }
  vt::start_mission_scripts(g, file, 7);
  return room();
}

int room_check(const char* under_text, const char* seconds_text) {
  std::uint32_t under = 0, seconds = 0;
  if (!vt::tools::parse_u32(under_text, under) || !vt::tools::parse_u32(seconds_text, seconds) || seconds < 1 ||
      seconds > 3600) {
    print_usage();
    return 2;
  }
  vt::Game g = full_world();
  const std::size_t want = vt::json::MAX_DOCUMENT_BYTES - under;
  const std::size_t start = fill_room(g, want);
  const std::size_t cap = vt::json::MAX_DOCUMENT_BYTES;
  std::printf("%zu units, hall %zu, %zu triggers following them: %zu bytes of room, %lld bytes under the cap\n",
              g.ents.size(), g.hall.size(), g.script ? g.script->scripts.triggers.size() : 0, start,
              static_cast<long long>(cap) - static_cast<long long>(start));
  if (start != want) return 1;
  int failed = 0;
  std::size_t least = cap;
  for (std::uint32_t step = 1; step <= seconds * 50; ++step) {
    // The core holds, so that the Knights fight on for the whole run.
    g.core_hp = std::max(g.core_hp, 1000.0f);
    vt::step_game(g, {}, 1);
    if (step % (15 * 50) != 0) continue;
    const std::string text = vt::save_game_text(g);
    const std::size_t now = text.size() + vt::save_growth_bytes(g);
    const long long left = static_cast<long long>(cap) - static_cast<long long>(now);
    least = std::min<std::size_t>(least, left < 0 ? 0 : static_cast<std::size_t>(left));
    const auto loaded = vt::read_checked_save(text);
    std::printf("autosave at %.0f s: %zu bytes, %zu units, %lld bytes under the cap: %s\n", static_cast<double>(g.time),
                text.size(), g.ents.size(), left, loaded ? "reads back" : loaded.error().c_str());
    failed |= loaded ? 0 : 1;
  }
  // What the world writes as null, or leaves out, until play sets it, set at its longest:
  // its save still reads back, within the room counted at the start.
  g.flag = g.map.t.size() - 1;
  g.altar_last = vt::CreatureKind::Chainbreaker;
  g.happenings = vt::Events{-FLT_MIN};
  g.trading.here = vt::TraderVisit{std::numeric_limits<std::uint32_t>::max(), static_cast<std::uint8_t>(vt::TRADER_OFFERS.size() - 1), -FLT_MIN};
  if (g.script) g.script->measure_from = std::numeric_limits<std::uint64_t>::max();
  g.map.explored.assign(g.map.t.size(), 1);
  g.map.sky.assign(g.map.t.size(), 1);
  const std::string text = vt::save_game_text(g);
  const auto loaded = vt::read_checked_save(text);
  std::printf("with what play sets later at its longest: %zu bytes, %lld bytes under the cap: %s\n", text.size(),
              static_cast<long long>(cap) - static_cast<long long>(text.size() + vt::save_growth_bytes(g)),
              loaded ? "reads back" : loaded.error().c_str());
  failed |= loaded ? 0 : 1;
  std::printf("least under the cap: %zu bytes; %s\n", least, failed ? "an autosave was refused" : "every autosave read back");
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
  if (argc == 4 && std::string_view(argv[1]) == "--room") return room_check(argv[2], argv[3]);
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
