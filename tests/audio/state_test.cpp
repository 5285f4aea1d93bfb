#include "audio/state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "audio/synth.h"
#include "xm/songs.h"

namespace vt {
namespace {

// A mixer with `count` small songs (one empty pattern each) and short effects, so
// the tests need neither the built-in modules nor the synthesiser.
Mixer small_mixer(std::size_t count = 10) {
  Mixer m;
  m.rate = 48000.0f;
  for (std::size_t i = 0; i < count; ++i) {
    Song s;
    s.orders = {0};
    s.patterns.push_back(Pattern{std::vector<Cell>(4), 4});
    s.pans = {128};
    m.songs.push_back(std::make_shared<const Song>(std::move(s)));
  }
  for (std::size_t i = 0; i < SOUND_COUNT; ++i)
    m.effects.push_back(std::make_shared<const std::vector<float>>(100, 0.5f));
  return m;
}

AudioState with_mixer(Mixer m = small_mixer()) {
  AudioState s;
  s.mixer = std::move(m);
  return s;
}

bool plays(const Mixer& m, const SongPlayer& p, std::size_t song) { return p.song == m.songs[song]; }

TEST(AudioState, StartsSilentWithDefaultLevels) {
  AudioState s = init_audio_state();
  EXPECT_FALSE(s.requested);
  EXPECT_FALSE(s.mixer);
  EXPECT_FLOAT_EQ(s.music_volume, 0.6f);
  EXPECT_FLOAT_EQ(s.sfx_volume, 0.7f);
  EXPECT_FALSE(s.muted);
}

TEST(AudioState, SameSongTwiceChangesNothing) {
  AudioState s = with_mixer();
  play_music(s, 5, 2.5f);
  play_music(s, 5, 2.5f);
  ASSERT_EQ(s.mixer->players.size(), 1u);
  EXPECT_FLOAT_EQ(s.mixer->players[0].target, 1.0f);
  EXPECT_EQ(s.requested, 5u);
}

TEST(AudioState, ReturningToASongStartsItAfresh) {
  AudioState s = with_mixer();
  play_music(s, 5, 2.5f);
  play_music(s, 7, 2.5f);
  play_music(s, 5, 2.5f);
  const Mixer& m = *s.mixer;
  ASSERT_EQ(m.players.size(), 3u);
  EXPECT_TRUE(plays(m, m.players[0], 5));
  EXPECT_FLOAT_EQ(m.players[0].target, 0.0f);  // still fading out
  EXPECT_TRUE(plays(m, m.players[1], 7));
  EXPECT_FLOAT_EQ(m.players[1].target, 0.0f);
  EXPECT_TRUE(plays(m, m.players[2], 5));
  EXPECT_FLOAT_EQ(m.players[2].volume, 0.0f);  // fades in from the beginning
  EXPECT_FLOAT_EQ(m.players[2].target, 1.0f);
  EXPECT_EQ(m.players[2].row, 0u);
  EXPECT_EQ(m.players[2].tick, 0u);
}

TEST(AudioState, RequestBeforeTheMixerStartsAtFullVolume) {
  AudioState s;
  play_music(s, 3, 1.0f);
  EXPECT_EQ(s.requested, 3u);
  EXPECT_FALSE(s.mixer);
  start_mixer(s, 48000.0f);
  ASSERT_TRUE(s.mixer);
  ASSERT_EQ(s.mixer->players.size(), 1u);
  EXPECT_TRUE(plays(*s.mixer, s.mixer->players[0], 3));
  EXPECT_FLOAT_EQ(s.mixer->players[0].volume, 1.0f);
  EXPECT_EQ(s.mixer->songs.size(), SONG_COUNT);
  ASSERT_EQ(s.mixer->effects.size(), SOUND_COUNT);
  EXPECT_EQ(*s.mixer->effects[12], synth_effect(12, 48000.0f));
}

TEST(AudioState, MixerRendersAtTheDeviceRateAsGiven) {
  // The device plays at its own rate; rendering at any other would shift pitch and
  // tempo, so even unusual rates are used as they are.
  for (float rate : {4000.0f, 200000.0f}) {
    AudioState s;
    play_music(s, 0, 0.0f);
    start_mixer(s, rate);
    ASSERT_TRUE(s.mixer);
    EXPECT_FLOAT_EQ(s.mixer->rate, rate);
    EXPECT_FLOAT_EQ(s.mixer->players[0].rate, rate);
    EXPECT_EQ(s.mixer->effects[27]->size(), static_cast<std::size_t>(0.02f * rate));
    start_mixer(s, 48000.0f);  // once created, the mixer stays
    EXPECT_FLOAT_EQ(s.mixer->rate, rate);
    EXPECT_EQ(s.mixer->players.size(), 1u);
  }
}

TEST(AudioState, TempoFollowsTheRenderRate) {
  // One second of music moves a song just as far whatever rate it renders at.
  auto rows_after_one_second = [](float rate) {
    Mixer m = small_mixer(1);
    m.rate = rate;
    Song s = *m.songs[0];
    s.patterns[0] = Pattern{std::vector<Cell>(64), 64};
    m.songs[0] = std::make_shared<const Song>(std::move(s));
    start_song(m, 0, 0.0f);
    mix_audio(m, static_cast<std::uint64_t>(rate), 1.0f, 1.0f, false);
    return m.players[0].row;
  };
  const std::uint64_t at48k = rows_after_one_second(48000.0f);
  EXPECT_EQ(at48k, 8u);  // 125 bpm, speed 6: a row every 0.12 s
  EXPECT_EQ(rows_after_one_second(4000.0f), at48k);
  EXPECT_EQ(rows_after_one_second(250000.0f), at48k);
}

TEST(AudioState, StartSongFades) {
  Mixer m = small_mixer();
  start_song(m, 2, 4.0f);  // nothing playing: full volume at once
  ASSERT_EQ(m.players.size(), 1u);
  EXPECT_FLOAT_EQ(m.players[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(m.players[0].fade_rate, 0.25f);

  start_song(m, 3, 0.005f);  // a fade below 0.01 s still takes 0.01 s
  EXPECT_FLOAT_EQ(m.players[0].target, 0.0f);
  EXPECT_FLOAT_EQ(m.players[0].fade_rate, 100.0f);
  EXPECT_FLOAT_EQ(m.players[1].volume, 0.0f);
  EXPECT_FLOAT_EQ(m.players[1].fade_rate, 100.0f);

  start_song(m, 4, 0.0f);  // no fade: the new song is there at once
  EXPECT_FLOAT_EQ(m.players[2].volume, 1.0f);

  start_song(m, 1000, 1.0f);  // past the table: the last song
  EXPECT_TRUE(plays(m, m.players[3], 9));
}

TEST(AudioState, CrossFadeHandsOver) {
  Mixer m = small_mixer();
  start_song(m, 0, 2.5f);
  start_song(m, 1, 2.5f);
  mix_audio(m, 2400, 1.0f, 1.0f, false);  // 0.05 s moves each volume by 0.02
  ASSERT_EQ(m.players.size(), 2u);
  EXPECT_FLOAT_EQ(m.players[0].volume, 0.98f);
  EXPECT_FLOAT_EQ(m.players[1].volume, 0.02f);
  for (int i = 0; i < 60 && m.players.size() > 1; ++i) mix_audio(m, 2400, 1.0f, 1.0f, false);
  ASSERT_EQ(m.players.size(), 1u);
  EXPECT_TRUE(plays(m, m.players[0], 1));
  EXPECT_NEAR(m.players[0].volume, 1.0f, 1e-5f);
}

TEST(AudioState, SfxGainsPanWithEqualPower) {
  struct Case {
    float volume, pan, left, right;
  };
  const float h = std::sqrt(0.5f);
  for (const Case& c : {Case{1.0f, -1.0f, 1.0f, 0.0f}, Case{0.8f, 1.0f, 0.0f, 0.8f}, Case{0.8f, 3.0f, 0.0f, 0.8f},
                        Case{1.0f, 0.0f, h, h}, Case{2.0f, 0.0f, 2.0f * h, 2.0f * h},
                        Case{1.0f, 0.5f, std::sqrt(0.25f), std::sqrt(0.75f)}}) {
    AudioState s = with_mixer();
    play_sfx(s, 4, c.volume, c.pan);
    ASSERT_EQ(s.mixer->voices.size(), 1u);
    const Voice& v = s.mixer->voices[0];
    EXPECT_FLOAT_EQ(v.left, c.left) << c.volume << " " << c.pan;
    EXPECT_FLOAT_EQ(v.right, c.right) << c.volume << " " << c.pan;
    EXPECT_EQ(v.pos, 0u);
    EXPECT_EQ(v.effect, s.mixer->effects[4]);  // shared, not copied
  }
}

TEST(AudioState, SfxRefusals) {
  AudioState s = with_mixer();
  for (int i = 0; i < 30; ++i) play_sfx(s, 1, 1.0f, 0.0f);
  EXPECT_EQ(s.mixer->voices.size(), MAX_VOICES);

  AudioState unknown = with_mixer();
  play_sfx(unknown, SOUND_COUNT, 1.0f, 0.0f);
  EXPECT_TRUE(unknown.mixer->voices.empty());

  AudioState muted = with_mixer();
  muted.muted = true;
  play_sfx(muted, 1, 1.0f, 0.0f);
  EXPECT_TRUE(muted.mixer->voices.empty());

  AudioState silent;  // no mixer: no output was opened
  play_sfx(silent, 1, 1.0f, 0.0f);
  play_music(silent, 4, 1.0f);
  EXPECT_FALSE(silent.mixer);
  EXPECT_EQ(silent.requested, 4u);
}

TEST(AudioState, CellWrappersWorkOnTheThreadsState) {
  audio_state() = init_audio_state();
  set_audio_levels(0.3f, 0.4f, false);
  play_music(8, 1.0f);
  EXPECT_EQ(requested_music(), 8u);
  EXPECT_FALSE(render_audio(16));
  audio_state().mixer = small_mixer();
  play_sfx(0, 1.0f, -1.0f);
  auto out = render_audio(16);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->size(), 32u);
  EXPECT_FLOAT_EQ((*out)[0], 0.4f * EFFECTS_GAIN * 0.5f);  // effects volume x gain x sample
  EXPECT_FLOAT_EQ((*out)[1], 0.0f);
  audio_state() = init_audio_state();
}

}  // namespace
}  // namespace vt
