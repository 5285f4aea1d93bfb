#include "audio/output.h"

#include <algorithm>

#include "base/num.h"
#include "platform/os.h"

namespace vt {
namespace {

thread_local std::optional<AudioOut> AUDIO_OUT;

constexpr float QUEUE_SECONDS = 0.07f;

// Takes one frame per device frame from the queue (silence when fewer than two
// samples wait; a lone left-over sample stays for the next call) and writes it in
// the device's layout. The lock is held for the whole buffer.
template <class T, T (*Convert)(float)>
void fill_frames(OutputFeed& feed, std::span<T> out) {
  std::lock_guard<std::mutex> guard(feed.queue->lock);
  std::deque<float>& q = feed.queue->samples;
  const std::size_t c = std::max<std::uint32_t>(feed.channels, 1);
  const T silence = Convert(0.0f);
  for (std::size_t i = 0; i < out.size(); i += c) {
    float l = 0.0f, r = 0.0f;
    if (q.size() >= 2) {
      l = q.front();
      q.pop_front();
      r = q.front();
      q.pop_front();
    }
    if (c == 1) {
      out[i] = Convert((l + r) * 0.5f);
      continue;
    }
    const std::size_t end = std::min(i + c, out.size());
    out[i] = Convert(l);
    if (i + 1 < end) out[i + 1] = Convert(r);
    for (std::size_t j = i + 2; j < end; ++j) out[j] = silence;
  }
}

// The device hands over raw bytes of its own format; whole samples are filled.
template <class T, void (*Fill)(OutputFeed&, std::span<T>)>
void fill_bytes(void* user, std::uint8_t* buffer, std::size_t bytes) {
  Fill(*static_cast<OutputFeed*>(user), std::span<T>(reinterpret_cast<T*>(buffer), bytes / sizeof(T)));
}

}  // namespace

float convert_f32(float x) { return x; }

// x * 2^31 truncated and saturated: 1.0 gives the largest i32, not a wrapped value;
// NaN gives 0.
std::int32_t convert_i32(float x) { return sat_cast<std::int32_t>(x * 2147483648.0f); }

// x * 32768 clamped to the i16 range, then truncated (NaN gives 0).
std::int16_t convert_i16(float x) { return sat_cast<std::int16_t>(std::clamp(x * 32768.0f, -32768.0f, 32767.0f)); }

// The i16 value with its sign bit flipped: silence is 0x8000.
std::uint16_t convert_u16(float x) { return static_cast<std::uint16_t>(static_cast<std::uint16_t>(convert_i16(x)) ^ 0x8000u); }

void output_f32(OutputFeed& feed, std::span<float> out) { fill_frames<float, convert_f32>(feed, out); }
void output_i32(OutputFeed& feed, std::span<std::int32_t> out) { fill_frames<std::int32_t, convert_i32>(feed, out); }
void output_i16(OutputFeed& feed, std::span<std::int16_t> out) { fill_frames<std::int16_t, convert_i16>(feed, out); }
void output_u16(OutputFeed& feed, std::span<std::uint16_t> out) { fill_frames<std::uint16_t, convert_u16>(feed, out); }

const os::AudioFill OUTPUT_CALLBACKS[os::AUDIO_SAMPLE_FORMATS] = {
    fill_bytes<float, output_f32>,
    fill_bytes<std::int32_t, output_i32>,
    fill_bytes<std::int16_t, output_i16>,
    fill_bytes<std::uint16_t, output_u16>,
};

void output_error(std::string_view text) { os::stderr_line("Vellorinthas: sound output: " + std::string(text)); }

std::optional<AudioOut>& audio_out() { return AUDIO_OUT; }

AudioOut detached_audio_out(float rate, std::uint32_t channels) {
  AudioOut out;
  out.queue = std::make_shared<SampleQueue>();
  out.feed = std::make_unique<OutputFeed>(OutputFeed{out.queue, std::max<std::uint32_t>(channels, 1)});
  out.rate = rate;
  return out;
}

std::expected<AudioOut, std::string> open_audio_output() {
  auto device = os::open_audio_device();
  if (!device) return std::unexpected(device.error());
  const os::AudioDeviceConfig cfg = os::audio_device_config(*device);
  if (cfg.format == os::AudioSampleFormat::Other) return std::unexpected("sample format " + cfg.format_name);
  if (cfg.rate <= 0) return std::unexpected("sample rate " + std::to_string(cfg.rate));
  AudioOut out = detached_audio_out(static_cast<float>(cfg.rate), static_cast<std::uint32_t>(std::max(cfg.channels, 1)));
  out.stream = std::move(*device);
  const os::AudioFill fill = OUTPUT_CALLBACKS[static_cast<std::size_t>(cfg.format)];
  if (auto started = os::start_audio_device(out.stream, fill, out.feed.get()); !started)
    return std::unexpected(started.error());
  return out;
}

void start_audio(AudioState& state, std::optional<AudioOut>& out) {
  if (out) return;  // the output is opened once and kept for the whole run
  auto opened = open_audio_output();
  if (!opened) {
    os::stderr_line("Vellorinthas: no sound (" + opened.error() + ")");
    return;
  }
  start_mixer(state, opened->rate);
  out = std::move(*opened);
}

void start_audio() { start_audio(audio_state(), AUDIO_OUT); }

void top_up_audio(AudioState& state, AudioOut& out) {
  if (auto err = os::take_audio_device_error(out.stream)) output_error(*err);
  const std::uint64_t target = sat_cast<std::uint64_t>(out.rate * QUEUE_SECONDS);
  std::uint64_t buffered = 0;
  {
    std::lock_guard<std::mutex> guard(out.queue->lock);
    buffered = out.queue->samples.size() / 2;
  }
  if (buffered >= target) return;
  // Mixing happens outside the lock, so the device never waits on the mixer.
  auto mixed = render_audio(state, target - buffered);
  if (!mixed) return;
  std::lock_guard<std::mutex> guard(out.queue->lock);
  out.queue->samples.insert(out.queue->samples.end(), mixed->begin(), mixed->end());
}

void top_up_audio() {
  if (AUDIO_OUT) top_up_audio(audio_state(), *AUDIO_OUT);
}

}  // namespace vt
