#include "economy/bridges.h"

#include <algorithm>

#include "game/evict.h"
#include "game/messages.h"
#include "game/stats.h"
#include "game/world.h"
#include "game/particles.h"

namespace vt {

namespace {

bool burning(const Game& game, std::size_t tile) {
  const auto& list = game.bridgework.burning;
  return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.first == tile; });
}

bool is_bridge_kind(TileKind k) {
  return k == TileKind::Bridge || k == TileKind::LavaBridge || k == TileKind::Drawbridge;
}

}  // namespace

std::vector<std::size_t> drawbridge_span(const std::vector<Tile>& tiles, std::size_t start) {
  std::vector<std::size_t> span{start};
  if (start >= tiles.size()) return span;
  const Side owner = tiles[start].o;
  for (std::size_t k = 0; k < span.size(); ++k) {
    const auto [x, y] = tile_xy(span[k]);
    for (const Dir d : DIRS4) {
      const std::int32_t nx = static_cast<std::int32_t>(x) + d.dx, ny = static_cast<std::int32_t>(y) + d.dy;
      if (!in_map(nx, ny)) continue;
      const std::size_t n = tile_index(nx, ny);
      if (tiles[n].k != TileKind::Drawbridge || tiles[n].o != owner) continue;
      if (std::find(span.begin(), span.end(), n) == span.end()) span.push_back(n);
    }
  }
  return span;
}

void set_drawbridge(Game& game, std::size_t tile, std::uint8_t mode) {
  if (tile >= game.map.t.size()) return;
  const std::vector<std::size_t> span = drawbridge_span(game.map.t, tile);
  const Tile& start = game.map.t[tile];
  const bool was_raised = start.k == TileKind::Drawbridge && (start.rs & RS_RAISED_OR_LOCKED) != 0;
  for (std::size_t i : span) {
    Tile& t = game.map.t[i];
    t.rs = static_cast<std::uint8_t>((mode & (RS_RAISED_OR_LOCKED | RS_AUTOMATIC)) | (t.rs & RS_OVER_LAVA));
  }
  const bool raise = (mode & RS_RAISED_OR_LOCKED) != 0;
  if (raise && !was_raised) {
    stat_add(game, STAT_DRAWBRIDGE, 1.0f);
    for (std::size_t i : span) evict_units(game, i);
  }
  if (raise != was_raised) {
    const auto [sx, sy] = tile_xy(tile);
    sound_at(game, 5, static_cast<float>(sx) + 0.5f, static_cast<float>(sy) + 0.5f);
    for (std::size_t i : span) {
      const auto [x, y] = tile_xy(i);
      const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
      spawn_particles(game, 3, cx, cy, 0.2f, 3, 0.6f, 0.5f, 0.9f, 0xff8090a0u, 0.2f);
      add_effect(game, 6, cx, cy, cx, cy, 0.4f, 0xff506070u);
    }
  }
}

bool mend_bridge_step(Game& game, std::size_t tile, float amount) {
  auto& wear = game.bridgework.wear;
  auto it = std::find_if(wear.begin(), wear.end(), [&](const auto& e) { return e.first == tile; });
  if (it == wear.end()) return false;
  it->second -= 0.25f * amount;
  if (it->second > 0.0f) return true;
  wear.erase(it);
  return false;
}

std::optional<std::size_t> bridge_needs_mending(const Game& game, std::size_t tile) {
  const auto& wear = game.bridgework.wear;
  if (wear.empty()) return std::nullopt;
  const auto [x, y] = tile_xy(tile);
  constexpr Dir SELF_THEN_DIRS4[] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const Dir d : SELF_THEN_DIRS4) {
    const std::int32_t nx = static_cast<std::int32_t>(x) + d.dx, ny = static_cast<std::int32_t>(y) + d.dy;
    if (!in_map(nx, ny)) continue;
    const std::size_t n = tile_index(nx, ny);
    const Tile& t = game.map.t[n];
    if (!is_bridge_kind(t.k) || static_cast<std::uint8_t>(t.o) != game.team) continue;
    const bool worn = std::any_of(wear.begin(), wear.end(), [&](const auto& e) { return e.first == n && e.second > 0.0f; });
    if (worn && !burning(game, n)) return n;
  }
  return std::nullopt;
}

// Wear and the fall of a worn bridge join here with the bridge rules.
void wear_bridge(Game&, std::size_t, float) {}
// Burning bridges and cooled lava come with the bridge rules.
void ignite_bridge(Game&, float, float) {}
void cool_lava(Game&, float, float, float) {}

// Empty until the drawbridge watch and the bridge fires are built.
void bridges_tick(Game&) {}

}  // namespace vt
