#pragma once
// The main thread's audio state: which song the game asked for last, the mixer
// once the output is open, and the volume settings. Every request of the game
// (music, sound effects) goes through here; mixing happens in mix_audio.
#include <cstdint>
#include <optional>
#include <span>

#include "xm/mixer.h"

namespace vt {

inline constexpr std::size_t MAX_VOICES = 24;

struct AudioState {
  std::optional<std::uint64_t> requested;  // SONGS index of the latest play_music
  std::optional<Mixer> mixer;              // created once by start_mixer
  float music_volume = 0.6f;
  float sfx_volume = 0.7f;
  bool muted = false;  // silences the output and refuses new effects
};

AudioState init_audio_state();

// The main thread's cell (a fresh value on first use in any thread).
AudioState& audio_state();

// Loads the songs and synthesises every effect at `rate` (output frames per
// second, any positive rate). Stops the program when a built-in module is broken.
Mixer new_mixer(float rate);

// Starts song `song` (clamped to the last one) on the mixer and fades every song
// already playing out over `fade` seconds. The new song fades in over the same
// time, unless nothing was playing or fade <= 0: then it starts at full volume.
void start_song(Mixer& mixer, std::uint64_t song, float fade);

// Creates the mixer at the output's rate, once; a song asked for before starts
// at full volume. The rate is used as it is (never clamped), so the mixer renders
// at exactly the rate the device plays and pitch and tempo stay right.
void start_mixer(AudioState& state, float rate);
void start_mixer(float rate);

// Asks for a song with a cross-fade time in seconds; asking for the song asked for
// last changes nothing. Without a mixer the request is only recorded.
void play_music(AudioState& state, std::uint64_t song, float fade);
void play_music(std::uint64_t song, float fade);

std::optional<std::uint64_t> requested_music();

// Starts effect `id` at a linear gain and a pan from -1 (left) to 1 (right), with
// equal-power panning. Dropped when muted, without a mixer, for an unknown id or
// while MAX_VOICES effects sound.
void play_sfx(AudioState& state, std::uint64_t id, float volume, float pan);
void play_sfx(std::uint64_t id, float volume, float pan);

// Copies the sound settings into the cell.
void set_audio_levels(float music_volume, float sfx_volume, bool muted);

// Renders n frames with the cell's volumes; the mixer's `out` (2 n values), or
// none without a mixer.
std::optional<std::span<const float>> render_audio(AudioState& state, std::uint64_t n);
std::optional<std::span<const float>> render_audio(std::uint64_t n);

}  // namespace vt
