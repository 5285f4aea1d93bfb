#pragma once
// The world's output queues: what the simulation tells the rest of the game.
// The simulation never draws, plays or prints; it appends these records and the
// frame loop, renderer, HUD and mixer consume them.
#include <cstdint>
#include <string>
#include <vector>

namespace vt {

struct Message {
  std::string key;                // language key
  std::vector<std::string> args;  // fill {0}, {1}, ...; "@key" is translated when shown
};

struct SoundEvent {
  std::uint32_t kind = 0;  // 0 plain, 1 positional
  float x = 0.0f, y = 0.0f;
  std::uint8_t id = 0;  // sound effect index 0..48
};

struct Effect {
  float from_x = 0.0f, from_y = 0.0f, to_x = 0.0f, to_y = 0.0f;
  float age = 0.0f, life = 0.0f;
  std::uint32_t color = 0;  // RGBA, red in the low byte
  float h0 = 0.0f, h1 = 0.0f;
  float scale = 1.0f;
  std::uint8_t kind = 0;  // 0 a shot or beam, else a flash kind with a particle preset
  std::uint8_t shot = 0;  // for kind 0: the shot type 1..10, 0 none
};

struct Popup {
  std::uint64_t until = 0;  // shown while tick < until
  float x = 0.0f, y = 0.0f;
  std::uint8_t code = 0;
  std::uint8_t side = 0;
  bool sticky = false;
};

struct Particle {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  float age = 0.0f, life = 0.0f;
  std::uint32_t colour = 0;  // RGBA, red in the low byte
  float size = 0.0f;
  std::uint8_t kind = 0;
};

inline constexpr std::size_t MAX_MESSAGES = 50;
inline constexpr std::size_t MAX_SOUNDS = 64;
inline constexpr std::size_t MAX_EFFECTS = 400;
inline constexpr std::size_t MAX_PARTICLES = 900;
inline constexpr std::size_t MAX_DEBRIS = 400;
inline constexpr std::size_t MAX_POPUPS = 80;
inline constexpr std::size_t HINT_SLOTS = 48;

}  // namespace vt
