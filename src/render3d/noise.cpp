#include "render3d/noise.h"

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

Lattice lattice(glm::vec3 p) {
  const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  return {static_cast<std::uint32_t>(sat_cast<std::int32_t>(fx)), static_cast<std::uint32_t>(sat_cast<std::int32_t>(fy)),
          static_cast<std::uint32_t>(sat_cast<std::int32_t>(fz)), smooth(p.x - fx), smooth(p.y - fy), smooth(p.z - fz)};
}

// The seed-free part of a corner's hash; the seed term is XORed in last, so one
// corner serves several seeds.
std::uint32_t corner_base(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return (x * 0x165667B1u) ^ (y * 0x27D4EB2Fu) ^ (z * 0x7FFFFFFFu);
}

float corner_value(std::uint32_t base, std::uint32_t seed) {
  std::uint32_t h = base ^ (seed * 0x85EBCA77u);
  h ^= h >> 13;
  h *= 0x4BF19F61u;
  return static_cast<float>((h ^ (h >> 16)) & 65535u) / 32767.5f - 1.0f;
}

// Blends the eight corners for up to three seeds at once. Each seed's sum is
// formed with exactly the operations of a lone evaluation, so the results match
// value_noise3 bit for bit.
template <int N>
void blend(glm::vec3 p, const std::uint32_t (&seeds)[N], float (&out)[N]) {
  const Lattice l = lattice(p);
  for (int s = 0; s < N; ++s) out[s] = 0.0f;
  for (std::uint32_t a = 0; a < 2; ++a) {
    const float wx = a ? l.wx : 1.0f - l.wx;
    for (std::uint32_t b = 0; b < 2; ++b) {
      const float wy = b ? l.wy : 1.0f - l.wy;
      for (std::uint32_t c = 0; c < 2; ++c) {
        const float wz = c ? l.wz : 1.0f - l.wz;
        const float w = wx * wy * wz;
        const std::uint32_t base = corner_base(l.x + a, l.y + b, l.z + c);
        for (int s = 0; s < N; ++s) out[s] += w * corner_value(base, seeds[s]);
      }
    }
  }
}

}  // namespace

float value_noise3(glm::vec3 p, std::uint32_t seed) {
  const std::uint32_t seeds[1] = {seed};
  float out[1];
  blend(p, seeds, out);
  return out[0];
}

glm::vec3 displace_point(glm::vec3 p) {
  const glm::vec3 a = p * 2.3f, b = p * 5.1f;
  const bool lifts = !(p.y < 0.01f);
  if (lifts) {
    const std::uint32_t sa[3] = {1, 2, 3}, sb[3] = {11, 12, 13};
    float na[3], nb[3];
    blend(a, sa, na);
    blend(b, sb, nb);
    return {(na[0] + 0.35f * nb[0]) * 0.11f, (na[1] + 0.35f * nb[1]) * 0.6f * 0.11f, (na[2] + 0.35f * nb[2]) * 0.11f};
  }
  const std::uint32_t sa[2] = {1, 3}, sb[2] = {11, 13};
  float na[2], nb[2];
  blend(a, sa, na);
  blend(b, sb, nb);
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
