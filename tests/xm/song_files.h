/*
 * Holds expected values for the music tests apart from the game's own table, so a wrong row or
 * module shows up as a mismatch. The render test pairs SONG_FILES with SONGS by index, so the
 * order of the rows counts as much as their contents. The libxmp test walks these rows alone,
 * turns each name into a path with song_asset_path, and compares title and channels with what the
 * player reports.
 */
#pragma once
// The 47 built-in songs as the music files carry them, in song-table order, and
// the rule that turns a song name into its file under assets/music/.
#include <array>
#include <string>
#include <string_view>

namespace vt::test {

struct SongFile {
  std::string_view name;      // song-table name
  // The XM header has room for 20 characters of name, so longer titles are cut: "Torches and
  // Pitchfor" is exactly 20. Write it without trailing spaces, since the libxmp test strips them
  // before comparing.
  std::string_view title;     // module name inside the file
  // Spelled as category_name in the render test spells it. The song's name does not decide it:
  // battle2 is in assault.
  std::string_view category;  // music category of the table row
  int channels;
};

// A 48th row would not compile, but a dropped row would leave a last element with empty views and
// 0 channels.
inline constexpr std::array<SongFile, 47> SONG_FILES = {{
    {"title", "Vellorinthas - Title", "title", 8},
    {"title2", "Vellorinthas - Thron", "title", 8},
    {"build1", "Vellorinthas - Deep", "build", 8},
    {"build2", "Vellorinthas - Imp W", "build", 8},
    {"build3", "Vellorinthas - Torch", "build", 8},
    {"build4", "Dripping Stone", "build", 8},
    {"build5", "Fungus Gardens", "build", 8},
    {"build6", "Lantern Path", "build", 8},
    {"build7", "Deep Forge", "build", 8},
    {"build8", "Silent Vault", "build", 8},
    {"build9", "Crystal Hollow", "build", 8},
    {"build10", "Whispering Halls", "build", 8},
    {"build11", "Old Bones", "build", 8},
    {"build12", "Ember Chamber", "build", 8},
    {"build13", "Underground River", "build", 8},
    {"build14", "Moss and Shadow", "build", 8},
    {"build15", "The Long Dig", "build", 8},
    {"battle1", "Vellorinthas - Heroe", "battle", 8},
    {"battle3", "Steel in the Dark", "battle", 8},
    {"battle4", "Breach!", "battle", 8},
    {"battle5", "Shield Wall", "battle", 8},
    {"battle6", "Torches and Pitchfor", "battle", 8},
    {"battle7", "Blood on the Stones", "battle", 8},
    {"battle8", "No Retreat", "battle", 8},
    {"build16", "Root Cellar", "build", 8},
    {"build17", "Glowcap Grove", "build", 8},
    {"build18", "Chains of Iron", "build", 8},
    {"build19", "Mushroom Timber", "build", 8},
    {"battle9", "Drawbridge Up!", "battle", 8},
    {"battle10", "Rams at the Door", "battle", 8},
    {"surface1", "First Light", "surface", 10},
    {"surface2", "Open Sky", "surface", 10},
    {"surface3", "Forest Path", "surface", 10},
    {"surface4", "Sunlit Ruins", "surface", 10},
    {"surface_battle1", "Banners in the Wind", "surface_battle", 10},
    {"surface_battle2", "Storm the Keep", "surface_battle", 8},
    {"battle2", "Vellorinthas - Storm", "assault", 8},
    {"assault2", "Siege Engine", "assault", 8},
    {"assault3", "The Gate Trembles", "assault", 8},
    {"assault4", "Last Charge", "assault", 8},
    {"boss_paladin", "Vellorinthas - Palad", "boss_paladin", 8},
    {"boss_warden", "Vellorinthas - Gate", "boss_warden", 8},
    {"mood_torture", "The Rack", "mood_torture", 8},
    {"mood_temple", "Ember Shrine", "mood_temple", 8},
    {"victory", "Vellorinthas - Victo", "victory", 8},
    {"victory2", "Vellorinthas - Crown", "victory", 8},
    {"defeat", "Vellorinthas - Defea", "defeat", 8},
}};

// "Dark Halls" -> "music/dark_halls.xm": lower case, anything but a letter or
// digit becomes '_'.
inline std::string song_asset_path(std::string_view name) {
  std::string path = "music/";
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Each byte gives one character and runs are not merged: "Breach!" becomes breach_, and a
    // two-byte UTF-8 letter becomes two underscores.
    bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    path += keep ? c : '_';
  }
  return path + ".xm";
}

}  // namespace vt::test
