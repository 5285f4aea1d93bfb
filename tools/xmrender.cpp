// xmrender MODULE OUT.wav SECONDS [RATE] [float]
// Renders an XM or MOD file with the game's song player and mixer to a stereo WAV
// (16-bit PCM, or 32-bit float with the word "float"), for listening and comparing.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "audio/wav.h"
#include "base/num.h"
#include "platform/os.h"
#include "xm/loader.h"
#include "xm/mixer.h"
#include "xm/player.h"

namespace {

// The whole text must be a number: "12x" stops before the x and fails, and so does empty text.
// "nan" and "inf" do parse, so the range checks on the result have to turn them away.
bool parse_number(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

int fail(const std::string& msg) {
  vt::os::stderr_line("xmrender: " + msg);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 6)
    return fail("usage: xmrender MODULE OUT.wav SECONDS [RATE] [float]");
  double seconds = 0.0, rate = 48000.0;
  // Written as !(seconds > 0.0) because every comparison with NaN is false: seconds <= 0.0 would
  // let NaN through.
  if (!parse_number(argv[3], seconds) || !(seconds > 0.0) || seconds > 3600.0)
    return fail("SECONDS must be a number from 0 to 3600");
  if (argc >= 5 && (!parse_number(argv[4], rate) || !(rate >= 1000.0 && rate <= 768000.0)))
    return fail("RATE must be a number of Hz from 1000 to 768000");
  // The word is looked for in the last place only, so asking for float output means giving RATE
  // too.
  bool as_float = argc == 6 && std::strcmp(argv[5], "float") == 0;
  if (argc == 6 && !as_float) return fail("the last argument may only be \"float\"");

  auto bytes = vt::os::read_file(argv[1]);
  if (!bytes) return fail(std::string(argv[1]) + ": " + bytes.error());
  auto song = vt::load_module(*bytes);
  if (!song) return fail(std::string(argv[1]) + ": " + song.error());

  vt::Mixer mixer;
  mixer.rate = static_cast<float>(rate);
  mixer.songs.push_back(std::make_shared<const vt::Song>(std::move(*song)));
  // The player is built from the mixer's rate, so that has to be set first.
  mixer.players.push_back(vt::new_song_player(mixer.songs[0], mixer.rate));

  const std::uint64_t frames = vt::sat_cast<std::uint64_t>(seconds * rate);
  const std::uint64_t block = 1024;
  const vt::WavSamples kind = as_float ? vt::WavSamples::Float32 : vt::WavSamples::Pcm16;
  const std::uint64_t data_bytes = frames * 2 * vt::wav_sample_bytes(kind);
  // A WAV file's sizes are 32-bit, and its RIFF size counts 36 header bytes besides the samples.
  // Checking before the reserve keeps an oversized request from allocating gigabytes, and lets the
  // size fit the header's 32-bit field below.
  if (data_bytes > 0xFFFFFFFFull - 36) return fail("too long for a WAV file: lower SECONDS or RATE");
  std::string data;
  data.reserve(data_bytes);
  for (std::uint64_t done = 0; done < frames; done += block) {
    // The last block may be short: 48000 frames make 46 full blocks and one of 896.
    std::uint64_t n = std::min(block, frames - done);
    vt::mix_audio(mixer, n, 1.0f, 1.0f, false);
    vt::append_wav_samples(data, mixer.out, kind);
  }
  // The header states the data size, so it is made after the samples and put in front of them.
  std::string file = vt::wav_header(static_cast<std::uint32_t>(rate), 2, kind, static_cast<std::uint32_t>(data.size()));
  file += data;
  if (auto w = vt::os::write_file_synced(argv[2], file); !w) return fail(std::string(argv[2]) + ": " + w.error());
  std::printf("%s: %llu frames at %u Hz written to %s\n", argv[1], static_cast<unsigned long long>(frames),
              static_cast<unsigned>(rate), argv[2]);
  return 0;
}
