#pragma once
// A minimal WAV (RIFF) writer for the developer tools: 16-bit PCM or 32-bit float,
// any channel count, little-endian.
#include <cstdint>
#include <span>
#include <string>

namespace vt {

enum class WavSamples : std::uint8_t { Pcm16, Float32 };

// The 44-byte header for `data_bytes` bytes of sample data.
std::string wav_header(std::uint32_t rate, std::uint32_t channels, WavSamples kind, std::uint32_t data_bytes);

// Appends samples (nominally -1..1) in the file's sample encoding. 16-bit values
// are rounded and saturated.
void append_wav_samples(std::string& data, std::span<const float> samples, WavSamples kind);

// Bytes of one sample in the file.
std::uint32_t wav_sample_bytes(WavSamples kind);

// A whole file: header and samples.
std::string encode_wav(std::span<const float> samples, std::uint32_t rate, std::uint32_t channels, WavSamples kind);

}  // namespace vt
