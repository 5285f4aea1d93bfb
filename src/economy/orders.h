#pragma once
// Marks and orders of a master's fighting creatures: the Attack order against a unit
// or a knights' tower, attack marks (swords) and guard marks (shields), at most 8 of
// each per side, refreshed once a second by the economy step.
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <cstdint>
#include <optional>
#include <utility>

namespace vt {
struct Game;
struct ScriptLine;

inline constexpr std::size_t MAX_MARKS = 8;

// The Attack command: every fighter within 18 tiles goes for the unit (or a unit or
// knights' tower near the point); on open ground it sets an attack mark instead.
void order_attack(Game& game, float x, float y, std::optional<std::uint32_t> unit);
// The Guard command (attack false) and the fallback of order_attack (attack true). A
// click within a tile of a mark of that kind removes it.
void place_mark(Game& game, std::int32_t x, std::int32_t y, bool attack);
// The Unmark command at a point in tile units.
void remove_mark(Game& game, float x, float y);
// The CancelOrders command: every own creature on guard is released.
void cancel_guard_orders(Game& game);
// Once a second: drops marks whose tile no longer serves, keeps three guards on each
// guard mark and spreads the ready creatures over the attack marks.
void update_marks(Game& game);

// The guard-spot search of the 5 x 5 square about a guard mark: the tile at the
// offset, when it is a free spot, and the nearer of that spot and the best so far.
std::optional<std::uint64_t> guard_spot_test(const Game& game, std::uint64_t mark, std::int32_t dy, std::int32_t dx);
std::pair<std::int32_t, std::optional<std::uint64_t>> nearer_guard_spot(const Game& game, std::uint64_t mark,
                                                                        std::int32_t dy, std::int32_t best,
                                                                        std::optional<std::uint64_t> best_tile,
                                                                        std::int32_t dx);
// The run-script verbs "attack X Y [ID]", "guard X Y", "unmark X Y" and "cancel".
std::expected<void, std::string> parse_order_verb(std::span<const std::string> words, ScriptLine& line);
}  // namespace vt
