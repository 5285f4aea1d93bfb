#pragma once
// The software mixer: renders blocks of interleaved stereo f32 from every playing
// song (its channels resampled from their instrument samples) and every sound-effect
// voice, then squashes peaks with a soft clip. Runs on the main thread.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "xm/loader.h"
#include "xm/player.h"

namespace vt {

// Mono sample buffer shared between the mixer's effect list and the voices playing it.
using SampleBuffer = std::shared_ptr<const std::vector<float>>;

struct Voice {
  SampleBuffer effect;
  std::uint64_t pos = 0;  // next sample to mix
  float left = 0.0f;
  float right = 0.0f;
};

struct Mixer {
  std::vector<std::shared_ptr<const Song>> songs;
  std::vector<SongPlayer> players;  // oldest first
  std::vector<Voice> voices;        // oldest first
  std::vector<SampleBuffer> effects;
  std::vector<float> out;  // 2 n values of the last mix_audio call, left first
  // Output frames per second. Any positive rate works: pitch and tempo are worked
  // out from it, so render at the rate the device really plays.
  float rate = 48000.0f;
};

inline constexpr float MUSIC_GAIN = 0.45f;
inline constexpr float EFFECTS_GAIN = 0.55f;
inline constexpr std::uint64_t MAX_GAIN_RAMP = 64;
inline constexpr float SILENT_GAIN = 0.0001f;
inline constexpr float CLIP_THRESHOLD = 0.8f;
inline constexpr float CLIP_RANGE = 0.2f;

// Renders n stereo frames into mixer.out (exactly 2 n values); song players, voices
// and their lists advance by n frames. With `muted` the output is silence but
// everything advances as if audible.
void mix_audio(Mixer& mixer, std::uint64_t n, float music_volume, float effects_volume, bool muted);

// Mixes m frames of one song channel into `out` (interleaved stereo) from frame
// `first` on, with the song's gain g; moves the channel's gains and sample position.
void mix_channel(const Song& song, ChannelState& ch, std::span<float> out, std::uint64_t first,
                 std::uint64_t m, float g);

// Renders one player into `out` (2 n values, added to what is there) at song gain g,
// running ticks as they fall due.
void render_player(SongPlayer& player, std::span<float> out, float g);

// Squashes values beyond the clip threshold smoothly towards +-1 (never beyond);
// NaN becomes 0 so that it never reaches a device.
float soft_clip(float x);

}  // namespace vt
