#pragma once
// Sound-effect synthesis. The game ships no recorded effects: each one is built
// once, when the mixer is created, from a recipe of tone segments at the mixer's
// output rate. An effect is one to three layers summed; a layer is a run of
// segments whose oscillator phase (and noise generator) carries across segment
// boundaries while the level envelope, sweep and vibrato restart with each segment.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vt {

// Index of a synthesised effect, 0 .. SOUND_COUNT - 1.
using SoundId = std::uint64_t;
inline constexpr std::size_t SOUND_COUNT = 49;

// Ids the audio code plays by itself (the game's other ids come from sound events).
inline constexpr SoundId SFX_BABBLE_FIRST = 36;  // six voices, 36 .. 41
inline constexpr std::size_t BABBLE_VOICES = 6;
inline constexpr SoundId SFX_RAIN = 46;
inline constexpr SoundId SFX_WIND = 47;
inline constexpr SoundId SFX_GROVE = 48;

enum class Waveform : std::uint8_t { Square = 0, Triangle = 1, Saw = 2, Noise = 3, Sine = 4 };

struct ToneSegment {
  Waveform wave = Waveform::Sine;
  float duty = 0.5f;        // Square only: share of the period spent at +1
  float freq_start = 440.0f;  // Hz at the first sample
  float freq_end = 440.0f;    // Hz the exponential sweep tends to at the end
  float duration = 0.1f;      // seconds
  float amplitude = 1.0f;
  float decay = 0.0f;    // 1/s; negative makes the level rise
  float vibrato = 0.0f;  // depth of a 7 Hz frequency wobble, 0 = none
};

// The samples of all segments one after the other; `seed` drives the noise.
std::vector<float> synth_layer(float rate, std::span<const ToneSegment> segments, std::uint32_t seed);

// Sums layers sample by sample into one list as long as the longest (no scaling,
// no clipping: the mixer clips later).
std::vector<float> mix_layers(std::vector<std::vector<float>> layers);

// One row of the effect recipes: a segment of layer `layer` (1-based) of effect
// `id`. Rows of a layer follow each other in play order.
struct SoundRecipeRow {
  std::uint8_t id;
  std::uint8_t layer;
  std::uint32_t seed;
  ToneSegment segment;
};
extern const std::span<const SoundRecipeRow> SOUND_RECIPES;

// The samples of effect `id` at `rate`; empty for an id without a recipe.
std::vector<float> synth_effect(SoundId id, float rate);

}  // namespace vt
