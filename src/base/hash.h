#pragma once
// FNV-1a, 64 bits: the fingerprint of generated maps, images, sounds and worlds
// that golden tests and `simrun` compare. Not for hash tables or anything secret.
#include <cstdint>
#include <span>

namespace vt {

inline constexpr std::uint64_t FNV64_OFFSET = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t FNV64_PRIME = 0x100000001b3ull;

// Fed piece by piece; multi-byte values go in as their little-endian bytes.
struct Fnv1a64 {
  std::uint64_t h = FNV64_OFFSET;

  constexpr void byte(std::uint8_t b) { h = (h ^ b) * FNV64_PRIME; }
  constexpr void bytes(std::span<const std::uint8_t> s) {
    for (const std::uint8_t b : s) byte(b);
  }
  constexpr void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  constexpr void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // One step over a whole 64-bit word instead of its eight bytes: not FNV-1a
  // proper, but what the older world fingerprints of the tests were built with.
  constexpr void word(std::uint64_t v) { h = (h ^ v) * FNV64_PRIME; }
};

constexpr std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes) {
  Fnv1a64 f;
  f.bytes(bytes);
  return f.h;
}

}  // namespace vt
