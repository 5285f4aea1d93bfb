/*
 * Turns counted events into talent experience for the side now swapped in, and into counters for
 * the local player alone. stat_add weights an amount and hands it to add_talent_xp, which
 * announces a newly crossed threshold. Points free to spend are derived from the experience and
 * the spent levels at each call, not stored.
 */
#include "game/stats.h"

#include "base/check.h"
#include "game/messages.h"
#include "game/sides.h"
#include "game/world.h"

namespace vt {

std::array<float, 20> talent_thresholds() {
  std::array<float, 20> t{};
  // k = 1 gives 300, k = 2 gives 750 and k = 20 gives 34,500.
  for (int k = 1; k <= 20; ++k) t[k - 1] = static_cast<float>(75 * k * (k + 3));
  return t;
}

int talent_points_earned(float xp) {
  static const std::array<float, 20> thresholds = talent_thresholds();
  int n = 0;
  for (float t : thresholds)
    if (xp >= t) ++n;
  return n;
}

int talent_points_free(const Talents& talents) {
  int spent = 0;
  for (std::uint8_t level : talents.lv) spent += level;
  return talent_points_earned(talents.xp) - spent;
}

void add_talent_xp(Game& game, float amount) {
  if (!(amount > 0.0f) || game.demo) return;
  int before = talent_points_earned(game.talents.xp);
  game.talents.xp += amount;
  if (talent_points_earned(game.talents.xp) > before && game.side == game.local_side) {
    post_message(game, "msg.talent_point");
    play_sound(game, 20);
  }
}

void stat_add(Game& game, std::size_t index, float amount) {
  VT_CHECK(index < STAT_NAMES.size());
  // Indices outside 3 to 15 count without experience; 1,000 gold at 0.02 brings 20.
  float weight = (index >= 3 && index <= 15) ? STAT_XP_WEIGHTS[index] : 0.0f;
  add_talent_xp(game, weight * amount);
  if (game.side != game.local_side || game.demo) return;
  if (game.stats.c.size() < STAT_NAMES.size()) game.stats.c.resize(STAT_NAMES.size(), 0.0f);
  game.stats.c[index] += amount;
}

void stat_add_for_local(Game& game, std::size_t index) {
  std::uint8_t previous = game.side;
  swap_in_side(game, game.local_side);
  stat_add(game, index, 1.0f);
  swap_in_side(game, previous);
}

}  // namespace vt
