/*
 * Adds the songs and sound effects of one block into a single stereo buffer, then limits its
 * peaks. mix_audio fades each player, has render_player cut the block into chunks that end where a
 * tick ends, and mixes the voices on top. play_tick sets each channel's step and gain targets
 * before a chunk; mix_channel follows them while it moves the position and current gains. Mixing
 * only adds, so the buffer is zeroed first and clipped last.
 */
#include "xm/mixer.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"

namespace vt {
namespace {

// Changes the volume by fade_rate per second: at rate 48000, a fade_rate of 2 over 480 frames
// moves it by 0.02. The min and max land it exactly on the target.
void fade_player(SongPlayer& pl, std::uint64_t n, float rate) {
  float d = pl.fade_rate * static_cast<float>(n) / rate;
  if (pl.volume < pl.target) pl.volume = std::min(pl.volume + d, pl.target);
  else if (pl.volume > pl.target) pl.volume = std::max(pl.volume - d, pl.target);
}

void mix_voices(std::vector<Voice>& voices, std::span<float> out, float effects_volume) {
  std::uint64_t n = out.size() / 2;
  float vol = effects_volume * EFFECTS_GAIN;
  for (Voice& v : voices) {
    if (!v.effect) continue;
    const std::vector<float>& buf = *v.effect;
    // The test keeps the unsigned subtraction from wrapping when pos is already past the end.
    std::uint64_t left = buf.size() > v.pos ? buf.size() - v.pos : 0;
    std::uint64_t c = std::min(n, left);
    const float* src = buf.data() + v.pos;
    for (std::uint64_t k = 0; k < c; ++k) {
      float s = vol * src[k];
      out[2 * k] += v.left * s;
      out[2 * k + 1] += v.right * s;
    }
    v.pos += c;
  }
  std::erase_if(voices, [](const Voice& v) { return !v.effect || v.pos >= v.effect->size(); });
}

}  // namespace

float soft_clip(float x) {
  if (std::isnan(x)) return 0.0f;
  float ax = std::fabs(x);
  if (ax < CLIP_THRESHOLD) return x;
  // The curve leaves the straight part with slope 1, so there is no kink at the threshold; an
  // input of 1.0 gives about 0.952.
  float y = CLIP_THRESHOLD + CLIP_RANGE * std::tanh((ax - CLIP_THRESHOLD) / CLIP_RANGE);
  return x < 0.0f ? -y : y;
}

void mix_channel(const Song& song, ChannelState& ch, std::span<float> out, std::uint64_t first,
                 std::uint64_t m, float g) {
  // A silent channel that is still playing must go on, or its sample position would stand still.
  if (std::fabs(ch.gain[0]) < SILENT_GAIN && std::fabs(ch.gain[1]) < SILENT_GAIN && !ch.playing) return;
  const Sample* smp = channel_sample(song, ch);
  if (!smp) return;
  if (smp->data.empty()) {
    ch.playing = false;
    return;
  }
  const float* data = smp->data.data();
  const std::uint64_t len = smp->data.size();
  // A loop that is empty or runs past the data counts as no loop, which keeps loop_len above zero
  // for the division below.
  const bool loops = smp->loop_kind != 0 && smp->loop_len > 0 && smp->loop_start + smp->loop_len <= len;
  const std::uint64_t loop_end_index = smp->loop_start + smp->loop_len;
  const double loop_start = static_cast<double>(smp->loop_start);
  const double loop_len = static_cast<double>(smp->loop_len);
  const double loop_end = static_cast<double>(loop_end_index);
  const double length = static_cast<double>(len);

  // Gains never jump: they slide to the tick's targets over the first frames of the
  // chunk, so note starts, stops and volume changes do not click.
  const std::uint64_t ramp = std::min(m, MAX_GAIN_RAMP);
  const float d0 = (ch.gain_target[0] - ch.gain[0]) / static_cast<float>(ramp);
  const float d1 = (ch.gain_target[1] - ch.gain[1]) / static_cast<float>(ramp);
  float* o = out.data() + 2 * first;
  for (std::uint64_t k = 0; k < m; ++k) {
    if (k < ramp) {
      if (k + 1 == ramp) {
        ch.gain = ch.gain_target;
      } else {
        ch.gain[0] += d0;
        ch.gain[1] += d1;
      }
    }
    // Tested after the ramp, so a stopped channel's gains still reach their targets.
    if (!ch.playing) continue;
    std::uint64_t i = sat_cast<std::uint64_t>(ch.pos);
    float fr = static_cast<float>(ch.pos - static_cast<double>(i));
    float a = data[std::min(i, len - 1)];
    std::uint64_t next = (loops && i + 1 >= loop_end_index) ? smp->loop_start : std::min(i + 1, len - 1);
    float b = data[next];
    float v = (a + (b - a) * fr) * g;
    o[2 * k] += ch.gain[0] * v;
    o[2 * k + 1] += ch.gain[1] * v;

    if (ch.backwards) {
      ch.pos -= ch.step;
      if (ch.pos < loop_start) {
        ch.pos = 2.0 * loop_start - ch.pos;
        ch.backwards = false;
      }
    } else if (loops && smp->loop_kind == 1) {
      ch.pos += ch.step;
      // Removes as many whole loops as needed, since a step can exceed the loop: with a loop from
      // 10 to 14, position 23 loses 3 * 4 and becomes 11.
      if (ch.pos >= loop_end) ch.pos -= (std::floor((ch.pos - loop_end) / loop_len) + 1.0) * loop_len;
    } else if (loops && smp->loop_kind == 2) {
      ch.pos += ch.step;
      if (ch.pos >= loop_end) {
        // Reflects at the loop end: with an end of 14, position 14.5 becomes 12.5. The max stops a
        // large step from landing before the loop.
        ch.pos = std::max(2.0 * loop_end - ch.pos - 1.0, loop_start);
        ch.backwards = true;
      }
    } else {
      ch.pos += ch.step;
      if (ch.pos >= length) ch.playing = false;
    }
  }
}

void render_player(SongPlayer& pl, std::span<float> out, float g) {
  const std::uint64_t n = out.size() / 2;
  std::uint64_t done = 0;
  while (done < n) {
    if (pl.tick_left <= 0.0f) play_tick(pl);
    // Chunks end at tick boundaries, so the per-frame loop never looks at effects.
    std::uint64_t m = std::min(sat_cast<std::uint64_t>(std::ceil(pl.tick_left)), n - done);
    if (m == 0) m = 1;
    for (ChannelState& ch : pl.channels) mix_channel(*pl.song, ch, out, done, m, g);
    // Chunks round up, so this can end just below zero; play_tick adds to the remainder, which
    // keeps the tempo exact on average.
    pl.tick_left -= static_cast<float>(m);
    done += m;
  }
}

void mix_audio(Mixer& mixer, std::uint64_t n, float music_volume, float effects_volume, bool muted) {
  mixer.out.assign(2 * n, 0.0f);
  std::span<float> out(mixer.out);
  for (SongPlayer& pl : mixer.players) {
    fade_player(pl, n, mixer.rate);
    // A player at volume zero runs no ticks, so its song stands still until it fades up.
    if (!(pl.volume > 0.0f)) continue;
    render_player(pl, out, pl.volume * music_volume * MUSIC_GAIN);
  }
  // The target is checked too, so a player about to fade in from zero is kept.
  std::erase_if(mixer.players, [](const SongPlayer& p) { return p.volume <= 0.0f && p.target <= 0.0f; });
  mix_voices(mixer.voices, out, effects_volume);
  if (muted) {
    std::fill(mixer.out.begin(), mixer.out.end(), 0.0f);
  } else {
    for (float& x : mixer.out) x = soft_clip(x);
  }
}

}  // namespace vt
