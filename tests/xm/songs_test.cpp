/*
 * Pins down fixed facts of the song table, then loads the embedded modules both through load_songs
 * and one by one through load_module, and last mixes an empty song to see that it adds no sound.
 */
#include "xm/songs.h"

#include <gtest/gtest.h>

#include <set>

#include "xm/loader.h"
#include "xm/mixer.h"

namespace vt {
namespace {

TEST(XmSongs, TableRowsAndFileNames) {
  ASSERT_EQ(SONGS.size(), 47u);
  // A set drops repeats, so 47 entries left means that no two rows share a name.
  std::set<std::string_view> names;
  for (const SongEntry& e : SONGS) names.insert(e.name);
  EXPECT_EQ(names.size(), 47u);
  EXPECT_EQ(SONGS[0].name, "title");
  EXPECT_EQ(SONGS[36].name, "battle2");
  EXPECT_EQ(SONGS[36].category, MusicCategory::assault);
  EXPECT_EQ(SONGS[34].channels, 10);
  EXPECT_EQ(SONGS[35].channels, 8);
  EXPECT_EQ(SONGS[46].category, MusicCategory::defeat);
  EXPECT_EQ(song_asset_path("surface_battle1"), "music/surface_battle1.xm");
  EXPECT_EQ(song_asset_path("Old Bones"), "music/old_bones.xm");
  // Index 47 is one past the last row, and must give empty bytes.
  EXPECT_TRUE(song_module(47).empty());
}

// Whatever modules are embedded must load and match their row's channel count; rows
// still without a module load as silent songs.
TEST(XmSongs, EmbeddedModulesLoad) {
  auto all = load_songs();
  ASSERT_TRUE(all.has_value()) << all.error();
  ASSERT_EQ(all->size(), SONGS.size());
  for (std::size_t i = 0; i < SONGS.size(); ++i) {
    // Checked for rows without a module too: their silent song must still carry the row's channel
    // count.
    EXPECT_EQ((*all)[i]->channels, SONGS[i].channels) << SONGS[i].name;
    if (song_module(i).empty()) {
      EXPECT_TRUE((*all)[i]->orders.empty()) << SONGS[i].name;
    }
  }
  // Loading each module directly lets a failure name its row.
  for (std::size_t i = 0; i < SONGS.size(); ++i) {
    auto bytes = song_module(i);
    if (bytes.empty()) continue;
    auto song = load_module(bytes);
    ASSERT_TRUE(song.has_value()) << SONGS[i].name << ": " << song.error();
    EXPECT_EQ(song->channels, SONGS[i].channels) << SONGS[i].name;
    EXPECT_TRUE(song->linear) << SONGS[i].name;
  }
}

TEST(XmSongs, SilentSongPlaysNothing) {
  Song empty;
  Mixer mx;
  mx.players.push_back(new_song_player(std::make_shared<const Song>(empty), mx.rate));
  mix_audio(mx, 20000, 1.0f, 1.0f, false);
  for (float v : mx.out) ASSERT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace vt
