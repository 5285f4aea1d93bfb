#pragma once
// Which kind of music fits the running match, and the round-robin through the
// songs of each kind.
#include <cstdint>
#include <map>
#include <optional>

namespace vt {

struct Game;

// Won 8, lost 9, else the building music 1.
std::uint8_t music_mood(const Game& game);

// The next song of category `category` in SONGS order, advancing its counter;
// none when the category has no song.
std::optional<std::uint64_t> next_song(std::uint8_t category, std::map<std::uint8_t, std::uint64_t>& counters);

// The fade into a category: 1 s into victory or defeat, 4 s to or from the
// surface kinds, else 2.5 s.
float music_fade(std::uint8_t category, std::uint8_t previous);

}  // namespace vt
