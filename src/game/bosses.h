#pragma once
// The champions of the Order and the heroes with abilities of their own.
#include <array>
#include <cstddef>
#include <string_view>

namespace vt {

struct Game;

struct BossInfo {
  std::string_view key;  // the name text is "boss." + key
  float cooldown;        // seconds between uses of the champion's ability
};

// By `boss` value 1..4 (row 0 is champion 1).
inline constexpr std::array<BossInfo, 4> BOSSES = {{
    {"aldric", 12.0f},
    {"seraphine", 10.0f},
    {"halvard", 18.0f},
    {"rothgar", 9.0f},
}};

void boss_ability(Game& game, std::size_t unit, float dt);
void inquisitor_step(Game& game, std::size_t unit);
void fairy_heal(Game& game, std::size_t unit, float dt);
void priest_heal(Game& game, std::size_t unit);

}  // namespace vt
