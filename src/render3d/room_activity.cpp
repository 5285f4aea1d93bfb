// Moving light over the furniture of living rooms: candles and braziers, forge
// mouths and sparks, books over desks in use, bubbling springs, shimmering rune
// chests and the embers of finished beds. The furniture itself is the props
// pass; this one walks the same tiles with the same hash, so every flame sits on
// its stand.
#include <cmath>
#include <cstdint>

#include "game/particles.h"
#include "game/world.h"
#include "render3d/emit.h"
#include "render3d/frame_passes.h"
#include "render3d/props.h"

namespace vt {

namespace {

// What the effects of one tile need, worked out once by the walk in draw_room_activity and passed
// down unchanged.
struct ActivityTile {
  std::int32_t x = 0, y = 0;
  float X = 0.0f, Z = 0.0f;  // floor centre
  // Neighbours in x differ by 13 radians, 0.43 past two full turns, and neighbours in y by 7, 0.72
  // past one, so adjacent flames run slightly out of step.
  float phi = 0.0f;          // 13 x + 7 y: each tile's own phase
  std::uint32_t h = 0;       // prop_tile_hash, the one the furniture uses
};

void candle(glm::vec3 c, float a, float t) {
  // Two sines of unlike speed keep the flicker from looking regular; k stays within 0.7 to 1.3.
  // Callers vary a so that candles do not all pulse together.
  const float k = 1.0f + 0.2f * std::sin(11.0f * t + a) + 0.1f * std::sin(3.0f * a + 23.0f * t);
  emit_sphere(c, 0.035f * k, {1.0f, 0.85f, 0.4f, 1.0f});
  emit_sphere({c.x, c.y + 0.03f, c.z}, 0.06f * k, {1.0f, 0.5f, 0.1f, 0.35f});
}

// Embers circling a finished bed of `owner_kind`; nothing for other owners or
// beds still being made.
void bed_embers(const ActivityTile& at, const Tile& tile, const PropUsage& usage, CreatureKind owner_kind, float t) {
  // b holds the owner's id plus 1, so 0 means that the bed has no owner.
  if (tile.b == 0) return;
  const auto owner = usage.bed_owners.find(tile.b);
  if (owner == usage.bed_owners.end() || owner->second.kind != owner_kind || owner->second.progress != 1.0f) return;
  const bool wyrm = owner_kind == CreatureKind::Wyrm;
  const int n = wyrm ? 5 : 3;
  // The steps spread the embers over about one turn: 3 * 2.1 = 6.3 and 5 * 1.3 = 6.5 radians.
  const float step = wyrm ? 1.3f : 2.1f, reach = wyrm ? 0.2f : 0.22f, size = wyrm ? 0.06f : 0.05f;
  const float speed = wyrm ? 3.0f : 4.0f;
  const Color colour = wyrm ? Color{1.0f, 0.5f, 0.1f, 0.9f} : Color{1.0f, 0.45f, 0.1f, 0.9f};
  for (int k = 0; k < n; ++k) {
    // The angle has no time in it: each ember keeps its place on the ring and only its size
    // pulses, between 0.2 and 1 times the full size. The same angle serves as the pulse's phase.
    const float a = at.phi + step * static_cast<float>(k);
    emit_sphere({at.X + reach * std::cos(a), 0.06f, at.Z + reach * std::sin(a)},
                size * (0.6f + 0.4f * std::sin(speed * t + a)), colour);
  }
}

constexpr Color BOOK_COLOURS[3] = {{0.9f, 0.3f, 0.3f, 1.0f}, {0.3f, 0.5f, 0.95f, 1.0f}, {0.4f, 0.85f, 0.4f, 1.0f}};

// Three books circle a desk that a scholar works at (or beside); an idle desk
// keeps one book lying still.
void library_books(const ActivityTile& at, const PropUsage& usage, float t) {
  // Neighbouring tiles count too, since a scholar stands beside the desk as often as at it.
  const bool in_use = near_any(usage.busy_tiles, at.x, at.y, MAP_SIZE.w);
  const int n = in_use ? 3 : 1;
  const float rho = in_use ? 0.32f : 0.0f;
  for (int k = 0; k < n; ++k) {
    const auto fk = static_cast<float>(k);
    // The three books stay 2.1 radians apart, a third of a turn, while the ring revolves. With a
    // radius of 0 the idle desk's book stays over the centre and only bobs by 0.06.
    const float a = 2.1f * fk + 0.9f * t + at.phi;
    const glm::vec3 p{at.X + rho * std::cos(a), 0.85f + 0.06f * std::sin(1.7f * t + fk) + 0.1f * fk,
                      at.Z + rho * std::sin(a)};
    emit_box(p, {0.14f, 0.04f, 0.1f}, BOOK_COLOURS[k]);
    if (in_use) emit_sphere(p, 0.09f, {0.7f, 0.6f, 1.0f, 0.2f});
  }
}

void torture_brazier(const ActivityTile& at, float t) {
  for (int j = 0; j < 4; ++j) {
    const float a = at.phi + 1.6f * static_cast<float>(j);
    // f runs from 0.4 to 1 and drives height, size and green together, so a flame is yellower as
    // it grows: green is 0.43 at the lowest and 0.55 at the highest.
    const float f = 0.7f + 0.3f * std::sin(7.0f * t + a);
    emit_sphere({at.X + 0.1f * std::cos(a), 0.55f + 0.03f * f, at.Z + 0.1f * std::sin(a)}, 0.06f * f,
                {1.0f, 0.35f + 0.2f * f, 0.05f, 0.95f});
  }
  emit_sphere({at.X, 0.62f, at.Z}, 0.16f, {1.0f, 0.4f, 0.1f, 0.25f});
}

void temple(const ActivityTile& at, float t) {
  // One tile in each 3 by 3 block carries the altar's flames, such as (1, 1) or (4, 1). The candle
  // stands below are thinned out by hash and by a chequerboard.
  if (at.y % 3 == 1 && at.x % 3 == 1) {
    candle({at.X - 0.32f, 0.68f, at.Z - 0.18f}, at.phi - 0.32f, t);
    candle({at.X + 0.32f, 0.68f, at.Z - 0.18f}, at.phi + 0.32f, t);
    const float m = 1.0f + 0.15f * std::sin(at.phi + 5.0f * t);
    emit_sphere({at.X, 0.62f, at.Z + 0.15f}, 0.1f * m, {1.0f, 0.45f, 0.1f, 0.9f});
    emit_sphere({at.X, 0.66f, at.Z + 0.15f}, 0.2f * m, {1.0f, 0.3f, 0.05f, 0.2f});
  } else if (at.h % 3 == 0 && (at.x + at.y) % 2 == 0) {
    // Separate hash bits choose one of five offsets, -0.2 to 0.2, on each axis. For h = 0x330, 51
    // % 5 = 1 gives x -0.1 and 3 % 5 = 3 gives z +0.1.
    candle({at.X + 0.1f * static_cast<float>((at.h >> 4) % 5) - 0.2f, 0.52f,
            at.Z + 0.1f * static_cast<float>((at.h >> 8) % 5) - 0.2f},
           at.phi, t);
  }
}

void mana_spring(const ActivityTile& at, float t) {
  const float g = 0.8f + 0.2f * std::sin(2.0f * t + at.phi);
  emit_box({at.X, 0.1f, at.Z}, {0.66f, 0.04f, 0.66f}, {0.3f, 0.8f, 1.0f, 0.85f * g});
  for (int k = 0; k < 5; ++k) {
    const auto fk = static_cast<float>(k);
    // Each bubble climbs from 0.15 to 1.35 in two units of t, a fifth of the way behind the next.
    // Its radius shrinks from 0.06 to 0 meanwhile, so the jump back to the bottom is not seen. At
    // t = 1, k = 2 gives u = 0.9, height 1.23 and radius 0.006.
    const float u = std::fmod(0.5f * t + 0.2f * fk, 1.0f);
    const float a = at.phi + 1.26f * fk;
    emit_sphere({at.X + 0.2f * std::cos(a), 0.15f + 1.2f * u, at.Z + 0.2f * std::sin(a)}, 0.05f * (1.2f - 1.2f * u),
                {0.5f, 0.9f, 1.0f, 0.9f});
  }
  emit_sphere({at.X, 0.4f, at.Z}, 0.3f * g, {0.3f, 0.7f, 1.0f, 0.15f});
}

void rune_chest(const ActivityTile& at, float t) {
  // r stays within 0.2 to 1 and scales only the alphas, so the glow dims but never goes out.
  const float r = 0.6f + 0.4f * std::sin(at.phi + 2.5f * t);
  emit_box({at.X, 0.39f, at.Z}, {0.14f, 0.02f, 0.14f}, {0.35f, 0.8f, 1.0f, r});
  emit_sphere({at.X, 0.45f, at.Z}, 0.2f, {0.3f, 0.7f, 1.0f, 0.15f * r});
}

void forge(const ActivityTile& at, const PropUsage& usage, float t) {
  // The chequerboard splits the forge: odd tiles can have a glowing hearth mouth, whoever works
  // there, and even ones the sparks of an anvil.
  const bool even = (at.x + at.y) % 2 == 0;
  if (!even && at.h % 4 == 1) {
    const float f = 0.7f + 0.3f * std::sin(at.phi + 9.0f * t);
    emit_box({at.X, 0.2f, at.Z + 0.31f}, {0.28f, 0.2f * f, 0.02f}, {1.0f, 0.5f, 0.1f, 0.95f});
    emit_sphere({at.X, 0.25f, at.Z + 0.35f}, 0.22f * f, {1.0f, 0.35f, 0.05f, 0.25f});
  }
  // Unlike a desk in the library, an anvil sparks only when its own tile is busy, not a
  // neighbour's.
  if (!even || !usage.busy_tiles.contains(tile_index(at.x, at.y))) return;
  // Sparks leap from the anvil and fall back.
  for (int k = 0; k < 5; ++k) {
    const auto fk = static_cast<float>(k);
    const float v = 2.2f * t + 0.21f * fk + 0.1f * at.phi;
    // q is the spark's age from 0 to 1. The height peaks near 0.44 at q = 0.22 and passes the
    // floor near q = 0.92; alpha falls as 1 - q, so the spark has almost faded by then and its
    // restart at the anvil does not show.
    const float q = v - std::floor(v);
    const float a = at.phi + 1.3f * fk;
    emit_box({at.X + 0.5f * q * std::cos(a), 0.4f + 0.4f * q - 0.9f * q * q, at.Z + 0.5f * q * std::sin(a)},
             glm::vec3{0.03f}, {1.0f, 0.75f, 0.3f, 1.0f - q});
  }
}

void guard_fire(const ActivityTile& at, float t) {
  const float f = 0.8f + 0.2f * std::sin(at.phi + 8.0f * t);
  emit_sphere({at.X, 0.55f, at.Z}, 0.11f * f, {1.0f, 0.55f, 0.1f, 0.95f});
  emit_sphere({at.X, 0.6f, at.Z}, 0.25f * f, {1.0f, 0.35f, 0.05f, 0.2f});
}

void altar(const ActivityTile& at, float t) {
  // These offsets reach beyond the centre tile, which alone draws the whole altar's flames;
  // TILE_VIEW_MARGIN leaves room for them at the window's edge. The phase uses dx alone, so the
  // two candles at the same x flicker together.
  for (const auto& [dx, dz] : {std::pair{-0.7f, -0.5f}, std::pair{0.7f, -0.5f}, std::pair{0.7f, 0.5f},
                              std::pair{-0.7f, 0.5f}})
    candle({at.X + dx, 0.38f, at.Z + dz}, at.phi + dx, t);
  emit_box({at.X, 0.5f, at.Z}, {0.8f, 0.02f, 0.1f},
           {1.0f, 0.1f, 0.15f, 0.4f + 0.5f * (0.5f * std::sin(at.phi + 1.5f * t) + 0.5f)});
}

// The parity and hash tests here and in temple and forge have to agree with prop_model_for;
// otherwise a flame would hang where no stand is drawn.
void draw_tile_activity(const Tile& tile, const ActivityTile& at, const PropUsage& usage, float t) {
  switch (tile.k) {
    case TileKind::Lair: bed_embers(at, tile, usage, CreatureKind::Priestess, t); break;
    case TileKind::Aerie: bed_embers(at, tile, usage, CreatureKind::Wyrm, t); break;
    case TileKind::Library:
      if (at.y % 2 == 1 && at.h % 3 == 0) library_books(at, usage, t);
      break;
    case TileKind::Torture:
      if ((at.x + at.y) % 2 == 1 && at.h % 3 == 2) torture_brazier(at, t);
      break;
    case TileKind::Temple: temple(at, t); break;
    case TileKind::ManaSpring: mana_spring(at, t); break;
    case TileKind::RuneChest: rune_chest(at, t); break;
    case TileKind::Forge: forge(at, usage, t); break;
    case TileKind::GuardPost:
      if (at.x % 2 == 0 && at.y % 2 == 0) guard_fire(at, t);
      break;
    case TileKind::Altar:
      if (at.y % 3 == 1 && at.x % 3 == 1) altar(at, t);
      break;
    default: break;
  }
}

}  // namespace

void draw_room_activity(const Game& game, const FrameView& view) {
  // The props' own rectangle: a flame shows wherever its stand does.
  const TileRect rect = visible_tile_rect(view.cam, {view.screen_w, view.screen_h});
  if (rect.empty()) return;
  const TileView in_view = make_tile_view(view.cam, {view.screen_w, view.screen_h});
  // Built once per frame from all units, so each tile needs only set and map lookups.
  const PropUsage usage = prop_usage_maps(game.ents);
  const Map& map = game.map;
  for (std::int32_t y = rect.y0; y <= rect.y1; ++y) {
    for (std::int32_t x = rect.x0; x <= rect.x1; ++x) {
      const std::size_t i = tile_index(x, y);
      // The bounds test comes first because the calls after it and map.t[i] rely on a valid index.
      if (i >= map.t.size() || !tile_shown(map, i) || !tile_in_view(in_view, x, y)) continue;
      const ActivityTile at{.x = x,
                            .y = y,
                            .X = static_cast<float>(x) + 0.5f,
                            .Z = static_cast<float>(y) + 0.5f,
                            .phi = 13.0f * static_cast<float>(x) + 7.0f * static_cast<float>(y),
                            .h = prop_tile_hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))};
      draw_tile_activity(map.t[i], at, usage, view.t);
    }
  }
}

}  // namespace vt
