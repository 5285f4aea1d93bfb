/*
 * Tests the path from queued stereo floats to the samples a device receives. Most tests push
 * interleaved left/right samples into a detached output's queue, then call an output function on
 * its feed as a device would, and check both the buffer and what stays queued. The top-up test
 * fills the queue from a mixer instead. Buffers start with junk values, so expected silence must
 * really have been written.
 */
#include "audio/output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "base/num.h"

namespace vt {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t I32_MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t I32_MIN = std::numeric_limits<std::int32_t>::min();

void push(AudioOut& out, std::vector<float> samples) {
  out.queue->samples.insert(out.queue->samples.end(), samples.begin(), samples.end());
}

TEST(AudioOutput, ConversionTable) {
  struct Case {
    float x;
    std::int32_t i32;
    std::int16_t i16;
    std::uint16_t u16;
  };
  // The scale is 2^31 for i32 and 2^15 for i16: 0.7 * 32768 = 22937.6 gives 22937. In each row u16
  // is the i16 result plus 32768, so 22937 becomes 55705 and silence is 0x8000, not 0.
  const Case cases[] = {
      {0.0f, 0, 0, 0x8000},
      {1.0f, I32_MAX, 32767, 65535},  // full scale saturates instead of wrapping
      {-1.0f, I32_MIN, -32768, 0},
      {0.5f, 1 << 30, 16384, 49152},
      {-0.5f, -(1 << 30), -16384, 16384},
      {2.0f, I32_MAX, 32767, 65535},
      {-2.0f, I32_MIN, -32768, 0},
      {1e30f, I32_MAX, 32767, 65535},
      {-1e30f, I32_MIN, -32768, 0},
      {0.99999f, 2147462144, 32767, 65535},
      {-0.00001f, -21474, 0, 0x8000},  // truncated toward zero
      {0.7f, 1503238528, 22937, 55705},
      {NaN, 0, 0, 0x8000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert_i32(c.x), c.i32) << c.x;
    EXPECT_EQ(convert_i16(c.x), c.i16) << c.x;
    EXPECT_EQ(convert_u16(c.x), c.u16) << c.x;
    // NaN compares unequal even to itself, so equality can't test it here. The other floats must
    // pass through unchanged, even 2.0 and 1e30.
    if (!std::isnan(c.x)) {
      EXPECT_EQ(convert_f32(c.x), c.x);
    }
  }
}

TEST(AudioOutput, ChannelLayouts) {
  AudioOut mono = detached_audio_out(48000.0f, 1);
  push(mono, {0.5f, -0.25f, 1.0f, 1.0f});
  std::vector<std::int16_t> m(3, 77);
  output_i16(*mono.feed, m);
  // The first frame is (0.5 - 0.25) / 2 = 0.125, and 0.125 * 32768 = 4096.
  EXPECT_EQ(m, (std::vector<std::int16_t>{4096, 32767, 0}));  // (L + R) / 2, then silence

  AudioOut six = detached_audio_out(48000.0f, 6);
  push(six, {0.5f, -0.5f});
  std::vector<std::uint16_t> u(12, 1);
  output_u16(*six.feed, u);
  // Two frames of six channels: left and right fill the first two, the other four stay silent. The
  // second frame finds the queue empty.
  EXPECT_EQ(u, (std::vector<std::uint16_t>{49152, 16384, 0x8000, 0x8000, 0x8000, 0x8000,  //
                                           0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000}));

  AudioOut none = detached_audio_out(48000.0f, 0);  // a device reporting no channels plays mono
  EXPECT_EQ(none.feed->channels, 1u);
}

TEST(AudioOutput, QueueDrainsFrameByFrame) {
  AudioOut out = detached_audio_out(48000.0f, 2);
  push(out, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f});  // two frames and one lone sample
  std::vector<float> f(6, 9.0f);
  output_f32(*out.feed, f);
  EXPECT_EQ(f, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.0f}));
  ASSERT_EQ(out.queue->samples.size(), 1u);  // the odd sample waits for its partner
  EXPECT_EQ(out.queue->samples.front(), 0.5f);

  push(out, {0.6f, 0.7f, 0.8f});
  // The queue now holds 0.5, 0.6, 0.7 and 0.8. Three slots are one full frame plus a left sample,
  // and taking 0.8 too keeps the next read starting on a left sample.
  std::vector<std::int32_t> i(3, 5);  // a short last piece takes a whole frame
  output_i32(*out.feed, i);
  EXPECT_EQ(i[0], convert_i32(0.5f));
  EXPECT_EQ(i[1], convert_i32(0.6f));
  EXPECT_EQ(i[2], convert_i32(0.7f));
  EXPECT_TRUE(out.queue->samples.empty());  // 0.8 went with the cut-off frame
}

TEST(AudioOutput, ByteCallbacksFollowTheFormatTable) {
  const std::vector<float> frames = {0.25f, -0.75f, 1.5f, NaN};
  auto run = [&](os::AudioSampleFormat format, std::size_t bytes) {
    AudioOut out = detached_audio_out(48000.0f, 2);
    push(out, frames);
    std::vector<std::uint8_t> buf(bytes, 0xAB);
    // The table is indexed by the format's numeric value, so its order must match the enum. Sizes
    // are in bytes: 24 bytes of F32 or 12 of S16 both make three stereo frames, one more than is
    // queued.
    OUTPUT_CALLBACKS[static_cast<std::size_t>(format)](out.feed.get(), buf.data(), buf.size());
    return buf;
  };
  // The second argument only picks the sample type; its value is unused.
  auto as = [](const std::vector<std::uint8_t>& b, auto sample) {
    std::vector<decltype(sample)> v(b.size() / sizeof(sample));
    std::memcpy(v.data(), b.data(), v.size() * sizeof(sample));
    return v;
  };
  std::vector<float> f = as(run(os::AudioSampleFormat::F32, 24), 0.0f);
  EXPECT_EQ(f[0], 0.25f);
  // Floats aren't clamped, while the integer formats below saturate 1.5 and turn NaN into silence.
  EXPECT_EQ(f[2], 1.5f);
  EXPECT_EQ(f[4], 0.0f);
  EXPECT_EQ(as(run(os::AudioSampleFormat::S32, 24), std::int32_t{}),
            (std::vector<std::int32_t>{1 << 29, convert_i32(-0.75f), I32_MAX, 0, 0, 0}));
  EXPECT_EQ(as(run(os::AudioSampleFormat::S16, 12), std::int16_t{}),
            (std::vector<std::int16_t>{8192, -24576, 32767, 0, 0, 0}));
  EXPECT_EQ(as(run(os::AudioSampleFormat::U16, 12), std::uint16_t{}),
            (std::vector<std::uint16_t>{40960, 8192, 65535, 32768, 32768, 32768}));
}

TEST(AudioOutput, TopUpKeeps70msQueued) {
  AudioState state;
  Mixer m;
  m.rate = 44100.0f;
  // 5000 samples outlast the 4087 frames rendered below, so the voice is still there when its
  // position is checked.
  m.effects.push_back(std::make_shared<const std::vector<float>>(5000, 0.5f));
  state.mixer = std::move(m);
  state.sfx_volume = 1.0f;
  play_sfx(state, 0, 1.0f, -1.0f);

  AudioOut out = detached_audio_out(44100.0f, 2);
  // 44100 * 0.07 = 3087 frames, which is 6174 queued samples in stereo.
  const std::uint64_t target = sat_cast<std::uint64_t>(44100.0f * 0.07f);
  top_up_audio(state, out);
  ASSERT_EQ(out.queue->samples.size(), 2 * target);
  // The pan of -1 puts the whole effect on the left, leaving the right at zero.
  EXPECT_FLOAT_EQ(out.queue->samples[0], 0.5f * EFFECTS_GAIN);
  EXPECT_FLOAT_EQ(out.queue->samples[1], 0.0f);
  top_up_audio(state, out);  // already full: nothing more
  EXPECT_EQ(out.queue->samples.size(), 2 * target);

  // The device takes 1000 frames; the next top-up renders exactly those again.
  std::vector<std::int16_t> device(2000);
  output_i16(*out.feed, device);
  EXPECT_EQ(device[0], convert_i16(0.5f * EFFECTS_GAIN));
  top_up_audio(state, out);
  EXPECT_EQ(out.queue->samples.size(), 2 * target);
  // The position moves one sample per rendered frame: 3087 at first, none for the call on a full
  // queue, then 1000.
  EXPECT_EQ(state.mixer->voices[0].pos, target + 1000);

  AudioState silent;  // no mixer: nothing is appended
  AudioOut idle = detached_audio_out(44100.0f, 2);
  top_up_audio(silent, idle);
  EXPECT_TRUE(idle.queue->samples.empty());
}

TEST(AudioOutput, ErrorsGoToStandardError) {
  ::testing::internal::CaptureStderr();
  // The same message twice must give two lines, so repeats aren't suppressed.
  output_error("device unplugged");
  output_error("device unplugged");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Vellorinthas: sound output: device unplugged\nVellorinthas: sound output: device unplugged\n");
}

}  // namespace
}  // namespace vt
