#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "xm/mixer.h"
#include "xm/player.h"

namespace {

constexpr float RATE = 48000.0f;
constexpr std::uint64_t FRAME_BLOCK = 800;  // one 60 Hz video frame of audio

// An 8-channel song in which every channel plays a looped note with a volume
// envelope, re-struck every 4 rows at changing pitches.
std::shared_ptr<const vt::Song> busy_song() {
  vt::Song s;
  s.channels = 8;
  s.pans.assign(8, 128);
  s.speed = 6;
  s.bpm = 125;
  vt::Instrument in;
  vt::Sample smp;
  for (int i = 0; i < 4000; ++i) smp.data.push_back(0.5f * std::sin(static_cast<float>(i) * 0.0785f));
  smp.loop_kind = 1;
  smp.loop_start = 1000;
  smp.loop_len = 3000;
  in.samples.push_back(smp);
  in.vol_env.enabled = true;
  in.vol_env.points = {{0, 64}, {20, 40}, {60, 50}};
  in.vol_env.sustain = true;
  in.vol_env.sustain_point = 2;
  in.vib_depth = 4;
  in.vib_rate = 8;
  s.instruments.push_back(in);
  vt::Pattern p;
  p.rows = 64;
  p.cells.resize(64 * 8);
  for (std::size_t r = 0; r < 64; r += 4)
    for (std::size_t c = 0; c < 8; ++c)
      p.cells[r * 8 + c] = vt::Cell{static_cast<std::uint8_t>(37 + (r + 5 * c) % 36), 1, 0x40, 0, 0};
  s.patterns.push_back(p);
  s.orders = {0};
  return std::make_shared<const vt::Song>(std::move(s));
}

void BM_MixSongAndEffects(benchmark::State& state) {
  vt::Mixer mx;
  mx.rate = RATE;
  mx.songs.push_back(busy_song());
  mx.players.push_back(vt::new_song_player(mx.songs[0], RATE));
  auto effect = std::make_shared<const std::vector<float>>(48000 * 5, 0.25f);
  const auto voices = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    while (mx.voices.size() < voices) mx.voices.push_back(vt::Voice{effect, 0, 0.6f, 0.4f});
    vt::mix_audio(mx, FRAME_BLOCK, 0.6f, 0.7f, false);
    benchmark::DoNotOptimize(mx.out.data());
  }
  // Seconds of audio rendered per second of CPU: "x real time".
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * FRAME_BLOCK / RATE, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixSongAndEffects)->Arg(0)->Arg(16);

}  // namespace
