/*
 * Encodes short sample lists with encode_wav and checks the resulting bytes at fixed offsets:
 * header fields first, then the samples from byte 44 on. u32_at and u16_at read the little-endian
 * header numbers, so the checks do not depend on the host's byte order.
 */
#include "audio/wav.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace vt {
namespace {

// Starts at the highest byte and shifts down to the lowest: 22 56 00 00 gives 0, 0, 0x56, then
// 0x5622 = 22050. The cast to uint8_t keeps a byte above 0x7F from being sign-extended where char
// is signed.
std::uint32_t u32_at(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
  return v;
}
std::uint32_t u16_at(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | (static_cast<std::uint8_t>(s[at + 1]) << 8);
}

TEST(AudioWav, MonoPcmFile) {
  const std::vector<float> samples = {0.0f, 1.0f, -1.0f, 0.5f, 3.0f, std::numeric_limits<float>::quiet_NaN()};
  const std::string f = encode_wav(samples, 22050, 1, WavSamples::Pcm16);
  ASSERT_EQ(f.size(), 44u + 12u);
  EXPECT_EQ(f.substr(0, 4), "RIFF");
  EXPECT_EQ(u32_at(f, 4), 36u + 12u);
  EXPECT_EQ(f.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u16_at(f, 20), 1u);  // PCM
  EXPECT_EQ(u16_at(f, 22), 1u);  // channels
  EXPECT_EQ(u32_at(f, 24), 22050u);
  EXPECT_EQ(u32_at(f, 28), 44100u);  // bytes per second
  EXPECT_EQ(u16_at(f, 32), 2u);
  EXPECT_EQ(u16_at(f, 34), 16u);
  EXPECT_EQ(f.substr(36, 4), "data");
  EXPECT_EQ(u32_at(f, 40), 12u);
  // Full scale is 32767 on both sides, so -1.0 gives -32767, which reads as 0x8001 unsigned, and
  // 0.5 gives 16383.5, rounded to 16384.
  const std::vector<std::uint32_t> want = {0, 32767, 0x8001, 16384, 32767, 0};  // rounded, saturated, NaN silent
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(u16_at(f, 44 + 2 * i), want[i]) << i;
}

TEST(AudioWav, StereoFloatFile) {
  const std::vector<float> samples = {0.25f, -0.75f};
  const std::string f = encode_wav(samples, 48000, 2, WavSamples::Float32);
  ASSERT_EQ(f.size(), 44u + 8u);
  EXPECT_EQ(u16_at(f, 20), 3u);  // IEEE float
  EXPECT_EQ(u16_at(f, 22), 2u);
  // Two channels of four bytes make a frame of 8 bytes, the factor here and the block size at
  // offset 32.
  EXPECT_EQ(u32_at(f, 28), 48000u * 8u);
  EXPECT_EQ(u16_at(f, 32), 8u);
  EXPECT_EQ(u16_at(f, 34), 32u);
  float back[2];
  std::memcpy(back, f.data() + 44, 8);
  EXPECT_EQ(back[0], 0.25f);
  EXPECT_EQ(back[1], -0.75f);
}

}  // namespace
}  // namespace vt
