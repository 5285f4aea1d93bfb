#include "xm/loader.h"

#include <gtest/gtest.h>

#include "module_builder.h"

namespace vt {
namespace {

using test::Bytes;

Song load_ok(const Bytes& b) {
  auto song = load_module(b);
  EXPECT_TRUE(song.has_value()) << (song ? "" : song.error());
  return song ? std::move(*song) : Song{};
}

test::XmSample small_sample() {
  test::XmSample s;
  s.values = {10, 0, -5, 7};
  return s;
}

TEST(XmLoader, ReadsHeaderFieldsAndClamps) {
  test::XmModule m = test::simple_xm(4, 8, small_sample());
  m.speed = 0;
  m.bpm = 20;
  m.flags = 0;
  m.restart = 3;
  m.orders = {0, 5, 0};
  Song s = load_ok(test::build_xm(m));
  EXPECT_EQ(s.channels, 4u);
  EXPECT_EQ(s.speed, 1u);
  EXPECT_EQ(s.bpm, 32u);
  EXPECT_FALSE(s.linear);
  EXPECT_EQ(s.restart, 3u);
  EXPECT_EQ(s.orders, (std::vector<std::uint8_t>{0, 5, 0}));
  EXPECT_EQ(s.pans, (std::vector<std::uint8_t>(4, 128)));
  ASSERT_EQ(s.patterns.size(), 1u);
  EXPECT_EQ(s.patterns[0].rows, 8u);
  EXPECT_EQ(s.patterns[0].cells.size(), 32u);
}

TEST(XmLoader, ChannelCountIsClampedTo1Through32) {
  for (auto [field, want] : {std::pair{0, 1}, {40, 32}, {32, 32}}) {
    Bytes b = test::build_xm(test::simple_xm(1, 1, small_sample()));
    test::put_u16le(b, 68, static_cast<std::uint32_t>(field));
    Song s = load_ok(b);
    EXPECT_EQ(s.channels, static_cast<std::uint64_t>(want)) << field;
    EXPECT_EQ(s.patterns.at(0).cells.size(), static_cast<std::size_t>(want));
  }
}

TEST(XmLoader, SignatureMustMatchExactly) {
  Bytes b = test::build_xm(test::simple_xm(1, 1, small_sample()));
  b[16] = '-';  // "Extended Module:-" is not an XM: read as MOD, which has no signature
  auto s = load_module(b);
  ASSERT_FALSE(s.has_value());
  EXPECT_EQ(s.error(), "unknown MOD format");
}

TEST(XmLoader, UnpacksCellsAndLeavesShortDataEmpty) {
  test::XmModule m = test::simple_xm(2, 3, small_sample());
  // Row 0: a full unpacked cell, then a packed cell with only note + param; then the
  // data stops half-way through a cell (instrument only), leaving the rest empty.
  m.patterns[0].raw_packed = Bytes{49, 1, 0x30, 0x0F, 0x12, 0x80 | 0x01 | 0x10, 50, 0x44, 0x80 | 0x03, 61};
  Song s = load_ok(test::build_xm(m));
  const auto& c = s.patterns[0].cells;
  EXPECT_EQ(c[0], (Cell{49, 1, 0x30, 0x0F, 0x12}));
  EXPECT_EQ(c[1], (Cell{50, 0, 0, 0, 0x44}));
  EXPECT_EQ(c[2], (Cell{61, 0, 0, 0, 0}));  // instrument field lies past the data
  for (std::size_t i = 3; i < c.size(); ++i) EXPECT_EQ(c[i], Cell{});
}

TEST(XmLoader, PatternWithNoPackedDataIsEmpty) {
  test::XmModule m = test::simple_xm(3, 5, small_sample());
  m.patterns[0].raw_packed = Bytes{};
  m.patterns.push_back(m.patterns[0]);
  m.patterns[1].rows = 0;  // 0 rows reads as 1
  Song s = load_ok(test::build_xm(m));
  ASSERT_EQ(s.patterns.size(), 2u);
  EXPECT_EQ(s.patterns[0].cells, std::vector<Cell>(15));
  EXPECT_EQ(s.patterns[1].rows, 1u);
  EXPECT_EQ(s.patterns[1].cells.size(), 3u);
  EXPECT_EQ(s.instruments.size(), 1u);
}

TEST(XmLoader, PackedDataPastTheEndIsATruncatedPattern) {
  test::XmModule m = test::simple_xm(1, 4, small_sample());
  m.instruments.clear();
  Bytes b = test::build_xm(m);
  b.pop_back();
  auto s = load_module(b);
  ASSERT_FALSE(s.has_value());
  EXPECT_EQ(s.error(), "truncated pattern");
  // A header length near 2^32 must not wrap around.
  Bytes c = test::build_xm(m);
  test::put_u32le(c, 336, 0xFFFFFFFFu);
  EXPECT_EQ(load_module(c).error(), "truncated pattern");
}

// Order entries are bytes: only the first 256 patterns can ever play, and only they are
// kept; the others are still walked, to find the instruments behind them.
TEST(XmLoader, PatternsPastTheByteRangeAreNotKept) {
  test::XmModule m = test::simple_xm(2, 3, small_sample());
  m.patterns[0].raw_packed = Bytes{};
  m.patterns.resize(300, m.patterns[0]);
  Song s = load_ok(test::build_xm(m));
  ASSERT_EQ(s.patterns.size(), 256u);
  EXPECT_EQ(s.patterns[255].cells.size(), 3u * 2u);
  ASSERT_EQ(s.instruments.size(), 1u);
  EXPECT_EQ(s.instruments[0].samples.size(), 1u);
}

// Every pattern has a 9-byte header in the module, so a module claiming more patterns
// than its bytes can hold is truncated, and refused at once: a header length of 0 does
// not move the reader on, and 65535 claimed 256-row, 32-channel patterns would otherwise
// all be built from one header.
TEST(XmLoader, MorePatternsThanTheBytesHoldAreATruncatedPattern) {
  struct Case {
    const char* what;
    void (*damage)(Bytes&);
  };
  const Case cases[] = {
      {"65535 patterns, header length 0, no packed data",
       [](Bytes& b) { test::put_u16le(b, 70, 0xFFFF), test::put_u32le(b, 336, 0), test::put_u16le(b, 343, 0); }},
      // Room for two headers, but the second pattern would begin at the end.
      {"one pattern more than written", [](Bytes& b) { test::put_u16le(b, 70, 2); }},
  };
  test::XmModule m = test::simple_xm(32, 256, small_sample());
  m.patterns[0].raw_packed = Bytes(20, 0x80);  // 20 empty cells
  m.instruments.clear();
  for (const Case& c : cases) {
    Bytes b = test::build_xm(m);
    ASSERT_EQ(b.size(), 336u + 9u + 20u);
    c.damage(b);
    auto s = load_module(b);
    ASSERT_FALSE(s.has_value()) << c.what;
    EXPECT_EQ(s.error(), "truncated pattern") << c.what;
  }
}

// Sample headers are cut at the end of the module like sample data: of 65535 claimed
// samples, only those whose 40-byte headers begin inside the bytes are made.
TEST(XmLoader, SampleHeadersPastTheEndAreCut) {
  test::XmModule m = test::simple_xm(1, 1, small_sample());
  m.instruments[0].samples.push_back(small_sample());
  Bytes b = test::build_xm(m);
  std::size_t headers_at = b.size() - 2 * 40 - 2 * 4;  // two headers, then two 4-byte samples
  test::put_u16le(b, headers_at - 263 + 27, 0xFFFF);
  Song s = load_ok(b);
  // Three headers begin in the bytes: the two written and one over the sample data.
  ASSERT_EQ(s.instruments.size(), 1u);
  EXPECT_EQ(s.instruments[0].samples.size(), 3u);
  EXPECT_EQ(s.instruments[0].samples[0].volume, small_sample().volume);
}

// Cells name instruments in one byte: of a claimed 65535, only the first 255 can
// play, and only they are read.
TEST(XmLoader, InstrumentsPastTheByteRangeAreNotKept) {
  test::XmModule m = test::simple_xm(1, 1, small_sample());
  Bytes b = test::build_xm(m);
  test::put_u16le(b, 72, 0xFFFF);
  Song s = load_ok(b);
  ASSERT_EQ(s.instruments.size(), 255u);
  EXPECT_EQ(s.instruments[0].samples.size(), 1u);
  EXPECT_TRUE(s.instruments[254].samples.empty());
}

TEST(XmLoader, EmptyInstrumentsSkipByHeaderSizeOrAtLeast29) {
  for (std::uint32_t size : {0u, 29u, 263u}) {
    test::XmModule m = test::simple_xm(1, 1, small_sample());
    test::XmInstrument empty;
    empty.header_size = size;
    m.instruments.insert(m.instruments.begin(), empty);
    Song s = load_ok(test::build_xm(m));
    ASSERT_EQ(s.instruments.size(), 2u) << size;
    EXPECT_TRUE(s.instruments[0].samples.empty());
    EXPECT_FALSE(s.instruments[0].vol_env.enabled);
    ASSERT_EQ(s.instruments[1].samples.size(), 1u) << size;
    EXPECT_EQ(s.instruments[1].samples[0].data.size(), 4u) << size;
  }
}

TEST(XmLoader, SampleHeaderSizeBelow41ReadsAs40) {
  test::XmModule m = test::simple_xm(1, 1, small_sample());
  m.instruments[0].sample_header_size = 0;
  m.instruments[0].samples.push_back(small_sample());
  m.instruments[0].samples[1].volume = 30;
  Song s = load_ok(test::build_xm(m));
  ASSERT_EQ(s.instruments[0].samples.size(), 2u);
  EXPECT_EQ(s.instruments[0].samples[1].volume, 30);
  EXPECT_EQ(s.instruments[0].samples[1].data.size(), 4u);
}

TEST(XmLoader, DecodesDeltaSamples8And16Bit) {
  test::XmSample s8;
  s8.values = {10, 0};  // stored as the differences 10, 246
  test::XmSample s16;
  s16.sixteen = true;
  s16.values = {-32768, 16384, 32767};
  s16.loop_start = 1;
  s16.loop_len = 2;
  s16.loop_type = 1;
  test::XmModule m = test::simple_xm(1, 1, s8);
  m.instruments[0].samples.push_back(s16);
  Bytes b = test::build_xm(m);
  Song s = load_ok(b);
  const auto& a = s.instruments[0].samples[0].data;
  ASSERT_EQ(a.size(), 2u);
  EXPECT_FLOAT_EQ(a[0], 10.0f / 128.0f);
  EXPECT_FLOAT_EQ(a[1], 0.0f);
  const Sample& w = s.instruments[0].samples[1];
  ASSERT_EQ(w.data.size(), 3u);
  EXPECT_FLOAT_EQ(w.data[0], -1.0f);
  EXPECT_FLOAT_EQ(w.data[1], 0.5f);
  EXPECT_FLOAT_EQ(w.data[2], 32767.0f / 32768.0f);
  EXPECT_EQ(w.loop_start, 1u);  // byte offsets halved
  EXPECT_EQ(w.loop_len, 2u);
  EXPECT_EQ(w.loop_kind, 1);
}

TEST(XmLoader, LoopKindsAndLimits) {
  struct Case {
    std::uint8_t type;
    std::uint32_t start, len;
    std::uint8_t want_kind;
    std::uint64_t want_len;
  };
  for (Case c : {Case{3, 2, 4, 1, 4}, Case{2, 2, 4, 2, 4}, Case{1, 6, 10, 1, 4}, Case{1, 10, 2, 0, 0},
                 Case{1, 3, 0, 0, 0}, Case{0, 2, 4, 0, 4}}) {
    test::XmSample smp;
    smp.values = std::vector<std::int16_t>(10, 1);
    smp.loop_type = c.type;
    smp.loop_start = c.start;
    smp.loop_len = c.len;
    Song s = load_ok(test::build_xm(test::simple_xm(1, 1, smp)));
    const Sample& out = s.instruments[0].samples[0];
    EXPECT_EQ(out.loop_kind, c.want_kind) << int(c.type) << " " << c.start << " " << c.len;
    EXPECT_EQ(out.loop_len, c.want_len) << int(c.type) << " " << c.start << " " << c.len;
  }
}

TEST(XmLoader, InstrumentFieldsAndEnvelopes) {
  test::XmModule m = test::simple_xm(1, 1, small_sample());
  test::XmInstrument& in = m.instruments[0];
  in.keymap_all = 0;
  in.vol.points = {{0, 64}, {10, 80}, {20, 0}};
  in.vol.type = 1 | 2 | 4;
  in.vol.sustain = 1;
  in.vol.loop_start = 0;
  in.vol.loop_end = 2;
  in.pan.type = 1;  // on, but without points: stays off
  in.fadeout = 1234;
  in.vib_sweep = 3;
  in.vib_depth = 4;
  in.vib_rate = 5;
  in.samples[0].finetune = -16;
  in.samples[0].relative_note = 12;
  in.samples[0].volume = 99;
  in.samples[0].panning = 200;
  Song s = load_ok(test::build_xm(m));
  const Instrument& i = s.instruments[0];
  EXPECT_TRUE(i.vol_env.enabled);
  EXPECT_TRUE(i.vol_env.sustain);
  EXPECT_TRUE(i.vol_env.looped);
  EXPECT_EQ(i.vol_env.loop_end, 2);
  ASSERT_EQ(i.vol_env.points.size(), 3u);
  EXPECT_EQ(i.vol_env.points[1], (EnvelopePoint{10, 64}));
  EXPECT_FALSE(i.pan_env.enabled);
  EXPECT_EQ(i.fadeout, 1234);
  EXPECT_EQ(i.vib_sweep, 3);
  EXPECT_EQ(i.vib_depth, 4);
  EXPECT_EQ(i.vib_rate, 5);
  const Sample& smp = i.samples[0];
  EXPECT_EQ(smp.finetune, -16);
  EXPECT_EQ(smp.relative_note, 12);
  EXPECT_EQ(smp.volume, 64);
  EXPECT_EQ(smp.panning, 200);
}

TEST(XmLoader, SampleDataCutAtTheEnd) {
  test::XmSample smp;
  smp.values = std::vector<std::int16_t>(100, 3);
  Bytes b = test::build_xm(test::simple_xm(1, 1, smp));
  b.resize(b.size() - 60);
  Song s = load_ok(b);
  EXPECT_EQ(s.instruments[0].samples[0].data.size(), 40u);
}

TEST(ModLoader, ReadsPatternsSamplesAndPeriodTable) {
  test::Bytes pat;
  test::put_mod_cell(pat, 4, 0, 0, 428, 1, 0xC, 0x20);
  test::put_mod_cell(pat, 4, 0, 1, 430, 0x12);
  test::put_mod_cell(pat, 4, 1, 0, 856, 2);
  test::put_mod_cell(pat, 4, 1, 1, 113, 0);
  test::put_mod_cell(pat, 4, 2, 0, 1000, 0);  // beyond the table: nearest is 856
  pat.resize(64 * 4 * 4 * 2, 0);              // order table names pattern 1
  test::ModSample s1;
  s1.values = {-128, 0, 64, 127, 1, 2};
  s1.finetune = 0x0F;
  s1.volume = 80;
  s1.loop_start_words = 1;
  s1.loop_len_words = 5;
  Bytes b = test::build_mod("M.K.", {0, 1, 0}, pat, {s1});
  Song s = load_ok(b);
  EXPECT_EQ(s.channels, 4u);
  EXPECT_FALSE(s.linear);
  EXPECT_EQ(s.speed, 6u);
  EXPECT_EQ(s.bpm, 125u);
  EXPECT_EQ(s.restart, 0u);  // stored 0x7F is past the song length
  EXPECT_EQ(s.orders, (std::vector<std::uint8_t>{0, 1, 0}));
  ASSERT_EQ(s.patterns.size(), 2u);
  const auto& c = s.patterns[0].cells;
  EXPECT_EQ(c[0], (Cell{49, 1, 0, 0xC, 0x20}));
  EXPECT_EQ(c[1], (Cell{49, 0x12, 0, 0, 0}));
  EXPECT_EQ(c[4].note, 37);
  EXPECT_EQ(c[5].note, 72);
  EXPECT_EQ(c[8].note, 37);
  ASSERT_EQ(s.instruments.size(), 31u);
  const Sample& smp = s.instruments[0].samples.at(0);
  ASSERT_EQ(smp.data.size(), 6u);
  EXPECT_FLOAT_EQ(smp.data[0], -1.0f);
  EXPECT_FLOAT_EQ(smp.data[2], 0.5f);
  EXPECT_EQ(smp.finetune, -16);
  EXPECT_EQ(smp.volume, 64);
  EXPECT_EQ(smp.loop_kind, 1);
  EXPECT_EQ(smp.loop_start, 2u);
  EXPECT_EQ(smp.loop_len, 4u);  // 10 asked, 4 left after the start
  EXPECT_TRUE(s.instruments[1].samples.at(0).data.empty());
}

TEST(ModLoader, SignaturesGiveChannelsAndPans) {
  struct Case {
    const char* sig;
    std::uint64_t channels;
  };
  for (Case c : {Case{"M!K!", 4}, Case{"FLT4", 4}, Case{"6CHN", 6}, Case{"OCTA", 8}, Case{"CD81", 8},
                 Case{"2CHN", 2}, Case{"0CHN", 1}, Case{"12CH", 12}, Case{"99CH", 32}}) {
    Bytes pat(64 * 4 * c.channels, 0);
    Song s = load_ok(test::build_mod(c.sig, {0}, pat, {}));
    EXPECT_EQ(s.channels, c.channels) << c.sig;
    EXPECT_EQ(s.pans.size(), c.channels) << c.sig;
  }
  Song s = load_ok(test::build_mod("12CH", {0}, Bytes(64 * 4 * 12, 0), {}));
  EXPECT_EQ(s.pans, (std::vector<std::uint8_t>{64, 192, 192, 64, 64, 192, 192, 64, 64, 192, 192, 64}));
}

TEST(ModLoader, UnknownSignaturesFail) {
  for (const char* sig : {"ABCD", "1CH!", "\0\0\0\0"}) {
    auto s = load_module(test::build_mod(sig, {0}, Bytes(1024, 0), {}));
    ASSERT_FALSE(s.has_value()) << sig;
    EXPECT_EQ(s.error(), "unknown MOD format");
  }
  EXPECT_EQ(load_module(Bytes{}).error(), "unknown MOD format");
}

TEST(ModLoader, PatternCountComesFromAllOrderEntries) {
  Bytes b = test::build_mod("M.K.", {0}, Bytes(1024, 0), {});
  b[952 + 100] = 2;  // past the song length, still counted
  Song s = load_ok(b);
  EXPECT_EQ(s.orders.size(), 1u);
  EXPECT_EQ(s.patterns.size(), 3u);  // data past the end reads as empty cells
}

}  // namespace
}  // namespace vt
