#include "xm/loader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vt {
namespace {

// Reads bytes at absolute offsets; anything past the end reads as 0, so a short or
// lying module can never make the loader read outside its bytes.
struct ByteReader {
  std::span<const std::uint8_t> bytes;

  std::uint8_t u8(std::uint64_t at) const { return at < bytes.size() ? bytes[at] : 0; }
  std::uint16_t u16le(std::uint64_t at) const {
    return static_cast<std::uint16_t>(u8(at) | (u8(at + 1) << 8));
  }
  std::uint32_t u32le(std::uint64_t at) const {
    return static_cast<std::uint32_t>(u16le(at)) | (static_cast<std::uint32_t>(u16le(at + 2)) << 16);
  }
  std::uint16_t u16be(std::uint64_t at) const {
    return static_cast<std::uint16_t>((u8(at) << 8) | u8(at + 1));
  }
  // Bytes actually present in [at, at + len).
  std::uint64_t available(std::uint64_t at, std::uint64_t len) const {
    if (at >= bytes.size()) return 0;
    return std::min<std::uint64_t>(len, bytes.size() - at);
  }
};

// Offsets are summed from 32-bit fields read over thousands of headers; saturate so a
// hostile module cannot wrap an offset back into the data.
std::uint64_t add_offset(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t cap = std::numeric_limits<std::uint64_t>::max() / 4;
  return (a >= cap || b >= cap - a) ? cap : a + b;
}

// Order entries are bytes, so patterns past 255 can never play. They are still
// walked (to find the instruments and to report truncation) but not kept: a count
// of 65535 empty 256-row patterns would otherwise cost gigabytes.
constexpr std::size_t MAX_KEPT_PATTERNS = 256;

// A cell names its instrument in one byte (1-255, 0 for none), so instruments past
// 255 can never play. Nothing follows the instruments, so reading stops there.
constexpr std::uint32_t MAX_KEPT_INSTRUMENTS = 255;

// Every pattern starts with a header of at least this many bytes (length, packing type,
// rows, packed size), whatever length it states: a module cannot hold more patterns than
// its bytes have room for such headers, and a pattern whose header is not there makes it
// a truncated module. A count that claims more is refused before anything is built.
constexpr std::uint64_t XM_PATTERN_HEADER_BYTES = 9;

constexpr char XM_SIGNATURE[] = "Extended Module: ";
constexpr std::size_t XM_SIGNATURE_LEN = sizeof(XM_SIGNATURE) - 1;

void unpack_xm_pattern(const ByteReader& r, std::uint64_t begin, std::uint64_t end, Pattern& pat) {
  std::size_t cell = 0;
  std::uint64_t at = begin;
  // A field past the packed data reads as 0 (and ends the unpacking).
  auto field = [&]() -> std::uint8_t { return at < end ? r.u8(at++) : (at++, 0); };
  while (cell < pat.cells.size() && at < end) {
    std::uint8_t b = r.u8(at++);
    Cell c;
    if (b & 0x80) {
      if (b & 0x01) c.note = field();
      if (b & 0x02) c.instrument = field();
      if (b & 0x04) c.volume = field();
      if (b & 0x08) c.effect = field();
      if (b & 0x10) c.param = field();
    } else {
      c.note = b;
      c.instrument = field();
      c.volume = field();
      c.effect = field();
      c.param = field();
    }
    pat.cells[cell++] = c;
  }
}

Envelope read_envelope(const ByteReader& r, std::uint64_t inst, std::uint64_t points_at,
                       std::uint64_t count_at, std::uint64_t marks_at, std::uint64_t type_at) {
  Envelope env;
  std::size_t count = std::min<std::size_t>(r.u8(inst + count_at), 12);
  for (std::size_t k = 0; k < count; ++k) {
    EnvelopePoint p;
    p.x = r.u16le(inst + points_at + 4 * k);
    p.y = std::min<std::uint16_t>(r.u16le(inst + points_at + 4 * k + 2), 64);
    env.points.push_back(p);
  }
  env.sustain_point = r.u8(inst + marks_at);
  env.loop_start = r.u8(inst + marks_at + 1);
  env.loop_end = r.u8(inst + marks_at + 2);
  std::uint8_t type = r.u8(inst + type_at);
  env.enabled = (type & 1) != 0 && !env.points.empty();
  env.sustain = (type & 2) != 0;
  env.looped = (type & 4) != 0;
  return env;
}

// Sample values are stored as differences to the previous value.
void decode_xm_sample(const ByteReader& r, std::uint64_t at, std::uint64_t byte_len, bool sixteen,
                      Sample& s) {
  std::uint64_t avail = r.available(at, byte_len);
  if (sixteen) {
    std::uint64_t n = avail / 2;
    s.data.resize(n);
    std::uint16_t value = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
      value = static_cast<std::uint16_t>(value + r.u16le(at + 2 * i));
      s.data[i] = static_cast<float>(static_cast<std::int16_t>(value)) / 32768.0f;
    }
  } else {
    s.data.resize(avail);
    std::uint8_t value = 0;
    for (std::uint64_t i = 0; i < avail; ++i) {
      value = static_cast<std::uint8_t>(value + r.u8(at + i));
      s.data[i] = static_cast<float>(static_cast<std::int8_t>(value)) / 128.0f;
    }
  }
}

std::expected<Song, std::string> load_xm(const ByteReader& r) {
  Song song;
  std::uint32_t header_size = r.u32le(60);
  std::size_t song_len = std::min<std::size_t>(r.u16le(64), 256);
  song.restart = r.u16le(66);
  song.channels = std::clamp<std::uint64_t>(r.u16le(68), 1, 32);
  std::uint16_t pattern_count = r.u16le(70);
  std::uint16_t instrument_count = r.u16le(72);
  song.linear = (r.u16le(74) & 1) != 0;
  song.speed = std::max<std::uint32_t>(r.u16le(76), 1);
  song.bpm = std::max<std::uint32_t>(r.u16le(78), 32);
  for (std::size_t i = 0; i < song_len; ++i) song.orders.push_back(r.u8(80 + i));
  song.pans.assign(song.channels, 128);

  const std::unexpected<std::string> truncated(std::string("truncated pattern"));
  std::uint64_t at = add_offset(60, header_size);
  if (pattern_count > r.available(at, std::numeric_limits<std::uint64_t>::max()) / XM_PATTERN_HEADER_BYTES)
    return truncated;
  for (std::uint32_t p = 0; p < pattern_count; ++p) {
    if (add_offset(at, XM_PATTERN_HEADER_BYTES) > r.bytes.size()) return truncated;
    std::uint32_t header_len = r.u32le(at);
    std::uint64_t rows = std::clamp<std::uint64_t>(r.u16le(at + 5), 1, 256);
    std::uint16_t packed = r.u16le(at + 7);
    std::uint64_t data = add_offset(at, header_len);
    std::uint64_t end = add_offset(data, packed);
    if (end > r.bytes.size()) return truncated;
    if (song.patterns.size() < MAX_KEPT_PATTERNS) {
      Pattern pat;
      pat.rows = rows;
      pat.cells.assign(rows * song.channels, Cell{});
      unpack_xm_pattern(r, data, end, pat);
      song.patterns.push_back(std::move(pat));
    }
    at = end;
  }

  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(instrument_count, MAX_KEPT_INSTRUMENTS); ++i) {
    Instrument inst;
    std::uint32_t inst_size = r.u32le(at);
    std::uint16_t sample_count = r.u16le(at + 27);
    if (sample_count == 0) {
      song.instruments.push_back(std::move(inst));
      at = add_offset(at, std::max<std::uint32_t>(inst_size, 29));
      continue;
    }
    std::uint32_t sample_header_size = r.u32le(at + 29);
    if (sample_header_size < 41) sample_header_size = 40;
    for (std::size_t k = 0; k < 96; ++k) inst.keymap[k] = r.u8(at + 33 + k);
    inst.vol_env = read_envelope(r, at, 129, 225, 227, 233);
    inst.pan_env = read_envelope(r, at, 177, 226, 230, 234);
    inst.vib_sweep = r.u8(at + 236);
    inst.vib_depth = r.u8(at + 237);
    inst.vib_rate = r.u8(at + 238);
    inst.fadeout = r.u16le(at + 239);

    struct Header {
      std::uint32_t len, loop_start, loop_len;
      std::uint8_t type;
    };
    std::vector<Header> headers;
    std::uint64_t header_at = add_offset(at, inst_size);
    // Like sample data, the headers are cut at the end of the module: a count claiming
    // more samples than the bytes hold keeps only those whose headers begin there.
    for (std::uint16_t s = 0; s < sample_count && header_at < r.bytes.size(); ++s) {
      Sample smp;
      smp.volume = std::min<std::uint8_t>(r.u8(header_at + 12), 64);
      smp.finetune = static_cast<std::int8_t>(r.u8(header_at + 13));
      smp.panning = r.u8(header_at + 15);
      smp.relative_note = static_cast<std::int8_t>(r.u8(header_at + 16));
      headers.push_back({r.u32le(header_at), r.u32le(header_at + 4), r.u32le(header_at + 8),
                         r.u8(header_at + 14)});
      inst.samples.push_back(std::move(smp));
      header_at = add_offset(header_at, sample_header_size);
    }
    std::uint64_t data_at = header_at;
    for (std::size_t s = 0; s < headers.size(); ++s) {
      const Header& h = headers[s];
      Sample& smp = inst.samples[s];
      bool sixteen = (h.type & 0x10) != 0;
      decode_xm_sample(r, data_at, h.len, sixteen, smp);
      std::uint64_t loop_start = sixteen ? h.loop_start / 2 : h.loop_start;
      std::uint64_t loop_len = sixteen ? h.loop_len / 2 : h.loop_len;
      std::uint64_t n = smp.data.size();
      std::uint8_t kind = h.type & 3;
      smp.loop_kind = (loop_len == 0 || loop_start >= n) ? 0 : (kind == 3 ? 1 : kind);
      smp.loop_start = loop_start;
      smp.loop_len = loop_start >= n ? 0 : std::min(loop_len, n - loop_start);
      data_at = add_offset(data_at, h.len);
    }
    song.instruments.push_back(std::move(inst));
    at = data_at;
  }
  return song;
}

// Channel count from the four signature bytes at 1080; 0 when unknown.
int mod_channels(const ByteReader& r) {
  char sig[4];
  for (int i = 0; i < 4; ++i) sig[i] = static_cast<char>(r.u8(1080 + i));
  auto is = [&](const char* s) { return std::memcmp(sig, s, 4) == 0; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (is("M.K.") || is("M!K!") || is("FLT4") || is("4CHN")) return 4;
  if (is("6CHN")) return 6;
  if (is("8CHN") || is("CD81") || is("OCTA") || is("FLT8")) return 8;
  int n = -1;
  if (digit(sig[0]) && std::memcmp(sig + 1, "CHN", 3) == 0) n = sig[0] - '0';
  else if (digit(sig[0]) && digit(sig[1]) && sig[2] == 'C' && sig[3] == 'H')
    n = (sig[0] - '0') * 10 + (sig[1] - '0');
  if (n < 0) return 0;
  return std::clamp(n, 1, 32);
}

std::uint8_t mod_note(unsigned period) {
  if (period == 0) return 0;
  std::size_t best = 0;
  unsigned best_diff = std::numeric_limits<unsigned>::max();
  for (std::size_t i = 0; i < MOD_PERIODS.size(); ++i) {
    unsigned p = MOD_PERIODS[i];
    unsigned diff = p > period ? p - period : period - p;
    if (diff < best_diff) best = i, best_diff = diff;
  }
  return static_cast<std::uint8_t>(37 + best);
}

std::expected<Song, std::string> load_mod(const ByteReader& r) {
  int channels = mod_channels(r);
  if (channels == 0) return std::unexpected(std::string("unknown MOD format"));
  Song song;
  song.channels = static_cast<std::uint64_t>(channels);
  song.speed = 6;
  song.bpm = 125;
  song.linear = false;
  for (int i = 0; i < channels; ++i) song.pans.push_back((i % 4 == 0 || i % 4 == 3) ? 64 : 192);

  std::size_t song_len = std::clamp<std::size_t>(r.u8(950), 1, 128);
  std::uint8_t restart = r.u8(951);
  song.restart = restart < song_len ? restart : 0;
  std::size_t pattern_count = 0;
  for (std::size_t i = 0; i < 128; ++i) {
    std::uint8_t o = r.u8(952 + i);
    if (i < song_len) song.orders.push_back(o);
    pattern_count = std::max<std::size_t>(pattern_count, o + 1u);
  }

  std::uint64_t at = 1084;
  for (std::size_t p = 0; p < pattern_count; ++p) {
    Pattern pat;
    pat.rows = 64;
    pat.cells.resize(64 * song.channels);
    for (Cell& c : pat.cells) {
      std::uint8_t a = r.u8(at), b = r.u8(at + 1), cc = r.u8(at + 2), d = r.u8(at + 3);
      at += 4;
      c.instrument = static_cast<std::uint8_t>((a & 0xF0) | (cc >> 4));
      c.effect = cc & 0x0F;
      c.param = d;
      c.note = mod_note(((a & 0x0Fu) << 8) | b);
    }
    song.patterns.push_back(std::move(pat));
  }

  for (int i = 0; i < 31; ++i) {
    std::uint64_t h = 20 + 30 * static_cast<std::uint64_t>(i);
    std::uint64_t len = 2ull * r.u16be(h + 22);
    std::uint64_t loop_start = 2ull * r.u16be(h + 26);
    std::uint64_t loop_len = 2ull * r.u16be(h + 28);
    Instrument inst;
    Sample s;
    s.finetune = static_cast<std::int8_t>(static_cast<std::uint8_t>((r.u8(h + 24) & 0x0F) * 16));
    s.volume = std::min<std::uint8_t>(r.u8(h + 25), 64);
    s.panning = 128;
    std::uint64_t avail = r.available(at, len);
    s.data.resize(avail);
    for (std::uint64_t k = 0; k < avail; ++k)
      s.data[k] = static_cast<float>(static_cast<std::int8_t>(r.u8(at + k))) / 128.0f;
    at += len;
    if (loop_len >= 4 && loop_start < avail) {
      s.loop_kind = 1;
      s.loop_start = loop_start;
      s.loop_len = std::min(loop_len, avail - loop_start);
    }
    inst.samples.push_back(std::move(s));
    song.instruments.push_back(std::move(inst));
  }
  return song;
}

}  // namespace

std::expected<Song, std::string> load_module(std::span<const std::uint8_t> bytes) {
  ByteReader r{bytes};
  bool xm = bytes.size() >= XM_SIGNATURE_LEN &&
            std::memcmp(bytes.data(), XM_SIGNATURE, XM_SIGNATURE_LEN) == 0;
  return xm ? load_xm(r) : load_mod(r);
}

}  // namespace vt
