#pragma once
// Champions of the Order and hero specialists: the feats some heroes use before their
// ordinary behaviour. A champion (`boss` 1 to 4) has one ability on its `ab_cd`
// timer; the Inquisitor turns weak creatures (timer `skill_cd`), the Fairy mends the
// heroes around her, and the Priest heals the most hurt hero near him (timer `cd`).
#include <array>
#include <cstddef>
#include <string_view>

namespace vt {

struct Game;

// A champion by its `boss` value (row 0 is boss 1): its key (its name text is
// "boss." + key) and the cooldown of its ability in seconds.
struct Boss {
  std::string_view key;
  float cooldown;
};
inline constexpr std::array<Boss, 4> BOSSES = {{
    {"aldric", 12.0f},     // heals heroes around him
    {"seraphine", 10.0f},  // burns enemies around her
    {"halvard", 18.0f},    // calls two knights
    {"rothgar", 9.0f},     // leaps at an enemy
}};

void boss_ability(Game& game, std::size_t unit, float dt);
void inquisitor_step(Game& game, std::size_t unit);
void fairy_heal(Game& game, std::size_t unit, float dt);
void priest_heal(Game& game, std::size_t unit);

}  // namespace vt
