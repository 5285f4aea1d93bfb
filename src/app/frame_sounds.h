#pragma once
// The world's sound events of one frame turned into effects: each id has a
// minimum repeat interval, and a positional event is quieter and panned by where
// it lies from the smoothed view centre.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/queues.h"
#include "render3d/cam.h"

namespace vt {

inline constexpr std::size_t SOUND_IDS = 49;

// Seconds that must pass before the same id plays again.
double sound_min_interval(std::uint8_t id);

struct SoundPlay {
  std::uint8_t id = 0;
  float volume = 1.0f, pan = 0.0f;
};

// The volume and pan of an event heard from the view centre (cam.view_x, view_z)
// at the camera's zoom and yaw; none when it is too far, or when the numbers are
// not finite (a broken camera must not reach the mixer).
std::optional<SoundPlay> hear_sound(const SoundEvent& ev, const Cam& cam);

// The effects to start now, updating `last_played`. Ids without an effect (49 and
// above, which a campaign script can queue) are skipped.
std::vector<SoundPlay> due_sounds(const std::vector<SoundEvent>& events, const Cam& cam, double now,
                                  std::array<double, SOUND_IDS>& last_played);

}  // namespace vt
