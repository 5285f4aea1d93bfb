#pragma once
// Path searches of units, workers, tunnelling heroes and rival masters. All of them
// run the deterministic search of map/search.h and differ in the neighbours they
// expand, the cost of a step and the goal. The tile list is always the map in use.
//
// Walking rule: a tile can be entered when its kind is passable, or it is a Door or
// Drawbridge that is unlocked/lowered, or (for flyers) Water or Lava. Straight steps
// cost 10, diagonal ones 14 and never cut a corner.
//
// Digging rule: walls are entered at the cost of digging them (Earth 70, reinforced
// 700, ore 120, Steel 3000, Door 100, Mushroom and Tree 60, other ground 10); Rock,
// Core, Tower, Water, Lava and raised drawbridges stop it; only open ground is
// entered diagonally (14), and never past a corner-blocking tile.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>

#include "map/map.h"
#include "map/search.h"

namespace vt {

// A borrowed yes/no question about a tile index (a goal test supplied by the
// caller). It refers to the callable it was made from, so it is only passed down.
class TileTest {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TileTest> && std::is_invocable_r_v<bool, F&, std::size_t>)
  TileTest(F&& f)  // NOLINT: converts implicitly from any callable, like a function reference
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* object, std::size_t i) -> bool { return (*static_cast<std::remove_reference_t<F>*>(object))(i); }) {}

  bool operator()(std::size_t i) const { return call_(object_, i); }

 private:
  void* object_;
  bool (*call_)(void*, std::size_t);
};

// Ground a walker keeps off: the tiles whose word in `mask` (one per map tile) has
// one of `bits` set. Such tiles are never stepped onto, the goal included; the start
// is left freely. The default keeps off nothing, and so does a mask of another size.
struct KeepOff {
  std::span<const std::uint8_t> mask;
  std::uint8_t bits = 0;

  bool any(std::size_t tile_count) const { return bits != 0 && mask.size() == tile_count; }
  bool holds(std::size_t i) const { return bits != 0 && i < mask.size() && (mask[i] & bits) != 0; }
};

// --- Walking to a goal tile

std::optional<Path> find_path(std::span<const Tile> tiles, std::size_t start, std::size_t goal, bool flyer);
std::optional<Path> find_walk_path(std::span<const Tile> tiles, std::size_t start, std::size_t goal);
std::optional<Path> find_fly_path(std::span<const Tile> tiles, std::size_t start, std::size_t goal);
// The walking path together with its cost (callers that compare several targets).
std::optional<PathCost> find_walk_path_cost(std::span<const Tile> tiles, std::size_t start, std::size_t goal,
                                            KeepOff keep_off = {});

// --- Digging

// Returns `found` unchanged when present (a path the caller found first); otherwise
// the digging path from start to goal.
std::optional<Path> find_dig_path(std::optional<Path> found, std::span<const Tile> tiles, std::size_t start,
                                  std::size_t goal);
// A digging path to a tile beside a Core of `team` (the Player's unless told).
std::optional<Path> find_dig_path_to_core(std::span<const Tile> tiles, std::size_t start, Side team = Side::Player);

// A digging path to the nearest tile that passes the goal test.
std::optional<Path> find_dig_path_where(std::span<const Tile> tiles, std::size_t start, TileTest goal);

// Whether the walking rule lets a walker (no flyer) step onto a tile.
bool walk_enterable(const Tile& t);

// Cost of a straight digging step onto a tile, 0 when it is never entered.
std::uint32_t dig_cost(const Tile& t);
// Whether a tile beside a diagonal digging step leaves the corner open.
bool dig_corner_open(const Tile& t);

// --- Nearest tile that passes a goal test (walking rule, eight neighbours)

std::optional<Path> find_nearest_where(std::span<const Tile> tiles, std::size_t start, bool flyer, TileTest goal,
                                       KeepOff keep_off = {});

// A free tile of a room kind: the kind, owned by `team`, with no bed owner.
std::optional<Path> find_nearest(std::span<const Tile> tiles, std::size_t start, bool flyer, TileKind kind, Side team);
// A free bed: Lair, or Aerie for flying creatures.
std::optional<Path> find_free_bed(std::span<const Tile> tiles, std::size_t start, bool flyer, TileKind bed_kind,
                                  Side team);
// The target tile or one of its four orthogonal neighbours (the target may be solid).
std::optional<Path> find_path_beside(std::span<const Tile> tiles, std::size_t start, std::size_t target);
// A GuardPost of `team` that is free or reserved by `mark` (the asker's id + 1).
std::optional<Path> find_guard_post(std::span<const Tile> tiles, std::size_t start, Side team, std::uint32_t mark);
// A Treasury of `team` holding gold; while the side owns no Treasury tile at all, a
// tile beside the side's own core serves too.
std::optional<Path> find_treasury_with_gold(std::span<const Tile> tiles, std::size_t start, bool flyer, Side team,
                                            bool side_has_treasury);
// A tile within one tile (both axes) of a knocked-out, uncarried hero; `captives` are
// those heroes' positions truncated to whole tiles, in unit-list order.
std::optional<Path> find_captive_hero(std::span<const Tile> tiles, std::size_t start,
                                      std::span<const TilePos> captives, KeepOff keep_off = {});
// A tile within one tile (both axes) of a damaged tower of the masters; `damaged` are
// the tiles of the towers that need repair.
std::optional<Path> find_tower_to_repair(std::span<const Tile> tiles, std::size_t start,
                                         std::span<const TilePos> damaged, KeepOff keep_off = {});
// A tile beside a wall plan of `current_side` that the asker (`mark`) may work on.
std::optional<Path> find_wall_plan_spot(std::span<const Tile> tiles, std::size_t start,
                                        std::span<const WallPlan> plans, std::uint8_t current_side,
                                        std::uint32_t mark, KeepOff keep_off = {});
// Worker searches whose goal test belongs to the world rules: the caller passes it.
std::optional<Path> find_claim_spot(std::span<const Tile> tiles, std::size_t start, TileTest can_claim,
                                    KeepOff keep_off = {});
std::optional<Path> find_dig_spot(std::span<const Tile> tiles, std::size_t start, TileTest marked_dig_neighbour,
                                  KeepOff keep_off = {});
std::optional<Path> find_bridge_work(std::span<const Tile> tiles, std::size_t start, TileTest bridge_needs_mending,
                                     KeepOff keep_off = {});
std::optional<Path> find_reinforce_spot(std::span<const Tile> tiles, std::size_t start, TileTest wall_to_reinforce,
                                        KeepOff keep_off = {});
// A tile from which a unit strikes the home of its target side.
std::optional<Path> find_march_route(std::span<const Tile> tiles, std::size_t start, bool flyer,
                                     TileTest next_to_side_home);

// --- Rival tunnels

// Plans a tunnel for the current side (team `current_team`) from its origin toward a
// target team and point, and marks the diggable tiles of the route for digging.
// `reach` holds one flag per tile: the current team's territory reach (a tile past
// its end counts as unset). Does nothing when no route is found.
void find_rival_route(std::span<Tile> tiles, TilePos origin, Side target_team, TilePos target, Side current_team,
                      std::span<const std::uint8_t> reach);
// Marks a tunnel's route for digging by `current_team`: every Earth or ore tile on it
// that is unowned, own or reinforced, inside `reach` and not marked by another team,
// then the unowned ore in reach around each ore tile so marked.
void mark_tunnel(std::span<Tile> tiles, std::span<const std::size_t> path, Side current_team,
                 std::span<const std::uint8_t> reach);

}  // namespace vt
