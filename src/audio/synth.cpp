/*
 * Turns recipe rows into sample lists: synth_effect gathers the rows of one id into layers,
 * synth_layer runs each layer's segments through one oscillator state, and mix_layers sums the
 * results. Attack and release are computed once per layer as sample counts, 144 and 384 at 48000
 * Hz. Segments have to be rendered in play order, because each one continues from the phase and
 * noise state the previous one left.
 */
#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/num.h"

namespace vt {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float VIBRATO_HZ = 7.0f;
constexpr float ATTACK_SECONDS = 0.003f;
constexpr float RELEASE_SECONDS = 0.008f;

// Oscillator state of one layer; it runs on across segments so that the waveform
// stays continuous where one note hands over to the next.
struct LayerState {
  float phase = 0.0f;
  float noise_phase = 0.0f;
  float noise_value = 0.0f;
  std::uint32_t noise_state = 1;
};

// Holds one random level until the accumulated increments reach 1, then draws the next with a
// xorshift step. At most one draw happens per call, and the level stays 0 until the first.
float next_noise(LayerState& s, float inc) {
  s.noise_phase += inc;
  if (s.noise_phase >= 1.0f) {
    s.noise_phase -= 1.0f;
    std::uint32_t x = s.noise_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s.noise_state = x;
    // Scales the 32-bit value to 0..1, then to -1..1.
    s.noise_value = static_cast<float>(x) * 0x1p-32f * 2.0f - 1.0f;
  }
  return s.noise_value;
}

float wave_value(const ToneSegment& seg, LayerState& s, float inc) {
  const float p = s.phase;
  switch (seg.wave) {
    case Waveform::Square: return seg.duty > p ? 1.0f : -1.0f;
    // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    case Waveform::Triangle: return std::fabs(p - 0.5f) * 4.0f - 1.0f;
    case Waveform::Saw: return p * 2.0f - 1.0f;
    case Waveform::Noise: return next_noise(s, inc);
    case Waveform::Sine: return std::sin(p * TWO_PI);
  }
  return 0.0f;
}

void synth_segment(const ToneSegment& seg, float rate, std::uint64_t attack, std::uint64_t release,
                   LayerState& s, std::vector<float>& out) {
  const std::uint64_t n = sat_cast<std::uint64_t>(seg.duration * rate);
  if (n == 0) return;
  const float ratio = seg.freq_end / seg.freq_start;
  const float nf = static_cast<float>(n);
  out.reserve(out.size() + n);
  for (std::uint64_t k = 0; k < n; ++k) {
    const std::uint64_t rem = n - k;
    const float kf = static_cast<float>(k);
    const float t = kf / rate;
    float f = std::pow(ratio, kf / nf) * seg.freq_start;
    if (seg.vibrato > 0.0f) f = f * (1.0f + seg.vibrato * std::sin(TWO_PI * VIBRATO_HZ * t));
    const float inc = f / rate;
    // The phase moves before it is read: a layer's first sample sits at phase inc.
    s.phase = s.phase + inc;
    // Dropping the whole part keeps the phase in 0..1, as the wave formulas expect.
    s.phase = s.phase - std::floor(s.phase);
    const float v = wave_value(seg, s, inc);
    // Short ramps at both ends keep every segment from clicking in and out.
    float env = std::exp(-seg.decay * t);
    if (k < attack) env = env * kf / static_cast<float>(attack);
    // rem runs down to 1, so the last sample keeps 1/release of its level; with a release of 0
    // samples the test fails and nothing is divided.
    if (rem < release) env = env * static_cast<float>(rem) / static_cast<float>(release);
    out.push_back(v * seg.amplitude * env);
  }
}

}  // namespace

std::vector<float> synth_layer(float rate, std::span<const ToneSegment> segments, std::uint32_t seed) {
  const std::uint64_t attack = sat_cast<std::uint64_t>(ATTACK_SECONDS * rate);
  const std::uint64_t release = sat_cast<std::uint64_t>(RELEASE_SECONDS * rate);
  LayerState s;
  s.noise_state = seed | 1u;  // xorshift never leaves 0
  std::vector<float> out;
  for (const ToneSegment& seg : segments) synth_segment(seg, rate, attack, release, s, out);
  return out;
}

std::vector<float> mix_layers(std::vector<std::vector<float>> layers) {
  std::size_t m = 0;
  for (const auto& l : layers) m = std::max(m, l.size());
  std::vector<float> out(m, 0.0f);
  for (const auto& l : layers)
    for (std::size_t i = 0; i < l.size(); ++i) out[i] += l[i];
  return out;
}

std::vector<float> synth_effect(SoundId id, float rate) {
  std::vector<std::vector<float>> layers;
  std::vector<ToneSegment> segments;
  // Rows of one layer are adjacent; a change of layer number closes the layer.
  std::uint8_t layer = 0;
  std::uint32_t seed = 0;
  // Adds no layer at the very first row, when no segments are waiting.
  auto close_layer = [&] {
    if (!segments.empty()) layers.push_back(synth_layer(rate, segments, seed));
    segments.clear();
  };
  for (const SoundRecipeRow& row : SOUND_RECIPES) {
    if (row.id != id) continue;
    if (row.layer != layer) {
      close_layer();
      layer = row.layer;
      seed = row.seed;
    }
    segments.push_back(row.segment);
  }
  // The last layer has no following row to close it.
  close_layer();
  // A single layer is handed over as it is; without any, mix_layers returns an empty list.
  if (layers.size() == 1) return std::move(layers[0]);
  return mix_layers(std::move(layers));
}

}  // namespace vt
