/*
 * Checks the mixing stage at two levels. Some tests call mix_channel on a hand-made ChannelState,
 * so that position, loop and gain arithmetic can be followed number by number; others call
 * mix_audio on a Mixer holding song players and one-shot voices. Output is interleaved stereo, so
 * index 2 * k is the left value of frame k and 2 * k + 1 the right one. State carries over between
 * calls, and several tests depend on that by mixing consecutive blocks and looking at what the
 * earlier one left behind.
 */
#include "xm/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "module_builder.h"

namespace vt {
namespace {

// With the default arguments the sample has no loop; the tests use loop_kind 1 for forward and 2
// for ping-pong. Loop start and length count samples, so the loop covers loop_start up to, but not
// including, loop_start + loop_len.
std::shared_ptr<const Song> one_sample_song(std::vector<float> data, std::uint8_t loop_kind = 0,
                                            std::uint64_t loop_start = 0, std::uint64_t loop_len = 0) {
  Song s;
  Instrument in;
  Sample smp;
  smp.data = std::move(data);
  smp.loop_kind = loop_kind;
  smp.loop_start = loop_start;
  smp.loop_len = loop_len;
  in.samples.push_back(std::move(smp));
  s.instruments.push_back(std::move(in));
  s.orders = {0};
  // 64 cells over 64 rows make a one-channel pattern, which matches the single entry in pans.
  s.patterns.push_back(Pattern{std::vector<Cell>(64), 64});
  s.pans = {128};
  return std::make_shared<const Song>(std::move(s));
}

// The instrument number counts from one, as in pattern cells, while the sample index counts from
// zero. Both therefore name the only sample that one_sample_song creates.
ChannelState playing_channel(double pos, double step) {
  ChannelState ch;
  ch.instrument = 1;
  ch.sample = 0;
  ch.playing = true;
  ch.pos = pos;
  ch.step = step;
  // Gain starts equal to its target, so no ramp disturbs tests about position or interpolation.
  // Ramp tests overwrite both.
  ch.gain = ch.gain_target = {1.0f, 1.0f};
  return ch;
}

std::shared_ptr<const std::vector<float>> buffer(std::size_t n, float v) {
  return std::make_shared<const std::vector<float>>(n, v);
}

TEST(XmMixer, ForwardAndPingPongLoopsWrap) {
  // The loop covers 60 to 100. One frame moves 99.5 to 101.5, and taking off the loop length of 40
  // gives 61.5, so the fraction survives the wrap.
  auto fwd = one_sample_song(std::vector<float>(100, 0.1f), 1, 60, 40);
  std::vector<float> out(2);
  ChannelState a = playing_channel(99.5, 2.0);
  mix_channel(*fwd, a, out, 0, 1, 1.0f);
  EXPECT_DOUBLE_EQ(a.pos, 61.5);
  EXPECT_TRUE(a.playing);

  // The loop covers 10 to 30. One step takes 29 to 31, which is mirrored to 59 - 31 = 28 and turns
  // the direction. Ten backward steps then lead from 28 to 8, mirrored at the start to 20 - 8 =
  // 12.
  auto pp = one_sample_song(std::vector<float>(40, 0.1f), 2, 10, 20);
  ChannelState b = playing_channel(29.0, 2.0);
  mix_channel(*pp, b, out, 0, 1, 1.0f);
  EXPECT_DOUBLE_EQ(b.pos, 28.0);
  EXPECT_TRUE(b.backwards);
  std::vector<float> more(2 * 10);
  mix_channel(*pp, b, more, 0, 10, 1.0f);  // 28 -> 8 passes the loop start: mirrored, forward again
  EXPECT_DOUBLE_EQ(b.pos, 12.0);
  EXPECT_FALSE(b.backwards);

  auto once = one_sample_song(std::vector<float>(10, 0.1f));
  // Frames fall at 8.0 and 9.5, both inside the ten samples; the next position, 11.0, is past the
  // end and stops the channel. So frame 1 still sounds and frame 2 is silent.
  ChannelState c = playing_channel(8.0, 1.5);
  std::vector<float> tail(2 * 4);
  mix_channel(*once, c, tail, 0, 4, 1.0f);
  EXPECT_FALSE(c.playing);
  EXPECT_NE(tail[2], 0.0f);
  EXPECT_EQ(tail[4], 0.0f);  // nothing after the end
}

TEST(XmMixer, InterpolatesLinearlyAcrossTheLoopSeam) {
  // The loop covers data[1] to data[3]. Positions 2.5, 3.0 and 3.5 are read in turn, and the last
  // needs the loop start as its right-hand neighbour: halfway from 0.25 to 0.5 is 0.375.
  auto s = one_sample_song({0.0f, 0.5f, -0.5f, 0.25f}, 1, 1, 3);
  std::vector<float> out(2 * 3);
  ChannelState ch = playing_channel(2.5, 0.5);
  mix_channel(*s, ch, out, 0, 3, 1.0f);
  EXPECT_FLOAT_EQ(out[0], -0.125f);          // between data[2] and data[3]
  EXPECT_FLOAT_EQ(out[2], 0.25f);            // data[3]
  EXPECT_FLOAT_EQ(out[4], 0.25f + 0.125f);   // between data[3] and the loop start data[1]
}

TEST(XmMixer, GainsRampOverAtMost64Frames) {
  auto s = one_sample_song(std::vector<float>(1000, 0.5f));
  // The sample is constant and the step tiny, so the output is simply 0.5 times the current gain
  // and shows the ramp directly. The first frame already has 1/64 of the way behind it, and frame
  // 63 reaches the target.
  ChannelState ch = playing_channel(0.0, 0.01);
  ch.gain = {0.0f, 0.0f};
  ch.gain_target = {1.0f, 1.0f};
  std::vector<float> out(2 * 100);
  mix_channel(*s, ch, out, 0, 100, 1.0f);
  EXPECT_FLOAT_EQ(out[0], 0.5f / 64.0f);
  EXPECT_FLOAT_EQ(out[2 * 31], 0.5f * 32.0f / 64.0f);
  EXPECT_FLOAT_EQ(out[2 * 63], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);
  // A block shorter than 64 frames must finish the ramp within its own length, or the gain would
  // still be off its target when the block ends. At frame 9 the right side has arrived: 0.5 * 0.5
  // = 0.25.
  ChannelState short_chunk = playing_channel(0.0, 0.01);
  short_chunk.gain = {0.0f, 0.0f};
  short_chunk.gain_target = {1.0f, 0.5f};
  std::vector<float> out10(2 * 10);
  mix_channel(*s, short_chunk, out10, 0, 10, 1.0f);
  EXPECT_FLOAT_EQ(short_chunk.gain[0], 1.0f);
  EXPECT_FLOAT_EQ(short_chunk.gain[1], 0.5f);
  EXPECT_FLOAT_EQ(out10[2 * 9 + 1], 0.25f);
}

TEST(XmMixer, SkipsSilentAndInvalidChannels) {
  auto s = one_sample_song(std::vector<float>(100, 0.5f));
  std::vector<float> out(2 * 8, 0.0f);
  ChannelState idle = playing_channel(0.0, 1.0);
  idle.playing = false;
  // The starting gain is tiny but not zero, and the target is far away, so even one step of a ramp
  // would be visible.
  idle.gain = {0.00005f, 0.0f};
  idle.gain_target = {1.0f, 1.0f};
  mix_channel(*s, idle, out, 0, 8, 1.0f);
  EXPECT_FLOAT_EQ(idle.gain[0], 0.00005f);  // skipped: gains do not move
  ChannelState bad = playing_channel(0.0, 1.0);
  // Index 3 names no sample, as the instrument has only one. Such a channel is passed over but
  // stays marked as playing, unlike the channel with empty sample data below, which is stopped.
  bad.sample = 3;
  mix_channel(*s, bad, out, 0, 8, 1.0f);
  EXPECT_TRUE(bad.playing);
  auto empty = one_sample_song({});
  ChannelState none = playing_channel(0.0, 1.0);
  mix_channel(*empty, none, out, 0, 8, 1.0f);
  EXPECT_FALSE(none.playing);
  for (float v : out) EXPECT_EQ(v, 0.0f);
}

// Values up to 0.8 pass unchanged. The expected numbers above that fit 0.8 + 0.2 * tanh((x - 0.8)
// / 0.2): for 0.9 this is 0.8 + 0.2 * 0.46212 = 0.89242. Negative input mirrors it, infinity lands
// on exactly 1 and NaN becomes silence.
TEST(XmMixer, SoftClip) {
  EXPECT_FLOAT_EQ(soft_clip(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(soft_clip(0.8f), 0.8f);
  EXPECT_NEAR(soft_clip(0.9f), 0.8924234f, 1e-6f);
  EXPECT_NEAR(soft_clip(-2.0f), -0.9999975f, 1e-6f);
  EXPECT_LE(soft_clip(1e30f), 1.0f);
  EXPECT_EQ(soft_clip(std::numeric_limits<float>::infinity()), 1.0f);
  EXPECT_EQ(soft_clip(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(XmMixer, EmptyBlockChangesNothing) {
  Mixer mx;
  // A new player has tick_left 0, meaning its first tick is due at once. Finding it still 0 after
  // the call shows that no tick was played for an empty block.
  mx.players.push_back(new_song_player(one_sample_song({0.5f}), 48000.0f));
  mx.voices.push_back(Voice{buffer(10, 0.5f), 0, 1.0f, 1.0f});
  mix_audio(mx, 0, 1.0f, 1.0f, false);
  EXPECT_TRUE(mx.out.empty());
  EXPECT_EQ(mx.players[0].tick_left, 0.0f);
  EXPECT_EQ(mx.voices[0].pos, 0u);
}

TEST(XmMixer, VoicesAreMixedThenRemoved) {
  Mixer mx;
  // The last two numbers are the left and right gains. Of 1000 frames, 600 go into the first block
  // and 400 into the second, after which the voice is dropped.
  mx.voices.push_back(Voice{buffer(1000, 0.5f), 0, 1.0f, 0.5f});
  mix_audio(mx, 600, 1.0f, 1.0f, false);
  EXPECT_EQ(mx.voices.at(0).pos, 600u);
  EXPECT_FLOAT_EQ(mx.out[0], 0.5f * EFFECTS_GAIN);
  EXPECT_FLOAT_EQ(mx.out[1], 0.25f * EFFECTS_GAIN);
  mix_audio(mx, 600, 1.0f, 1.0f, false);
  EXPECT_TRUE(mx.voices.empty());
  EXPECT_NE(mx.out[2 * 399], 0.0f);
  // The first block had sound at this index, so this also shows that the output is cleared for
  // each block.
  EXPECT_EQ(mx.out[2 * 400], 0.0f);
}

TEST(XmMixer, FadesMoveOncePerBlockAndFinishedPlayersLeave) {
  Mixer mx;
  mx.rate = 48000.0f;
  auto song = one_sample_song({0.5f});
  SongPlayer old_one = new_song_player(song, mx.rate);
  old_one.target = 0.0f;
  // A block of 2400 frames at 48 kHz lasts 0.05 s, and at 0.4 per second the volume moves 0.02 per
  // block. One player therefore goes from 1 to 0.98 while the other goes from 0 to 0.02.
  old_one.fade_rate = 1.0f / 2.5f;  // fading out over 2.5 s
  SongPlayer new_one = new_song_player(song, mx.rate);
  new_one.volume = 0.0f;
  new_one.fade_rate = 0.4f;
  mx.players = {old_one, new_one};
  mix_audio(mx, 2400, 1.0f, 1.0f, false);
  ASSERT_EQ(mx.players.size(), 2u);
  EXPECT_NEAR(mx.players[0].volume, 0.98f, 1e-6f);
  EXPECT_NEAR(mx.players[1].volume, 0.02f, 1e-6f);
  int calls = 1;
  float last_old_volume = 1.0f;
  while (mx.players.size() == 2 && calls < 100) {
    last_old_volume = mx.players[0].volume;
    EXPECT_GT(last_old_volume, 0.0f);  // a silent player never lingers for another call
    mix_audio(mx, 2400, 1.0f, 1.0f, false);
    ++calls;
  }
  // 50 steps of 0.02, give or take the rounding of the float steps.
  EXPECT_GE(calls, 50);
  EXPECT_LE(calls, 51);
  EXPECT_LE(last_old_volume, 0.02f + 1e-6f);
  // With the faded player removed, index 0 now names the one that was fading in.
  EXPECT_NEAR(mx.players[0].volume, 1.0f, 1e-5f);
}

TEST(XmMixer, MutedBlocksAreSilentButEverythingAdvances) {
  test::XmSample s;
  s.values = test::square_wave(2000, 20, 100);
  s.loop_type = 1;
  s.loop_len = 2000;
  test::XmModule m = test::simple_xm(1, 4, s);
  m.patterns[0].cells[0] = test::cell(49, 1);
  Mixer mx;
  mx.players.push_back(new_song_player(std::make_shared<const Song>(*load_module(test::build_xm(m))), 48000.0f));
  mx.voices.push_back(Voice{buffer(100, 0.5f), 0, 1.0f, 1.0f});
  mix_audio(mx, 1000, 1.0f, 1.0f, true);
  for (float v : mx.out) EXPECT_EQ(v, 0.0f);
  EXPECT_TRUE(mx.voices.empty());
  // Note 49 plays at 8363 Hz, about 0.174 samples per output frame, so 1000 muted frames move the
  // position to about 174.
  EXPECT_GT(mx.players[0].channels[0].pos, 100.0);
  mix_audio(mx, 1000, 1.0f, 1.0f, false);
  float peak = 0.0f;
  for (float v : mx.out) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.1f);
}

TEST(XmMixer, NanNeverReachesTheOutput) {
  Mixer mx;
  float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN enters twice, as the left gain of the voice and as an argument of the mix itself. It has
  // to come out as 0, since a NaN sample is not a valid level.
  mx.voices.push_back(Voice{buffer(100, 0.5f), 0, nan, 1.0f});
  mix_audio(mx, 64, nan, 1.0f, false);
  for (float v : mx.out) EXPECT_FALSE(std::isnan(v));
  EXPECT_EQ(mx.out[0], 0.0f);
}

// Device rates outside the usual range must still give the right pitch and tempo:
// tick lengths and resampling steps follow whatever rate the mixer renders at.
TEST(XmMixer, PitchAndTempoHoldAtAnyRate) {
  test::XmSample s;
  s.values = test::square_wave(32, 32, 100);  // one period: 8363 / 32 Hz at note 49
  s.loop_type = 1;
  s.loop_len = 32;
  test::XmModule m = test::simple_xm(1, 8, s);
  m.patterns[0].cells[0] = test::cell(49, 1);
  m.patterns[0].cells[4] = test::cell(97);
  auto song = std::make_shared<const Song>(*load_module(test::build_xm(m)));
  for (float rate : {4000.0f, 8000.0f, 44100.0f, 192000.0f, 384000.0f}) {
    Mixer mx;
    mx.rate = rate;
    mx.players.push_back(new_song_player(song, rate));
    // A row is 6 ticks of rate * 2.5 / 125 frames, for example 5292 at 44100 Hz. For each listed
    // rate this is a whole number, so the cast loses nothing.
    std::uint64_t row_frames = static_cast<std::uint64_t>(6 * rate * 2.5f / 125.0f);
    // The extra 200 frames reach past the key off and its gain ramp, so that frame 100 after it
    // can be checked.
    mix_audio(mx, 4 * row_frames + 200, 1.0f, 1.0f, false);
    // Count rising zero crossings over the 4 rows that sound.
    int rises = 0;
    for (std::uint64_t k = 1; k < 4 * row_frames; ++k)
      if (mx.out[2 * (k - 1)] < 0.0f && mx.out[2 * k] >= 0.0f) ++rises;
    // Four rows last 0.48 s, which holds about 125 periods of 261.3 Hz. The tolerance of 3 Hz
    // amounts to about 1.4 crossings, enough for a period cut off at either end.
    double seconds = 4.0 * 6.0 * 2.5 / 125.0;
    EXPECT_NEAR(rises / seconds, 8363.0 / 32.0, 3.0) << rate;
    // The key off at row 4 silences it (after the 64-frame ramp).
    EXPECT_EQ(mx.out[2 * (4 * row_frames + 100)], 0.0f) << rate;
    EXPECT_NE(mx.out[2 * (4 * row_frames - 40)], 0.0f) << rate;
  }
}

}  // namespace
}  // namespace vt
