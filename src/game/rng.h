#pragma once
// The game's random generator: xorshift with shifts 13, 17 and 5. Two states live
// in the world record: `rng` (gameplay, saved) and `fx_rng` (visual only, not
// saved). Nothing that changes the world may draw from `fx_rng`.
#include <cstdint>

namespace vt {

// Advances the state one step and returns the new state; `mid` receives the value
// half-way, after the 13 and 17 shifts (the title-screen battle picks from it).
constexpr std::uint32_t xorshift32_mid(std::uint32_t& state, std::uint32_t& mid) {
  std::uint32_t x = state;
  x ^= x << 13;
  x ^= x >> 17;
  mid = x;
  x ^= x << 5;
  state = x;
  return x;
}

// Advances the state one step and returns the new state.
constexpr std::uint32_t xorshift32(std::uint32_t& state) {
  std::uint32_t mid = 0;
  return xorshift32_mid(state, mid);
}

// A float in [0, 1): the top 24 bits of the next state divided by 2^24.
constexpr float rand_float(std::uint32_t& state) {
  return static_cast<float>(xorshift32(state) >> 8) / 16777216.0f;
}

// An index in [0, n): the next state modulo n (n > 0).
constexpr std::uint32_t rand_index(std::uint32_t& state, std::uint32_t n) { return xorshift32(state) % n; }

}  // namespace vt
