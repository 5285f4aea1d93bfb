// sfxrender ID OUT.wav [RATE] [float]
// Synthesises one of the game's sound effects (id 0..48) exactly as the mixer
// builds it and writes it as a mono WAV (16-bit PCM, or 32-bit float with the word
// "float"), for listening and comparing.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "audio/synth.h"
#include "audio/wav.h"
#include "platform/os.h"

namespace {

template <class T>
bool parse_number(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

int fail(const std::string& msg) {
  vt::os::stderr_line("sfxrender: " + msg);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) return fail("usage: sfxrender ID OUT.wav [RATE] [float]");
  std::uint64_t id = 0;
  if (!parse_number(std::string_view(argv[1]), id) || id >= vt::SOUND_COUNT)
    return fail("ID must be a sound effect number from 0 to " + std::to_string(vt::SOUND_COUNT - 1));
  std::uint32_t rate = 48000;
  if (argc >= 4 && (!parse_number(std::string_view(argv[3]), rate) || rate < 1000 || rate > 768000))
    return fail("RATE must be a whole number of Hz from 1000 to 768000");
  const bool as_float = argc == 5 && std::strcmp(argv[4], "float") == 0;
  if (argc == 5 && !as_float) return fail("the last argument may only be \"float\"");

  const std::vector<float> samples = vt::synth_effect(id, static_cast<float>(rate));
  const vt::WavSamples kind = as_float ? vt::WavSamples::Float32 : vt::WavSamples::Pcm16;
  const std::string file = vt::encode_wav(samples, rate, 1, kind);
  if (auto w = vt::os::write_file_synced(argv[2], file); !w) return fail(std::string(argv[2]) + ": " + w.error());
  std::printf("sound %llu: %zu samples (%.3f s) at %u Hz written to %s\n", static_cast<unsigned long long>(id),
              samples.size(), static_cast<double>(samples.size()) / rate, rate, argv[2]);
  return 0;
}
