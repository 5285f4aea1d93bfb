// xmrender MODULE OUT.wav SECONDS [RATE] [float]
// Renders an XM or MOD file with the game's song player and mixer to a stereo WAV
// (16-bit PCM, or 32-bit float with the word "float"), for listening and comparing.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/num.h"
#include "platform/os.h"
#include "xm/loader.h"
#include "xm/mixer.h"
#include "xm/player.h"

namespace {

void put_u16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void put_u32(std::string& s, std::uint32_t v) {
  put_u16(s, v & 0xFFFF);
  put_u16(s, v >> 16);
}

std::string wav_header(std::uint32_t rate, bool as_float, std::uint32_t data_bytes) {
  std::uint32_t bytes_per_sample = as_float ? 4 : 2;
  std::string h = "RIFF";
  put_u32(h, 36 + data_bytes);
  h += "WAVEfmt ";
  put_u32(h, 16);
  put_u16(h, as_float ? 3 : 1);
  put_u16(h, 2);
  put_u32(h, rate);
  put_u32(h, rate * 2 * bytes_per_sample);
  put_u16(h, 2 * bytes_per_sample);
  put_u16(h, 8 * bytes_per_sample);
  h += "data";
  put_u32(h, data_bytes);
  return h;
}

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
  if (!parse_number(argv[3], seconds) || !(seconds > 0.0) || seconds > 3600.0)
    return fail("SECONDS must be a number from 0 to 3600");
  if (argc >= 5 && (!parse_number(argv[4], rate) || !(rate >= 1000.0 && rate <= 768000.0)))
    return fail("RATE must be a number of Hz from 1000 to 768000");
  bool as_float = argc == 6 && std::strcmp(argv[5], "float") == 0;
  if (argc == 6 && !as_float) return fail("the last argument may only be \"float\"");

  auto bytes = vt::os::read_file(argv[1]);
  if (!bytes) return fail(std::string(argv[1]) + ": " + bytes.error());
  auto song = vt::load_module(*bytes);
  if (!song) return fail(std::string(argv[1]) + ": " + song.error());

  vt::Mixer mixer;
  mixer.rate = static_cast<float>(rate);
  mixer.songs.push_back(std::make_shared<const vt::Song>(std::move(*song)));
  mixer.players.push_back(vt::new_song_player(mixer.songs[0], mixer.rate));

  const std::uint64_t frames = vt::sat_cast<std::uint64_t>(seconds * rate);
  const std::uint64_t block = 1024;
  std::string data;
  data.reserve(frames * 2 * (as_float ? 4 : 2));
  for (std::uint64_t done = 0; done < frames; done += block) {
    std::uint64_t n = std::min(block, frames - done);
    vt::mix_audio(mixer, n, 1.0f, 1.0f, false);
    for (float x : mixer.out) {
      if (as_float) {
        std::uint32_t bits;
        std::memcpy(&bits, &x, 4);
        put_u32(data, bits);
      } else {
        put_u16(data, static_cast<std::uint16_t>(vt::sat_cast<std::int16_t>(std::round(x * 32767.0f))));
      }
    }
  }
  std::string file = wav_header(static_cast<std::uint32_t>(rate), as_float, static_cast<std::uint32_t>(data.size()));
  file += data;
  if (auto w = vt::os::write_file_synced(argv[2], file); !w) return fail(std::string(argv[2]) + ": " + w.error());
  std::printf("%s: %llu frames at %u Hz written to %s\n", argv[1], static_cast<unsigned long long>(frames),
              static_cast<unsigned>(rate), argv[2]);
  return 0;
}
