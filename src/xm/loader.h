#pragma once
// Tracker modules: the song data the player and mixer read, and the loader that
// builds it from XM ("Extended Module: ") or four-byte-cell MOD bytes.
#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace vt {

// One pattern slot. Note 1..96 (1 = C of octave 0), 97 = key off.
struct Cell {
  std::uint8_t note = 0;
  std::uint8_t instrument = 0;  // 1-based, 0 = none
  std::uint8_t volume = 0;      // volume-column byte
  std::uint8_t effect = 0;      // 0..35 (0-9, then A = 10 .. Z = 35)
  std::uint8_t param = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

inline constexpr std::uint8_t NOTE_KEY_OFF = 97;

struct Pattern {
  std::vector<Cell> cells;  // rows x channels, row after row
  std::uint64_t rows = 1;   // 1..256
};

struct EnvelopePoint {
  std::uint16_t x = 0;  // ticks
  std::uint16_t y = 0;  // 0..64
  friend bool operator==(const EnvelopePoint&, const EnvelopePoint&) = default;
};

struct Envelope {
  bool sustain = false;
  std::uint8_t sustain_point = 0;  // point index, as stored (checked by the player)
  bool looped = false;
  std::uint8_t loop_start = 0;
  std::uint8_t loop_end = 0;
  std::vector<EnvelopePoint> points;  // at most 12
  bool enabled = false;
};

struct Sample {
  std::vector<float> data;  // -1 .. just below 1
  std::uint64_t loop_start = 0;
  std::uint64_t loop_len = 0;  // never runs past the data
  std::uint8_t loop_kind = 0;  // 0 none, 1 forward, 2 ping-pong
  std::uint8_t volume = 64;    // 0..64
  std::int8_t finetune = 0;    // 1/128 semitone
  std::uint8_t panning = 128;
  std::int8_t relative_note = 0;
};

struct Instrument {
  Envelope vol_env;
  Envelope pan_env;
  std::vector<Sample> samples;
  std::array<std::uint8_t, 96> keymap{};  // sample index for notes 1..96
  std::uint16_t fadeout = 0;
  std::uint8_t vib_sweep = 0;
  std::uint8_t vib_depth = 0;
  std::uint8_t vib_rate = 0;
};

struct Song {
  std::vector<std::uint8_t> orders;
  std::vector<Pattern> patterns;
  std::vector<Instrument> instruments;  // cell instrument k is entry k - 1
  std::vector<std::uint8_t> pans;       // default pan per channel
  std::uint64_t channels = 1;           // 1..32
  std::uint64_t restart = 0;
  std::uint32_t speed = 6;  // ticks per row, at least 1
  std::uint32_t bpm = 125;  // at least 32
  bool linear = true;       // linear frequencies; false: Amiga periods
};

// Reads an XM or MOD module. Fails only with "truncated pattern" (XM: packed data or a
// pattern header past the end, or more patterns claimed than the bytes could hold) or
// "unknown MOD format"; anything else short or odd reads as zeros, is clamped or is cut
// at the end of the bytes (sample data, and XM sample headers).
std::expected<Song, std::string> load_module(std::span<const std::uint8_t> bytes);

// The 36 periods of the MOD note table (three octaves from C-1).
inline constexpr std::array<std::uint16_t, 36> MOD_PERIODS = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
    302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

}  // namespace vt
