// The weather over open ground, last in the objects pass: fog banks merged per
// run of sky tiles, rain streaks that fall only over sky tiles, and the white
// flash of a lightning strike. A map without sky tiles shows none of it.
#include <algorithm>
#include <cmath>

#include "game/world.h"
#include "render3d/effects_draw.h"
#include "render3d/emit.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"

namespace vt {

namespace {

// Tiles off the map or beyond the end of the sky list count as covered.
bool sky_at(const Map& map, std::int32_t x, std::int32_t y) {
  if (!in_map(x, y)) return false;
  const std::size_t i = tile_index(x, y);
  return i < map.sky.size() && map.sky[i] != 0;
}

void draw_fog_banks(const Map& map, std::int32_t vx, std::int32_t vz, std::int32_t R, float strength, float t) {
  struct Layer {
    float height, opacity;
  };
  for (const Layer layer : {Layer{0.7f, 0.22f}, Layer{1.6f, 0.16f}}) {
    const Color colour{0.75f, 0.78f, 0.8f, layer.opacity * strength};
    for (std::int32_t z = vz - R; z <= vz + R; ++z) {
      std::int32_t x = vx - R;
      while (x <= vx + R) {
        if (!sky_at(map, x, z)) {
          ++x;
          continue;
        }
        // The tile at x has just passed the test, so n ends at 1 or more and the outer loop moves
        // on. Sky tiles 8 to 11 give n = 4 and one plane of width 4 centred on x = 10, before the
        // drift.
        std::int32_t n = 0;
        while (x + n <= vx + R && sky_at(map, x + n, z)) ++n;
        const float fz = static_cast<float>(z);
        emit_plane({static_cast<float>(x) + static_cast<float>(n) / 2.0f + 0.15f * std::sin(0.7f * fz + 0.2f * t),
                    layer.height, fz + 0.5f},
                   static_cast<float>(n), 1.0f, colour);
        x += n;
      }
    }
  }
}

void draw_rain(const Map& map, std::int32_t vx, std::int32_t vz, std::int32_t R, float level, float t) {
  // These are tries, not streaks: level 0.5 makes 550 of them, and those that land on covered
  // tiles are skipped.
  const std::uint32_t drops = static_cast<std::uint32_t>(1100.0f * level);
  const std::uint32_t span = static_cast<std::uint32_t>(2 * R + 1);
  for (std::uint32_t k = 0; k < drops; ++k) {
    // A drop's phase and its place relative to the view tile come from its number alone, so no
    // state is kept between frames. The remainder, 0 to 2R, maps to columns vx - R to vx + R.
    const std::uint32_t m = (k * 0x9e3779b9u) ^ 0x9e3779b9u;
    const std::int32_t c = vx + static_cast<std::int32_t>(m % span) - R;
    const std::int32_t r = vz + static_cast<std::int32_t>((m >> 11) % span) - R;
    if (!sky_at(map, c, r)) continue;
    const float phase = static_cast<float>(m % 1000u) / 1000.0f + 1.6f * t;
    // The height falls from 3 to 0 and starts again every 0.625 s (1 / 1.6).
    const float y = 3.0f * (1.0f - (phase - std::floor(phase)));
    const float px = static_cast<float>(c) + static_cast<float>((m >> 3) % 100u) / 100.0f;
    const float pz = static_cast<float>(r) + static_cast<float>((m >> 17) % 100u) / 100.0f;
    draw_line_quad({px, y + 0.5f, pz - 0.08f}, {px + 0.05f, y, pz + 0.08f}, 0.035f, {0.75f, 0.82f, 0.95f, 0.8f});
  }
}

}  // namespace

void draw_weather(const Game& game, const FrameView& view) {
  const Weather& w = game.weather;
  const Map& map = game.map;
  if (!(w.level > 0.01f) || map.sky.empty()) return;
  // A sky list of nothing but covered tiles counts as no sky: no rain, fog or flash.
  if (std::ranges::none_of(map.sky, [](std::uint8_t s) { return s != 0; })) return;
  const std::int32_t R = weather_reach(view.cam.zoom, view.screen_w, view.screen_h);
  const std::int32_t vx = static_cast<std::int32_t>(view.cam.view_x), vz = static_cast<std::int32_t>(view.cam.view_z);
  // Kind 2 is fog at the full level; kind 3 mixes rain with 40 percent of that fog.
  const float strength = w.shown == 2 ? w.level : w.shown == 3 ? 0.4f * w.level : 0.0f;
  if (strength > 0.01f) draw_fog_banks(map, vx, vz, R, strength, view.t);
  if (w.shown == 1 || w.shown == 3) draw_rain(map, vx, vz, R, w.level, view.t);
  const float since = game.time - w.flash;
  // A flash time of 0 counts as no strike; without that test a game time below 0.25 would flash.
  // The alpha fades from 0.35 to 0 within 0.25 s and is 0.175 halfway.
  if (w.flash > 0.0f && since >= 0.0f && since < 0.25f) {
    const Color flash{0.9f, 0.92f, 1.0f, 0.35f * (1.0f - 4.0f * since)};
    for (std::int32_t o = vz - R; o <= vz + R; o += 4) {
      emit_plane({static_cast<float>(vx), 0.05f, static_cast<float>(o + 2)}, 2.0f * static_cast<float>(R), 4.0f, flash);
    }
  }
}

}  // namespace vt
