#pragma once
// Visual particles: spawned by the rules, moved every frame, drawn by the renderer.
// They draw only from the visual generator `fx_rng`.
#include <cstdint>

namespace vt {

struct Game;

// Plays the fixed particle preset of an effect kind at a point.
void spawn_effect_particles(Game& game, std::uint8_t effect_kind, float x, float y, std::uint32_t colour);

}  // namespace vt
