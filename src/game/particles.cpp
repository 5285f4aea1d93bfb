/*
 * Makes, moves and removes the particles drawn for bursts, smoke, splashes and embers. Makers add
 * records to game.particles up to a cap and drop what does not fit; update_particles then ages
 * them, moves each by its kind, lets floating embers shed more and erases the expired. Random
 * draws come from game.fx_rng. Debris marks go to a capped list of their own, which
 * update_particles leaves alone.
 */
#include "game/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/num.h"

#include "game/rng.h"
#include "game/world.h"

namespace vt {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

bool has_room(const Game& game) { return game.particles.size() <= MAX_PARTICLES - 1; }

void append(Game& game, const Particle& p) {
  if (has_room(game)) game.particles.push_back(p);
}

// No sideways speed and age zero; `vz` is there for smoke that should rise from its spot.
Particle still(float x, float y, float z, float life, std::uint32_t colour, float size, std::uint8_t kind,
               float vz = 0.0f) {
  return Particle{x, y, z, 0.0f, 0.0f, vz, 0.0f, life, colour, size, kind};
}

// Gravity with a floor; `bounce_below` is the downward speed that bounces (0: never).
void fall(Particle& p, float dt, float gravity, float floor, float bounce_below, float bounce, float bounce_keep,
          float settle_keep) {
  // Speed changes before position, so gravity already counts in the first step.
  p.vz -= gravity * dt;
  p.x += p.vx * dt;
  p.y += p.vy * dt;
  p.z += p.vz * dt;
  if (p.z > floor) return;
  p.z = floor;
  // The threshold is negative because falling speeds are. With -1 and a bounce of -0.35, landing
  // at -2 sends the particle up at 0.7, while landing at -0.5 ends the fall. The keep factors
  // apply per call and are not scaled by dt, so a particle at rest slides to a halt faster with
  // shorter ticks.
  if (bounce_below != 0.0f && p.vz < bounce_below) {
    p.vz = bounce * p.vz;
    p.vx *= bounce_keep;
    p.vy *= bounce_keep;
  } else {
    p.vz = 0.0f;
    p.vx *= settle_keep;
    p.vy *= settle_keep;
  }
}

void move(Particle& p, float dt) {
  p.age += dt;
  switch (p.kind) {
    case 0: fall(p, dt, 2.1f, 0.02f, 0.0f, 0.0f, 0.0f, 0.8f); break;
    case 2: case 5: fall(p, dt, 6.0f, 0.02f, -1.0f, -0.35f, 0.5f, 0.8f); break;
    case 3: case 6: case 7: fall(p, dt, 6.0f, 0.02f, 0.0f, 0.0f, 0.0f, 0.8f); break;
    // Kind 10 has a lower floor than the others because splashes and embers start it near -0.27; a
    // floor of 0.02 would lift it there in its first step.
    case 10: fall(p, dt, 4.5f, -0.3f, -0.6f, -0.3f, 0.55f, 0.65f); break;
    // Smoke: it rises steadily, loses sideways speed and swells by 0.35 a second.
    case 1:
      p.x += p.vx * dt;
      p.y += p.vy * dt;
      p.z += p.vz * dt;
      p.vx *= 1.0f - dt;
      p.vy *= 1.0f - dt;
      p.size += 0.35f * dt;
      break;
    case 4:
      p.x += p.vx * dt;
      p.y += p.vy * dt;
      p.z += p.vz * dt;
      break;
    // An ember keeps its height and drifts at a twentieth of its stored speed.
    case 11:
      p.x += 0.05f * p.vx * dt;
      p.y += 0.05f * p.vy * dt;
      break;
    case 12: {
      p.z += p.vz * dt;
      // For this kind `vx` is no speed but a phase, so particles with different values sway out of
      // step.
      float s = std::sin(50.0f * p.vx + 3.0f * p.age);
      p.x += 0.06f * s * dt;
      p.y += 0.036f * s * dt;
      break;
    }
    case 8: case 9: break;  // glow and ring stay where they were made
    default: fall(p, dt, 6.0f, 0.02f, 0.0f, 0.0f, 0.0f, 0.8f); break;  // kinds past 12 (snow) land like chips
  }
}

}  // namespace

// An index beyond the explored table counts as shown, so a map without that table hides nothing.
// An unexplored tile is shown only while it is visible.
bool tile_shown(const Map& map, std::size_t i) {
  if (i >= map.explored.size() || map.explored[i] != 0) return true;
  return i < map.visible.size() && map.visible[i] != 0;
}

void spawn_particles(Game& game, std::uint8_t kind, float x, float y, float z, std::uint32_t count, float speed,
                     float up, float life, std::uint32_t colour, float size) {
  for (std::uint32_t i = 0; i < count; ++i) {
    // All five draws are made even when the list is full, so the generator advances by five per
    // requested particle in any case. Separate variables also fix the order of the draws, which
    // function arguments would not.
    float r1 = rand_float(game.fx_rng), r2 = rand_float(game.fx_rng), r3 = rand_float(game.fx_rng);
    float r4 = rand_float(game.fx_rng), r5 = rand_float(game.fx_rng);
    if (!has_room(game)) continue;
    float a = TWO_PI * r1;
    // The draws spread each value around the one asked for: with draws from 0 to 1, a speed of 3.5
    // becomes 1.4 to 3.5, and a life of 1 becomes 0.6 to 1.2.
    float s = speed * (0.4f + 0.6f * r2);
    game.particles.push_back(Particle{x, y, z, s * std::cos(a), s * std::sin(a), up * (0.5f + r3), 0.0f,
                                      life * (0.6f + 0.6f * r4), colour, size * (0.7f + 0.6f * r5), kind});
  }
}

void add_glow(Game& game, std::uint8_t kind, float x, float y, float z, float life, std::uint32_t colour, float size,
              float rise) {
  append(game, still(x, y, z, life, colour, size, kind, rise));
}

void add_debris(Game& game, const Particle& mark) {
  // The oldest mark gives way, so a new one always gets its place.
  if (game.debris.size() >= MAX_DEBRIS) game.debris.erase(game.debris.begin());
  game.debris.push_back(mark);
}

void spawn_effect_particles(Game& game, std::uint8_t effect_kind, float x, float y, std::uint32_t colour) {
  switch (effect_kind) {
    case 1:  // explosion
      spawn_particles(game, 2, x, y, 0.1f, 40, 3.5f, 3.5f, 1.0f, rgba(255, 250, 200), 0.05f);
      spawn_particles(game, 1, x, y, 0.2f, 6, 0.4f, 0.6f, 2.0f, rgba(90, 90, 100), 0.25f);
      append(game, still(x, y, 0.3f, 0.35f, rgba(255, 255, 220), 1.0f, 8));
      // The scorch mark is added even when the particle list is too full for the rest of the
      // burst.
      add_debris(game, still(x, y, 0.0f, 20.0f, 0, 0.8f, 7));
      break;
    case 2: spawn_particles(game, 2, x, y, 0.4f, 5, 1.5f, 1.5f, 0.5f, colour, 0.035f); break;
    case 3: spawn_particles(game, 1, x, y, 0.3f, 4, 0.3f, 0.5f, 1.6f, rgba(80, 80, 90), 0.2f); break;
    case 4:  // healing swirl: twelve motes turning around the point
      if (has_room(game)) {
        for (int j = 0; j < 12; ++j) {
          // Steps of 0.52 radians are about 30 degrees, so twelve motes nearly close the circle.
          // Each starts 0.03 higher than the last and moves at right angles to its radius; as kind
          // 4 flies straight, the ring widens while it rises.
          float a = 0.52f * static_cast<float>(j);
          append(game, Particle{x + 0.3f * std::cos(a), y + 0.3f * std::sin(a), 0.1f + 0.03f * static_cast<float>(j),
                                -0.3f * std::sin(a), 0.3f * std::cos(a), 0.9f, 0.0f, 1.3f, rgba(120, 255, 140), 0.05f,
                                4});
        }
      }
      spawn_particles(game, 0, x, y, 0.9f, 6, 0.6f, 0.5f, 1.0f, rgba(200, 255, 200), 0.03f);
      break;
    case 5: spawn_particles(game, 5, x, y, 0.4f, 5, 1.2f, 2.5f, 1.6f, rgba(255, 210, 60), 0.06f); break;
    case 6: spawn_particles(game, 3, x, y, 0.5f, 4, 1.2f, 1.5f, 1.4f, rgba(110, 80, 56), 0.06f); break;
    case 7: spawn_particles(game, 0, x, y, 0.5f, 18, 1.6f, 3.0f, 1.4f, colour, 0.04f); break;
    case 8: spawn_particles(game, 1, x, y, 0.1f, 2, 0.3f, 0.2f, 0.8f, rgba(120, 60, 60), 0.12f); break;
    // Other effect kinds have no particles.
    default: break;
  }
}

void spawn_splash(Game& game, TileKind liquid, float x, float y, float strength, float vx, float vy) {
  if (liquid == TileKind::Lava) {
    float r = rand_float(game.fx_rng);
    // This kind 11 ember outlives the splash; update_particles makes it spark and finally burst.
    append(game, Particle{x, y, -0.28f, vx, vy, 0.0f, 0.0f, 1.0f + r, rgba(255, 120, 30), 1.0f, 11});
    std::uint32_t n = sat_cast<std::uint32_t>(10.0f * strength);
    // Strength scales the drops but not below 8: a strength of 0.5 would give 5 and gets 8, while
    // 2 gives 20.
    spawn_particles(game, 10, x, y, -0.26f, std::max(n, 8u), 1.3f, 1.9f, 0.38f, rgba(255, 110, 25), 0.045f);
    spawn_particles(game, 4, x, y, -0.26f, 4, 0.7f, 1.2f, 0.7f, rgba(255, 150, 45), 0.035f);
    // The flash takes the free place first; the smoke after it goes through append, as the flash
    // may have used the last one.
    if (has_room(game)) {
      game.particles.push_back(still(x, y, -0.26f, 0.12f, rgba(255, 155, 45), 0.18f * std::max(strength, 0.7f), 8));
      append(game, still(x, y, -0.2f, 0.65f, rgba(115, 55, 25), 0.09f, 1, 0.7f));
    }
    spawn_particles(game, 1, x, y, -0.12f, 1, 0.1f, 0.35f, 0.45f, rgba(85, 42, 20), 0.06f);
    return;
  }
  std::uint32_t n = sat_cast<std::uint32_t>(12.0f * strength);
  spawn_particles(game, 10, x, y, -0.26f, std::max(n, 10u), 1.2f, 1.8f, 0.42f, rgba(140, 220, 255), 0.04f);
  if (has_room(game)) {
    game.particles.push_back(still(x, y, -0.3f, 0.25f, rgba(150, 225, 255), 0.35f * std::max(strength, 0.7f), 9));
    append(game, still(x, y, -0.22f, 0.45f, rgba(180, 210, 235), 0.07f, 1, 0.35f));
  }
}

void emit_lava_embers(Game& game, float dt) {
  if (!has_room(game)) return;
  // About 7 embers a second at any tick length. A dt of 0.02 gives 0.14, so one attempt in 14% of
  // ticks; a dt of 0.2 gives 1.4, so one attempt and a second in 40% of them.
  float e = 7.0f * dt;
  float r = rand_float(game.fx_rng);
  float whole = std::floor(e);
  int attempts = sat_cast<int>(whole) + (e - whole > r ? 1 : 0);
  if (attempts <= 0) return;
  const auto [w, h] = map_size();
  if (w < 3 || h < 3) return;
  for (int a = 0; a < attempts && has_room(game); ++a) {
    // Up to 16 random tiles are tried for shown lava, then the attempt lapses. A map with little
    // lava thus gets fewer embers, and the cost stays bounded.
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::uint64_t tx = 1, ty = 1;
      // The outer border is left out: a width of 10 gives columns 1 to 8. A width of 3 has only
      // column 1 and needs no draw.
      if (w - 2 >= 2) tx = 1 + xorshift32(game.fx_rng) % (w - 2);
      if (h - 2 >= 2) ty = 1 + xorshift32(game.fx_rng) % (h - 2);
      std::size_t i = static_cast<std::size_t>(ty * w + tx);
      if (i >= game.map.t.size() || game.map.t[i].k != TileKind::Lava || !tile_shown(game.map, i)) continue;
      float px = static_cast<float>(tx) + 0.5f, py = static_cast<float>(ty) + 0.5f;
      spawn_particles(game, 4, px, py, -0.27f, 1, 0.15f, 0.4f, 1.4f, rgba(255, 115, 30), 0.035f);
      if (rand_float(game.fx_rng) < 0.25f)
        spawn_particles(game, 10, px, py, -0.27f, 1, 0.7f, 1.1f, 0.38f, rgba(255, 170, 45), 0.028f);
      break;
    }
  }
}

void update_particles(Game& game, float dt) {
  for (Particle& p : game.particles) move(p, dt);

  // Floating embers spark while they float and burst when they expire.
  struct Ember {
    float x, y;
    bool expired;
  };
  // Embers are copied out first because spawning appends to game.particles, which may move its
  // storage and would break a loop over it.
  std::vector<Ember> embers;
  for (const Particle& p : game.particles)
    if (p.kind == 11) embers.push_back({p.x, p.y, p.age >= p.life});
  for (const Ember& e : embers) {
    // The burst comes in the same call that erases the ember, so it happens once.
    if (e.expired) {
      spawn_particles(game, 0, e.x, e.y, -0.24f, 5, 0.5f, 1.2f, 0.7f, rgba(255, 150, 50), 0.03f);
      append(game, still(e.x, e.y, -0.24f, 0.8f, rgba(70, 45, 35), 0.08f, 1, 0.5f));
      continue;
    }
    // Nine sparks a second on average: a dt of 0.02 gives each ember a chance of 0.18.
    if (!(9.0f * dt > rand_float(game.fx_rng))) continue;
    spawn_particles(game, 0, e.x, e.y, -0.24f, 1, 0.2f, 0.9f, 0.6f, rgba(255, 140, 40), 0.025f);
    if (rand_float(game.fx_rng) < 0.35f) append(game, still(e.x, e.y, -0.24f, 0.7f, rgba(90, 60, 45), 0.06f, 1, 0.45f));
  }

  // Erasing comes last, so expired particles still count against the cap while the embers spawn.
  // The new ones have age zero and stay.
  std::erase_if(game.particles, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace vt
