#pragma once
// Where units' marks lie on the map. A tile's `r` (reserved by) and `b` (bed or cell
// of) hold a unit's mark, its id plus one; a unit that dies, leaves or changes its mind
// drops its marks, and a fight at the unit cap does that thousands of times a second.
// Walking the whole map for each drop cost more than the rest of such a fight, so the
// unit update keeps, for each mark, the box of tiles that may hold it (one for `r`,
// one for `b`), built from the whole map at its first drop and widened by every rule
// that writes a mark (`reserve_tile`, `mark_bed`): a drop then reads only its box. The
// boxes only ever cover more than the marks (a mark another rule clears leaves its box
// as it was), so a drop clears what the whole-map walk would. They live for the span
// of one update: outside it (towers, spells, scripts, a Load, tests writing marks
// themselves) a drop walks the whole map, as before. Nothing of them is saved.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace vt {

struct Game;

// Tiles x0..x1, y0..y1; none while x0 > x1.
struct MarkBox {
  std::int32_t x0 = 1, y0 = 1, x1 = 0, y1 = 0;
};

struct UnitMarkBoxes {
  MarkBox r;  // reservations
  MarkBox b;  // beds and cells
};

struct TileMarks {
  bool open = false;   // a unit update holds the boxes
  bool known = false;  // and has built them: they cover every mark of the map
  // By mark; looked up and dropped, never walked in an order that reaches the world.
  std::unordered_map<std::uint32_t, UnitMarkBoxes> boxes;
};

// Keeps the boxes of `game` for the span of a unit update. A second one made while one
// is open (a nested update) leaves the first in place.
class TileMarkScope {
 public:
  explicit TileMarkScope(Game& game);
  ~TileMarkScope();
  TileMarkScope(const TileMarkScope&) = delete;
  TileMarkScope& operator=(const TileMarkScope&) = delete;

 private:
  Game* game_ = nullptr;
};

// The tile's `r` becomes `mark` (a unit's id plus one).
void reserve_tile(Game& game, std::size_t tile, std::uint32_t mark);
// The tile's `b` becomes `mark`: the unit's bed, or the cell a prisoner is kept in.
void mark_bed(Game& game, std::size_t tile, std::uint32_t mark);
// Every tile whose `r` or `b` names the unit `id` gets 0 there.
void clear_tile_refs(Game& game, std::uint32_t id);
// Every tile whose `r` names the unit `id` gets 0 there; its beds stay.
void clear_reservations(Game& game, std::uint32_t id);

}  // namespace vt
