#pragma once
// Which kind of music fits the running match, and the round-robin through the
// songs of each kind.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "map/map.h"

namespace vt {

struct Game;

// Open sky on at least 13 of the 9 x 9 tiles around the view centre.
bool on_surface(const Game& game, float cx, float cz);
// More than 3 tiles of `kind` in the 11 x 11 square around (x, y).
bool many_tiles_near(const Game& game, float x, float y, TileKind kind);

// The music category of a running match heard from the view centre (cx, cz):
// won 8, lost 9; a free Paladin guarding 5, roaming 4; a guarding hero on the core
// 3; any other free hero 2 (11 on the surface); a torture chamber near 6, a temple
// near 7, else 1; 6, 7 and 1 become 10 on the surface.
std::uint8_t music_mood(const Game& game, float cx, float cz);

// The song a non-empty "music_track" setting names, fixed whatever the mood.
std::optional<std::uint64_t> fixed_track(std::string_view name);

// The next song of category `category` in SONGS order, advancing its counter;
// none when the category has no song.
std::optional<std::uint64_t> next_song(std::uint8_t category, std::map<std::uint8_t, std::uint64_t>& counters);

// The fade into a category: 1 s into victory or defeat, 4 s to or from the
// surface kinds, else 2.5 s.
float music_fade(std::uint8_t category, std::uint8_t previous);

// What the frame knows when it picks the music.
struct MusicFrame {
  bool menu = false;                        // a title-side page shows: its own music plays
  std::optional<std::uint64_t> fixed;       // the song the "music_track" setting names
  std::optional<std::uint64_t> requested;   // the song last asked of the player
  std::uint8_t current = 255;               // the category playing now (255: none yet)
};

struct MusicRequest {
  std::uint64_t song = 0;
  float fade = 0.0f;
  std::uint8_t category = 0;  // becomes the current category (a fixed track keeps it)
};

// The song to ask for this frame, or none when what plays is right. The menus play
// the title songs; a running match plays its mood (`mood`); a fixed track replaces
// both and fades quickly only out of the end of a match.
std::optional<MusicRequest> choose_music(const MusicFrame& frame, std::uint8_t mood,
                                         std::map<std::uint8_t, std::uint64_t>& counters);

}  // namespace vt
