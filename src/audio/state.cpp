/*
 * Keeps the song request, the volumes and the mixer in one value per thread and turns the game's
 * calls into players and voices on that mixer. A song request may come before the mixer exists: it
 * is stored, and start_mixer picks it up, while an effect asked for that early is lost. The
 * overloads without a state argument work on the calling thread's own value, so a call from
 * another thread would not reach the main thread's mixer.
 */
#include "audio/state.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/synth.h"
#include "base/check.h"
#include "platform/os.h"
#include "xm/songs.h"

namespace vt {
namespace {

thread_local AudioState AUDIO_STATE = init_audio_state();

}  // namespace

AudioState init_audio_state() { return AudioState{}; }

AudioState& audio_state() { return AUDIO_STATE; }

Mixer new_mixer(float rate) {
  VT_CHECK(rate > 0.0f && std::isfinite(rate));
  Mixer mixer;
  mixer.rate = rate;
  auto songs = load_songs();
  if (!songs) os::stderr_line("Vellorinthas: built-in music: " + songs.error());
  VT_CHECK(songs.has_value());
  mixer.songs = std::move(*songs);
  mixer.effects.reserve(SOUND_COUNT);
  for (SoundId id = 0; id < SOUND_COUNT; ++id)
    mixer.effects.push_back(std::make_shared<const std::vector<float>>(synth_effect(id, rate)));
  return mixer;
}

void start_song(Mixer& mixer, std::uint64_t song, float fade) {
  if (mixer.songs.empty()) return;
  // The floor of 0.01 keeps a fade of 0 from dividing by zero: it gives a rate of 100 per second,
  // and 2 s gives 0.5.
  const float r = 1.0f / std::max(fade, 0.01f);
  // Read before the new player is added, or the list would never count as empty.
  const bool was_silent = mixer.players.empty();
  for (SongPlayer& p : mixer.players) {
    p.target = 0.0f;
    p.fade_rate = r;
  }
  const std::uint64_t index = std::min<std::uint64_t>(song, mixer.songs.size() - 1);
  SongPlayer player = new_song_player(mixer.songs[index], mixer.rate);
  player.volume = (fade <= 0.0f || was_silent) ? 1.0f : 0.0f;
  player.target = 1.0f;
  player.fade_rate = r;
  mixer.players.push_back(std::move(player));
}

void start_mixer(AudioState& state, float rate) {
  if (state.mixer) return;
  Mixer mixer = new_mixer(rate);
  if (state.requested) start_song(mixer, *state.requested, 0.0f);
  state.mixer = std::move(mixer);
}

void start_mixer(float rate) { start_mixer(AUDIO_STATE, rate); }

void play_music(AudioState& state, std::uint64_t song, float fade) {
  // An empty request equals no index, so the first call always gets through.
  if (state.requested == song) return;
  state.requested = song;
  if (state.mixer) start_song(*state.mixer, song, fade);
}

void play_music(std::uint64_t song, float fade) { play_music(AUDIO_STATE, song, fade); }

std::optional<std::uint64_t> requested_music() { return AUDIO_STATE.requested; }

void play_sfx(AudioState& state, std::uint64_t id, float volume, float pan) {
  if (state.muted || !state.mixer) return;
  Mixer& mixer = *state.mixer;
  if (id >= mixer.effects.size() || mixer.voices.size() >= MAX_VOICES) return;
  // Maps the pan to 0..1; the centre gives 0.5 and both gains sqrt(0.5), about 0.707, whose
  // squares add up to 1.
  const float p = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) / 2.0f;
  mixer.voices.push_back(Voice{mixer.effects[id], 0, std::sqrt(1.0f - p) * volume, std::sqrt(p) * volume});
}

void play_sfx(std::uint64_t id, float volume, float pan) { play_sfx(AUDIO_STATE, id, volume, pan); }

void set_audio_levels(float music_volume, float sfx_volume, bool muted) {
  AUDIO_STATE.music_volume = music_volume;
  AUDIO_STATE.sfx_volume = sfx_volume;
  AUDIO_STATE.muted = muted;
}

std::optional<std::span<const float>> render_audio(AudioState& state, std::uint64_t n) {
  if (!state.mixer) return std::nullopt;
  mix_audio(*state.mixer, n, state.music_volume, state.sfx_volume, state.muted);
  // A view of the mixer's own buffer, so use it up before the next render.
  return std::span<const float>(state.mixer->out);
}

std::optional<std::span<const float>> render_audio(std::uint64_t n) { return render_audio(AUDIO_STATE, n); }

}  // namespace vt
