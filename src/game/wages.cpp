/*
 * Settles a creature's due pay in two stages: go_fetch_wage sets a path and a job towards a
 * treasury, or calls collect_wage on the spot when no path is found, and collect_wage takes the
 * money and shows the outcome.
 */
#include "game/wages.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/num.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {

void go_fetch_wage(Game& game, std::size_t unit) {
  Ent& u = game.ents[unit];
  const std::size_t here = pos_to_tile(u.x, u.y);
  auto path = find_treasury_with_gold(game.map.t, here, is_flyer(u.kind), static_cast<Side>(game.team),
                                      game.counts[0] > 0);
  if (!path) return collect_wage(game, unit, false, here);
  // An empty path means the creature already stands on the treasury. The goal comes from the whole
  // path, since set_path may keep only its first part.
  const std::size_t goal = path->empty() ? here : path->back();
  set_path(u, *path);
  u.job = Job::of(JobKind::FetchWage, goal);
}

void collect_wage(Game& game, std::size_t unit, bool at, std::uint64_t tile) {
  Ent& u = game.ents[unit];
  float due = u.pay_due;
  if (at && tile < game.map.t.size() && game.map.t[tile].k == TileKind::Treasury) {
    Tile& t = game.map.t[tile];
    // Whole coins only: 12.7 due takes 12 here and leaves 0.7 for the purse.
    const std::int32_t taken = std::max(sat_cast<std::int32_t>(std::floor(std::min(due, static_cast<float>(t.g)))), 0);
    t.g -= taken;
    game.gold -= static_cast<float>(taken);
    due -= static_cast<float>(taken);
  }
  const float paid = std::min(due, std::max(game.gold, 0.0f));
  game.gold -= paid;
  u.pay_due = 0.0f;
  // A shortfall of up to 0.5 still counts as paid.
  if (due - paid > 0.5f) {
    u.happy -= 0.45f;
    post_message(game, "msg.wage_unpaid", {"@" + std::string(unit_kind_info(u.kind).name_key)});
    sound_at(game, 28, u.x, u.y);
    return;
  }
  u.happy = std::min(u.happy + 0.2f, 1.0f);
  spawn_particles(game, 5, u.x, u.y, 0.4f, 5, 1.2f, 2.5f, 1.6f, 0xff3cd2ffu, 0.06f);
  add_effect(game, 5, u.x, u.y, u.x, u.y, 1.0f, 0xff30d0ffu);
  sound_at(game, 4, u.x, u.y);
}

}  // namespace vt
