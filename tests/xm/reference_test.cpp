// Our song player and mixer against an independent player (libxmp), one small
// module per feature. What both must agree on: when rows and notes start (to the
// frame at the same rate), the pitch of each note (within two cents) and the shape
// of volume envelopes and fade-outs (within a few percent).
//
// Not compared sample by sample, because our mixer does them differently on purpose:
// - gain ramps: our gains slide to each tick's value over up to 64 frames;
// - pan law: we pan with equal power (sqrt), so a centred channel plays at 0.707;
// - soft clip: peaks above 0.8 are squashed (the modules here stay below it);
// - output level: music gain 0.45 on top of everything;
// - vibrato scaling: our vibrato and auto-vibrato depths are our own scale, so only
//   the auto-vibrato's rate is compared, not its depth.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "module_builder.h"
#include "xm/mixer.h"
#include "xm/player.h"

namespace vt {
namespace {

using test::Bytes;

// Mono signal (left + right) / 2.
using Signal = std::vector<float>;

Signal render_ours(const Bytes& module, int rate, std::size_t frames) {
  auto song = load_module(module);
  EXPECT_TRUE(song.has_value());
  Mixer mx;
  mx.rate = static_cast<float>(rate);
  mx.players.push_back(new_song_player(std::make_shared<const Song>(song ? *song : Song{}), mx.rate));
  Signal out;
  const std::size_t block = 1000;
  for (std::size_t done = 0; done < frames; done += block) {
    std::size_t n = std::min(block, frames - done);
    mix_audio(mx, n, 1.0f, 1.0f, false);
    for (std::size_t k = 0; k < n; ++k) out.push_back((mx.out[2 * k] + mx.out[2 * k + 1]) * 0.5f);
  }
  return out;
}

Signal render_libxmp(const Bytes& module, int rate, std::size_t frames) {
  Signal out;
  xmp_context ctx = xmp_create_context();
  if (xmp_load_module_from_memory(ctx, module.data(), static_cast<long>(module.size())) != 0) {
    ADD_FAILURE() << "libxmp cannot load the module";
    xmp_free_context(ctx);
    return out;
  }
  xmp_start_player(ctx, rate, 0);
  xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
  xmp_set_player(ctx, XMP_PLAYER_DSP, 0);
  std::vector<std::int16_t> buf(frames * 2);
  xmp_play_buffer(ctx, buf.data(), static_cast<int>(buf.size() * 2), 0);
  for (std::size_t k = 0; k < frames; ++k)
    out.push_back((static_cast<float>(buf[2 * k]) + static_cast<float>(buf[2 * k + 1])) * 0.5f / 32768.0f);
  xmp_end_player(ctx);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
  return out;
}

// Frames where sound starts after at least `gap` frames of silence.
std::vector<std::size_t> onsets(const Signal& s, float threshold, std::size_t gap) {
  std::vector<std::size_t> found;
  std::size_t quiet = gap;
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (std::fabs(s[k]) > threshold) {
      if (quiet >= gap) found.push_back(k);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return found;
}

// Frequency in Hz from the rising zero crossings within [from, to), placed between
// frames by linear interpolation.
double frequency(const Signal& s, int rate, std::size_t from, std::size_t to) {
  double first = -1.0, last = -1.0;
  int count = 0;
  for (std::size_t k = std::max<std::size_t>(from, 1); k < to && k < s.size(); ++k) {
    if (s[k - 1] < 0.0f && s[k] >= 0.0f) {
      double t = static_cast<double>(k - 1) + s[k - 1] / static_cast<double>(s[k - 1] - s[k]);
      if (count == 0) first = t;
      last = t;
      ++count;
    }
  }
  if (count < 2) return 0.0;
  return (count - 1) * rate / (last - first);
}


double rms(const Signal& s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t k = from; k < to && k < s.size(); ++k, ++n) sum += static_cast<double>(s[k]) * s[k];
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

test::XmSample square_loop(std::size_t period = 32, std::int16_t amp = 100) {
  test::XmSample s;
  s.values = test::square_wave(period * 8, period, amp);
  s.loop_type = 1;
  s.loop_len = static_cast<std::uint32_t>(s.values.size());
  return s;
}


// Frames at which each row starts, for the first `rows` rows, as our mixer runs it.
std::vector<std::uint64_t> row_starts_ours(const Bytes& module, int rate, int rows) {
  Mixer mx;
  mx.rate = static_cast<float>(rate);
  mx.players.push_back(new_song_player(std::make_shared<const Song>(*load_module(module)), mx.rate));
  std::vector<std::uint64_t> starts;
  for (std::uint64_t frame = 0; static_cast<int>(starts.size()) < rows && frame < 10'000'000; ++frame) {
    const SongPlayer& pl = mx.players[0];
    bool tick_due = pl.tick_left <= 0.0f;
    if (tick_due && pl.tick == 0) starts.push_back(frame);
    mix_audio(mx, 1, 1.0f, 1.0f, false);
  }
  return starts;
}

std::vector<std::uint64_t> row_starts_libxmp(const Bytes& module, int rate, int rows) {
  std::vector<std::uint64_t> starts;
  xmp_context ctx = xmp_create_context();
  if (xmp_load_module_from_memory(ctx, module.data(), static_cast<long>(module.size())) != 0) {
    xmp_free_context(ctx);
    return starts;
  }
  xmp_start_player(ctx, rate, 0);
  std::uint64_t frame = 0;
  while (static_cast<int>(starts.size()) < rows && xmp_play_frame(ctx) == 0) {
    xmp_frame_info fi;
    xmp_get_frame_info(ctx, &fi);
    if (fi.frame == 0) starts.push_back(frame);
    frame += static_cast<std::uint64_t>(fi.buffer_size) / 4;
  }
  xmp_end_player(ctx);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
  return starts;
}

double cents(double a, double b) { return 1200.0 * std::log2(a / b); }

// Level of each tick (frames 200..900 of it, past any gain ramp), relative to the
// level of tick `ref_tick`.
std::vector<double> tick_levels(const Signal& s, std::size_t tick_frames, int ticks, int ref_tick) {
  double ref = rms(s, ref_tick * tick_frames + 200, ref_tick * tick_frames + 900);
  std::vector<double> out;
  for (int t = 0; t < ticks; ++t) out.push_back(rms(s, t * tick_frames + 200, t * tick_frames + 900) / ref);
  return out;
}

// A module with a one-instrument square wave whose note and key-off cells are given.
Bytes notes_module(std::uint16_t speed, std::uint16_t bpm, std::vector<std::pair<int, Cell>> cells,
                   test::XmInstrument instrument = {}) {
  test::XmModule m = test::simple_xm(1, 64, square_loop());
  m.speed = speed;
  m.bpm = bpm;
  instrument.samples = m.instruments[0].samples;
  m.instruments[0] = instrument;
  for (auto& [row, c] : cells) m.patterns[0].cells[static_cast<std::size_t>(row)] = c;
  return test::build_xm(m);
}

// Rows start at the same frames, including across speed and tempo changes. Tempos
// are chosen so that a tick is a whole number of frames: libxmp cuts every tick to
// whole frames, where we carry the fraction over (so at 97 BPM, 48 kHz its rows
// drift early by a few frames per row; ours stay within one frame of exact time).
TEST(XmReference, RowStartsMatchToTheFrame) {
  struct Case {
    std::uint16_t speed, bpm;
    int rate;
  };
  for (Case c : {Case{6, 125, 48000}, Case{3, 150, 48000}, Case{5, 90, 44100}, Case{2, 250, 44100}, Case{4, 200, 8000}}) {
    Bytes b = notes_module(c.speed, c.bpm, {});
    auto ours = row_starts_ours(b, c.rate, 24);
    EXPECT_EQ(ours, row_starts_libxmp(b, c.rate, 24)) << c.speed << "/" << c.bpm << " at " << c.rate;
    ASSERT_EQ(ours.size(), 24u);
    EXPECT_EQ(ours[23], static_cast<std::uint64_t>(23 * c.speed * c.rate * 5 / (2 * c.bpm)));
  }
  Bytes changes = notes_module(6, 125, {{4, test::cell(0, 0, 0, 15, 3)}, {9, test::cell(0, 0, 0, 15, 150)},
                                        {13, test::cell(0, 0, 0, 15, 100)}, {17, test::cell(0, 0, 0, 15, 7)}});
  EXPECT_EQ(row_starts_ours(changes, 48000, 30), row_starts_libxmp(changes, 48000, 30));
  Bytes odd = notes_module(6, 97, {});
  auto ours = row_starts_ours(odd, 48000, 30);
  for (std::size_t r = 0; r < ours.size(); ++r)
    EXPECT_NEAR(static_cast<double>(ours[r]), r * 6 * 48000 * 2.5 / 97.0, 1.0) << r;
}

// Notes sound from the first frame of their row. libxmp's attack ramp begins with a
// frame of zero gain, ours with its first step, so its first non-zero frame is one later.
TEST(XmReference, NoteOnsetsMatchRowStarts) {
  for (auto [speed, bpm, rate] : {std::tuple{6, 125, 48000}, {3, 150, 44100}, {4, 245, 22050}}) {
    std::vector<std::pair<int, Cell>> cells;
    for (int row : {0, 3, 7, 12}) {
      cells.push_back({row, test::cell(49, 1)});
      cells.push_back({row + 1, test::cell(97)});
    }
    Bytes b = notes_module(static_cast<std::uint16_t>(speed), static_cast<std::uint16_t>(bpm), cells);
    std::size_t row_frames = static_cast<std::size_t>(speed * rate * 5 / (2 * bpm));
    std::size_t frames = 14 * row_frames;
    auto ours = onsets(render_ours(b, rate, frames), 0.0f, 100);
    auto ref = onsets(render_libxmp(b, rate, frames), 0.0f, 100);
    ASSERT_EQ(ours.size(), 4u);
    ASSERT_EQ(ref.size(), 4u);
    const std::size_t rows[] = {0, 3, 7, 12};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(ours[i] + 1, ref[i]) << i;
      EXPECT_EQ(ours[i], rows[i] * row_frames) << i;
    }
  }
}

TEST(XmReference, NotePitchesAgreeWithinTwoCents) {
  for (bool linear : {true, false}) {
    test::XmModule m = test::simple_xm(1, 64, square_loop());
    m.flags = linear ? 1 : 0;
    test::XmSample tuned = square_loop(20);
    tuned.finetune = -37;
    tuned.relative_note = 12;
    m.instruments.push_back(m.instruments[0]);
    m.instruments[1].samples[0] = tuned;
    const std::pair<std::uint8_t, std::uint8_t> notes[] = {{49, 1}, {53, 1}, {70, 1}, {25, 1}, {49, 2}, {30, 2}, {80, 2}};
    for (int i = 0; i < 7; ++i) m.patterns[0].cells[static_cast<std::size_t>(i * 4)] = test::cell(notes[i].first, notes[i].second);
    Bytes b = test::build_xm(m);
    const std::size_t row = 5760;
    Signal ours = render_ours(b, 48000, 28 * row), ref = render_libxmp(b, 48000, 28 * row);
    for (int i = 0; i < 7; ++i) {
      std::size_t from = static_cast<std::size_t>(i) * 4 * row + 200, to = from + 4 * row - 400;
      double fo = frequency(ours, 48000, from, to), fr = frequency(ref, 48000, from, to);
      EXPECT_NEAR(cents(fo, fr), 0.0, 2.0) << (linear ? "linear" : "amiga") << " note " << i << ": " << fo << " vs " << fr;
    }
  }
}

// The same note under each volume-column volume: levels in the same ratios.
TEST(XmReference, VolumeColumnLevels) {
  const std::uint8_t vols[] = {0x50, 0x30, 0x20, 0x18, 0x11, 0x45};
  std::vector<std::pair<int, Cell>> cells;
  for (int i = 0; i < 6; ++i) cells.push_back({i * 2, test::cell(49, 1, vols[i])});
  Bytes b = notes_module(6, 125, cells);
  const std::size_t two_rows = 11520;
  Signal ours = render_ours(b, 48000, 6 * two_rows), ref = render_libxmp(b, 48000, 6 * two_rows);
  for (int i = 0; i < 6; ++i) {
    std::size_t from = i * two_rows + 200, to = from + two_rows - 400;
    EXPECT_NEAR(rms(ours, from, to) / rms(ours, 200, two_rows - 200), rms(ref, from, to) / rms(ref, 200, two_rows - 200), 0.01)
        << std::hex << int(vols[i]);
  }
}

// A sustained envelope holds at its sustain point until the key off, then runs on;
// a looped one cycles between its loop points. Values follow the points (libxmp
// works the envelope in whole numbers, so a point or two of 64 apart is allowed).
TEST(XmReference, VolumeEnvelopeSustainAndLoop) {
  test::XmInstrument sustained;
  sustained.vol.points = {{0, 64}, {8, 16}, {16, 48}, {24, 0}};
  sustained.vol.type = 1 | 2;
  sustained.vol.sustain = 2;
  test::XmInstrument looped;
  looped.vol.points = {{0, 64}, {6, 16}, {12, 48}, {18, 32}, {24, 8}};
  looped.vol.type = 1 | 2 | 4;
  looped.vol.sustain = 4;
  looped.vol.loop_start = 1;
  looped.vol.loop_end = 3;
  for (const test::XmInstrument& in : {sustained, looped}) {
    Bytes b = notes_module(1, 125, {{0, test::cell(49, 1)}, {30, test::cell(97)}}, in);
    const int ticks = 60;
    auto ours = tick_levels(render_ours(b, 48000, 960 * ticks), 960, ticks, 0);
    auto ref = tick_levels(render_libxmp(b, 48000, 960 * ticks), 960, ticks, 0);
    for (int t = 0; t < ticks; ++t) EXPECT_NEAR(ours[t], ref[t], 0.03) << "tick " << t;
  }
}

// Fade-out after key off. Our fade volume runs from 65536 down by the instrument's
// fade-out per tick; libxmp runs FT2's scale, twice as steep, and starts a tick
// later. So the reference gets half the fade-out and is read one tick on.
TEST(XmReference, FadeOutAfterKeyOff) {
  test::XmInstrument in;
  in.vol.points = {{0, 64}, {10, 64}};
  in.vol.type = 1 | 2;
  in.vol.sustain = 0;
  for (std::uint16_t fadeout : {4096, 2000, 1200}) {
    in.fadeout = fadeout;
    std::vector<std::pair<int, Cell>> cells = {{0, test::cell(49, 1)}, {4, test::cell(97)}};
    Bytes b = notes_module(1, 125, cells, in);
    in.fadeout = static_cast<std::uint16_t>(fadeout / 2);
    Bytes halved = notes_module(1, 125, cells, in);
    const int ticks = 4 + 65536 / fadeout + 3;
    auto ours = tick_levels(render_ours(b, 48000, 960 * (ticks + 1)), 960, ticks + 1, 2);
    auto ref = tick_levels(render_libxmp(halved, 48000, 960 * (ticks + 1)), 960, ticks + 1, 2);
    for (int t = 0; t < 4; ++t) EXPECT_NEAR(ours[t], 1.0, 0.01) << t;
    for (int t = 4; t < ticks; ++t) EXPECT_NEAR(ours[t], ref[t + 1], 0.02) << fadeout << " tick " << t;
    EXPECT_EQ(ours[ticks - 1], 0.0);
  }
}

// A sample with an unlooped start and a forward loop keeps sounding at the loop's
// pitch long after its data ran out.
TEST(XmReference, ForwardLoopKeepsPitch) {
  test::XmSample s;
  s.values = test::square_wave(300, 50, 90);
  auto loop = test::square_wave(64, 16, 60);
  s.values.insert(s.values.end(), loop.begin(), loop.end());
  s.loop_type = 1;
  s.loop_start = 300;
  s.loop_len = 64;
  test::XmModule m = test::simple_xm(1, 64, s);
  m.patterns[0].cells[0] = test::cell(61, 1);
  Bytes b = test::build_xm(m);
  Signal ours = render_ours(b, 48000, 96000), ref = render_libxmp(b, 48000, 96000);
  double fo = frequency(ours, 48000, 48000, 96000), fr = frequency(ref, 48000, 48000, 96000);
  EXPECT_NEAR(fo, 2 * 8363.0 / 16.0, 0.5);
  EXPECT_NEAR(cents(fo, fr), 0.0, 2.0);
  EXPECT_NEAR(rms(ours, 90000, 96000) / rms(ours, 20000, 26000), rms(ref, 90000, 96000) / rms(ref, 20000, 26000), 0.01);
}

// Auto-vibrato: the pitch swings around the note with the instrument's rate (one
// cycle per 256 / rate ticks) in both players. Depth is our own scale (named above),
// so only the rate, the direction and the centre are compared.
TEST(XmReference, AutoVibratoRateAndCentre) {
  test::XmInstrument in;
  in.vib_rate = 16;
  in.vib_depth = 8;
  Bytes b = notes_module(6, 125, {{0, test::cell(61, 1)}}, in);
  const int ticks = 48;
  Signal ours = render_ours(b, 48000, 960 * ticks), ref = render_libxmp(b, 48000, 960 * ticks);
  auto per_tick = [](const Signal& s) {
    std::vector<double> f;
    for (int t = 0; t < ticks; ++t) f.push_back(frequency(s, 48000, t * 960 + 70, t * 960 + 950));
    return f;
  };
  auto fo = per_tick(ours), fr = per_tick(ref);
  auto lowest = [](const std::vector<double>& f, int from) {
    return static_cast<int>(std::min_element(f.begin() + from, f.begin() + from + 16) - f.begin());
  };
  for (int from : {0, 16, 32}) {
    EXPECT_EQ(lowest(fo, from), from + 3);  // the swing goes down first
    EXPECT_LE(std::abs(lowest(fo, from) - lowest(fr, from)), 1);
  }
  double mean_o = 0, mean_r = 0;
  for (int t = 0; t < 32; ++t) mean_o += fo[t] / 32, mean_r += fr[t] / 32;
  EXPECT_NEAR(cents(mean_o, 2 * 8363.0 / 32.0), 0.0, 2.0);
  EXPECT_NEAR(cents(mean_r, 2 * 8363.0 / 32.0), 0.0, 2.0);
}

// MOD notes through the period table. We play Amiga periods with a clock of
// 14317456 / 4 Hz (period 428 = 8363 Hz); libxmp uses the PAL clock (8287 Hz), a
// constant 15.8 cents lower, which is taken out before comparing.
TEST(XmReference, ModPeriodTablePitches) {
  const double clock_ratio = (14317456.0 / 4.0) / 3546895.0;
  test::Bytes pat;
  const std::uint16_t periods[] = {428, 214, 856, 381, 113, 500};
  for (int i = 0; i < 6; ++i) test::put_mod_cell(pat, 4, static_cast<std::size_t>(i) * 8, 0, periods[i], 1);
  pat.resize(1024, 0);
  test::ModSample smp;
  for (int k = 0; k < 64; ++k) smp.values.push_back(static_cast<std::int8_t>((k % 32) < 16 ? 80 : -80));
  smp.loop_len_words = 32;
  for (std::uint8_t ft : {0, 5, 12}) {
    smp.finetune = ft;
    Bytes b = test::build_mod("M.K.", {0}, pat, {smp});
    const std::size_t row = 5760;
    Signal ours = render_ours(b, 48000, 48 * row), ref = render_libxmp(b, 48000, 48 * row);
    for (int i = 0; i < 6; ++i) {
      std::size_t from = static_cast<std::size_t>(i) * 8 * row + 500, to = from + 6 * row;
      double fo = frequency(ours, 48000, from, to), fr = frequency(ref, 48000, from, to) * clock_ratio;
      EXPECT_NEAR(cents(fo, fr), 0.0, 2.0) << "finetune " << int(ft) << " period " << periods[i];
    }
  }
}

}  // namespace
}  // namespace vt
