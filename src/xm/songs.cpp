/*
 * Turns the fixed song table into ready songs by a chain of steps: a row's name becomes an asset
 * path, the path yields embedded bytes, and the loader parses those into a Song. The result holds
 * one entry per row in table order, so a row number finds the same song in both. The channel count
 * in the table is used here only for rows without bytes.
 */
#include "xm/songs.h"

#include "base/assets.h"

namespace vt {

using enum MusicCategory;

// Note that "battle2" is an assault piece, not a battle one.
const std::array<SongEntry, SONG_COUNT> SONGS = {{
    {"title", title, 8},
    {"title2", title, 8},
    {"build1", build, 8},
    {"build2", build, 8},
    {"build3", build, 8},
    {"build4", build, 8},
    {"build5", build, 8},
    {"build6", build, 8},
    {"build7", build, 8},
    {"build8", build, 8},
    {"build9", build, 8},
    {"build10", build, 8},
    {"build11", build, 8},
    {"build12", build, 8},
    {"build13", build, 8},
    {"build14", build, 8},
    {"build15", build, 8},
    {"battle1", battle, 8},
    {"battle3", battle, 8},
    {"battle4", battle, 8},
    {"battle5", battle, 8},
    {"battle6", battle, 8},
    {"battle7", battle, 8},
    {"battle8", battle, 8},
    {"build16", build, 8},
    {"build17", build, 8},
    {"build18", build, 8},
    {"build19", build, 8},
    {"battle9", battle, 8},
    {"battle10", battle, 8},
    {"surface1", surface, 10},
    {"surface2", surface, 10},
    {"surface3", surface, 10},
    {"surface4", surface, 10},
    {"surface_battle1", surface_battle, 10},
    {"surface_battle2", surface_battle, 8},
    {"battle2", assault, 8},
    {"assault2", assault, 8},
    {"assault3", assault, 8},
    {"assault4", assault, 8},
    {"boss_paladin", boss_paladin, 8},
    {"boss_warden", boss_warden, 8},
    {"mood_torture", mood_torture, 8},
    {"mood_temple", mood_temple, 8},
    {"victory", victory, 8},
    {"victory2", victory, 8},
    {"defeat", defeat, 8},
}};

std::string song_asset_path(std::string_view name) {
  std::string path = "music/";
  for (char c : name) {
    // `c` is a copy, so the name itself stays untouched; digits and underscores pass through as
    // they are. For example "Boss Warden" gives "music/boss_warden.xm".
    if (c == ' ') c = '_';
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    path += c;
  }
  return path + ".xm";
}

std::span<const std::uint8_t> song_module(std::size_t index) {
  if (index >= SONGS.size()) return {};
  return embedded_asset(song_asset_path(SONGS[index].name));
}

std::expected<std::vector<std::shared_ptr<const Song>>, std::string> load_songs() {
  std::vector<std::shared_ptr<const Song>> songs;
  for (std::size_t i = 0; i < SONGS.size(); ++i) {
    auto bytes = song_module(i);
    if (bytes.empty()) {
      // The placeholder is pushed rather than skipped because a missing entry would shift the
      // index of each later song. Its pans match its channel count: a row of 8 gets eight entries
      // of 128, the centre.
      Song silent;
      silent.channels = SONGS[i].channels;
      silent.pans.assign(silent.channels, 128);
      songs.push_back(std::make_shared<const Song>(std::move(silent)));
      continue;
    }
    auto song = load_module(bytes);
    // One bad module ends the whole load: the songs built so far are dropped and only the error
    // text comes back.
    if (!song) return std::unexpected(song.error());
    songs.push_back(std::make_shared<const Song>(std::move(*song)));
  }
  return songs;
}

}  // namespace vt
