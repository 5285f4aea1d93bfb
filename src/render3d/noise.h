#pragma once
// Repeatable noise that roughens rock faces, their outlines and the patches laid
// over them. Everything here is a pure function of its arguments: the same world
// point always moves the same way, in every chunk and every rebuild, which keeps
// the shared edges of neighbouring faces closed.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace vt {

// Smooth value noise on the integer lattice, in [-1, 1].
float value_noise3(glm::vec3 p, std::uint32_t seed);

// The offset (not the moved point) that a world point gets. Points at floor level
// (y below 0.01) move only sideways, so the floor stays flat where walls meet it.
glm::vec3 displace_point(glm::vec3 p);

// n + 1 displaced points from a to b (n at least 1).
std::vector<glm::vec3> noisy_segment(glm::vec3 a, glm::vec3 b, std::uint32_t n);
// The same into a caller's list, so a builder can reuse its storage.
void noisy_segment_into(std::vector<glm::vec3>& out, glm::vec3 a, glm::vec3 b, std::uint32_t n);

}  // namespace vt
