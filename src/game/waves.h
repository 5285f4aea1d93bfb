#pragma once
// Hero waves in three steps: a strength budget and weighted kinds become a list of
// (kind, level) pairs (`compose_wave`), the list becomes heroes at the gate
// (`spawn_wave`), and the border of the attacked master's ground is searched for the
// points where the wave is expected to break in (`plan_wave_entries`).
//
// All three draw from the gameplay generator `rng`, a fixed number of times each:
// one draw per drawn pair, two per spawned hero (besides `spawn_unit`'s own), one
// per examined entry candidate. A wave is therefore part of the deterministic game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/units.h"

namespace vt {

struct Game;

struct WaveUnit {
  CreatureKind kind = CreatureKind::Knight;
  std::uint32_t level = 1;
  friend bool operator==(const WaveUnit&, const WaveUnit&) = default;
};
using WaveList = std::vector<WaveUnit>;

// A kind is drawn with probability weight / total weight; the total must not be 0.
struct KindWeight {
  CreatureKind kind;
  std::uint32_t weight;
};

inline constexpr std::size_t MAX_WAVE_SIZE = 18;
inline constexpr std::uint32_t MAX_WAVE_LEVEL = 10;

// sqrt(sum of levelled hit points x sum of levelled damage per second): the measure
// by which waves and armies are compared.
float wave_strength(std::span<const WaveUnit> list);

// The cheapest level (from min(level, 10) up) at which a list of at least
// `min_count` drawn pairs, the leader first, reaches `budget`; the 18-pair list of
// level 10 when none does.
WaveList compose_wave(Game& game, float budget, std::uint32_t level, std::span<const KindWeight> weights,
                      std::optional<CreatureKind> leader, std::size_t min_count);

// The corner tile of the 3 x 3 block waves leave from: the gate's, or on a map
// without a gate the first ground inside the rock frame at its (0, 0) corner.
TilePos wave_origin(const Game& game);

// Spawns the list as heroes in the 2 x 2 square at the wave origin's corner tile;
// with `defend` they guard the centre of that block.
void spawn_wave(Game& game, std::span<const WaveUnit> list, bool defend);

// The dust and flash of heroes leaving the gate (the wave origin).
void gate_burst(Game& game);

// Refills `planned_entries` for the current side: up to two border tiles facing the
// gate, weakly defended, reachable from the gate without crossing the side's ground.
void plan_wave_entries(Game& game);

// At most this many path searches per plan; later probes pass unsearched.
inline constexpr std::uint32_t MAX_ENTRY_PROBES = 12;
inline constexpr std::size_t MAX_ENTRY_CANDIDATES = 300;

// Whether heroes can dig from `start` to (x, y) without crossing the ground of the
// owner of (x, y). Counts its calls in `counter`; past MAX_ENTRY_PROBES it answers
// true without searching.
bool probe_reachable_limited(std::uint32_t& counter, std::size_t start, const Game& game, std::int32_t x,
                             std::int32_t y);

}  // namespace vt
