#include "game/unit_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/num.h"
#include "game/sides.h"
#include "game/units.h"
#include "game/world.h"

namespace vt {

namespace {

// Tiles on a side of a grid cell: a Fairy's reach (3 tiles) spans two or three cells.
constexpr std::int64_t CELL = 4;
constexpr std::uint32_t NONE = 0xffffffffu;
// The sides a unit fights for, one class each up to the wild beasts; any side past
// them (no rule makes one) shares the last class.
constexpr std::uint8_t SIDE_CLASSES = 8;

std::uint8_t side_class(std::uint8_t fighting_side) { return std::min<std::uint8_t>(fighting_side, SIDE_CLASSES - 1); }
std::uint8_t side_class(const Ent& u) { return side_class(u.hero ? SIDE_HEROES : u.side); }

// The units of the list as it stood when the grid opened (slots 0..filed-1), each in
// the cell of where it stands, as a doubly linked list per cell so a move is O(1).
// The hurt ones (fewer hit points than their most) are linked a second time, in a list
// per cell of their own, kept true by every write of hit points (HitPoints).
struct Grid {
  const Game* game = nullptr;
  std::size_t filed = 0;
  std::int64_t cols = 1, rows = 1;
  std::vector<std::uint32_t> head;  // first slot of each cell
  std::vector<std::uint32_t> next, prev, cell;
  std::vector<std::uint32_t> hurt_head;  // first hurt slot of each cell
  std::vector<std::uint32_t> hurt_next, hurt_prev;
  std::vector<std::uint8_t> hurt;  // whether the slot is in its cell's hurt list
  // Each unit once more in a list per cell and side it fights for (side_class), so
  // that a search for foes reads no unit of the searcher's own side.
  std::vector<std::uint32_t> side_head;  // first slot of each cell and class
  std::vector<std::uint32_t> side_next, side_prev;
  std::vector<std::uint8_t> side_of;  // the class each slot is linked under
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

  static void link_in(std::vector<std::uint32_t>& heads, std::vector<std::uint32_t>& nx,
                      std::vector<std::uint32_t>& pv, std::uint32_t slot, std::uint32_t c) {
    pv[slot] = NONE;
    nx[slot] = heads[c];
    if (heads[c] != NONE) pv[heads[c]] = slot;
    heads[c] = slot;
  }
  static void unlink_from(std::vector<std::uint32_t>& heads, std::vector<std::uint32_t>& nx,
                          std::vector<std::uint32_t>& pv, std::uint32_t slot, std::uint32_t c) {
    if (pv[slot] != NONE) nx[pv[slot]] = nx[slot];
    else heads[c] = nx[slot];
    if (nx[slot] != NONE) pv[nx[slot]] = pv[slot];
  }
  std::uint32_t side_list(std::uint32_t c, std::uint8_t side) const { return c * SIDE_CLASSES + side; }
  // Files the slot in cell c: in the cell's list, its side's, and the hurt list when hurt.
  void link(std::uint32_t slot, std::uint32_t c) {
    cell[slot] = c;
    link_in(head, next, prev, slot, c);
    link_in(side_head, side_next, side_prev, slot, side_list(c, side_of[slot]));
    if (hurt[slot] != 0) link_in(hurt_head, hurt_next, hurt_prev, slot, c);
  }
  void unlink(std::uint32_t slot) {
    unlink_from(head, next, prev, slot, cell[slot]);
    unlink_from(side_head, side_next, side_prev, slot, side_list(cell[slot], side_of[slot]));
    if (hurt[slot] != 0) unlink_from(hurt_head, hurt_next, hurt_prev, slot, cell[slot]);
  }
  void set_hurt(std::uint32_t slot, bool now) {
    if ((hurt[slot] != 0) == now) return;
    hurt[slot] = now ? 1 : 0;
    if (now) link_in(hurt_head, hurt_next, hurt_prev, slot, cell[slot]);
    else unlink_from(hurt_head, hurt_next, hurt_prev, slot, cell[slot]);
  }
};

// Whether a unit is filed among the hurt: fewer hit points than its most, or a most
// that is no positive number (no rule makes one; a heal's own test settles it). No
// heal has anything to do for any other unit: none finds it below its most or below
// a share of it.
bool is_hurt(const Ent& u) { return !(u.hp >= u.max_hp && u.max_hp > 0.0f); }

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
  g.hurt_head.assign(g.head.size(), NONE);
  g.hurt_next.resize(g.filed);
  g.hurt_prev.resize(g.filed);
  g.hurt.assign(g.filed, 0);
  g.side_head.assign(g.head.size() * SIDE_CLASSES, NONE);
  g.side_next.resize(g.filed);
  g.side_prev.resize(g.filed);
  g.side_of.resize(g.filed);
  g.ids_ascend = true;
  // Filed from the last slot down, so each cell lists its units in ascending slots.
  for (std::size_t i = g.filed; i-- > 0;) {
    const Ent& u = game.ents[i];
    g.hurt[i] = is_hurt(u) ? 1 : 0;
    g.side_of[i] = side_class(u);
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

// The slots `take` offers for each cell about (x, y), the cell of units at no number
// among them, then the slots appended since the grid opened; every slot without an
// open grid or an answer.
template <class Take>
void walk_cells(const Game& game, float x, float y, float reach, std::vector<std::size_t>& slots, Take take) {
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
    for (std::int64_t c = c0; c <= c1; ++c) take(*g, static_cast<std::uint32_t>(r * g->cols + c));
  take(*g, static_cast<std::uint32_t>(g->head.size() - 1));
  for (std::size_t i = g->filed; i < game.ents.size(); ++i) slots.push_back(i);
}

void take_list(std::uint32_t first, const std::vector<std::uint32_t>& nx, std::vector<std::size_t>& slots) {
  for (std::uint32_t s = first; s != NONE; s = nx[s]) slots.push_back(s);
}

// Ascending, as the plain walk meets them: the appended slots already come last.
void sort_if_grid(const Game& game, std::vector<std::size_t>& slots) {
  if (open_grid(game) != nullptr) std::ranges::sort(slots);
}

}  // namespace

void units_near_any_order(const Game& game, float x, float y, float reach, std::vector<std::size_t>& slots) {
  walk_cells(game, x, y, reach, slots, [&](const Grid& g, std::uint32_t c) { take_list(g.head[c], g.next, slots); });
}

void units_near_not_of_any_order(const Game& game, float x, float y, float reach, std::uint8_t side,
                                 std::vector<std::size_t>& slots) {
  // The last class holds several sides: it is read whoever asks.
  const std::uint8_t own = side_class(side);
  walk_cells(game, x, y, reach, slots, [&](const Grid& g, std::uint32_t c) {
    for (std::uint8_t k = 0; k < SIDE_CLASSES; ++k)
      if (k != own || own == SIDE_CLASSES - 1) take_list(g.side_head[g.side_list(c, k)], g.side_next, slots);
  });
}

void units_near_not_of(const Game& game, float x, float y, float reach, std::uint8_t side,
                       std::vector<std::size_t>& slots) {
  units_near_not_of_any_order(game, x, y, reach, side, slots);
  sort_if_grid(game, slots);
}

void hurt_units_near_any_order(const Game& game, float x, float y, float reach, std::vector<std::size_t>& slots) {
  walk_cells(game, x, y, reach, slots,
             [&](const Grid& g, std::uint32_t c) { take_list(g.hurt_head[c], g.hurt_next, slots); });
}

void hurt_units_near(const Game& game, float x, float y, float reach, std::vector<std::size_t>& slots) {
  hurt_units_near_any_order(game, x, y, reach, slots);
  sort_if_grid(game, slots);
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

namespace {
// The slot of a unit the open grid filed, if it is one.
std::optional<std::uint32_t> filed_slot(const Ent& unit) {
  if (grid.game == nullptr) return std::nullopt;
  const std::vector<Ent>& ents = grid.game->ents;
  const std::less<const Ent*> before;
  if (before(&unit, ents.data()) || !before(&unit, ents.data() + std::min(ents.size(), grid.filed))) return std::nullopt;
  return static_cast<std::uint32_t>(&unit - ents.data());
}
}  // namespace

void unit_moved(const Ent& unit) {
  const std::optional<std::uint32_t> filed = filed_slot(unit);
  if (!filed) return;
  const std::uint32_t slot = *filed;
  const std::uint32_t c = grid.cell_at(unit.x, unit.y);
  if (c == grid.cell[slot]) return;
  grid.unlink(slot);
  grid.link(slot, c);
}

void unit_changed_side(const Ent& unit) {
  const std::optional<std::uint32_t> filed = filed_slot(unit);
  if (!filed) return;
  const std::uint32_t slot = *filed;
  const std::uint8_t now = side_class(unit);
  if (now == grid.side_of[slot]) return;
  grid.unlink(slot);
  grid.side_of[slot] = now;
  grid.link(slot, grid.cell[slot]);
}

void HitPoints::hit_points_written(const HitPoints& field) {
  if (grid.game == nullptr || grid.filed == 0) return;
  const std::vector<Ent>& ents = grid.game->ents;
  if (ents.size() < grid.filed) return;
  // Which unit's field this is, if it belongs to a filed unit of the open grid's list.
  const auto* at = reinterpret_cast<const char*>(&field);
  const auto* first = reinterpret_cast<const char*>(ents.data());
  const std::less<const char*> before;
  if (before(at, first) || !before(at, first + grid.filed * sizeof(Ent))) return;
  const auto offset = static_cast<std::size_t>(at - first);
  const auto slot = static_cast<std::uint32_t>(offset / sizeof(Ent));
  const Ent& unit = ents[slot];
  if (&field != &unit.hp && &field != &unit.max_hp) return;
  grid.set_hurt(slot, is_hurt(unit));
}

}  // namespace vt
