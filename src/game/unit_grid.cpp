#include "game/unit_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/num.h"
#include "game/units.h"
#include "game/world.h"

namespace vt {

namespace {

// Tiles on a side of a grid cell: a Fairy's reach (3 tiles) spans two or three cells.
constexpr std::int64_t CELL = 4;
constexpr std::uint32_t NONE = 0xffffffffu;

// The units of the list as it stood when the grid opened (slots 0..filed-1), each in
// the cell of where it stands, as a doubly linked list per cell so a move is O(1).
struct Grid {
  const Game* game = nullptr;
  std::size_t filed = 0;
  std::int64_t cols = 1, rows = 1;
  std::vector<std::uint32_t> head;  // first slot of each cell
  std::vector<std::uint32_t> next, prev, cell;
  // The ids of the filed units, when they ascend strictly (as spawning makes them):
  // then an id is found by halving. A list loaded with ids out of order is walked.
  std::vector<std::uint32_t> ids;
  bool ids_ascend = false;

  std::int64_t column(float x) const { return std::clamp<std::int64_t>(sat_cast<std::int64_t>(x) / CELL, 0, cols - 1); }
  std::int64_t row(float y) const { return std::clamp<std::int64_t>(sat_cast<std::int64_t>(y) / CELL, 0, rows - 1); }
  // A unit at no number (no rule puts one there) is filed in a cell of its own that
  // every look-up reads, as the plain walk would meet it.
  std::uint32_t cell_at(float x, float y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return static_cast<std::uint32_t>(rows * cols);
    return static_cast<std::uint32_t>(row(y) * cols + column(x));
  }

  void link(std::uint32_t slot, std::uint32_t c) {
    cell[slot] = c;
    prev[slot] = NONE;
    next[slot] = head[c];
    if (head[c] != NONE) prev[head[c]] = slot;
    head[c] = slot;
  }
  void unlink(std::uint32_t slot) {
    const std::uint32_t c = cell[slot];
    if (prev[slot] != NONE) next[prev[slot]] = next[slot];
    else head[c] = next[slot];
    if (next[slot] != NONE) prev[next[slot]] = prev[slot];
  }
};

thread_local Grid grid;

// The open grid of this game, if the list still holds every unit it filed (the last
// of them still in its slot: no rule empties the list during an update, but one that
// did would find the plain walk rather than a stale grid).
const Grid* open_grid(const Game& game) {
  if (grid.game != &game || game.ents.size() < grid.filed) return nullptr;
  if (grid.filed > 0 && game.ents[grid.filed - 1].id != grid.ids[grid.filed - 1]) return nullptr;
  return &grid;
}

}  // namespace

UnitGridScope::UnitGridScope(Game& game) {
  if (grid.game != nullptr) return;
  opened_ = true;
  Grid& g = grid;
  g.game = &game;
  g.filed = std::min<std::size_t>(game.ents.size(), NONE - 1);
  // A map is at most 256 tiles a side; a larger record would only make cells wider.
  const auto cells = [](std::uint64_t tiles) {
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::min<std::uint64_t>(tiles, 4096) + CELL - 1) / CELL, 1, 1024);
  };
  g.cols = cells(game.map.w);
  g.rows = cells(game.map.h);
  g.head.assign(static_cast<std::size_t>(g.cols * g.rows) + 1, NONE);
  g.next.resize(g.filed);
  g.prev.resize(g.filed);
  g.cell.resize(g.filed);
  g.ids.resize(g.filed);
  g.ids_ascend = true;
  // Filed from the last slot down, so each cell lists its units in ascending slots.
  for (std::size_t i = g.filed; i-- > 0;) {
    const Ent& u = game.ents[i];
    g.link(static_cast<std::uint32_t>(i), g.cell_at(u.x, u.y));
    g.ids[i] = u.id;
    if (i + 1 < g.filed && !(u.id < g.ids[i + 1])) g.ids_ascend = false;
  }
}

UnitGridScope::~UnitGridScope() {
  if (opened_) grid.game = nullptr;
}

namespace {
// Whether the grid answers a query about the point (x, y) and `reach`; without an
// answer the query offers every slot.
bool grid_answers(const Grid* g, float x, float y, float reach) {
  return g != nullptr && std::isfinite(x) && std::isfinite(y) && reach >= 0.0f && reach < 1e6f;
}
}  // namespace

void units_near_any_order(const Game& game, float x, float y, float reach, std::vector<std::size_t>& slots) {
  slots.clear();
  const Grid* g = open_grid(game);
  if (!grid_answers(g, x, y, reach)) {
    for (std::size_t i = 0; i < game.ents.size(); ++i) slots.push_back(i);
    return;
  }
  // A tile of slack on every side: a unit the caller's float test finds within reach
  // lies within reach + 1 on each axis, whatever the rounding.
  const float pad = reach + 1.0f;
  const std::int64_t c0 = g->column(x - pad), c1 = g->column(x + pad);
  const std::int64_t r0 = g->row(y - pad), r1 = g->row(y + pad);
  for (std::int64_t r = r0; r <= r1; ++r)
    for (std::int64_t c = c0; c <= c1; ++c)
      for (std::uint32_t s = g->head[static_cast<std::size_t>(r * g->cols + c)]; s != NONE; s = g->next[s])
        slots.push_back(s);
  for (std::uint32_t s = g->head.back(); s != NONE; s = g->next[s]) slots.push_back(s);
  for (std::size_t i = g->filed; i < game.ents.size(); ++i) slots.push_back(i);
}

void units_near(const Game& game, float x, float y, float reach, std::vector<std::size_t>& slots) {
  units_near_any_order(game, x, y, reach, slots);
  const Grid* g = open_grid(game);
  if (!grid_answers(g, x, y, reach)) return;  // every slot, in order
  // The units added since the grid opened come last, in their order; the filed ones
  // before them come cell by cell.
  const std::size_t added = game.ents.size() > g->filed ? game.ents.size() - g->filed : 0;
  std::sort(slots.begin(), slots.end() - static_cast<std::ptrdiff_t>(added));
}

std::optional<std::size_t> living_slot(const Game& game, std::uint32_t id) {
  const auto living = [&](std::size_t i) {
    const Ent& u = game.ents[i];
    return u.id == id && u.alive && !u.held;
  };
  std::size_t from = 0;
  if (const Grid* g = open_grid(game); g != nullptr && g->ids_ascend) {
    // Ids ascend strictly among the filed units: at most one of them has this id.
    const auto it = std::ranges::lower_bound(g->ids, id);
    if (it != g->ids.end() && *it == id) {
      const auto i = static_cast<std::size_t>(it - g->ids.begin());
      if (living(i)) return i;
    }
    from = g->filed;
  }
  for (std::size_t i = from; i < game.ents.size(); ++i)
    if (living(i)) return i;
  return std::nullopt;
}

void unit_moved(const Ent& unit) {
  if (grid.game == nullptr) return;
  const std::vector<Ent>& ents = grid.game->ents;
  const std::less<const Ent*> before;
  if (before(&unit, ents.data()) || !before(&unit, ents.data() + std::min(ents.size(), grid.filed))) return;
  const auto slot = static_cast<std::uint32_t>(&unit - ents.data());
  const std::uint32_t c = grid.cell_at(unit.x, unit.y);
  if (c == grid.cell[slot]) return;
  grid.unlink(slot);
  grid.link(slot, c);
}

}  // namespace vt
