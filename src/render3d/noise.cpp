#include "render3d/noise.h"

#include <array>
#include <cmath>

#include "base/num.h"

namespace vt {

namespace {

// Where a point sits in the lattice: its cell corner and smoothstep weights.
struct Lattice {
  std::uint32_t x, y, z;
  float wx, wy, wz;
};

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// One axis: the lattice coordinate (floor, saturated to 32 bits, NaN gives 0) and
// the smoothstep weight of the fraction. Values below 2^23 take a fast exact path;
// larger ones (and NaN) are whole already.
void lattice_axis(float v, std::uint32_t& i, float& w) {
  if (std::abs(v) < 8388608.0f) {
    std::int32_t iv = static_cast<std::int32_t>(v);
    float fl = static_cast<float>(iv);
    if (fl > v) fl -= 1.0f, iv -= 1;
    i = static_cast<std::uint32_t>(iv);
    w = smooth(v - fl);
    return;
  }
  const float fl = std::floor(v);
  i = static_cast<std::uint32_t>(sat_cast<std::int32_t>(fl));
  w = smooth(v - fl);
}

Lattice lattice(glm::vec3 p) {
  Lattice l;
  lattice_axis(p.x, l.x, l.wx);
  lattice_axis(p.y, l.y, l.wy);
  lattice_axis(p.z, l.z, l.wz);
  return l;
}

// Four lattice corners at a time: the rock faces of a large map take hundreds of
// thousands of displacements, and the corner hashes are most of their cost.
using U32x4 = std::uint32_t __attribute__((vector_size(16)));
using I32x4 = std::int32_t __attribute__((vector_size(16)));
using F32x4 = float __attribute__((vector_size(16)));

// The values of four corners from the seed-free parts of their hashes and the
// seed's own term (seed x 0x85EBCA77), XORed in last so one corner serves several seeds.
F32x4 corner_values(U32x4 base, std::uint32_t seed_term) {
  U32x4 h = base ^ seed_term;
  h ^= h >> 13;
  h *= 0x4BF19F61u;
  // The 16-bit value converts the same through a signed integer.
  const I32x4 k = reinterpret_cast<I32x4>((h ^ (h >> 16)) & 65535u);
  return __builtin_convertvector(k, F32x4) / 32767.5f - 1.0f;
}

// Blends the eight corners for several seeds at once. The corners are summed in a
// fixed order (the two x halves first, then pairs), so every seed's result is the
// same whichever other seeds share the call.
template <std::size_t N>
void blend(glm::vec3 p, const std::array<std::uint32_t, N>& seeds, std::array<float, N>& out) {
  const Lattice l = lattice(p);
  // The corner hash is an XOR of one term per axis; form each term once.
  const std::uint32_t hx0 = l.x * 0x165667B1u, hx1 = (l.x + 1) * 0x165667B1u;
  const std::uint32_t hy0 = l.y * 0x27D4EB2Fu, hy1 = (l.y + 1) * 0x27D4EB2Fu;
  const std::uint32_t hz0 = l.z * 0x7FFFFFFFu, hz1 = (l.z + 1) * 0x7FFFFFFFu;
  const float wx0 = 1.0f - l.wx, wy0 = 1.0f - l.wy, wz0 = 1.0f - l.wz;
  // Corner order: (x, y, z) = 000, 001, 010, 011 in the low half, 100 .. 111 in the high.
  const U32x4 base_lo = {hx0 ^ hy0 ^ hz0, hx0 ^ hy0 ^ hz1, hx0 ^ hy1 ^ hz0, hx0 ^ hy1 ^ hz1};
  const U32x4 base_hi = {hx1 ^ hy0 ^ hz0, hx1 ^ hy0 ^ hz1, hx1 ^ hy1 ^ hz0, hx1 ^ hy1 ^ hz1};
  const F32x4 w_lo = {wx0 * wy0 * wz0, wx0 * wy0 * l.wz, wx0 * l.wy * wz0, wx0 * l.wy * l.wz};
  const F32x4 w_hi = {l.wx * wy0 * wz0, l.wx * wy0 * l.wz, l.wx * l.wy * wz0, l.wx * l.wy * l.wz};
  for (std::size_t s = 0; s < N; ++s) {
    const std::uint32_t term = seeds[s] * 0x85EBCA77u;
    const F32x4 t = w_lo * corner_values(base_lo, term) + w_hi * corner_values(base_hi, term);
    out[s] = (t[0] + t[1]) + (t[2] + t[3]);
  }
}

}  // namespace

float value_noise3(glm::vec3 p, std::uint32_t seed) {
  std::array<float, 1> out;
  blend<1>(p, {seed}, out);
  return out[0];
}

glm::vec3 displace_point(glm::vec3 p) {
  const glm::vec3 a = p * 2.3f, b = p * 5.1f;
  const bool lifts = !(p.y < 0.01f);
  if (lifts) {
    std::array<float, 3> na, nb;
    blend<3>(a, {1, 2, 3}, na);
    blend<3>(b, {11, 12, 13}, nb);
    return {(na[0] + 0.35f * nb[0]) * 0.11f, (na[1] + 0.35f * nb[1]) * 0.6f * 0.11f, (na[2] + 0.35f * nb[2]) * 0.11f};
  }
  std::array<float, 2> na, nb;
  blend<2>(a, {1, 3}, na);
  blend<2>(b, {11, 13}, nb);
  return {(na[0] + 0.35f * nb[0]) * 0.11f, 0.0f, (na[1] + 0.35f * nb[1]) * 0.11f};
}

void noisy_segment_into(std::vector<glm::vec3>& out, glm::vec3 a, glm::vec3 b, std::uint32_t n) {
  out.clear();
  const float fn = static_cast<float>(n);
  for (std::uint32_t i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / fn;
    const glm::vec3 q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    out.push_back(q + displace_point(q));
  }
}

std::vector<glm::vec3> noisy_segment(glm::vec3 a, glm::vec3 b, std::uint32_t n) {
  std::vector<glm::vec3> out;
  out.reserve(n + 1);
  noisy_segment_into(out, a, b, n);
  return out;
}

}  // namespace vt
