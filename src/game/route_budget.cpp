/*
 * Rations route searches through a balance and a turn kept in Game. Each search is opened against
 * both, then paid for by the change in the tile counter.
 */
#include "game/route_budget.h"

#include <algorithm>
#include <utility>

#include "game/world.h"
#include "map/search.h"

namespace vt {
namespace {
thread_local std::uint64_t waited_searches = 0;
}

void refill_route_allowance(Game& game) {
  game.route_allowance = std::min(ROUTE_ALLOWANCE_CAP, game.route_allowance + ROUTE_TILES_PER_STEP);
}

std::optional<std::uint64_t> open_route_search(Game& game, std::uint32_t id) {
  if (id >= game.route_turn && game.route_allowance > 0) return tiles_searched();
  if (game.route_allowance <= 0 && id >= game.route_turn && game.route_turned_away == 0) game.route_turned_away = id;
  return std::nullopt;
}

void pay_route_search(Game& game, std::uint64_t before) {
  const std::uint64_t cost = std::min<std::uint64_t>(tiles_searched() - before, MAX_MAP_TILES);
  // The balance may go negative: with 1 tile left, a search of 65,536 leaves -65,535, and eight
  // refills bring it back to 1.
  game.route_allowance = std::max(ROUTE_ALLOWANCE_FLOOR, game.route_allowance - static_cast<std::int32_t>(cost));
}

// With nobody turned away the turn becomes 0, which admits every id.
void pass_route_turn(Game& game) { game.route_turn = std::exchange(game.route_turned_away, 0u); }

void count_route_wait() { ++waited_searches; }

std::uint64_t route_searches_waited() { return waited_searches; }

}  // namespace vt
