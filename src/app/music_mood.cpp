#include "app/music_mood.h"

#include <vector>

#include "game/world.h"
#include "xm/songs.h"

namespace vt {

std::uint8_t music_mood(const Game& game) {
  if (game.state == STATE_WON) return static_cast<std::uint8_t>(MusicCategory::victory);
  if (game.state == STATE_LOST) return static_cast<std::uint8_t>(MusicCategory::defeat);
  return static_cast<std::uint8_t>(MusicCategory::build);
}

std::optional<std::uint64_t> next_song(std::uint8_t category, std::map<std::uint8_t, std::uint64_t>& counters) {
  std::vector<std::uint64_t> list;
  for (std::size_t i = 0; i < SONGS.size(); ++i)
    if (static_cast<std::uint8_t>(SONGS[i].category) == category) list.push_back(i);
  if (list.empty()) return std::nullopt;
  std::uint64_t& n = counters[category];
  return list[n++ % list.size()];
}

float music_fade(std::uint8_t category, std::uint8_t previous) {
  if (category == 8 || category == 9) return 1.0f;
  if (category == 10 || category == 11 || previous == 10 || previous == 11) return 4.0f;
  return 2.5f;
}

}  // namespace vt
