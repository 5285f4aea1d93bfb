#pragma once
// The ambient sounds of a running match around the view centre: wind in rain or
// storm and rain in fog or storm where the sky is open, and the hum of mushroom
// groves. Each has its own next time so that it repeats at its pace.
#include <vector>

#include "app/frame_sounds.h"

namespace vt {

struct Game;

struct AmbienceTimes {
  double wind = 0.0, rain = 0.0, grove = 0.0;  // the next time each may sound
};

inline constexpr std::uint8_t SOUND_WIND = 46, SOUND_RAIN = 47, SOUND_GROVE = 48;

// The ambient sounds due at `time` heard from (cx, cz), moving their next times on.
std::vector<SoundPlay> due_ambience(const Game& game, float cx, float cz, double time, AmbienceTimes& next);

}  // namespace vt
