#pragma once
// The hero champions. A unit's `boss` is 0 for an ordinary unit, else 1 + its row here;
// its name text is "boss." followed by the key, and its ability fires every `cooldown`
// seconds (timer `ab_cd`).
#include <array>
#include <string_view>

namespace vt {

struct Boss {
  std::string_view key;
  float cooldown;  // seconds
};

inline constexpr std::array<Boss, 4> BOSSES = {{
    {"aldric", 12.0f},     // heals heroes around him
    {"seraphine", 10.0f},  // burns enemies around her
    {"halvard", 18.0f},    // calls two knights
    {"rothgar", 9.0f},     // leaps at an enemy
}};

}  // namespace vt
