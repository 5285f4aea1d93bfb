#pragma once
// Visual particles: sparks, smoke, dust, drops, coins and glows. They are spawned
// by the rules, moved every frame and drawn by the renderer. They draw only from the
// visual generator `fx_rng`, so spawning or dropping them never changes a game.
#include <cstdint>

#include "map/map.h"

namespace vt {

struct Game;

// Packs RGBA bytes into a colour with red in the low byte.
constexpr std::uint32_t rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return std::uint32_t{r} | std::uint32_t{g} << 8 | std::uint32_t{b} << 16 | std::uint32_t{a} << 24;
}

// Appends `count` particles of a kind at a point with random direction, speed,
// lifetime and size; five fx_rng draws per particle, also when the list is full.
void spawn_particles(Game& game, std::uint8_t kind, float x, float y, float z, std::uint32_t count, float speed,
                     float up, float life, std::uint32_t colour, float size);

// Appends one particle that stays where it is (a light, a ring; `rise` lifts it) while
// fewer than 900 exist. Draws nothing from the generators.
void add_glow(Game& game, std::uint8_t kind, float x, float y, float z, float life, std::uint32_t colour, float size,
              float rise = 0.0f);

// Plays the fixed particle preset of an effect kind (1..8) at a map point.
void spawn_effect_particles(Game& game, std::uint8_t effect_kind, float x, float y, std::uint32_t colour);

// Something lands in Water or Lava at (x, y) with map-plane velocity (vx, vy).
void spawn_splash(Game& game, TileKind liquid, float x, float y, float strength, float vx = 0.0f, float vy = 0.0f);

// The two per-frame particle steps.
void emit_lava_embers(Game& game, float dt);
void update_particles(Game& game, float dt);

// Whether a tile is drawn for the local viewer: explored (or beyond the explored
// list, which then does not cover it) or visible.
bool tile_shown(const Map& map, std::size_t i);

// A lasting mark on the ground; the oldest goes when 400 are kept.
void add_debris(Game& game, const struct Particle& mark);

}  // namespace vt
