#pragma once
// The song player: plays one Song the way a tracker does. Time runs in ticks,
// `speed` ticks make a row; at the first tick of a row each channel reads its cell,
// the other ticks run the row's effects. After each tick every channel's resampling
// step and stereo gains are set; the mixer renders the frames up to the next tick.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "xm/loader.h"

namespace vt {

struct ChannelState {
  std::optional<std::uint64_t> sample;  // index into the instrument's samples
  std::uint64_t instrument = 0;         // 1-based, 0 = none
  double pos = 0.0;                     // position in the sample, with fraction
  std::uint64_t pattern_loop_row = 0;
  double step = 0.0;  // sample positions per output frame
  std::int32_t note = 0;
  std::int32_t finetune = 0;
  float period = 0.0f;
  float target_period = 0.0f;
  std::int32_t volume = 0;  // 0..64
  std::int32_t pan = 128;   // 0 left .. 255 right
  std::int32_t fade_volume = 65536;
  std::uint32_t autovib_ticks = 0;
  float vibrato_offset = 0.0f;
  std::int32_t tremolo_offset = 0;
  std::array<float, 2> gain_target{};
  std::array<float, 2> gain{};
  bool delayed = false;
  Cell delayed_cell;
  std::uint16_t vol_env_pos = 0;
  std::uint16_t pan_env_pos = 0;
  bool backwards = false;
  bool playing = false;
  bool key_on = false;
  Cell cell;
  std::uint8_t arpeggio = 0;
  std::uint8_t porta_up = 0, porta_down = 0;
  std::uint8_t fine_up = 0, fine_down = 0;
  std::uint8_t xfine_up = 0, xfine_down = 0;
  std::uint8_t porta_speed = 0;
  std::uint8_t vib_speed = 0, vib_depth = 0, vib_pos = 0;
  std::uint8_t trem_speed = 0, trem_depth = 0, trem_pos = 0;
  std::uint8_t vol_slide = 0;
  std::uint8_t pan_slide = 0;
  std::uint8_t offset = 0;
  std::uint8_t retrig = 0;
  std::uint8_t pattern_loop_count = 0;
  std::uint8_t autovib_pos = 0;
};

struct SongPlayer {
  std::optional<std::uint64_t> jump_order;
  std::optional<std::uint64_t> break_row;
  std::optional<std::uint64_t> loop_row;
  std::vector<ChannelState> channels;
  std::shared_ptr<const Song> song;
  std::uint64_t row = 0;
  std::uint64_t order = 0;
  float rate = 48000.0f;  // output frames per second
  std::uint32_t speed = 6;
  std::uint32_t bpm = 125;
  std::uint32_t tick = 0;
  std::uint32_t delay_rows = 0;
  std::int32_t global_volume = 64;
  float tick_left = 0.0f;  // output frames left in the current tick
  bool in_delay = false;
  std::uint8_t global_slide = 0;
  float volume = 1.0f;  // fade gain of the whole song
  float target = 1.0f;
  float fade_rate = 100.0f;  // volume change per second
};

// The first order position from `from` on that names an existing pattern, wrapping
// to the song's restart position (or 0) past the end; gives up after 300 steps and
// returns where it stands.
std::uint64_t find_playable_order(const Song& song, std::uint64_t from);

// A player at the song's first playable order, row 0, tick 0, full volume, rendering
// at `rate` frames per second (any positive rate: pitch and tempo follow it).
SongPlayer new_song_player(std::shared_ptr<const Song> song, float rate);

void play_tick(SongPlayer& player);
void process_row(SongPlayer& player, std::size_t channel, const Cell& cell);
void key_off(SongPlayer& player, std::size_t channel);
void advance_row(SongPlayer& player);
void channel_gains(SongPlayer& player, std::size_t channel, std::int32_t global_volume);

// The sample a channel plays, or none when its instrument or sample index is invalid.
const Sample* channel_sample(const Song& song, const ChannelState& ch);

// Period of note index `note` (sample's relative note + row note - 1) with a finetune.
float note_period(bool linear, std::int32_t note, std::int32_t finetune);
// Playback frequency in Hz for a period.
double period_frequency(bool linear, float period);

// Value 0..64 of an envelope at tick position `t`.
float envelope_value(const Envelope& env, std::uint16_t t);
// Moves an envelope position on by one tick, holding at the sustain point while the
// key is on and jumping back at the loop end.
std::uint16_t envelope_advance(const Envelope& env, std::uint16_t pos, bool key_on);

}  // namespace vt
