#include "audio/synth.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/hash.h"

namespace vt {
namespace {

std::uint64_t fnv64(const std::vector<float>& samples) {
  Fnv1a64 h;
  for (float f : samples) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    h.u32(bits);
  }
  return h.h;
}

struct Golden {
  std::size_t samples;
  std::uint64_t hash;  // FNV-1a 64 over the f32 bit patterns, little-endian
};

// Checked against an independent float32 re-implementation of the recipes.
constexpr std::array<Golden, SOUND_COUNT> GOLDEN_48K = {{
      {3840, 0xae519ccaf81a6bc1ull},  // 0
      {3360, 0x48ecaf8c4adfbba5ull},  // 1
      {14400, 0x7e6ebd555407c9fdull},  // 2
      {3360, 0x3c061d67485b54c6ull},  // 3
      {9120, 0x5ab195eae399e640ull},  // 4
      {6720, 0x8ff53b4b0677f0b2ull},  // 5
      {8160, 0x24f999285caddcf9ull},  // 6
      {3840, 0xe85e01fa6e9bb3c5ull},  // 7
      {6240, 0xf05e736c3dc5b057ull},  // 8
      {19200, 0xd102c222ff5d4461ull},  // 9
      {16800, 0xadb42d8a00d966c7ull},  // 10
      {28800, 0x149625c4d7e4579aull},  // 11
      {13440, 0xe3dd4e7fd376f4dfull},  // 12
      {21600, 0xe52a3b1767e23b97ull},  // 13
      {21600, 0xa90d1bcfe02f26d4ull},  // 14
      {24960, 0x0c0a19c62b66390dull},  // 15
      {33600, 0x0b2d398556e18ad9ull},  // 16
      {10560, 0x09a7f02258ac0f4full},  // 17
      {4800, 0x2e5178f4e6cef338ull},  // 18
      {36000, 0x3fe415531f450c73ull},  // 19
      {12000, 0x8370fae12c7363daull},  // 20
      {2880, 0x141dd341a4efe0f2ull},  // 21
      {3840, 0xe030bcf2ab415fafull},  // 22
      {14400, 0xc6ba97beaa1bb004ull},  // 23
      {11520, 0xc5cd1d22751ea324ull},  // 24
      {15360, 0x6be265e53f3959b5ull},  // 25
      {28800, 0x9653b294837ba75dull},  // 26
      {960, 0x52debcdf5226c450ull},  // 27
      {7680, 0x75abe56a6c53e565ull},  // 28
      {7680, 0xa15ab67eb5b101d1ull},  // 29
      {24000, 0x6b228268afe037a3ull},  // 30
      {7680, 0xfd8a13c214a61079ull},  // 31
      {7680, 0x166c060d441289a1ull},  // 32
      {19200, 0xc6aa0e517e33e86bull},  // 33
      {2880, 0x9cc01adb735a3751ull},  // 34
      {7200, 0x2b99f66626a4e1d5ull},  // 35
      {3840, 0x5cc49e2e9ac7dc4aull},  // 36
      {4320, 0x68d67093c7668ac9ull},  // 37
      {3360, 0xdf430eaad0161372ull},  // 38
      {5280, 0x6d4396405730742bull},  // 39
      {4800, 0xff8199a3c3e9fdb7ull},  // 40
      {4800, 0xd2de3c746e78112dull},  // 41
      {115200, 0xad36c5e0ca2239e4ull},  // 42
      {5760, 0x4d696a07d64a0870ull},  // 43
      {4320, 0xf04ec5f24f8ac697ull},  // 44
      {33600, 0xfe94fe7ac1ebee2eull},  // 45
      {72000, 0x50fdf24318d63735ull},  // 46
      {124800, 0xa8a6aa3b8c0d5d97ull},  // 47
      {17280, 0x4297b1f839bb56eeull},  // 48
}};

TEST(SoundSynth, EveryEffectMatchesItsGoldenSamplesAt48k) {
  std::size_t total = 0;
  for (SoundId id = 0; id < SOUND_COUNT; ++id) {
    std::vector<float> s = synth_effect(id, 48000.0f);
    EXPECT_EQ(s.size(), GOLDEN_48K[id].samples) << "effect " << id;
    EXPECT_EQ(fnv64(s), GOLDEN_48K[id].hash) << "effect " << id;
    total += s.size();
  }
  EXPECT_EQ(total, 863520u);  // 17.99 s
  EXPECT_TRUE(synth_effect(SOUND_COUNT, 48000.0f).empty());
}

TEST(SoundSynth, SameRateAndRecipeGiveTheSameSamples) {
  EXPECT_EQ(synth_effect(11, 44100.0f), synth_effect(11, 44100.0f));
  const ToneSegment hiss{Waveform::Noise, 0.0f, 3000.0f, 3000.0f, 0.01f, 1.0f, 0.0f, 0.0f};
  EXPECT_NE(synth_layer(48000.0f, {&hiss, 1}, 1), synth_layer(48000.0f, {&hiss, 1}, 2));
  // Seeds 2 and 3 give the same state: the low bit is forced on.
  EXPECT_EQ(synth_layer(48000.0f, {&hiss, 1}, 2), synth_layer(48000.0f, {&hiss, 1}, 3));
}

TEST(SoundSynth, SegmentsRampInAndOut) {
  // 1000 samples at 10 kHz: attack 30 samples, release 80.
  const ToneSegment tone{Waveform::Square, 1.0f, 100.0f, 100.0f, 0.1f, 0.5f, 0.0f, 0.0f};
  std::vector<float> s = synth_layer(10000.0f, {&tone, 1}, 1);
  ASSERT_EQ(s.size(), 1000u);
  EXPECT_EQ(s[0], 0.0f);                     // starts from silence
  EXPECT_FLOAT_EQ(s[15], 0.5f * 15 / 30);    // halfway up the attack
  EXPECT_FLOAT_EQ(s[500], 0.5f);             // steady
  EXPECT_FLOAT_EQ(s[999], 0.5f / 80);        // the last sample keeps 1/release
  EXPECT_FLOAT_EQ(s[960], 0.5f * 40 / 80);
}

TEST(SoundSynth, DecayShapesTheLevel) {
  // Square at duty 1 is a constant +1, so the samples show the envelope alone.
  const ToneSegment falling{Waveform::Square, 1.0f, 50.0f, 50.0f, 1.0f, 1.0f, 2.0f, 0.0f};
  const ToneSegment rising{Waveform::Square, 1.0f, 50.0f, 50.0f, 1.0f, 1.0f, -2.0f, 0.0f};
  std::vector<float> f = synth_layer(1000.0f, {&falling, 1}, 1);
  std::vector<float> r = synth_layer(1000.0f, {&rising, 1}, 1);
  EXPECT_NEAR(f[500], std::exp(-1.0f), 1e-6f);
  EXPECT_NEAR(r[500], std::exp(1.0f), 1e-5f);
}

TEST(SoundSynth, TooShortSegmentAddsNothingAndKeepsThePhase) {
  const ToneSegment a{Waveform::Saw, 0.0f, 440.0f, 440.0f, 0.01f, 1.0f, 0.0f, 0.0f};
  const ToneSegment blip{Waveform::Saw, 0.0f, 5000.0f, 5000.0f, 0.00001f, 1.0f, 0.0f, 0.0f};  // 0.48 samples
  const std::array with{a, blip, a};
  const std::array without{a, a};
  EXPECT_EQ(synth_layer(48000.0f, with, 7), synth_layer(48000.0f, without, 7));
}

TEST(SoundSynth, PhaseRunsOnAcrossSegments) {
  // The second note's first sample continues from the first note's last phase:
  // a saw's raw value is 2 p - 1, so undo the envelope of sample k = 1 of the
  // second segment and compare with the phase counted through both segments.
  const float rate = 1000.0f;
  const ToneSegment a{Waveform::Saw, 0.0f, 30.0f, 30.0f, 0.1f, 1.0f, 0.0f, 0.0f};   // 100 samples
  const ToneSegment b{Waveform::Saw, 0.0f, 70.0f, 70.0f, 0.1f, 1.0f, 0.0f, 0.0f};
  const std::array segs{a, b};
  std::vector<float> s = synth_layer(rate, segs, 1);
  ASSERT_EQ(s.size(), 200u);
  float phase = 0.0f;
  for (int k = 0; k < 100; ++k) {
    phase += 30.0f / rate;
    phase -= std::floor(phase);
  }
  for (int k = 0; k < 2; ++k) {
    phase += 70.0f / rate;
    phase -= std::floor(phase);
  }
  // attack is 3 samples: sample k = 1 carries 1/3 of the level.
  EXPECT_NEAR(s[101], (phase * 2.0f - 1.0f) / 3.0f, 1e-5f);
}

TEST(SoundSynth, MixLayersAddsIntoTheLongest) {
  EXPECT_TRUE(mix_layers({}).empty());
  EXPECT_TRUE(mix_layers({{}, {}}).empty());
  EXPECT_EQ(mix_layers({{1.0f, 2.0f}, {0.5f, 0.5f, 0.5f}, {0.25f}}), (std::vector<float>{1.75f, 2.5f, 0.5f}));
  EXPECT_EQ(mix_layers({{0.9f}, {0.9f}}), (std::vector<float>{1.8f}));  // no clipping here
}

TEST(SoundSynth, ThunderLayerThreeStartsWithSilence) {
  std::vector<ToneSegment> third;
  for (const SoundRecipeRow& row : SOUND_RECIPES)
    if (row.id == 42 && row.layer == 3) third.push_back(row.segment);
  ASSERT_EQ(third.size(), 2u);
  std::vector<float> s = synth_layer(48000.0f, third, 72);
  ASSERT_EQ(s.size(), 16800u + 67200u);
  for (std::size_t i = 0; i < 16800; ++i) ASSERT_EQ(s[i], 0.0f) << i;
  float peak = 0.0f;
  for (std::size_t i = 16800; i < s.size(); ++i) peak = std::max(peak, std::fabs(s[i]));
  EXPECT_GT(peak, 0.1f);
}

TEST(SoundSynth, RainSwellsAndFalls) {
  std::vector<float> rain = synth_effect(SFX_RAIN, 48000.0f);
  ASSERT_EQ(rain.size(), 72000u);  // 0.3 + 0.9 + 0.3 s
  auto peak = [&](std::size_t from, std::size_t to) {
    float p = 0.0f;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::fabs(rain[i]));
    return p;
  };
  const float start = peak(500, 2400), swell = peak(12000, 14000), hold = peak(20000, 50000),
              tail = peak(68000, 71000);
  EXPECT_LT(start, 0.08f);
  EXPECT_GT(swell, 2.0f * start);
  EXPECT_GT(hold, 0.25f);
  EXPECT_LT(tail, hold);
}

TEST(SoundSynth, NoiseAboveTheRateDrawsEverySample) {
  // Steady stretches (no ramps, no decay) show the held noise values themselves.
  auto changes = [](float freq) {
    const ToneSegment hiss{Waveform::Noise, 0.0f, freq, freq, 1.0f, 1.0f, 0.0f, 0.0f};
    std::vector<float> s = synth_layer(8000.0f, {&hiss, 1}, 5);
    int n = 0;
    for (std::size_t i = 1001; i <= 1100; ++i) n += s[i] != s[i - 1] ? 1 : 0;
    return n;
  };
  EXPECT_EQ(changes(9000.0f), 100);  // above the rate: a fresh value at every sample
  EXPECT_EQ(changes(2000.0f), 25);   // a quarter of the rate: each value held for four
}

}  // namespace
}  // namespace vt
