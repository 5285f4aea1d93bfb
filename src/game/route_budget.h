#pragma once
// The world's ration of route searching. A hero finds its way to the core, a thief
// to a treasury, by a search that may cross the whole map (a full search of a
// 256 x 256 map takes 65,536 tiles), and each that finds no way tries again within
// seconds. A few dozen of them cost nothing; a world at its unit cap full of
// wanderers who cannot reach their goal would search for most of every step. So
// these searches are paid from one allowance of tiles, counted as the search counts
// them (tiles_searched, map/search.h): it fills by ROUTE_TILES_PER_STEP each step up
// to ROUTE_ALLOWANCE_CAP, a search runs only while some is left and its whole cost
// is taken afterwards. A unit whose search must wait keeps its place: when the
// allowance runs dry, the first unit turned away has the next turn, and units listed
// before it wait until the searches have come round the list, so that the allowance
// goes round the whole crowd rather than to the same first few. A wave arriving at
// once searches from what has been saved up. What runs the allowance dry is a crowd
// that cannot reach its goal and asks again every second or two: the heroes a long
// match gathers before a dungeon they cannot reach (a league mission played 30
// minutes by the think step), or a world brought at its unit cap by a save. They then
// search as often as the allowance pays for, each in its turn.
//
// The allowance and the turn are world state (saved as "route_allowance" and
// "route_turn"): which searches run in a step depends on them, and a loaded world must
// decide as the saved one would.
#include <cstdint>
#include <optional>

#include "map/map.h"

namespace vt {

struct Game;

// A search takes some 30 to 60 ns a tile: 8,192 tiles a step (six searches across the
// largest map a second) cost a few hundredths of a second a game second, and the full
// allowance holds 40 such searches. No free game, story or league mission asks for
// more in its first 20 minutes.
inline constexpr std::int32_t ROUTE_TILES_PER_STEP = 8'192;
inline constexpr std::int32_t ROUTE_ALLOWANCE_CAP = 40 * static_cast<std::int32_t>(MAX_MAP_TILES);
// A search starts with at least one tile left and costs at most the map's tiles.
inline constexpr std::int32_t ROUTE_ALLOWANCE_FLOOR = 1 - static_cast<std::int32_t>(MAX_MAP_TILES);

// Called by update_units: the refill before the units move, the turn passed after.
void refill_route_allowance(Game& game);

// When the unit `id` may search now, the reading of tiles_searched (map/search.h) to
// pay from; nullopt when it may not.
std::optional<std::uint64_t> open_route_search(Game& game, std::uint32_t id);
// Takes what the searches run since `before` cost from the allowance.
void pay_route_search(Game& game, std::uint64_t before);
// Counts a search that had to wait in route_searches_waited.
void count_route_wait();
// Once a step, after the units moved: the first unit this step turned away for want
// of allowance has the next turn.
void pass_route_turn(Game& game);

// Runs the unit `id`'s `search` (returning an optional path) when the allowance and
// its turn let it, and pays for it. When they do not, `shared` (returning an optional
// of what `search` returns) may answer from a route shared by a crowd
// (route_field.h); when it has nothing either, nullopt with `waited` set: the unit asks
// again at a later step.
template <class Search, class Shared>
auto rationed_route_search(Game& game, std::uint32_t id, bool& waited, Search&& search, Shared&& shared)
    -> decltype(search()) {
  const std::optional<std::uint64_t> before = open_route_search(game, id);
  waited = false;
  if (before) {
    auto found = search();
    pay_route_search(game, *before);
    return found;
  }
  if (auto answer = shared()) return *answer;
  waited = true;
  count_route_wait();
  return std::nullopt;
}

template <class Search>
auto rationed_route_search(Game& game, std::uint32_t id, bool& waited, Search&& search) -> decltype(search()) {
  return rationed_route_search(game, id, waited, search, [] { return std::optional<decltype(search())>{}; });
}

// Route searches that had to wait on this thread since it started (for the tools'
// reports: ordinary play shows 0).
std::uint64_t route_searches_waited();

}  // namespace vt
