/*
 * For XM, a test fills plain structs, usually starting from simple_xm, edits the cells or header
 * fields it cares about and passes the result to build_xm. That function writes the file in order:
 * header, patterns, then each instrument with its sample headers followed by its sample data. MOD
 * files take a shorter way, with put_mod_cell filling raw pattern bytes that build_mod places
 * between the headers and the samples. Sizes and counts are mostly written as stated, without
 * being checked against the content, so a test can also describe inconsistent modules.
 */
#pragma once
// Builds small XM and MOD modules byte by byte for the tests, so every fixture says
// in code exactly which bytes it holds.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "xm/loader.h"

namespace vt::test {

using Bytes = std::vector<std::uint8_t>;

// Overwrites in place, or first grows the buffer with zeros when the two bytes lie past its end.
// Only the low 16 bits of the value are kept.
inline void put_u16le(Bytes& b, std::size_t at, std::uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put_u32le(Bytes& b, std::size_t at, std::uint32_t v) {
  put_u16le(b, at, v & 0xFFFF);
  put_u16le(b, at + 2, v >> 16);
}
// Writing at the current size makes the put function grow the buffer by exactly the bytes needed,
// which turns it into an append.
inline void push_u16le(Bytes& b, std::uint32_t v) { put_u16le(b, b.size(), v); }
inline void push_u32le(Bytes& b, std::uint32_t v) { put_u32le(b, b.size(), v); }

struct XmSample {
  std::vector<std::int16_t> values;  // plain values (8-bit: -128..127), delta-encoded on write
  bool sixteen = false;
  // build_xm multiplies start and length by the sample width, because the file holds them in
  // bytes.
  std::uint32_t loop_start = 0;  // in samples
  std::uint32_t loop_len = 0;
  // 0 is no loop, 1 forward and 2 ping-pong. The 16-bit flag shares this byte in the file and is
  // added by build_xm, so it does not belong here.
  std::uint8_t loop_type = 0;
  std::uint8_t volume = 64;
  std::int8_t finetune = 0;
  std::uint8_t panning = 128;
  std::int8_t relative_note = 0;
};

struct XmEnvelope {
  std::vector<EnvelopePoint> points;
  // These are indices into points, not x positions.
  std::uint8_t sustain = 0, loop_start = 0, loop_end = 0;
  std::uint8_t type = 0;  // bit 0 on, bit 1 sustain, bit 2 loop
};

struct XmInstrument {
  std::vector<XmSample> samples;
  // This is the size stated in the file and also the distance from the start of the instrument to
  // its first sample header. Changing it cuts or pads the header to match.
  std::uint32_t header_size = 263;
  std::uint32_t sample_header_size = 40;
  // A single sample index, written for all 96 notes.
  std::uint8_t keymap_all = 0;
  XmEnvelope vol, pan;
  std::uint8_t vib_sweep = 0, vib_depth = 0, vib_rate = 0;
  std::uint16_t fadeout = 0;
};

struct XmPattern {
  // Written as is and not derived from cells, so the two have to be kept in step by whoever fills
  // them.
  std::uint16_t rows = 64;
  std::vector<Cell> cells;           // rows x channels; packed compactly on write
  std::optional<Bytes> raw_packed;   // written as is instead of the cells
};

struct XmModule {
  std::uint16_t channels = 1;
  std::uint16_t speed = 6;
  std::uint16_t bpm = 125;
  // Bit 0 selects linear periods; cleared, the module uses Amiga periods.
  std::uint16_t flags = 1;
  std::uint16_t restart = 0;
  std::vector<std::uint8_t> orders = {0};
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};

inline Bytes pack_cells(const std::vector<Cell>& cells) {
  Bytes out;
  for (const Cell& c : cells) {
    // The high bit marks a packed cell and the low five bits tell which fields follow. Zero fields
    // are left out: note 49 with instrument 1 becomes 0x83, 49, 1, and an empty cell is the single
    // byte 0x80.
    std::uint8_t mask = 0x80 | (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) |
                        (c.effect ? 8 : 0) | (c.param ? 16 : 0);
    out.push_back(mask);
    if (c.note) out.push_back(c.note);
    if (c.instrument) out.push_back(c.instrument);
    if (c.volume) out.push_back(c.volume);
    if (c.effect) out.push_back(c.effect);
    if (c.param) out.push_back(c.param);
  }
  return out;
}

inline Bytes build_xm(const XmModule& m) {
  // The fixed part holds the signature, the name, the 0x1A marker and, in its last two bytes, the
  // version. The later appends rely on it being exactly 60 bytes long.
  Bytes b(60, 0);
  std::memcpy(b.data(), "Extended Module: ", 17);
  std::memcpy(b.data() + 17, "test", 4);
  b[37] = 0x1A;
  put_u16le(b, 58, 0x0104);
  // The header size counts from its own position: 4 bytes for itself, 16 for the eight 16-bit
  // fields and 256 for the order table.
  push_u32le(b, 276);
  push_u16le(b, static_cast<std::uint32_t>(m.orders.size()));
  push_u16le(b, m.restart);
  push_u16le(b, m.channels);
  push_u16le(b, static_cast<std::uint32_t>(m.patterns.size()));
  push_u16le(b, static_cast<std::uint32_t>(m.instruments.size()));
  push_u16le(b, m.flags);
  push_u16le(b, m.speed);
  push_u16le(b, m.bpm);
  // The table always takes 256 bytes, whatever the number of orders, as the patterns must start
  // right after it. Orders beyond 256 are not written, though the count above still includes them.
  Bytes orders(256, 0);
  for (std::size_t i = 0; i < m.orders.size() && i < 256; ++i) orders[i] = m.orders[i];
  b.insert(b.end(), orders.begin(), orders.end());
  for (const XmPattern& p : m.patterns) {
    Bytes packed = p.raw_packed ? *p.raw_packed : pack_cells(p.cells);
    // The pattern header is 9 bytes long: 4 for this size, 1 for the packing type, 2 for the rows
    // and 2 for the packed size.
    push_u32le(b, 9);
    b.push_back(0);
    push_u16le(b, p.rows);
    push_u16le(b, static_cast<std::uint32_t>(packed.size()));
    b.insert(b.end(), packed.begin(), packed.end());
  }
  for (const XmInstrument& in : m.instruments) {
    std::size_t start = b.size();
    // The fields below sit at fixed offsets, the last one ending at byte 241. This minimum keeps
    // those writes inside the buffer even when the stated header size is smaller; the buffer is
    // cut to the stated size afterwards.
    std::size_t hsize = std::max<std::size_t>(in.header_size, in.samples.empty() ? 29 : 241);
    b.resize(start + hsize, 0);
    put_u32le(b, start, in.header_size);
    put_u16le(b, start + 27, static_cast<std::uint32_t>(in.samples.size()));
    if (!in.samples.empty()) {
      put_u32le(b, start + 29, in.sample_header_size);
      for (int k = 0; k < 96; ++k) b[start + 33 + k] = in.keymap_all;
      // Volume and panning envelopes have the same layout at different places, so the offsets are
      // passed in. All are relative to the start of the instrument.
      auto env = [&](const XmEnvelope& e, std::size_t pts, std::size_t cnt, std::size_t marks,
                     std::size_t type) {
        // Twelve points fill the 48 bytes of a table, and a thirteenth would run into what
        // follows: the volume points from 129 end where the panning points start, at 177. The
        // stored count is not limited in the same way.
        for (std::size_t k = 0; k < e.points.size() && k < 12; ++k) {
          put_u16le(b, start + pts + 4 * k, e.points[k].x);
          put_u16le(b, start + pts + 4 * k + 2, e.points[k].y);
        }
        b[start + cnt] = static_cast<std::uint8_t>(e.points.size());
        b[start + marks] = e.sustain;
        b[start + marks + 1] = e.loop_start;
        b[start + marks + 2] = e.loop_end;
        b[start + type] = e.type;
      };
      env(in.vol, 129, 225, 227, 233);
      env(in.pan, 177, 226, 230, 234);
      b[start + 236] = in.vib_sweep;
      b[start + 237] = in.vib_depth;
      b[start + 238] = in.vib_rate;
      put_u16le(b, start + 239, in.fadeout);
      // Sample headers begin at the stated header size, whatever was written above.
      b.resize(start + in.header_size);
      // A header takes at least 40 bytes here, even if a smaller size is stated, so the fixed
      // fields always fit.
      std::size_t sh = in.sample_header_size < 41 ? 40 : in.sample_header_size;
      // Collected apart from the headers, since the file has all sample headers of an instrument
      // first and then all their data in the same order.
      Bytes data;
      for (const XmSample& s : in.samples) {
        std::size_t h = b.size();
        b.resize(h + sh, 0);
        std::uint32_t unit = s.sixteen ? 2 : 1;
        put_u32le(b, h, static_cast<std::uint32_t>(s.values.size()) * unit);
        put_u32le(b, h + 4, s.loop_start * unit);
        put_u32le(b, h + 8, s.loop_len * unit);
        b[h + 12] = s.volume;
        b[h + 13] = static_cast<std::uint8_t>(s.finetune);
        b[h + 14] = static_cast<std::uint8_t>(s.loop_type | (s.sixteen ? 0x10 : 0));
        b[h + 15] = s.panning;
        b[h + 16] = static_cast<std::uint8_t>(s.relative_note);
        // The running value restarts at zero for each sample, so every sample decodes on its own.
        std::int32_t prev = 0;
        for (std::int16_t v : s.values) {
          // Differences wrap at the sample width and still decode correctly. Going from 100 to
          // -100 gives -200, stored in 8 bits as 56; the reader adds 100 + 56 = 156, which as a
          // signed byte is -100.
          std::int32_t d = v - prev;
          prev = v;
          if (s.sixteen) push_u16le(data, static_cast<std::uint16_t>(d));
          else data.push_back(static_cast<std::uint8_t>(d));
        }
      }
      b.insert(b.end(), data.begin(), data.end());
    } else {
      b.resize(start + std::max<std::uint32_t>(in.header_size, 29));
    }
  }
  return b;
}

// A square wave of `period` samples, `count` samples long, amplitude `amp`.
inline std::vector<std::int16_t> square_wave(std::size_t count, std::size_t period, std::int16_t amp) {
  std::vector<std::int16_t> v(count);
  // With a period of 32, samples 0 to 15 are high and 16 to 31 low. The period must not be zero,
  // and an odd one makes the low part one sample longer.
  for (std::size_t i = 0; i < count; ++i) v[i] = (i % period) < period / 2 ? amp : static_cast<std::int16_t>(-amp);
  return v;
}

// One XM cell helper: note, instrument, volume column, effect, parameter.
inline Cell cell(std::uint8_t note, std::uint8_t inst = 0, std::uint8_t vol = 0, std::uint8_t fx = 0,
                 std::uint8_t param = 0) {
  return Cell{note, inst, vol, fx, param};
}

// A one-instrument, one-sample XM with an empty pattern of `rows` rows.
inline XmModule simple_xm(std::uint16_t channels, std::uint16_t rows, XmSample sample) {
  XmModule m;
  // The default order list already names pattern 0, the one added here, so the module plays
  // without further setup. Its sample belongs to instrument 1.
  m.channels = channels;
  XmPattern p;
  p.rows = rows;
  p.cells.assign(static_cast<std::size_t>(rows) * channels, Cell{});
  m.patterns.push_back(p);
  XmInstrument in;
  in.samples.push_back(std::move(sample));
  m.instruments.push_back(std::move(in));
  return m;
}

struct ModSample {
  std::vector<std::int8_t> values;
  std::uint8_t finetune = 0;  // low 4 bits
  std::uint8_t volume = 64;
  // MOD counts in words of two bytes, so a loop of 32 words spans 64 samples.
  std::uint16_t loop_start_words = 0;
  std::uint16_t loop_len_words = 0;
};

// A MOD with the given signature, orders and raw pattern bytes (64 rows x channels x 4 each).
inline Bytes build_mod(const char sig[4], std::vector<std::uint8_t> orders, const Bytes& pattern_bytes,
                       const std::vector<ModSample>& samples) {
  // The header is 20 bytes of title, 31 sample headers of 30 bytes, the order count, one more
  // byte, 128 orders and the 4-byte signature: 1084 in total.
  Bytes b(1084, 0);
  std::memcpy(b.data(), "test mod", 8);
  for (std::size_t i = 0; i < samples.size() && i < 31; ++i) {
    std::size_t h = 20 + 30 * i;
    const ModSample& s = samples[i];
    // Unlike XM, MOD stores 16-bit values with the high byte first. An odd last sample value has
    // no place in a word count and is left out here and in the data below.
    std::uint16_t words = static_cast<std::uint16_t>(s.values.size() / 2);
    b[h + 22] = static_cast<std::uint8_t>(words >> 8);
    b[h + 23] = static_cast<std::uint8_t>(words);
    b[h + 24] = s.finetune;
    b[h + 25] = s.volume;
    b[h + 26] = static_cast<std::uint8_t>(s.loop_start_words >> 8);
    b[h + 27] = static_cast<std::uint8_t>(s.loop_start_words);
    b[h + 28] = static_cast<std::uint8_t>(s.loop_len_words >> 8);
    b[h + 29] = static_cast<std::uint8_t>(s.loop_len_words);
  }
  b[950] = static_cast<std::uint8_t>(orders.size());
  b[951] = 0x7F;
  for (std::size_t i = 0; i < orders.size() && i < 128; ++i) b[952 + i] = orders[i];
  std::memcpy(b.data() + 1080, sig, 4);
  b.insert(b.end(), pattern_bytes.begin(), pattern_bytes.end());
  for (const ModSample& s : samples)
    for (std::size_t k = 0; k < (s.values.size() / 2) * 2; ++k) b.push_back(static_cast<std::uint8_t>(s.values[k]));
  return b;
}

// The four bytes of one MOD cell.
inline void put_mod_cell(Bytes& pat, std::size_t channels, std::size_t row, std::size_t ch,
                         std::uint16_t period, std::uint8_t sample, std::uint8_t effect = 0,
                         std::uint8_t param = 0) {
  // Growing fills skipped cells with zeros, which are empty cells. Nothing is added after the last
  // cell written, so the caller has to pad the pattern to its full 64 rows.
  std::size_t at = (row * channels + ch) * 4;
  if (pat.size() < at + 4) pat.resize(at + 4, 0);
  // The sample number is split over two bytes, around the 12-bit period. Period 428 (0x1AC) with
  // sample 1 and no effect gives 0x01, 0xAC, 0x10, 0x00.
  pat[at] = static_cast<std::uint8_t>((sample & 0xF0) | ((period >> 8) & 0x0F));
  pat[at + 1] = static_cast<std::uint8_t>(period);
  pat[at + 2] = static_cast<std::uint8_t>(((sample & 0x0F) << 4) | (effect & 0x0F));
  pat[at + 3] = param;
}

}  // namespace vt::test
