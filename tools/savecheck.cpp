// savecheck: plays a game, saves and loads it in the middle, plays on, and compares
// the result with the same game played unbroken. Prints "equal" or the first
// difference (key path and both values) and exits 1 on a difference.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "savegame/save_check.h"

namespace {

constexpr const char* USAGE =
    "usage: savecheck SEED WIDTH HEIGHT SECONDS_A SECONDS_B [--wave]\n"
    "  Plays SECONDS_A seconds of a game on a generated map (WIDTH and HEIGHT 64..256), saves\n"
    "  and loads it, plays SECONDS_B more, and compares the world with one played unbroken.\n"
    "  --wave: play on after SECONDS_A until the next hero wave starts, then save.\n";

bool parse_u32(const char* s, std::uint32_t& out) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(s, &end, 10);
  if (end == s || *end != '\0' || v > 0xffffffffu) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  vt::SaveCheck check;
  if ((argc != 6 && argc != 7) || !parse_u32(argv[1], check.seed) || !parse_u32(argv[2], check.width) ||
      !parse_u32(argv[3], check.height) || !parse_u32(argv[4], check.seconds_a) ||
      !parse_u32(argv[5], check.seconds_b) || check.width < 64 || check.width > 256 || check.height < 64 ||
      check.height > 256 || check.seconds_a > 36000 || check.seconds_b > 36000 ||
      (argc == 7 && std::strcmp(argv[6], "--wave") != 0)) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  check.cut_after_wave = argc == 7;
  const auto result = vt::run_save_check(check);
  if (!result) {
    std::printf("savecheck: %s\n", result.error().c_str());
    return 1;
  }
  std::printf("saved at %.2f s, wave %u, %zu bytes\n", static_cast<double>(result->cut_time), result->wave,
              result->save_bytes);
  if (result->difference) {
    std::printf("%s\n", result->difference->c_str());
    return 1;
  }
  std::printf("equal\n");
  return 0;
}
