/*
 * Holds a world's lists and texts to SAVE_BOUNDS: each row's own function measures the world,
 * bound_in settles the limit for this map, and bounds_refusal words the first excess it meets. The
 * bounds_detail helpers measure nested script lists for their rows. They give the longest single
 * list, not a sum, and zero for a world without scripts.
 */
#include "savegame/bounds.h"

#include <variant>

namespace vt {

namespace bounds_detail {

std::size_t longest_frames(const Game& g) {
  return g.script ? longest(g.script->threads, &Thread::frames) : 0;
}

std::size_t longest_frame_path(const Game& g) {
  std::size_t n = 0;
  if (g.script)
    for (const Thread& t : g.script->threads) n = std::max(n, longest(t.frames, &Frame::lp));
  return n;
}

std::size_t longest_event_spell(const Game& g) {
  return g.script ? longest(g.script->events, &ScriptEvent::spell) : 0;
}

std::size_t longest_unit_memory(const Game& g, bool lines) {
  std::size_t n = 0;
  if (!g.script) return n;
  if (lines) {
    for (const auto& l : g.script->sides) n = std::max(n, l.size());
  } else {
    for (const auto& l : g.script->inside) n = std::max(n, l.size());
  }
  return n;
}

}  // namespace bounds_detail

const SaveBound* save_bound(std::string_view list) {
  for (const SaveBound& row : SAVE_BOUNDS)
    if (row.list == list) return &row;
  return nullptr;
}

// Cutting each side to MAX_MAP_SIDE + 1 first keeps the product small whatever size the map
// claims. On a 10 by 10 map, a per_tile row with a max of 256 is held to 100.
std::size_t bound_in(const SaveBound& row, const Game& game) {
  // The map's own size, not its tile list: the list is a row of its own.
  const std::size_t tiles = static_cast<std::size_t>(std::min<std::uint64_t>(game.map.w, MAX_MAP_SIDE + 1) *
                                                     std::min<std::uint64_t>(game.map.h, MAX_MAP_SIDE + 1));
  return row.per_tile ? std::min(row.max, tiles) : row.max;
}

std::optional<std::string> bounds_refusal(const Game& game, BoundsOf of) {
  for (const SaveBound& row : SAVE_BOUNDS) {
    const bool script = row.list.starts_with("script.");
    if ((of == BoundsOf::World && script) || (of == BoundsOf::Scripts && !script)) continue;
    const std::size_t held = row.held(game), bound = bound_in(row, game);
    // A list exactly at its bound passes.
    if (held <= bound) continue;
    return std::string(row.list) + ": " + std::to_string(held) + ", more than " + std::to_string(bound) +
           (bound < row.max ? " (the map's tiles)" : "");
  }
  return std::nullopt;
}

}  // namespace vt
