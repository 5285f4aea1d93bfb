/*
 * Keeps the list of torches in step with the map and evenly spread. A wall torch is stored by the
 * solid tile it hangs on and the direction it faces, a standing torch by its own tile. Spacing is
 * measured between flame points, so placing and distance checks both go through torch_position. A
 * refresh first drops torches whose tile changed, then offers each tile of the current team to
 * place_torches.
 */
#include "game/torches.h"

#include <algorithm>

#include "game/world.h"

namespace vt {

namespace {

constexpr KindSet STANDING_TORCH_KINDS =
    kind_bit(TileKind::Floor) | kind_bit(TileKind::Training) | kind_bit(TileKind::Library) |
    kind_bit(TileKind::Torture) | kind_bit(TileKind::Temple) | kind_bit(TileKind::Prison) |
    kind_bit(TileKind::Graveyard) | kind_bit(TileKind::GuardPost) | kind_bit(TileKind::Arena) |
    kind_bit(TileKind::Altar);

// The index is tested first because the map may have fewer tiles than when the torch was set.
bool fits(const Game& game, const Torch& t) {
  if (t.wall >= game.map.t.size()) return false;
  return kind_in(t.stand ? STANDING_TORCH_KINDS : SOLID_KINDS, game.map.t[t.wall].k);
}

// limit2 is a squared distance, and a torch exactly at the limit does not count as near.
bool near_any(const Game& game, std::pair<float, float> p, float limit2) {
  return std::any_of(game.torches.begin(), game.torches.end(), [&](const Torch& t) {
    auto [x, y] = torch_position(t);
    float dx = x - p.first, dy = y - p.second;
    return dx * dx + dy * dy < limit2;
  });
}

}  // namespace

bool standing_torch_fits(TileKind kind) { return kind_in(STANDING_TORCH_KINDS, kind); }

std::pair<float, float> torch_position(const Torch& torch) {
  auto [tx, ty] = tile_xy(torch.wall);
  float x = static_cast<float>(tx) + 0.5f, y = static_cast<float>(ty) + 0.5f;
  if (!torch.stand) {
    // 0.58 from the centre is 0.08 past the tile's edge: a torch on wall tile (10, 4) with dx = 1
    // burns at x = 11.08.
    x += 0.58f * static_cast<float>(DIRS4[torch.dir % 4].dx);
    y += 0.58f * static_cast<float>(DIRS4[torch.dir % 4].dy);
  }
  return {x, y};
}

bool torch_clear_of(const Torch& torch, std::size_t tile) {
  if (torch.stand) return torch.wall != tile;
  auto [tx, ty] = tile_xy(torch.wall);
  const Dir& d = DIRS4[torch.dir % 4];
  std::int32_t fx = static_cast<std::int32_t>(tx) + d.dx, fy = static_cast<std::int32_t>(ty) + d.dy;
  return !(in_map(fx, fy) && tile_index(fx, fy) == tile);
}

void place_torches(Game& game, std::size_t i) {
  auto [x, y] = tile_xy(i);
  for (std::uint64_t c = 0; c < 4; ++c) {
    std::int32_t nx = static_cast<std::int32_t>(x) + DIRS4[c].dx, ny = static_cast<std::int32_t>(y) + DIRS4[c].dy;
    if (!in_map(nx, ny) || !kind_in(SOLID_KINDS, game.map.t[tile_index(nx, ny)].k)) continue;
    // c ^ 2 swaps 0 with 2 and 1 with 3, turning the torch back towards tile i; this relies on
    // DIRS4 holding opposite directions two apart.
    Torch candidate{tile_index(nx, ny), c ^ 2, false};
    // 12.25 is 3.5 tiles squared. A torch added for one wall already counts against the next.
    if (game.torches.size() < std::min(TORCH_MAX, game.map.t.size()) && !near_any(game, torch_position(candidate), 12.25f))
      game.torches.push_back(candidate);
  }
  const Tile& tile = game.map.t[i];
  if (static_cast<std::uint8_t>(tile.o) != game.team || !kind_in(STANDING_TORCH_KINDS, tile.k)) return;
  // The whole 3 x 3 block must be on the map and free of solid tiles, so a standing torch keeps to
  // open ground; 20.25 below is 4.5 tiles squared.
  for (std::int32_t dy = -1; dy <= 1; ++dy) {
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      std::int32_t ax = static_cast<std::int32_t>(x) + dx, ay = static_cast<std::int32_t>(y) + dy;
      if (!in_map(ax, ay) || kind_in(SOLID_KINDS, game.map.t[tile_index(ax, ay)].k)) return;
    }
  }
  Torch standing{i, 0, true};
  if (game.torches.size() < std::min(TORCH_MAX, game.map.t.size()) && !near_any(game, torch_position(standing), 20.25f))
    game.torches.push_back(standing);
}

void refresh_torches(Game& game) {
  // Dropping comes first, or a torch about to go would still block new ones near it.
  std::erase_if(game.torches, [&](const Torch& t) { return !fits(game, t); });
  for (std::size_t i = 0; i < game.map.t.size(); ++i)
    if (static_cast<std::uint8_t>(game.map.t[i].o) == game.team) place_torches(game, i);
}

}  // namespace vt
