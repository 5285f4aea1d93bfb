/*
 * Turns flying effects, torches and debris into what is seen in a frame, with animate_visuals
 * running the stages in order. Effects of kind 0 are missiles: fly_effects places each on its arc,
 * sheds a trail from the SHOTS table and calls arrive on its last frame, which adds bursts and
 * sometimes debris. Particles added directly go through put, which drops them silently at the cap.
 * The rolls made here use game.fx_rng, not the game.rng that the wave clock draws from.
 */
#include "game/visuals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/num.h"
#include "game/rng.h"
#include "game/world.h"
#include "game/particles.h"

namespace vt {

namespace {

// `arc` is the peak height as a share of the flight's length: 0.22 over 10 tiles lifts the shot
// 2.2 above the straight line at halfway. A `trail_rate` of 0 means no trail, so the fields after
// it go unread.
struct ShotLook {
  float arc;
  float trail_rate;  // particles per second
  std::uint8_t trail_kind;
  std::uint32_t trail_colour;
  float rise, life, size;
};

constexpr std::array<ShotLook, 11> SHOTS = {{
    {0.0f, 12, 0, 0xffe6d2b4u, 0.2f, 0.6f, 0.03f},   // untyped
    {0.04f, 0, 0, 0, 0, 0, 0},                        // 1 arrow
    {0.22f, 30, 1, 0xff4c4646u, 0.3f, 0.9f, 0.1f},    // 2 cannon ball
    {0.12f, 70, 0, 0xff2896ffu, 0.2f, 0.9f, 0.045f},  // 3 fire bolt
    {0.0f, 45, 0, 0xffff46c8u, 0.2f, 1.0f, 0.035f},
    {0.0f, 35, 4, 0xff96f0ffu, 0.2f, 0.8f, 0.03f},
    {0.0f, 40, 0, 0xff5aaaffu, 0.2f, 0.9f, 0.03f},
    {0.0f, 45, 2, 0xffffc85au, 0.2f, 0.7f, 0.03f},
    {0.0f, 45, 0, 0xffdc5affu, 0.2f, 0.9f, 0.035f},
    {0.04f, 0, 0, 0, 0, 0, 0},  // 9 bolt that sticks
    {0.04f, 0, 0, 0, 0, 0, 0},  // 10 thrown missile
}};

// An unknown shot number takes the look of entry 0; arrive switches on the raw number, where its
// default case catches the same shots.
const ShotLook& shot_look(std::uint8_t shot) { return SHOTS[shot < SHOTS.size() ? shot : 0]; }

bool room_for(const Game& game, std::size_t cap = MAX_PARTICLES) { return game.particles.size() < cap; }

void put(Game& game, const Particle& p, std::size_t cap = MAX_PARTICLES) {
  if (room_for(game, cap)) game.particles.push_back(p);
}

// Whether there is a tile at a map point, and of which kind.
const Tile* tile_under(const Game& game, float x, float y) {
  // Floor, not truncation: -0.3 must become tile -1, not tile 0 inside the map.
  return tile_at(game.map.t, sat_cast<std::int32_t>(std::floor(x)), sat_cast<std::int32_t>(std::floor(y)));
}

void trail(Game& game, const Effect& e, const ShotLook& look, float px, float py, float height, float dt) {
  float want = look.trail_rate * dt * e.scale;
  float whole = std::floor(want);
  // The fraction of a particle becomes a chance, so the average rate does not depend on the frame
  // rate: 70 a second at dt 0.02 and scale 1 wants 1.4, giving one particle and a 40% chance of a
  // second.
  std::uint32_t n = sat_cast<std::uint32_t>(whole) + (rand_float(game.fx_rng) < want - whole ? 1u : 0u);
  for (std::uint32_t i = 0; i < n; ++i) {
    float jx = rand_float(game.fx_rng), jy = rand_float(game.fx_rng);
    float vx = rand_float(game.fx_rng), vy = rand_float(game.fx_rng), u = rand_float(game.fx_rng);
    put(game, Particle{px + (jx - 0.5f) * 0.06f, py + (jy - 0.5f) * 0.06f, height, (vx - 0.5f) * 0.6f,
                       (vy - 0.5f) * 0.6f, look.rise, 0.0f, (0.7f + 0.6f * u) * look.life, look.trail_colour,
                       std::sqrt(e.scale) * look.size, look.trail_kind});
  }
  if (e.shot == 3 && rand_float(game.fx_rng) < 12.0f * dt)
    put(game, Particle{px, py, height, 0, 0, 0.4f, 0, 1.2f, 0xff32323cu, 0.12f, 1});
}

// A missile that lands on the ground stays lying; in water or lava it splashes.
void land_missile(Game& game, float x, float y, float dx, float dy) {
  const Tile* tile = tile_under(game, x, y);
  if (!tile) return;
  if (tile->k == TileKind::Water || tile->k == TileKind::Lava) {
    spawn_splash(game, tile->k, x, y, 0.7f);
    return;
  }
  if (kind_in(SOLID_KINDS, tile->k)) return;
  float dz = -0.6f - 0.6f * rand_float(game.fx_rng);
  // dz stays at -0.6 or below, so the length cannot be zero even when a shot starts and ends on
  // the same point and dx and dy are both 0.
  float len = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The velocity fields hold the direction the missile points in. Its height of 0.04 is below the
  // 0.1 at which age_debris takes a missile for one stuck in a wall.
  add_debris(game, Particle{x, y, 0.04f, dx / len, dy / len, dz / len, 0, 300.0f, 0, 1.0f, 6});
}

void arrive(Game& game, const Effect& e, float g) {
  const float x = e.to_x, y = e.to_y, s = e.scale;
  auto burst = [&](std::uint8_t kind, std::uint32_t count, float speed, float rise, float life, std::uint32_t colour,
                   float size, float height) {
    spawn_particles(game, kind, x, y, height, count, speed, rise, life, colour, size);
  };
  float dx = e.to_x - e.from_x, dy = e.to_y - e.from_y;
  float len = std::sqrt(dx * dx + dy * dy);
  // A shot without horizontal length keeps a zero direction instead of dividing by zero.
  if (len > 0.0f) dx /= len, dy /= len;
  switch (e.shot) {
    case 2:
      put(game, Particle{x, y, 0.2f, 0, 0, 0, 0, 0.3f, 0xff78c8ffu, 0.7f * s, 8});
      put(game, Particle{x, y, 0.05f, 0, 0, 0, 0, 0.4f, 0xffaac8dcu, 1.6f, 9});
      burst(3, 16, 3.0f, 3.5f, 1.6f, 0xff404654u, 0.07f, g);
      burst(3, 6, 2.5f, 3.0f, 1.4f, 0xff465c78u, 0.05f, g);
      burst(2, 12, 4.0f, 2.5f, 0.6f, 0xff64c8ffu, 0.03f, g);
      burst(1, 10, 0.8f, 0.6f, 2.4f, 0xff565050u, 0.23f, 0.45f);
      add_debris(game, Particle{x, y, 0, 0, 0, 0, 0, 20.0f, 0, 0.6f, 7});
      break;
    case 3:
      put(game, Particle{x, y, 0.15f, 0, 0, 0, 0, 0.45f, 0xff3caaffu, 0.9f * s, 8});
      put(game, Particle{x, y, 0.05f, 0, 0, 0, 0, 0.5f, 0xff2878ffu, 1.4f * s, 9});
      burst(0, sat_cast<std::uint32_t>(24.0f * s), 2.8f * s, 3.0f, 1.2f, 0xff288cffu, 0.05f, g);
      burst(2, 10, 3.5f, 2.5f, 0.7f, 0xff78e6ffu, 0.035f, g);
      burst(1, 8, 0.6f, 0.7f, 2.2f, 0xff3c3c46u, 0.2f, 0.45f);
      add_debris(game, Particle{x, y, 0, 0, 0, 0, 0, 25.0f, 0, 0.7f * s, 7});
      break;
    case 4: burst(0, 14, 1.6f, 1.5f, 0.9f, 0xffff46beu, 0.04f, g); break;
    case 5: burst(4, 12, 0.8f, 0.8f, 0.8f, 0xffa0f0ffu, 0.035f, g); break;
    case 6: burst(0, 14, 1.8f, 1.5f, 0.8f, 0xff64b4ffu, 0.035f, g); break;
    case 8: burst(0, 14, 1.8f, 1.5f, 0.9f, 0xffdc64ffu, 0.04f, g); break;
    case 7:
      burst(2, 16, 2.5f, 2.0f, 0.7f, 0xffffd26eu, 0.035f, g);
      put(game, Particle{x, y, g, 0, 0, 0, 0, 0.2f, 0xffffdc96u, 0.4f, 8});
      break;
    case 9: {
      burst(3, 3, 0.8f, 1.0f, 0.8f, 0xff505a6eu, 0.04f, g);
      float u = rand_float(game.fx_rng);
      // When this ends up higher than 0.1, age_debris keeps it only while a solid tile lies just
      // ahead along (dx, dy), so the bolt needs its flight direction here.
      add_debris(game, Particle{x, y, g + 0.2f * u, dx, dy, -0.08f, 0, 300.0f, 0, 1.0f, 6});
      break;
    }
    case 10: {
      float u1 = rand_float(game.fx_rng), u2 = rand_float(game.fx_rng);
      // The missile overshoots its target, farther from a greater height: g 0.5 and u1 0.5 give
      // 0.2 + 0.75 + 0.7 = 1.65 tiles, with up to 0.45 to either side.
      float reach = 0.2f + 1.5f * std::max(g, 0.0f) + 1.4f * u1;
      float side = (u2 - 0.5f) * 0.9f;
      float lx = x + dx * reach - dy * side, ly = y + dy * reach + dx * side;
      const Tile* spot = tile_under(game, lx, ly);
      // A landing spot off the map or in a solid tile falls back to the target point.
      if (!spot || kind_in(SOLID_KINDS, spot->k)) lx = x, ly = y;
      land_missile(game, lx, ly, dx, dy);
      break;
    }
    case 1: {
      if (!(rand_float(game.fx_rng) < 0.35f)) break;
      float u = rand_float(game.fx_rng), ux = rand_float(game.fx_rng), uy = rand_float(game.fx_rng);
      land_missile(game, x + dx * (0.1f + 0.8f * u) + (ux - 0.5f), y + dy * (0.1f + 0.8f * u) + (uy - 0.5f), dx, dy);
      break;
    }
    default: burst(2, 6, 1.5f, 1.2f, 0.5f, e.color, 0.03f, g); break;
  }
}

void fly_effects(Game& game, float dt) {
  // Arrivals may add effects' particles but never effects, so indexing stays valid.
  for (std::size_t i = 0; i < game.effects.size(); ++i) {
    const Effect e = game.effects[i];
    // Written as a negated test so that a life of 0 at age 0, which divides to NaN, is skipped
    // too.
    if (e.kind != 0 || !(e.age / e.life < 1.0f)) continue;
    // Looks ahead to the age this effect will have at the end of the frame. With life 0.5, age
    // 0.49 and dt 0.02 progress is 1.02: arrive runs now, and animate_visuals removes the effect
    // in the same frame, so a shot arrives just once.
    float progress = (e.age + dt) / e.life;
    float f = std::clamp(progress, 0.0f, 1.0f);
    float px = e.from_x + (e.to_x - e.from_x) * f, py = e.from_y + (e.to_y - e.from_y) * f;
    float dist = std::hypot(e.to_x - e.from_x, e.to_y - e.from_y);
    const ShotLook& look = shot_look(e.shot);
    float height = std::sin(std::numbers::pi_v<float> * f) * dist * look.arc + e.h0 + (e.h1 - e.h0) * f;
    if (look.trail_rate > 0.0f) trail(game, e, look, px, py, height, dt);
    if (progress >= 1.0f) arrive(game, e, height);
  }
}

void torch_flames(Game& game, float dt) {
  for (const Torch& torch : game.torches) {
    if (!tile_shown(game.map, torch.wall)) continue;
    auto [tx, ty] = tile_xy(torch.wall);
    float x = static_cast<float>(tx) + 0.5f, y = static_cast<float>(ty) + 0.5f, z = 0.62f;
    // A torch without a stand hangs on the wall's face: 0.58 from the tile's centre is 0.08 past
    // its edge, in front of the wall.
    if (!torch.stand) {
      const Dir& d = DIRS4[torch.dir % 4];
      x += 0.58f * static_cast<float>(d.dx);
      y += 0.58f * static_cast<float>(d.dy);
      z = 0.72f;
    }
    // Torches stop adding particles at 450, whatever room other effects may still have.
    if (!room_for(game, 450)) continue;
    if (rand_float(game.fx_rng) < 3.0f * dt) {
      float u1 = rand_float(game.fx_rng), u2 = rand_float(game.fx_rng), u3 = rand_float(game.fx_rng);
      float u4 = rand_float(game.fx_rng);
      put(game, Particle{x, y, z + 0.3f, u1, 0, 0.3f + 0.1f * u2, 0, 1.2f + 0.5f * u3, 0xff848c96u,
                         0.025f + 0.012f * u4, 12});
    }
    if (rand_float(game.fx_rng) < 0.25f * dt) put(game, Particle{x, y, z, 0, 0, 0.9f, 0, 0.9f, 0xff3caaffu, 0.025f, 0});
  }
}

void age_debris(Game& game, float dt) {
  for (Particle& d : game.debris) d.age += dt;
  std::erase_if(game.debris, [&](const Particle& d) {
    if (d.age >= d.life) return true;
    // A missile stuck above the ground stays while the tile 0.08 ahead of it is solid; once that
    // wall is gone, so is the missile.
    if (d.kind == 6 && d.z > 0.1f) {
      const Tile* ahead = tile_under(game, d.x + d.vx * 0.08f, d.y + d.vy * 0.08f);
      return !ahead || !kind_in(SOLID_KINDS, ahead->k);
    }
    // Ground can turn to water or lava under debris already lying there. Debris with no tile under
    // it simply waits for its life to end.
    const Tile* under = tile_under(game, d.x, d.y);
    if (under && (under->k == TileKind::Water || under->k == TileKind::Lava)) {
      if (d.kind == 6) spawn_splash(game, under->k, d.x, d.y, 0.7f);
      return true;
    }
    return false;
  });
}

}  // namespace

void animate_visuals(Game& game, float dt) {
  fly_effects(game, dt);
  emit_lava_embers(game, dt);
  torch_flames(game, dt);
  update_particles(game, dt);
  age_debris(game, dt);
  // Effects age last because fly_effects reads `age` as it was at the start of the frame and adds
  // dt itself; aging them earlier would remove shots before they arrive.
  for (Effect& e : game.effects) e.age += dt;
  std::erase_if(game.effects, [](const Effect& e) { return e.age >= e.life; });
}

}  // namespace vt
