/*
 * Thins a frame's sound events by repeat interval and by distance from the view, and gives each
 * one that passes a volume and a pan.
 */
#include "app/frame_sounds.h"

#include <algorithm>
#include <cmath>

namespace vt {

double sound_min_interval(std::uint8_t id) {
  switch (id) {
    case 0: case 1: case 7: case 8: case 17: case 18: return 0.08;
    case 2: case 3: case 4: return 0.12;
    default: return 0.03;
  }
}

std::optional<SoundPlay> hear_sound(const SoundEvent& ev, const Cam& cam) {
  if (ev.kind == 0) return SoundPlay{ev.id, 1.0f, 0.0f};
  const float r = cam.zoom * 1.2f;
  const float dx = ev.x - cam.view_x, dz = ev.y - cam.view_z;
  const float d = std::sqrt(dx * dx + dz * dz);
  // Full volume holds out to half of r, then falls in a straight line to silence at 1.5 r: at zoom
  // 10, r is 12, so an event 12 away gets 0.5.
  const float a = 1.0f - std::clamp((d - 0.5f * r) / r, 0.0f, 1.0f);
  if (!(a > 0.05f)) return std::nullopt;  // also refuses NaN
  // The camera's right vector on the ground (see camera_dir: the camera sits at
  // (sin yaw, cos yaw) from its target).
  const float rx = std::cos(cam.yaw), rz = -std::sin(cam.yaw);
  const float pan = std::clamp((dx * rx + dz * rz) / r, -1.0f, 1.0f) * 0.7f;
  if (!std::isfinite(a) || !std::isfinite(pan)) return std::nullopt;
  return SoundPlay{ev.id, a, pan};
}

std::vector<SoundPlay> due_sounds(const std::vector<SoundEvent>& events, const Cam& cam, double now,
                                  std::array<double, SOUND_IDS>& last_played) {
  std::vector<SoundPlay> out;
  for (const SoundEvent& ev : events) {
    if (ev.id >= SOUND_IDS) continue;
    double& last = last_played[ev.id];
    if (now - last < sound_min_interval(ev.id)) continue;
    const auto play = hear_sound(ev, cam);
    if (!play) continue;
    // Stamped only after the event proved audible, so a distant one does not hold back a nearer
    // one of the same id.
    last = now;
    out.push_back(*play);
  }
  return out;
}

}  // namespace vt
