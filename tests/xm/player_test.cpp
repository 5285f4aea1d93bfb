/*
 * Runs the song player tick by tick without a mixer and inspects its state after each step. A test
 * builds a module, changes a few cells, turns it into a player with make_player and calls
 * play_tick, each call standing for one tick of the song. A row is read on a tick whose counter is
 * 0, unless a pattern delay is repeating the row. The last tests of the group feed note periods
 * and envelopes to their functions directly. Many modules use speed 1, so that a row lasts one
 * tick and row numbers equal tick numbers.
 */
#include "xm/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "module_builder.h"

namespace vt {
namespace {

// XM stores effects as numbers, with the letters continuing after 9: B is the position jump, D the
// pattern break, E the extended effects and F speed or tempo.
constexpr std::uint8_t FX_B = 11, FX_D = 13, FX_E = 14, FX_F = 15;

// The module goes through its file bytes and the loader, so these tests cover loading as well. If
// loading fails, the failure is recorded and a player for an empty Song is returned, which avoids
// reading an optional that holds nothing.
SongPlayer make_player(const test::XmModule& m, float rate = 48000.0f) {
  auto song = load_module(test::build_xm(m));
  EXPECT_TRUE(song.has_value());
  return new_song_player(std::make_shared<const Song>(song ? *song : Song{}), rate);
}

test::XmModule module_with(std::uint16_t channels, std::uint16_t rows, std::size_t patterns) {
  test::XmSample s;
  // The sample has no loop and is longer than 32768 values, which the sample offset test needs.
  s.values = test::square_wave(40000, 32, 100);
  test::XmModule m = test::simple_xm(channels, rows, s);
  // The further patterns are copies of the empty first one, and the orders play them once each in
  // sequence.
  for (std::size_t i = 1; i < patterns; ++i) m.patterns.push_back(m.patterns[0]);
  m.orders.clear();
  for (std::size_t i = 0; i < patterns; ++i) m.orders.push_back(static_cast<std::uint8_t>(i));
  return m;
}

// The result refers into the module, so assigning to it edits the pattern. Cells are stored row by
// row, and the position is not checked against the pattern size.
Cell& at(test::XmModule& m, std::size_t pattern, std::size_t row, std::size_t ch = 0) {
  return m.patterns[pattern].cells[row * m.channels + ch];
}

// (order, row) of every row read, over `ticks` ticks.
std::vector<std::pair<std::uint64_t, std::uint64_t>> rows_read(SongPlayer& pl, int ticks) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
  for (int i = 0; i < ticks; ++i) {
    // Position is noted before the tick, because play_tick may already move it to the next row.
    // Repeats made by a pattern delay are not counted as reads.
    if (pl.tick == 0 && !pl.in_delay) seen.emplace_back(pl.order, pl.row);
    play_tick(pl);
  }
  return seen;
}

TEST(XmPlayer, TickAndRowLengthFollowRateAndTempo) {
  SongPlayer pl = make_player(module_with(1, 4, 1));
  EXPECT_EQ(pl.tick_left, 0.0f);
  play_tick(pl);
  EXPECT_FLOAT_EQ(pl.tick_left, 960.0f);  // 48000 x 2.5 / 125
  for (int i = 1; i < 6; ++i) play_tick(pl);
  EXPECT_EQ(pl.row, 1u);
  // Nothing uses up the frames here, so each tick adds its length to what is left: 6 * 960 = 5760.
  // The player has moved to row 1 by the end of the sixth tick.
  EXPECT_FLOAT_EQ(pl.tick_left, 5760.0f);
  SongPlayer slow = make_player(module_with(1, 4, 1), 8000.0f);
  play_tick(slow);
  EXPECT_FLOAT_EQ(slow.tick_left, 160.0f);
}

TEST(XmPlayer, SpeedAndTempoEffect) {
  // One effect serves two settings. Values from 1 to 31 set the speed, 32 and up set the tempo,
  // and 0 changes neither. The cases 31 and 32 sit on either side of the border.
  for (auto [param, speed, bpm] : {std::tuple{31, 31u, 125u}, {32, 6u, 32u}, {0, 6u, 125u}, {200, 6u, 200u}}) {
    test::XmModule m = module_with(1, 4, 1);
    at(m, 0, 0) = test::cell(0, 0, 0, FX_F, static_cast<std::uint8_t>(param));
    SongPlayer pl = make_player(m);
    play_tick(pl);
    EXPECT_EQ(pl.speed, speed) << param;
    EXPECT_EQ(pl.bpm, bpm) << param;
  }
}

TEST(XmPlayer, JumpsAndBreaks) {
  struct Case {
    std::vector<Cell> row0;  // cells of row 0, channels 0 and 1
    std::uint64_t order, row;
  };
  // The break parameter is read as two decimal digits, so 0x10 means row 10, not 16. A jump and a
  // break on the same row combine whichever channel comes first: the jump gives the order and the
  // break the row.
  std::vector<Case> cases = {
      {{test::cell(0, 0, 0, FX_B, 3), test::cell(0, 0, 0, FX_D, 0x10)}, 3, 10},
      {{test::cell(0, 0, 0, FX_D, 0x10), test::cell(0, 0, 0, FX_B, 3)}, 3, 10},
      {{test::cell(0, 0, 0, FX_D, 0x10), Cell{}}, 1, 10},
      {{test::cell(0, 0, 0, FX_D, 0x99), Cell{}}, 1, 0},  // row 99 is past the pattern
      {{test::cell(0, 0, 0, FX_B, 9), Cell{}}, 1, 0},     // past the orders: restart
  };
  for (const Case& c : cases) {
    test::XmModule m = module_with(2, 32, 4);
    // Restart is set to 1, so falling back to it can be told from falling back to order 0.
    m.restart = 1;
    at(m, 0, 0, 0) = c.row0[0];
    at(m, 0, 0, 1) = c.row0[1];
    SongPlayer pl = make_player(m);
    // Six ticks complete row 0 at the default speed, and the jump takes effect only when the row
    // is over.
    for (int i = 0; i < 6; ++i) play_tick(pl);
    EXPECT_EQ(pl.order, c.order);
    EXPECT_EQ(pl.row, c.row);
  }
}

TEST(XmPlayer, PatternLoopPlaysRowsThreeTimes) {
  test::XmModule m = module_with(1, 10, 1);
  m.speed = 1;
  // E6 with 0 marks row 4 as the loop start, and E6 with 2 on row 7 goes back there twice. Rows 4
  // to 7 are thus played three times in all, and the 18 ticks are 8 + 4 + 4 + 2 rows.
  at(m, 0, 4) = test::cell(0, 0, 0, FX_E, 0x60);
  at(m, 0, 7) = test::cell(0, 0, 0, FX_E, 0x62);
  SongPlayer pl = make_player(m);
  auto seen = rows_read(pl, 18);
  std::vector<std::uint64_t> rows;
  for (auto [o, r] : seen) rows.push_back(r);
  EXPECT_EQ(rows, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7, 8, 9}));
}

TEST(XmPlayer, PatternDelayRepeatsRowWithoutReading) {
  test::XmModule m = module_with(1, 4, 1);
  m.speed = 2;
  // EE with 2 repeats the row two more times. At speed 2 the row takes 3 * 2 = 6 ticks, the number
  // the loop below runs through.
  at(m, 0, 1) = test::cell(49, 1, 0, FX_E, 0xE2);
  SongPlayer pl = make_player(m);
  play_tick(pl);
  play_tick(pl);
  int strikes = 0;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pl.row, 1u);
    // This is the condition under which a row is read, taken before the tick changes it. So
    // strikes counts reads of the row and must stay at 1 through the repeats.
    bool fresh = pl.tick == 0 && !pl.in_delay;
    play_tick(pl);
    if (fresh) ++strikes;
  }
  EXPECT_EQ(strikes, 1);
  EXPECT_EQ(pl.row, 2u);
}

TEST(XmPlayer, NoteDelayStrikesAtItsTick) {
  test::XmModule m = module_with(1, 4, 1);
  // ED with 3 holds the note back until tick 3, which is the fourth call since ticks count from 0.
  at(m, 0, 0) = test::cell(49, 1, 0, FX_E, 0xD3);
  SongPlayer pl = make_player(m);
  for (int t = 0; t < 3; ++t) {
    play_tick(pl);
    EXPECT_FALSE(pl.channels[0].playing) << t;
  }
  play_tick(pl);
  EXPECT_TRUE(pl.channels[0].playing);
  // With speed 3 the row has only ticks 0 to 2, so the delayed tick never arrives and the note is
  // dropped. Six ticks run through two rows to show that it does not come late either.
  m.speed = 3;
  SongPlayer fast = make_player(m);
  for (int t = 0; t < 6; ++t) play_tick(fast);
  EXPECT_FALSE(fast.channels[0].playing);
}

test::XmModule enveloped(std::uint16_t fadeout) {
  test::XmModule m = module_with(1, 64, 1);
  auto& in = m.instruments[0];
  // The level falls from 64 to 0 over 100 ticks without sustain or loop, so the envelope position
  // simply counts the ticks since the envelope started.
  in.vol.points = {{0, 64}, {100, 0}};
  in.vol.type = 1;
  in.fadeout = fadeout;
  m.speed = 1;
  return m;
}

TEST(XmPlayer, KeyOffWithInstrumentKeepsEnvelopeButInstrumentAloneRestartsIt) {
  test::XmModule m = enveloped(0);
  // Volume column 0x20 sets volume 16, which differs from the sample's own 64. That makes it
  // visible when an instrument number resets the volume and when it does not.
  at(m, 0, 0) = test::cell(49, 1, 0x20);
  at(m, 0, 3) = test::cell(97, 1);
  at(m, 0, 5) = test::cell(0, 1);
  SongPlayer pl = make_player(m);
  for (int i = 0; i < 4; ++i) play_tick(pl);
  // A reference into the player, so the checks after later ticks see the updated channel.
  const ChannelState& ch = pl.channels[0];
  EXPECT_FALSE(ch.key_on);
  EXPECT_EQ(ch.vol_env_pos, 4);  // not restarted by the key off's instrument number
  EXPECT_EQ(ch.volume, 16);
  play_tick(pl);
  play_tick(pl);
  EXPECT_TRUE(ch.key_on);
  EXPECT_EQ(ch.vol_env_pos, 1);  // restarted, then advanced once
  EXPECT_EQ(ch.volume, 64);      // the sample's volume again
  EXPECT_TRUE(ch.playing);
}

TEST(XmPlayer, KeyOffSilencesOrFades) {
  test::XmModule plain = module_with(1, 8, 1);
  plain.speed = 1;
  at(plain, 0, 0) = test::cell(49, 1);
  at(plain, 0, 1) = test::cell(97);
  SongPlayer a = make_player(plain);
  play_tick(a);
  play_tick(a);
  // Without a volume envelope there is nothing to fade, so the key off sets the volume to 0 at
  // once. With an envelope, as below, the volume stays at 64 and the fade brings the level down
  // instead.
  EXPECT_EQ(a.channels[0].volume, 0);
  EXPECT_EQ(a.channels[0].gain_target[0], 0.0f);

  test::XmModule m = enveloped(4096);
  at(m, 0, 0) = test::cell(49, 1);
  at(m, 0, 1) = test::cell(97);
  SongPlayer b = make_player(m);
  play_tick(b);
  // The fade starts on the tick of the key off itself, so after t ticks it has dropped t times.
  // From 65536 it takes 16 steps of 4096 to reach 0, and the further ticks below show that it
  // stops there.
  for (int t = 1; t <= 5; ++t) {
    play_tick(b);
    EXPECT_EQ(b.channels[0].fade_volume, 65536 - 4096 * t);
  }
  EXPECT_EQ(b.channels[0].volume, 64);
  for (int t = 0; t < 20; ++t) play_tick(b);
  EXPECT_EQ(b.channels[0].fade_volume, 0);
  EXPECT_EQ(b.channels[0].gain_target[0], 0.0f);
}

TEST(XmPlayer, SampleOffsetStartsLaterOrSilences) {
  test::XmModule m = module_with(1, 4, 1);
  // Effect 9 counts in steps of 256 samples: 0x80 * 256 = 32768.
  at(m, 0, 0) = test::cell(49, 1, 0, 9, 0x80);
  SongPlayer pl = make_player(m);
  play_tick(pl);
  EXPECT_TRUE(pl.channels[0].playing);
  EXPECT_EQ(pl.channels[0].pos, 32768.0);
  // Now the offset equals the sample length, so it points just past the last value and the note
  // does not start.
  m.instruments[0].samples[0].values.resize(32768);
  SongPlayer short_one = make_player(m);
  play_tick(short_one);
  EXPECT_FALSE(short_one.channels[0].playing);
}

TEST(XmPlayer, VolumeColumn) {
  struct Case {
    std::uint8_t v;
    std::int32_t volume, pan;
  };
  // From 0x10 to 0x50 the column sets the volume to the value minus 0x10, so 0x2A gives 42 - 16 =
  // 26. 0x83 lowers it by 3 on the first tick, and 0xC4 sets the panning to 4 * 17 = 68.
  for (Case c : {Case{0x55, 64, 128}, Case{0x10, 0, 128}, Case{0x50, 64, 128}, Case{0x2A, 26, 128},
                 Case{0x83, 61, 128}, Case{0xC4, 64, 68}}) {
    test::XmModule m = module_with(1, 4, 1);
    at(m, 0, 0) = test::cell(49, 1, c.v);
    SongPlayer pl = make_player(m);
    play_tick(pl);
    EXPECT_EQ(pl.channels[0].volume, c.volume) << std::hex << int(c.v);
    EXPECT_EQ(pl.channels[0].pan, c.pan) << std::hex << int(c.v);
  }
  // Slides act on the later ticks of the row only.
  test::XmModule m = module_with(1, 4, 1);
  // 0x63 slides down by 3. Of the six ticks of the row the first does not slide, which leaves 5 *
  // 3 = 15 to take from 64.
  at(m, 0, 0) = test::cell(49, 1, 0x63);
  SongPlayer pl = make_player(m);
  for (int t = 0; t < 6; ++t) play_tick(pl);
  EXPECT_EQ(pl.channels[0].volume, 64 - 5 * 3);
}

TEST(XmPlayer, ArpeggioStepsThePeriod) {
  test::XmModule m = module_with(1, 4, 1);
  at(m, 0, 0) = test::cell(49, 1, 0, 0, 0x37);
  SongPlayer pl = make_player(m);
  const double base = period_frequency(true, note_period(true, 48, 0));
  for (int t = 0; t < 6; ++t) {
    play_tick(pl);
    // Parameter 0x37 cycles through the note, 3 semitones up and 7 up, starting again every third
    // tick. A semitone is 64 linear period units, and a higher note has a smaller period, hence
    // the subtraction below.
    int k = (t % 3 == 0) ? 0 : (t % 3 == 1) ? 3 : 7;
    double want = period_frequency(true, note_period(true, 48, 0) - 64.0f * static_cast<float>(k));
    // The step counts sample values per output frame, so multiplying by the output rate gives the
    // playback frequency.
    EXPECT_NEAR(pl.channels[0].step * 48000.0, want, 1e-6) << t;
  }
  EXPECT_NEAR(base, 8363.0, 1e-9);
}

TEST(XmPlayer, PeriodsAndFrequencies) {
  // Index 48 is note 49 of a cell, as cells count notes from 1. Twelve indices higher, the
  // frequency doubles. The Amiga results get wider tolerances than the linear ones.
  EXPECT_NEAR(period_frequency(true, note_period(true, 48, 0)), 8363.0, 1e-9);
  EXPECT_NEAR(period_frequency(false, note_period(false, 48, 0)), 8363.0, 1e-2);
  EXPECT_NEAR(period_frequency(true, note_period(true, 60, 0)), 2 * 8363.0, 1e-6);
  EXPECT_NEAR(period_frequency(false, note_period(false, 60, 0)), 2 * 8363.0, 2e-2);
  // With linear periods, note 48 has period 4608, and a negative finetune lengthens it. Rounding
  // towards zero gives 1 here, where rounding down would give 2.
  EXPECT_EQ(note_period(true, 48, -3), 4608.0f + 1.0f);  // -3 / 2 rounds towards zero
  // 64 is half a semitone, since 128 finetune steps make a whole one.
  EXPECT_NEAR(period_frequency(false, note_period(false, 48, 64)), 8363.0 * std::exp2(0.5 / 12.0), 1e-2);
}

TEST(XmPlayer, EnvelopeEvaluationAndAdvance) {
  Envelope env;
  // Two points share x 10, which makes a sudden drop. At 10 the first of them counts and gives 40;
  // after it the line starts from the second, so 15 is halfway from 20 to 64, which is 42.
  env.points = {{0, 0}, {10, 40}, {10, 20}, {20, 64}};
  env.enabled = true;
  EXPECT_FLOAT_EQ(envelope_value(env, 0), 0.0f);
  EXPECT_FLOAT_EQ(envelope_value(env, 5), 20.0f);
  EXPECT_FLOAT_EQ(envelope_value(env, 10), 40.0f);
  EXPECT_FLOAT_EQ(envelope_value(env, 15), 42.0f);
  EXPECT_FLOAT_EQ(envelope_value(env, 300), 64.0f);
  env.sustain = true;
  env.sustain_point = 1;
  // The sustain point is at x 10, where the position stays for as long as the key is held. A
  // released key lets it run on.
  EXPECT_EQ(envelope_advance(env, 10, true), 10);
  EXPECT_EQ(envelope_advance(env, 10, false), 11);
  EXPECT_EQ(envelope_advance(env, 20, false), 20);  // held at the last point
  env.looped = true;
  env.loop_start = 0;
  env.loop_end = 3;
  // The end of the loop is the point at x 20. Moving on from 19 reaches it, and the position goes
  // straight back to x 0.
  EXPECT_EQ(envelope_advance(env, 19, false), 0);
  env.loop_end = 9;  // names no point: no loop
  EXPECT_EQ(envelope_advance(env, 19, false), 20);
  env.sustain_point = 7;  // names no point: no hold
  EXPECT_EQ(envelope_advance(env, 10, true), 11);
}

TEST(XmPlayer, SustainAndLoopShapeTheGain) {
  test::XmModule m = module_with(1, 32, 1);
  m.speed = 1;
  auto& in = m.instruments[0];
  in.vol.points = {{0, 64}, {4, 32}, {8, 64}};
  in.vol.type = 1 | 4;  // loop from point 0 to point 1: the position jumps back on reaching x 4
  in.vol.loop_start = 0;
  in.vol.loop_end = 1;
  at(m, 0, 0) = test::cell(49, 1);
  SongPlayer pl = make_player(m);
  std::vector<float> gains;
  for (int t = 0; t < 8; ++t) {
    play_tick(pl);
    // The sum of both sides follows the envelope by the same factor, as the panning does not
    // change, so ratios to the first tick can be compared without knowing the pan law.
    gains.push_back(pl.channels[0].gain_target[0] + pl.channels[0].gain_target[1]);
  }
  float full = gains[0];
  // The fifth tick is back at 64: the value 32 at the loop end is never output, and the third
  // point is never reached.
  std::vector<float> want = {64, 56, 48, 40, 64, 56, 48, 40};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(gains[i], full * want[i] / 64.0f, 1e-5f) << i;
}

TEST(XmPlayer, SongsWithoutPlayableOrdersStaySilent) {
  test::XmModule m = module_with(1, 4, 1);
  // The only pattern is number 0, so neither order names one that exists. The player must get
  // through its ticks without searching for a playable order forever.
  m.orders = {7, 9};
  SongPlayer pl = make_player(m);
  for (int t = 0; t < 100; ++t) play_tick(pl);
  EXPECT_FALSE(pl.channels[0].playing);
  m.orders.clear();
  SongPlayer empty = make_player(m);
  for (int t = 0; t < 100; ++t) play_tick(empty);
  EXPECT_FALSE(empty.channels[0].playing);
}

TEST(XmPlayer, SkipsOrdersWithoutPatternAndWrapsToRestart) {
  test::XmModule m = module_with(1, 2, 2);
  m.speed = 1;
  // Only patterns 0 and 1 exist, so orders 0 and 2 are skipped. The player starts at order 1
  // before any tick, and goes from there to order 3.
  m.orders = {5, 0, 9, 1};
  // Restart itself points at a skipped order. Each wrap goes to order 2 and on to 3, which is why
  // order 3 repeats from then on.
  m.restart = 2;
  SongPlayer pl = make_player(m);
  EXPECT_EQ(pl.order, 1u);
  auto seen = rows_read(pl, 8);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> want = {{1, 0}, {1, 1}, {3, 0}, {3, 1},
                                                              {3, 0}, {3, 1}, {3, 0}, {3, 1}};
  EXPECT_EQ(seen, want);
}

}  // namespace
}  // namespace vt
