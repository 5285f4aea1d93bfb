#pragma once
// The built-in music: 47 songs, loaded in table order; a song index anywhere in the
// audio code is a row number of SONGS.
#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "xm/loader.h"

namespace vt {

enum class MusicCategory : std::uint8_t {
  title = 0,
  build = 1,
  battle = 2,
  assault = 3,
  boss_paladin = 4,
  boss_warden = 5,
  mood_torture = 6,
  mood_temple = 7,
  victory = 8,
  defeat = 9,
  surface = 10,
  surface_battle = 11,
};

struct SongEntry {
  std::string_view name;
  MusicCategory category;
  std::uint8_t channels;  // channel count the module is written for
};

inline constexpr std::size_t SONG_COUNT = 47;

// Module files live at assets/music/<file>.xm, where <file> is the song's name in
// lower case with spaces turned into underscores ("surface_battle1" ->
// "music/surface_battle1.xm"). See song_asset_path.
extern const std::array<SongEntry, SONG_COUNT> SONGS;

// "music/<file>.xm" for a song name, by the rule above.
std::string song_asset_path(std::string_view name);

// The embedded module bytes of row `index`; empty when the file is not embedded
// or the index is past the table.
std::span<const std::uint8_t> song_module(std::size_t index);

// Loads every row of SONGS in table order, ready to be shared by the players. A row
// whose module is not embedded yet gets an empty song (no orders: it stays silent);
// a module that fails to load gives the loader's error text.
std::expected<std::vector<std::shared_ptr<const Song>>, std::string> load_songs();

}  // namespace vt
