#pragma once
// The road from the mixer to the speakers. The main thread mixes and appends
// interleaved stereo f32 samples to a shared queue; the device's thread takes them
// from the front, converts them to the device's sample format and channel layout,
// and plays silence whenever the queue runs dry (it never waits for data).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "audio/state.h"
#include "platform/audio_device.h"

namespace vt {

// Interleaved stereo, left first. The main thread only appends, the device only
// takes from the front.
struct SampleQueue {
  std::mutex lock;
  std::deque<float> samples;
};

// What a data callback holds: its share of the queue and the device's channel
// count (at least 1).
struct OutputFeed {
  std::shared_ptr<SampleQueue> queue;
  std::uint32_t channels = 2;
};

// The data callbacks, one per device sample format. Each fills all of `out`, a
// frame of `channels` samples at a time: mono gets (L + R) / 2, stereo and more get
// L and R on the first two channels and silence on the rest.
void output_f32(OutputFeed& feed, std::span<float> out);
void output_i32(OutputFeed& feed, std::span<std::int32_t> out);
void output_i16(OutputFeed& feed, std::span<std::int16_t> out);
void output_u16(OutputFeed& feed, std::span<std::uint16_t> out);

// The same callbacks on the device's raw bytes, indexed by os::AudioSampleFormat
// (F32, S32, S16, U16); `user` is an OutputFeed.
extern const os::AudioFill OUTPUT_CALLBACKS[os::AUDIO_SAMPLE_FORMATS];

// One sample value converted for each format, as the callbacks write it.
float convert_f32(float x);
std::int32_t convert_i32(float x);
std::int16_t convert_i16(float x);
std::uint16_t convert_u16(float x);

// Reports a failure of the running output on standard error; playing goes on.
void output_error(std::string_view text);

struct AudioOut {
  std::unique_ptr<OutputFeed> feed;  // declared before the stream: it outlives it
  os::AudioDevice stream;            // empty for an output without a device
  std::shared_ptr<SampleQueue> queue;
  float rate = 48000.0f;  // the device's frames per second
};

// The main thread's open output; empty until set-up opened one, and for a game
// that runs silent.
std::optional<AudioOut>& audio_out();

// Opens the default device at its own rate, format and channel count and starts
// it playing from a new, empty queue.
std::expected<AudioOut, std::string> open_audio_output();

// An output with a queue but no device, for code that drains the queue itself.
AudioOut detached_audio_out(float rate, std::uint32_t channels);

// Set-up: opens the output and creates the mixer at its rate; without a device one
// line goes to standard error and the game runs silent.
void start_audio(AudioState& state, std::optional<AudioOut>& out);
void start_audio();

// Every frame: tops the queue up to 70 ms of sound with freshly mixed frames, and
// reports a failure the device ran into.
void top_up_audio(AudioState& state, AudioOut& out);
void top_up_audio();

}  // namespace vt
