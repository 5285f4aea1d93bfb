// The built-in music through the game's own loader, player and mixer: every row
// of the song table has its module, the module matches the row, and a minute of
// it neither drives the mix into the soft clip nor falls silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "song_files.h"
#include "xm/loader.h"
#include "xm/mixer.h"
#include "xm/player.h"
#include "xm/songs.h"

namespace vt {
namespace {

const char* category_name(MusicCategory c) {
  static const char* const NAMES[] = {"title",        "build",        "battle",      "assault",
                                      "boss_paladin", "boss_warden",  "mood_torture", "mood_temple",
                                      "victory",      "defeat",       "surface",     "surface_battle"};
  return NAMES[static_cast<int>(c)];
}

TEST(XmSongsRender, EveryRowHasItsModule) {
  ASSERT_EQ(SONGS.size(), test::SONG_FILES.size());
  for (std::size_t i = 0; i < SONGS.size(); ++i) {
    const auto& file = test::SONG_FILES[i];
    SCOPED_TRACE(std::string(file.name));
    EXPECT_EQ(SONGS[i].name, file.name);
    EXPECT_EQ(category_name(SONGS[i].category), file.category);
    EXPECT_EQ(song_asset_path(SONGS[i].name), test::song_asset_path(file.name));
    auto song = load_module(song_module(i));
    ASSERT_TRUE(song.has_value()) << song.error();
    EXPECT_EQ(song->channels, SONGS[i].channels);
    EXPECT_TRUE(song->linear);
    EXPECT_EQ(song->speed, 6u);
    EXPECT_EQ(song->restart, 1u);
    EXPECT_GE(song->orders.size(), 2u);
  }
}

// At full music volume, a minute of each song stays below the soft-clip threshold
// (so the clip never colours it) and is never quiet (-60 dB) for more than 2 s.
TEST(XmSongsRender, MinuteStaysClearOfClipAndSilence) {
  constexpr float kRate = 24000.0f;
  constexpr std::uint64_t kBlock = 240;  // 10 ms
  for (std::size_t i = 0; i < SONGS.size(); ++i) {
    SCOPED_TRACE(std::string(SONGS[i].name));
    auto song = load_module(song_module(i));
    ASSERT_TRUE(song.has_value()) << song.error();
    SongPlayer player = new_song_player(std::make_shared<const Song>(std::move(*song)), kRate);
    std::vector<float> out(2 * kBlock);
    float peak = 0.0f;
    int quiet = 0, longest_quiet = 0;
    for (int b = 0; b < 6000; ++b) {
      std::fill(out.begin(), out.end(), 0.0f);
      render_player(player, out, MUSIC_GAIN);
      float block_peak = 0.0f;
      for (float x : out) block_peak = std::max(block_peak, std::fabs(x));
      peak = std::max(peak, block_peak);
      quiet = block_peak < 0.001f ? quiet + 1 : 0;
      longest_quiet = std::max(longest_quiet, quiet);
    }
    EXPECT_LT(peak, CLIP_THRESHOLD);
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(longest_quiet, 200) << "silent for more than 2 s";
  }
}

}  // namespace
}  // namespace vt
