/*
 * Builds a complete WAV file in memory from float samples. The header states the size of the data,
 * so encode_wav converts the samples first and then puts the 44-byte header in front. Multi-byte
 * numbers are written low byte first by shifting, whatever the byte order of the machine.
 */
#include "audio/wav.h"

#include <cmath>
#include <cstring>

#include "base/num.h"

namespace vt {
namespace {

void put_u16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

void put_u32(std::string& s, std::uint32_t v) {
  put_u16(s, v & 0xFFFF);
  put_u16(s, v >> 16);
}

}  // namespace

std::uint32_t wav_sample_bytes(WavSamples kind) { return kind == WavSamples::Float32 ? 4 : 2; }

std::string wav_header(std::uint32_t rate, std::uint32_t channels, WavSamples kind, std::uint32_t data_bytes) {
  const std::uint32_t bytes = wav_sample_bytes(kind);
  std::string h = "RIFF";
  // The size counts everything after this field: 36 more header bytes and the data.
  put_u32(h, 36 + data_bytes);
  h += "WAVEfmt ";
  put_u32(h, 16);
  put_u16(h, kind == WavSamples::Float32 ? 3 : 1);  // 3 = IEEE float, 1 = PCM
  put_u16(h, channels);
  put_u32(h, rate);
  // Bytes per second: 48000 Hz stereo in 16 bits gives 192000.
  put_u32(h, rate * channels * bytes);
  put_u16(h, channels * bytes);
  put_u16(h, 8 * bytes);
  h += "data";
  put_u32(h, data_bytes);
  return h;
}

void append_wav_samples(std::string& data, std::span<const float> samples, WavSamples kind) {
  for (float x : samples) {
    if (kind == WavSamples::Float32) {
      std::uint32_t bits;
      std::memcpy(&bits, &x, 4);
      put_u32(data, bits);
    } else {
      // 1.0 gives 32767 and -1.0 gives -32767; louder samples stick at the i16 limits instead of
      // wrapping.
      put_u16(data, static_cast<std::uint16_t>(sat_cast<std::int16_t>(std::round(x * 32767.0f))));
    }
  }
}

std::string encode_wav(std::span<const float> samples, std::uint32_t rate, std::uint32_t channels, WavSamples kind) {
  std::string data;
  data.reserve(samples.size() * wav_sample_bytes(kind));
  append_wav_samples(data, samples, kind);
  std::string file = wav_header(rate, channels, kind, static_cast<std::uint32_t>(data.size()));
  file += data;
  return file;
}

}  // namespace vt
