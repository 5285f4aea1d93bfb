#include "economy/events.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/evict.h"
#include "game/messages.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/world.h"

namespace vt {

namespace {

using enum TileKind;

constexpr float EVENT_BASE = 480.0f, EVENT_SPREAD = 240.0f;
constexpr float QUAKE_FILL_CHANCE = 0.35f;
constexpr float QUAKE_EARTH_HP = 6.0f;
constexpr float POPUP_SECONDS = 8.0f;
constexpr std::uint8_t POPUP_EVENT = 3, POPUP_EVERY_SIDE = 255;

bool claimed(Side o) { return o == Side::Player || o == Side::Rival1 || o == Side::Rival2 || o == Side::Rival3; }

bool open_to_sky(const Game& game, std::size_t i) { return i < game.map.sky.size() && game.map.sky[i] != 0; }

std::int64_t manhattan(std::size_t a, std::size_t b) {
  const TileXY p = tile_xy(a), q = tile_xy(b);
  return std::abs(static_cast<std::int64_t>(p.x) - q.x) + std::abs(static_cast<std::int64_t>(p.y) - q.y);
}

bool unit_on(const Game& game, std::size_t tile) {
  return std::any_of(game.ents.begin(), game.ents.end(),
                     [&](const Ent& u) { return u.alive && pos_to_tile(u.x, u.y) == tile; });
}

}  // namespace

bool near_claimed_ground(std::span<const Tile> tiles, std::size_t i, std::int32_t r) {
  const TileXY p = tile_xy(i);
  const auto cx = static_cast<std::int32_t>(p.x), cy = static_cast<std::int32_t>(p.y);
  for (std::int32_t y = cy - r; y <= cy + r; ++y)
    for (std::int32_t x = cx - r; x <= cx + r; ++x) {
      const Tile* t = tile_at(tiles, x, y);
      if (t != nullptr && claimed(t->o) && is_walkable_tile(*t)) return true;
    }
  return false;
}

std::vector<std::size_t> find_event_site(const Game& game, EventSite kind) {
  const auto w = static_cast<std::int64_t>(MAP_SIZE.w), h = static_cast<std::int64_t>(MAP_SIZE.h);
  const std::span<const Tile> tiles(game.map.t);
  std::vector<std::size_t> sites;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Tile& t = tiles[i];
    if (kind == EventSite::Quake) {
      if (t.k != Floor || t.o != Side::None || open_to_sky(game, i)) continue;
      const TileXY p = tile_xy(i);
      if (p.x <= 2 || p.y <= 2 || p.x >= w - 3 || p.y >= h - 3) continue;
      if (near_claimed_ground(tiles, i, QUAKE_CLAIM_RADIUS)) sites.push_back(i);
    } else {
      if (t.k != Earth || t.rf) continue;
      if (near_claimed_ground(tiles, i, VEIN_CLAIM_RADIUS)) sites.push_back(i);
    }
  }
  return sites;
}

std::vector<std::size_t> next_overflow_site(const Game& game, TileKind liquid) {
  const std::span<const Tile> tiles(game.map.t);
  std::vector<std::size_t> sites;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Tile& t = tiles[i];
    if (t.k != Floor || t.o != Side::None) continue;
    if (liquid == Lava && open_to_sky(game, i)) continue;
    const TileXY p = tile_xy(i);
    for (const Dir d : DIRS4) {
      const Tile* n = tile_at(tiles, static_cast<std::int32_t>(p.x) + d.dx, static_cast<std::int32_t>(p.y) + d.dy);
      if (n != nullptr && n->k == liquid) {
        sites.push_back(i);
        break;
      }
    }
  }
  return sites;
}

bool event_quake(Game& game) {
  const std::vector<std::size_t> sites = find_event_site(game, EventSite::Quake);
  if (sites.size() < 4) return false;
  const std::size_t centre = sites[rand_index(game.rng, static_cast<std::uint32_t>(sites.size()))];
  bool filled = false;
  for (const std::size_t i : sites) {
    if (manhattan(i, centre) >= 4) continue;
    const float r = rand_float(game.rng);
    if (r < QUAKE_FILL_CHANCE || unit_on(game, i)) continue;
    Tile& t = game.map.t[i];
    t.k = Earth;
    t.h = QUAKE_EARTH_HP;
    t.m = false;
    t.mb = 0;
    filled = true;
  }
  if (filled) broadcast_located(game, "msg.event_quake", centre);
  return filled;
}

bool event_overflow(Game& game, TileKind liquid) {
  const std::vector<std::size_t> sites = next_overflow_site(game, liquid);
  if (sites.empty()) return false;
  const std::size_t centre = sites[rand_index(game.rng, static_cast<std::uint32_t>(sites.size()))];
  std::size_t flooded = 0;
  for (const std::size_t i : sites) {
    if (flooded == OVERFLOW_TILES) break;
    if (manhattan(i, centre) > 4) continue;
    game.map.t[i].k = liquid;
    evict_units(game, i);
    ++flooded;
  }
  broadcast_located(game, liquid == Lava ? "msg.event_lava" : "msg.event_flood", centre);
  return true;
}

bool event_gold_vein(Game& game) {
  const std::vector<std::size_t> sites = find_event_site(game, EventSite::Vein);
  if (sites.empty()) return false;
  const std::size_t centre = sites[rand_index(game.rng, static_cast<std::uint32_t>(sites.size()))];
  for (const std::size_t i : sites) {
    if (manhattan(i, centre) >= 3) continue;
    Tile& t = game.map.t[i];
    t.k = Gold;
    t.g = VEIN_GOLD;
  }
  broadcast_located(game, "msg.event_vein", centre);
  return true;
}

void events_tick(Game& game) {
  if (!game.happenings) return;
  Events& ev = *game.happenings;
  ev.t -= TICK;
  if (ev.t > 0.0f) return;
  ev.t = EVENT_BASE + EVENT_SPREAD * rand_float(game.rng);
  switch (xorshift32(game.rng) % 4) {
    case 0:
      if (!event_quake(game)) event_gold_vein(game);
      break;
    case 1:
      if (!event_overflow(game, Lava)) event_gold_vein(game);
      break;
    case 2:
      if (!event_overflow(game, Water)) event_gold_vein(game);
      break;
    default: event_gold_vein(game); break;
  }
}

std::string compass_key(TilePos from, TilePos to) {
  static constexpr const char* WORDS[] = {"dir.e", "dir.se", "dir.s", "dir.sw", "dir.w", "dir.nw", "dir.n", "dir.ne"};
  const double angle = std::atan2(static_cast<double>(to.y - from.y), static_cast<double>(to.x - from.x)) * 180.0 /
                       3.14159265358979323846;
  const auto index = static_cast<std::int64_t>(std::floor(std::fmod(angle + 360.0 + 22.5, 360.0) / 45.0)) % 8;
  return WORDS[index];
}

void broadcast_located(Game& game, const std::string& key, std::size_t tile) {
  const TileXY p = tile_xy(tile);
  const TilePos at{static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
  const std::uint8_t before = game.side;
  for (std::uint8_t side : all_sides(game)) {
    swap_in_side(game, side);
    // Each master hears the way from its own heart.
    const TilePos heart{game.map.core.x + 1, game.map.core.y + 1};
    post_message(game, key, {"@" + compass_key(heart, at)});
    play_sound(game, 17);
  }
  swap_in_side(game, before);
  add_popup(game, static_cast<float>(at.x) + 0.5f, static_cast<float>(at.y) + 0.5f, POPUP_EVENT, POPUP_EVERY_SIDE,
            POPUP_SECONDS, false);
}

}  // namespace vt
