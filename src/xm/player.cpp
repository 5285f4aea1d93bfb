/*
 * Plays a song tick by tick, turning pattern cells into the step and gain targets that the mixer
 * follows. play_tick is the clock: on a row's first tick process_row starts notes and runs the
 * one-time effects, on later ticks tick_effects carries on slides and other repeated effects, and
 * each tick ends with channel_gains. Effects never move the song position themselves; they leave
 * requests in jump_order, break_row, loop_row and delay_rows, which advance_row settles after the
 * row's last tick. The song is only read, so all changing state sits in SongPlayer and its
 * channels.
 */
#include "xm/player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/check.h"
#include "base/num.h"

namespace vt {
namespace {

// Effect numbers as the format writes them: 0-9, then A = 10 .. Z = 35.
enum : std::uint8_t {
  FX_ARPEGGIO = 0x0,
  FX_PORTA_UP = 0x1,
  FX_PORTA_DOWN = 0x2,
  FX_TONE_PORTA = 0x3,
  FX_VIBRATO = 0x4,
  FX_TONE_PORTA_VOL = 0x5,
  FX_VIBRATO_VOL = 0x6,
  FX_TREMOLO = 0x7,
  FX_SET_PAN = 0x8,
  FX_OFFSET = 0x9,
  FX_VOL_SLIDE = 10,     // A
  FX_JUMP = 11,          // B
  FX_SET_VOLUME = 12,    // C
  FX_BREAK = 13,         // D
  FX_EXTENDED = 14,      // E
  FX_SPEED = 15,         // F
  FX_GLOBAL_VOL = 16,    // G
  FX_GLOBAL_SLIDE = 17,  // H
  FX_KEY_OFF = 20,       // K
  FX_PAN_SLIDE = 25,     // P
  FX_RETRIG = 27,        // R
  FX_EXTRA_FINE = 33,    // X
};

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
// Row count assumed for an order entry that names no stored pattern; play_tick feeds such rows
// with empty cells.
constexpr std::uint64_t ROWS_WITHOUT_PATTERN = 64;

const Instrument* instrument_of(const Song& song, std::uint64_t number) {
  if (number == 0 || number > song.instruments.size()) return nullptr;
  return &song.instruments[number - 1];
}

// Checks both the position in the order list and the pattern number found there, so callers only
// have to handle null.
const Pattern* pattern_at(const Song& song, std::uint64_t order) {
  if (order >= song.orders.size() || song.orders[order] >= song.patterns.size()) return nullptr;
  return &song.patterns[song.orders[order]];
}

std::uint64_t rows_at(const Song& song, std::uint64_t order) {
  const Pattern* p = pattern_at(song, order);
  return p ? p->rows : ROWS_WITHOUT_PATTERN;
}

std::uint8_t hi(std::uint8_t b) { return b >> 4; }
std::uint8_t lo(std::uint8_t b) { return b & 0x0F; }

// Memories keep their last non-zero value, so "effect with 00" repeats the last one.
void remember(std::uint8_t& memory, std::uint8_t value) {
  if (value != 0) memory = value;
}

// A non-zero high digit wins and the low one is ignored: 0x42 raises the volume by 4 per tick,
// 0x02 lowers it by 2.
void volume_slide(ChannelState& ch) {
  if (hi(ch.vol_slide) != 0) ch.volume = std::min(ch.volume + hi(ch.vol_slide), 64);
  else ch.volume = std::max(ch.volume - lo(ch.vol_slide), 0);
}

// Stops exactly on the target, from either side. In linear mode a semitone is 64 period units, so
// a speed of 16 moves one semitone per tick.
void tone_portamento(ChannelState& ch) {
  float s = 4.0f * static_cast<float>(ch.porta_speed);
  if (ch.period < ch.target_period) ch.period = std::min(ch.period + s, ch.target_period);
  else if (ch.period > ch.target_period) ch.period = std::max(ch.period - s, ch.target_period);
}

// The byte position wraps at 256, which is four whole waves of 64 steps, so the wrap causes no
// jump. The result is kept apart from ch.period, so the base pitch is not changed.
void vibrato(ChannelState& ch) {
  ch.vib_pos = static_cast<std::uint8_t>(ch.vib_pos + 4 * ch.vib_speed);
  ch.vibrato_offset = static_cast<float>(ch.vib_depth) *
                      std::sin(TWO_PI * static_cast<float>(ch.vib_pos) / 64.0f) * 8.0f;
}

void tremolo(ChannelState& ch) {
  ch.trem_pos = static_cast<std::uint8_t>(ch.trem_pos + 4 * ch.trem_speed);
  ch.tremolo_offset = sat_cast<std::int32_t>(static_cast<float>(ch.trem_depth) *
                                             std::sin(TWO_PI * static_cast<float>(ch.trem_pos) / 64.0f) * 4.0f);
}

// Restarts only the sample; volume, envelopes and fade carry on from where they are.
void retrigger(const Song& song, ChannelState& ch) {
  ch.pos = 0.0;
  ch.playing = channel_sample(song, ch) != nullptr;
}

// Covers the volume-column commands that act once per row. Ranges 0xB0 and 0xF0 only store their
// depth or speed here, and tick_effects does the movement. Multiplying by 17 spreads the pan digit
// 0..15 over the full 0..255.
void volume_column_first_tick(ChannelState& ch, std::uint8_t v) {
  std::uint8_t y = lo(v);
  if (v >= 0x10 && v <= 0x50) ch.volume = v - 0x10;
  else if (v >= 0x80 && v <= 0x8F) ch.volume = std::max(ch.volume - y, 0);
  else if (v >= 0x90 && v <= 0x9F) ch.volume = std::min(ch.volume + y, 64);
  else if (v >= 0xA0 && v <= 0xAF) ch.vib_speed = y;
  else if (v >= 0xB0 && v <= 0xBF) remember(ch.vib_depth, y);
  else if (v >= 0xC0 && v <= 0xCF) ch.pan = y * 17;
  else if (v >= 0xF0) remember(ch.porta_speed, static_cast<std::uint8_t>(y * 16));
}

void extended_first_tick(SongPlayer& pl, std::size_t c, std::uint8_t param) {
  ChannelState& ch = pl.channels[c];
  std::uint8_t y = lo(param);
  switch (hi(param)) {
    case 0x1:
      remember(ch.fine_up, y);
      ch.period -= 4.0f * static_cast<float>(ch.fine_up);
      break;
    case 0x2:
      remember(ch.fine_down, y);
      ch.period += 4.0f * static_cast<float>(ch.fine_down);
      break;
    // Digit 0 marks the loop's start row. Otherwise the first visit stores the count and each
    // later visit lowers it, so a digit of 2 jumps back twice and the section plays three times in
    // all.
    case 0x6:
      if (y == 0) {
        ch.pattern_loop_row = pl.row;
      } else if (ch.pattern_loop_count != 0) {
        --ch.pattern_loop_count;
        if (ch.pattern_loop_count != 0) pl.loop_row = ch.pattern_loop_row;
      } else {
        ch.pattern_loop_count = y;
        pl.loop_row = ch.pattern_loop_row;
      }
      break;
    case 0x9: ch.retrig = y; break;
    case 0xA: ch.volume = std::min(ch.volume + y, 64); break;
    case 0xB: ch.volume = std::max(ch.volume - y, 0); break;
    // Only a cut on tick 0 is handled here, because tick_effects first runs on tick 1 and handles
    // the later ones.
    case 0xC:
      if (y == 0) ch.volume = 0;
      break;
    case 0xE:
      // Asks advance_row to hold this row for y more passes: with y = 2 and speed 6 the row lasts
      // 18 ticks.
      if (!pl.in_delay) pl.delay_rows = y;
      break;
    default: break;
  }
}

// Runs once per row. Slides only store their parameter here for tick_effects to use, while
// settings such as volume, pan and speed take effect at once.
void effect_first_tick(SongPlayer& pl, std::size_t c, const Cell& cell) {
  ChannelState& ch = pl.channels[c];
  std::uint8_t xx = cell.param, x = hi(xx), y = lo(xx);
  switch (cell.effect) {
    case FX_ARPEGGIO: ch.arpeggio = xx; break;
    case FX_PORTA_UP: remember(ch.porta_up, xx); break;
    case FX_PORTA_DOWN: remember(ch.porta_down, xx); break;
    case FX_TONE_PORTA: remember(ch.porta_speed, xx); break;
    case FX_VIBRATO:
      remember(ch.vib_speed, x);
      remember(ch.vib_depth, y);
      break;
    case FX_TONE_PORTA_VOL:
    case FX_VIBRATO_VOL:
    case FX_VOL_SLIDE: remember(ch.vol_slide, xx); break;
    case FX_TREMOLO:
      remember(ch.trem_speed, x);
      remember(ch.trem_depth, y);
      break;
    case FX_SET_PAN: ch.pan = xx; break;
    // Jump and break each fill in the other's request only when it is unset, so they combine in
    // either channel order: a jump to order 5 and a break to row 12 lead to order 5, row 12.
    case FX_JUMP:
      pl.jump_order = xx;
      if (!pl.break_row) pl.break_row = 0;
      break;
    case FX_SET_VOLUME: ch.volume = std::min<std::int32_t>(xx, 64); break;
    case FX_BREAK:
      // The two hex digits are read as a decimal number, so 0x12 means row 12.
      pl.break_row = 10u * x + y;
      if (!pl.jump_order) pl.jump_order = pl.order + 1;
      break;
    case FX_EXTENDED: extended_first_tick(pl, c, xx); break;
    case FX_SPEED:
      // One parameter serves two settings: 1 to 31 sets ticks per row, 32 and up sets the tempo,
      // and 0 changes nothing.
      if (xx >= 1 && xx <= 31) pl.speed = xx;
      else if (xx >= 32) pl.bpm = xx;
      break;
    case FX_GLOBAL_VOL: pl.global_volume = std::min<std::int32_t>(xx, 64); break;
    case FX_GLOBAL_SLIDE: remember(pl.global_slide, xx); break;
    case FX_KEY_OFF:
      if (xx == 0) key_off(pl, c);
      break;
    case FX_PAN_SLIDE: remember(ch.pan_slide, xx); break;
    case FX_RETRIG: remember(ch.retrig, y); break;
    case FX_EXTRA_FINE:
      if (x == 1) {
        remember(ch.xfine_up, y);
        ch.period -= static_cast<float>(ch.xfine_up);
      } else if (x == 2) {
        remember(ch.xfine_down, y);
        ch.period += static_cast<float>(ch.xfine_down);
      }
      break;
    default: break;
  }
}

// Runs on every tick but a row's first, so at speed 6 a slide moves five times: a volume slide of
// 4 changes the volume by up to 20. The volume column acts before the effect column, and both may
// move the same value.
void tick_effects(SongPlayer& pl, std::size_t c) {
  ChannelState& ch = pl.channels[c];
  const Song& song = *pl.song;
  const Cell& cell = ch.cell;
  if (cell.effect == FX_GLOBAL_SLIDE) {
    std::uint8_t s = pl.global_slide;
    if (hi(s) != 0) pl.global_volume = std::min(pl.global_volume + hi(s), 64);
    else pl.global_volume = std::max(pl.global_volume - lo(s), 0);
  }
  if (cell.effect == FX_KEY_OFF && pl.tick == cell.param) key_off(pl, c);

  std::uint8_t v = cell.volume, vy = lo(v);
  if (v >= 0x60 && v <= 0x6F) ch.volume = std::max(ch.volume - vy, 0);
  else if (v >= 0x70 && v <= 0x7F) ch.volume = std::min(ch.volume + vy, 64);
  else if (v >= 0xB0 && v <= 0xBF) vibrato(ch);
  else if (v >= 0xD0 && v <= 0xDF) ch.pan = std::max(ch.pan - vy, 0);
  else if (v >= 0xE0 && v <= 0xEF) ch.pan = std::min(ch.pan + vy, 255);
  else if (v >= 0xF0) tone_portamento(ch);

  std::uint8_t y = lo(cell.param);
  switch (cell.effect) {
    // The floor of 1 keeps the period positive, however long the slide lasts.
    case FX_PORTA_UP: ch.period = std::max(ch.period - 4.0f * static_cast<float>(ch.porta_up), 1.0f); break;
    case FX_PORTA_DOWN: ch.period += 4.0f * static_cast<float>(ch.porta_down); break;
    case FX_TONE_PORTA: tone_portamento(ch); break;
    case FX_VIBRATO: vibrato(ch); break;
    case FX_TONE_PORTA_VOL:
      tone_portamento(ch);
      volume_slide(ch);
      break;
    case FX_VIBRATO_VOL:
      vibrato(ch);
      volume_slide(ch);
      break;
    case FX_TREMOLO: tremolo(ch); break;
    case FX_VOL_SLIDE: volume_slide(ch); break;
    case FX_EXTENDED:
      // At speed 6 a digit of 2 restarts the sample on ticks 2 and 4; the zero test guards the
      // modulo.
      if (hi(cell.param) == 0x9 && y != 0 && pl.tick % y == 0) retrigger(song, ch);
      if (hi(cell.param) == 0xC && pl.tick == y) ch.volume = 0;
      break;
    case FX_PAN_SLIDE:
      if (hi(ch.pan_slide) != 0) ch.pan = std::min(ch.pan + hi(ch.pan_slide), 255);
      else ch.pan = std::max(ch.pan - lo(ch.pan_slide), 0);
      break;
    case FX_RETRIG:
      if (ch.retrig != 0 && pl.tick % ch.retrig == 0) retrigger(song, ch);
      break;
    default: break;
  }
}

// Loop marks are row numbers within one pattern, so they must not survive a move to another order.
void reset_pattern_loops(SongPlayer& pl) {
  for (ChannelState& ch : pl.channels) {
    ch.pattern_loop_row = 0;
    ch.pattern_loop_count = 0;
  }
}

}  // namespace

// The sample index is checked against the current instrument on each call, because a cell can
// change the instrument without choosing a new sample. Null also covers a channel that has had no
// note yet.
const Sample* channel_sample(const Song& song, const ChannelState& ch) {
  const Instrument* inst = instrument_of(song, ch.instrument);
  if (!inst || !ch.sample || *ch.sample >= inst->samples.size()) return nullptr;
  return &inst->samples[*ch.sample];
}

// Higher notes have smaller periods. Note 48 without finetune gives 4608 in linear mode and 1712
// in Amiga mode, and period_frequency turns both into 8363 Hz.
float note_period(bool linear, std::int32_t note, std::int32_t finetune) {
  if (linear) return static_cast<float>(7680 - 64 * note - finetune / 2);
  return 1712.0f * std::exp2((-static_cast<float>(finetune) / 128.0f + 48.0f - static_cast<float>(note)) / 12.0f);
}

// In linear mode 768 units make an octave, 64 for each of 12 semitones. The Amiga branch divides
// by the period, so callers must pass one above zero.
double period_frequency(bool linear, float period) {
  double p = period;
  if (linear) return 8363.0 * std::exp2((4608.0 - p) / 768.0);
  return 14317456.0 / p;
}

// Interpolates between the two points around t: from (0, 64) to (10, 32), t = 5 gives 48. Two
// points at the same x would divide by zero, so the later one's value is used.
float envelope_value(const Envelope& env, std::uint16_t t) {
  const auto& pts = env.points;
  if (pts.empty()) return 64.0f;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const EnvelopePoint &a = pts[i], &b = pts[i + 1];
    if (a.x <= t && t <= b.x) {
      if (a.x == b.x) return static_cast<float>(b.y);
      float f = static_cast<float>(t - a.x) / static_cast<float>(b.x - a.x);
      return static_cast<float>(a.y) + (static_cast<float>(b.y) - static_cast<float>(a.y)) * f;
    }
  }
  return static_cast<float>(pts.back().y);
}

std::uint16_t envelope_advance(const Envelope& env, std::uint16_t pos, bool key_on) {
  const auto& pts = env.points;
  if (pts.empty()) return pos;
  // Sustain is tested before the step, so the position holds on that point until the key is
  // released.
  if (env.sustain && env.sustain_point < pts.size() && key_on && pos == pts[env.sustain_point].x) return pos;
  if (pos != 0xFFFF) ++pos;
  // The loop is tested after the step, so its end is replaced by its start: with a loop from 10 to
  // 20, position 19 is followed by 10. Requiring loop_end >= loop_start also proves the loop_start
  // index valid.
  if (env.looped && env.loop_end < pts.size() && env.loop_end >= env.loop_start && pos == pts[env.loop_end].x)
    pos = pts[env.loop_start].x;
  if (pos > pts.back().x) pos = pts.back().x;
  return pos;
}

// Skips order entries without a stored pattern and wraps at the end of the list. The step limit
// ends the search when no entry is playable; the result may then have no pattern, which pattern_at
// reports as null.
std::uint64_t find_playable_order(const Song& song, std::uint64_t from) {
  std::uint64_t pos = from;
  for (int step = 0; step < 300; ++step) {
    if (pos < song.orders.size()) {
      if (song.orders[pos] < song.patterns.size()) return pos;
      ++pos;
    } else {
      pos = song.restart < song.orders.size() ? song.restart : 0;
    }
  }
  return pos;
}

SongPlayer new_song_player(std::shared_ptr<const Song> song, float rate) {
  VT_CHECK(song != nullptr);
  SongPlayer pl;
  pl.channels.resize(song->channels);
  for (std::size_t i = 0; i < pl.channels.size(); ++i)
    pl.channels[i].pan = i < song->pans.size() ? song->pans[i] : 128;
  pl.order = find_playable_order(*song, 0);
  pl.rate = rate;
  pl.speed = song->speed;
  pl.bpm = song->bpm;
  // Moved last, because the lines above still read through song.
  pl.song = std::move(song);
  return pl;
}

// With a volume envelope the note sounds on and channel_gains fades it out; without one it falls
// silent at once.
void key_off(SongPlayer& pl, std::size_t c) {
  ChannelState& ch = pl.channels[c];
  ch.key_on = false;
  const Instrument* inst = instrument_of(*pl.song, ch.instrument);
  if (!inst || !inst->vol_env.enabled) ch.volume = 0;
}

// The order matters: the note picks the sample, the instrument number then restores that sample's
// defaults, and the volume column and effect come last so that they can override them.
void process_row(SongPlayer& pl, std::size_t c, const Cell& cell) {
  const Song& song = *pl.song;
  ChannelState& ch = pl.channels[c];
  bool porta = cell.volume >= 0xF0 || cell.effect == FX_TONE_PORTA || cell.effect == FX_TONE_PORTA_VOL;
  double start = 0.0;
  if (cell.effect == FX_OFFSET) {
    remember(ch.offset, cell.param);
    start = static_cast<double>(ch.offset) * 256.0;
  }
  if (cell.instrument != 0 && cell.instrument <= song.instruments.size()) ch.instrument = cell.instrument;

  if (cell.note == NOTE_KEY_OFF) {
    key_off(pl, c);
  } else if (cell.note >= 1 && cell.note <= 96) {
    const Instrument* inst = instrument_of(song, ch.instrument);
    // A slide needs a sounding note to start from; on a stopped channel the note starts normally
    // instead. Here only the target changes, and the sample keeps its position.
    if (porta && ch.playing) {
      std::int32_t rel = 0;
      if (inst) {
        std::uint64_t s = ch.sample.value_or(0);
        if (s < inst->samples.size()) rel = inst->samples[s].relative_note;
      }
      ch.target_period = note_period(song.linear, rel + cell.note - 1, ch.finetune);
    } else {
      std::uint64_t s = inst ? inst->keymap[cell.note - 1] : 0;
      if (inst && s < inst->samples.size()) {
        const Sample& smp = inst->samples[s];
        ch.sample = s;
        ch.note = smp.relative_note + cell.note - 1;
        ch.finetune = smp.finetune;
        // Setting the target as well leaves a later slide without a new note nothing to move
        // towards.
        ch.period = ch.target_period = note_period(song.linear, ch.note, ch.finetune);
        ch.pos = start;
        // An offset at or past the end of the sample stops the channel instead of starting the
        // note.
        if (start >= static_cast<double>(smp.data.size())) {
          ch.playing = false;
        } else {
          ch.backwards = false;
          ch.playing = true;
          ch.vib_pos = 0;
          ch.trem_pos = 0;
        }
      } else {
        ch.playing = false;
      }
    }
  }

  // An instrument number without a note also restores volume and pan and restarts the envelopes,
  // but does not restart the sample.
  if (cell.instrument != 0 && cell.note != NOTE_KEY_OFF) {
    if (const Sample* smp = channel_sample(song, ch)) {
      ch.volume = smp->volume;
      ch.pan = smp->panning;
    }
    ch.key_on = true;
    ch.fade_volume = 65536;
    ch.autovib_ticks = 0;
    ch.vol_env_pos = 0;
    ch.pan_env_pos = 0;
    ch.autovib_pos = 0;
  }

  volume_column_first_tick(ch, cell.volume);
  effect_first_tick(pl, c, cell);
}

// Must run exactly once per channel and tick, since it also advances the envelopes, the automatic
// vibrato and the fade. Pitch effects are added to the local p, so they do not build up in
// ch.period.
void channel_gains(SongPlayer& pl, std::size_t c, std::int32_t global_volume) {
  const Song& song = *pl.song;
  ChannelState& ch = pl.channels[c];
  float p = ch.period + ch.vibrato_offset;
  if (ch.cell.effect == FX_ARPEGGIO && ch.arpeggio != 0) {
    std::uint32_t phase = pl.tick % 3;
    // A parameter of 0x37 cycles through the note itself, 3 semitones up and 7 semitones up on
    // successive ticks.
    std::int32_t k = phase == 0 ? 0 : phase == 1 ? hi(ch.arpeggio) : lo(ch.arpeggio);
    if (song.linear) p -= 64.0f * static_cast<float>(k);
    else p = p / std::exp2(static_cast<float>(k) / 12.0f);
  }

  float env_vol = 64.0f, env_pan = 32.0f;
  if (const Instrument* inst = instrument_of(song, ch.instrument)) {
    if (inst->vib_depth != 0 && inst->vib_rate != 0) {
      std::uint32_t t = ch.autovib_ticks++;
      ch.autovib_pos = static_cast<std::uint8_t>(ch.autovib_pos + inst->vib_rate);
      float s = 1.0f;
      // The vibrato grows to full depth over vib_sweep ticks: with a sweep of 20, tick 5 has a
      // quarter of it.
      if (inst->vib_sweep != 0) {
        float q = static_cast<float>(t) / static_cast<float>(inst->vib_sweep);
        if (q < 1.0f) s = q;
      }
      p += static_cast<float>(inst->vib_depth) *
           std::sin(TWO_PI * static_cast<float>(ch.autovib_pos) / 256.0f) * 2.0f * s;
    }
    if (inst->vol_env.enabled) {
      env_vol = envelope_value(inst->vol_env, ch.vol_env_pos);
      ch.vol_env_pos = envelope_advance(inst->vol_env, ch.vol_env_pos, ch.key_on);
    }
    if (inst->pan_env.enabled) {
      env_pan = envelope_value(inst->pan_env, ch.pan_env_pos);
      ch.pan_env_pos = envelope_advance(inst->pan_env, ch.pan_env_pos, ch.key_on);
    }
    // Starts from 65536, so a fadeout of 1024 reaches silence 64 ticks after the key is released.
    if (!ch.key_on && inst->vol_env.enabled) ch.fade_volume = std::max(ch.fade_volume - inst->fadeout, 0);
  }

  p = std::max(p, 1.0f);
  ch.step = period_frequency(song.linear, p) / static_cast<double>(pl.rate);

  float pan = static_cast<float>(ch.pan);
  // The envelope moves the pan in proportion to its distance from the nearer edge, and 32 is
  // neutral: pan 192 with envelope value 48 becomes 192 + 64 * 0.5 = 224.
  float q = (pan + static_cast<float>(128 - std::abs(ch.pan - 128)) * (env_pan - 32.0f) / 32.0f) / 255.0f;
  q = std::clamp(q, 0.0f, 1.0f);
  std::int32_t v = std::clamp(ch.volume + ch.tremolo_offset, 0, 64);
  float a = static_cast<float>(ch.fade_volume) * (env_vol * static_cast<float>(v) / 64.0f / 64.0f) / 65536.0f *
            static_cast<float>(global_volume) / 64.0f;
  // Square roots keep the summed power of both sides equal to a * a at every pan position.
  if (ch.playing) ch.gain_target = {std::sqrt(1.0f - q) * a, std::sqrt(q) * a};
  else ch.gain_target = {0.0f, 0.0f};
}

void advance_row(SongPlayer& pl) {
  const Song& song = *pl.song;
  // Repeats are served first; a stored loop or jump request waits until they are over.
  if (pl.delay_rows != 0) {
    --pl.delay_rows;
    pl.in_delay = true;
    return;
  }
  pl.in_delay = false;
  if (pl.loop_row) {
    pl.row = *pl.loop_row;
    pl.loop_row.reset();
    return;
  }
  if (pl.jump_order || pl.break_row) {
    pl.order = pl.jump_order.value_or(pl.order + 1);
    pl.row = pl.break_row.value_or(0);
    pl.jump_order.reset();
    pl.break_row.reset();
    reset_pattern_loops(pl);
  } else if (++pl.row >= rows_at(song, pl.order)) {
    pl.row = 0;
    ++pl.order;
    reset_pattern_loops(pl);
  }
  if (pl.order >= song.orders.size()) pl.order = song.restart < song.orders.size() ? song.restart : 0;
  pl.order = find_playable_order(song, pl.order);
  // The new pattern can be shorter than the requested row: a break to row 40 of a 32-row pattern
  // starts at row 0.
  if (pl.row >= rows_at(song, pl.order)) pl.row = 0;
}

void play_tick(SongPlayer& pl) {
  const Song& song = *pl.song;
  if (pl.tick != 0) {
    for (std::size_t c = 0; c < pl.channels.size(); ++c) {
      ChannelState& ch = pl.channels[c];
      if (ch.delayed) {
        // The stored cell is processed in full on its own tick. If the digit is not below the
        // speed, that tick never comes and the next row discards the note.
        if (pl.tick == lo(ch.delayed_cell.param)) {
          ch.delayed = false;
          process_row(pl, c, ch.delayed_cell);
        }
      } else {
        tick_effects(pl, c);
      }
    }
  } else if (!pl.in_delay) {
    const Pattern* pat = pattern_at(song, pl.order);
    for (std::size_t c = 0; c < pl.channels.size(); ++c) {
      ChannelState& ch = pl.channels[c];
      ch.cell = pat ? pat->cells[std::min(pl.row, pat->rows - 1) * song.channels + c] : Cell{};
      // Cleared on each new row, so pitch and volume return to their base once vibrato or tremolo
      // ends.
      ch.vibrato_offset = 0.0f;
      ch.tremolo_offset = 0;
      if (ch.cell.effect == FX_EXTENDED && ch.cell.param >= 0xD1 && ch.cell.param <= 0xDF) {
        ch.delayed = true;
        ch.delayed_cell = ch.cell;
      } else {
        ch.delayed = false;
        process_row(pl, c, ch.cell);
      }
    }
  }
  // Comes after the effects so that this tick's changes are heard at once, and before advance_row
  // moves the position.
  for (std::size_t c = 0; c < pl.channels.size(); ++c) channel_gains(pl, c, pl.global_volume);
  if (++pl.tick >= pl.speed) {
    pl.tick = 0;
    advance_row(pl);
  }
  // A tick lasts 2.5 / bpm seconds, which is 960 frames at tempo 125 and rate 48000. Adding keeps
  // the fraction left over from the last chunk.
  pl.tick_left += pl.rate * 2.5f / static_cast<float>(std::max<std::uint32_t>(pl.bpm, 1));
}

}  // namespace vt
