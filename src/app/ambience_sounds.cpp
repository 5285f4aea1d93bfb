/*
 * Picks the ambient sounds to start on this call from the weather, nearby tiles and the clock,
 * keeping its only state in the caller's next times.
 */
#include "app/ambience_sounds.h"

#include <cmath>

#include "game/world.h"
#include "sound/ambience.h"

namespace vt {

std::vector<SoundPlay> due_ambience(const Game& game, float cx, float cz, double time, AmbienceTimes& next) {
  std::vector<SoundPlay> out;
  const Weather& w = game.weather;
  const bool open_sky = count_tiles_around(cx, cz, 6, game, is_sky_tile) > 5;
  // Under a closed sky the next time stays put, so wind sounds at once when the sky opens.
  if ((w.shown == 1 || w.shown == 3) && w.level > 0.05f && open_sky && time >= next.wind) {
    next.wind = time + 1.25;
    out.push_back({SOUND_WIND, w.level * 0.55f, 0.0f});
  }
  // Kind 2 counts half: level 0.1 gives 0.05, still silent.
  const float rain = w.shown == 2 ? w.level * 0.5f : w.shown == 3 ? w.level : 0.0f;
  if (rain > 0.05f && open_sky && time >= next.rain) {
    next.rain = time + 2.2;
    out.push_back({SOUND_RAIN, rain * 0.45f, static_cast<float>(std::sin(time)) * 0.4f});
  }
  // Moves on even with no grove near, so tiles are counted once per 3 to 6 seconds.
  if (time >= next.grove) {
    next.grove = time + 3.0 + std::abs(std::sin(7.3 * time)) * 3.0;
    if (count_tiles_around(cx, cz, 5, game, is_grove_tile) >= 3)
      out.push_back({SOUND_GROVE, 0.35f, static_cast<float>(std::sin(1.7 * time)) * 0.5f});
  }
  return out;
}

}  // namespace vt
