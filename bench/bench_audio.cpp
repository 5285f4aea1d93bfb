#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "audio/output.h"
#include "audio/synth.h"

namespace {

// The start-up cost of building every effect at a common device rate.
void BM_SynthAllEffects48k(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t total = 0;
    for (vt::SoundId id = 0; id < vt::SOUND_COUNT; ++id) total += vt::synth_effect(id, 48000.0f).size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_SynthAllEffects48k)->Unit(benchmark::kMillisecond);

// One device callback of 1024 stereo frames, the work done under the queue lock;
// float output beside 16-bit integers as the peer.
template <class T, void (*Fill)(vt::OutputFeed&, std::span<T>)>
void BM_OutputCallback(benchmark::State& state) {
  vt::AudioOut out = vt::detached_audio_out(48000.0f, 2);
  std::vector<T> buf(2048);
  for (auto _ : state) {
    state.PauseTiming();
    out.queue->samples.assign(2048, 0.25f);
    state.ResumeTiming();
    Fill(*out.feed, buf);
    benchmark::DoNotOptimize(buf.data());
  }
}
BENCHMARK(BM_OutputCallback<float, vt::output_f32>);
BENCHMARK(BM_OutputCallback<std::int16_t, vt::output_i16>);

}  // namespace
