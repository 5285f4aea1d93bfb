// Random damage to valid modules: the loader must answer every input with a song or
// an error text, never crash, hang or read outside the bytes (the sanitizer build
// runs this too), and any song it gives must keep its own invariants.
#include <gtest/gtest.h>

#include "module_builder.h"
#include "xm/loader.h"

namespace vt {
namespace {

// Feeds the module loader 2000 randomly damaged files, built from one valid XM and one valid MOD
// seed. Each round copies a seed, applies one to eight edits drawn from the generator and loads
// the result. A song that comes back goes through the invariant checks; otherwise the error must
// be one of two known texts. The generator starts from a constant, so a failing round repeats on
// the next run.
struct Rng {
  // Must start nonzero: shifts and xors of zero give zero forever.
  std::uint32_t s;
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Gives 0 to n - 1; n must not be zero, since it is the divisor.
  std::uint32_t below(std::uint32_t n) { return next() % n; }
};

test::Bytes seed_xm() {
  test::XmSample a;
  a.values = test::square_wave(64, 16, 60);
  a.loop_type = 1;
  a.loop_start = 8;
  a.loop_len = 32;
  test::XmSample b;
  b.values = test::square_wave(40, 8, 3000);
  b.sixteen = true;
  b.loop_type = 2;
  b.loop_len = 20;
  test::XmModule m = test::simple_xm(4, 16, a);
  m.instruments[0].samples.push_back(b);
  m.instruments[0].vol.points = {{0, 64}, {4, 32}, {9, 0}};
  m.instruments[0].vol.type = 7;
  m.instruments.push_back(test::XmInstrument{});
  m.patterns[0].cells[0] = test::cell(49, 1, 0x40, 0xE, 0x62);
  m.patterns[0].cells[5] = test::cell(97, 2, 0x20, 0xF, 0x03);
  // Copied after the cell edits, so both patterns carry them.
  m.patterns.push_back(m.patterns[0]);
  m.orders = {0, 1, 0};
  return test::build_xm(m);
}

test::Bytes seed_mod() {
  test::Bytes pat;
  test::put_mod_cell(pat, 4, 0, 0, 428, 1, 0xC, 0x20);
  test::put_mod_cell(pat, 4, 3, 2, 214, 2);
  // 64 rows of 4 channels at 4 bytes a cell make 1024.
  pat.resize(1024, 0);
  test::ModSample s;
  s.values = std::vector<std::int8_t>(64, 50);
  s.loop_start_words = 4;
  s.loop_len_words = 8;
  return test::build_mod("M.K.", {0}, pat, {s, s});
}

// A failed ASSERT leaves only this function, so the caller has to test for it.
void check_song(const Song& s) {
  ASSERT_GE(s.channels, 1u);
  ASSERT_LE(s.channels, 32u);
  ASSERT_GE(s.speed, 1u);
  ASSERT_GE(s.bpm, 32u);
  for (const Pattern& p : s.patterns) {
    ASSERT_GE(p.rows, 1u);
    ASSERT_LE(p.rows, 256u);
    ASSERT_EQ(p.cells.size(), p.rows * s.channels);
  }
  for (const Instrument& in : s.instruments)
    for (const Sample& smp : in.samples) {
      if (smp.loop_kind != 0) {
        ASSERT_LT(smp.loop_start, smp.data.size());
      }
      // An unlooped sample may keep a start past its data, so the end is checked only when the
      // start lies inside.
      if (smp.loop_start < smp.data.size()) {
        ASSERT_LE(smp.loop_start + smp.loop_len, smp.data.size());
      }
      for (float v : smp.data) ASSERT_TRUE(v >= -1.0f && v < 1.0f);
    }
}

TEST(XmLoaderFuzz, DamagedModulesNeverCrash) {
  Rng rng{0x9E3779B9u};
  const test::Bytes seeds[] = {seed_xm(), seed_mod()};
  for (int round = 0; round < 2000; ++round) {
    test::Bytes b = seeds[round % 2];
    int edits = 1 + static_cast<int>(rng.below(8));
    for (int e = 0; e < edits; ++e) {
      switch (rng.below(4)) {
        case 0: b[rng.below(static_cast<std::uint32_t>(b.size()))] = static_cast<std::uint8_t>(rng.next()); break;
        case 1: b[rng.below(static_cast<std::uint32_t>(b.size()))] ^= static_cast<std::uint8_t>(1u << rng.below(8)); break;
        case 2: b[rng.below(static_cast<std::uint32_t>(b.size()))] = rng.below(2) ? 0xFF : 0x00; break;
        // The new length runs from 0 to the present size, so a cut may empty the module or change
        // nothing.
        case 3: b.resize(rng.below(static_cast<std::uint32_t>(b.size()) + 1)); break;
      }
      // Further edits would call below(0); the empty module is still loaded.
      if (b.empty()) break;
    }
    // Exact-size copy so that the sanitizer sees any read past the end.
    std::vector<std::uint8_t> exact(b.begin(), b.end());
    // A cut leaves b's capacity as it was, so an overrun there could stay inside its allocation.
    exact.shrink_to_fit();
    auto song = load_module(exact);
    if (song) check_song(*song);
    else EXPECT_TRUE(song.error() == "truncated pattern" || song.error() == "unknown MOD format");
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vt
