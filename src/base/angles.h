#pragma once
// The circle constants in float, the type the drawing code works in.
#include <numbers>

namespace vt {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float TAU = 2.0f * PI;

}  // namespace vt
