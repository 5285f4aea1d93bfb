#include "render3d/showcase.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/particles.h"
#include "game/units.h"
#include "mapgen/sample_world.h"

namespace vt {

namespace {

// Player-owned floor in the rectangle (inclusive), leaving the core as it is.
void clear_ground(Map& map, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  for (std::int32_t y = y0; y <= y1; ++y) {
    for (std::int32_t x = x0; x <= x1; ++x) {
      Tile* t = tile_at(std::span(map.t), x, y);
      if (!t || t->k == TileKind::Core) continue;
      *t = Tile{.k = TileKind::Floor, .o = Side::Player, .v = static_cast<std::uint8_t>((x * 7 + y * 3) & 3)};
    }
  }
}

void set_kind(Map& map, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, TileKind kind,
              Side owner = Side::None) {
  for (std::int32_t y = y0; y <= y1; ++y)
    for (std::int32_t x = x0; x <= x1; ++x)
      if (Tile* t = tile_at(std::span(map.t), x, y)) *t = Tile{.k = kind, .o = owner, .h = 100.0f};
}

// A unit of the given side; side 1 are the heroes.
Ent& place_unit(Game& game, CreatureKind kind, float x, float y, std::uint8_t side, std::uint32_t level) {
  spawn_unit(game, kind, side == 1, x, y, level);
  Ent& u = game.ents.back();
  u.side = side;
  return u;
}

// What the i-th showcase unit is doing.
void set_state(Ent& u, std::uint32_t i) {
  switch (i % 8) {
    case 1:
      u.moving = true;
      u.anim = 0.3f * static_cast<float>(i);
      break;
    case 2:
      u.working = true;
      u.job = Job::of(i % 3 == 0 ? JobKind::Attack : JobKind::Dig, 1);
      break;
    case 3: u.job = Job::of(JobKind::Sleep); break;
    case 4: u.captive = 2; break;
    case 5: u.captive = (i % 16 < 8) ? std::uint8_t{1} : std::uint8_t{3}; break;
    case 6: u.invis = 5.0f; break;
    case 7: u.flash = 0.5f; break;
    default: u.guard = i % 3 == 0; break;
  }
}

}  // namespace

Showcase make_showcase(std::uint32_t seed) {
  Showcase s;
  s.game = generate_sample_world(SampleWorldOptions{
      .seed = seed, .width = 64, .height = 64, .dwarves = false, .wilds = true, .surface = false, .rivers = false});
  Game& game = s.game;
  Map& map = game.map;
  const std::int32_t cx = map.core.x + 1, cy = map.core.y + 1;  // the core's middle tile
  clear_ground(map, cx - 9, cy - 7, cx + 9, cy + 8);
  map.explored.clear();  // show everything
  map.visible.clear();
  game.ents.clear();
  game.torches.clear();
  game.particles.clear();

  // Every kind, every side, levels 1 to 10, in four rows south of the core.
  for (std::uint32_t i = 0; i < CREATURE_KIND_COUNT; ++i) {
    const auto col = static_cast<float>(i % 8), row = static_cast<float>(i / 8);
    Ent& u = place_unit(game, static_cast<CreatureKind>(i), static_cast<float>(cx) - 3.9f + 1.1f * col,
                        static_cast<float>(cy) + 2.6f + 1.25f * row, static_cast<std::uint8_t>(i % 5), i % 10 + 1);
    u.dir = 0.9f * static_cast<float>(i);
    set_state(u, i);
  }
  // A chained prisoner in the last row and a guarding hero.
  place_unit(game, CreatureKind::Giant, static_cast<float>(cx) + 4.9f, static_cast<float>(cy) + 6.35f, 2, 10).chained =
      true;
  place_unit(game, CreatureKind::Paladin, static_cast<float>(cx) - 5.0f, static_cast<float>(cy) + 1.5f, 1, 9).guard =
      true;

  // Orders and answers north of the core.
  game.flag = tile_index(cx - 5, cy - 4);
  game.guard_marks = {tile_index(cx - 3, cy - 4), tile_index(cx - 2, cy - 5)};
  game.attack_marks = {tile_index(cx, cy - 4), tile_index(cx + 1, cy - 5)};
  game.popups_on = true;
  game.tick = 1000;
  for (std::uint8_t k = 0; k < 4; ++k)
    game.popups.push_back(Popup{.until = 1000u + 40u + 60u * k, .x = static_cast<float>(cx + 3 + k) + 0.3f,
                                .y = static_cast<float>(cy - 4) + 0.5f * static_cast<float>(k % 2),
                                .code = static_cast<std::uint8_t>(k * 5), .side = k, .sticky = k == 3});

  // Earth to dig to the west, with a drag over it and a spell circle.
  set_kind(map, cx - 9, cy - 3, cx - 7, cy + 1, TileKind::Earth);
  set_kind(map, cx - 9, cy + 2, cx - 7, cy + 2, TileKind::Gold);
  s.overlay.drag = std::array<std::int32_t, 4>{cx - 9, cy - 2, cx - 7, cy + 2};
  s.overlay.dig_look = true;
  s.overlay.colour = {1.0f, 0.85f, 0.3f, 1.0f};
  s.overlay.area = std::array<float, 3>{static_cast<float>(cx) - 5.0f, static_cast<float>(cy) - 1.0f, 1.5f};

  // Where the next wave breaks in: heroes' ground beside earth in the north-east.
  set_kind(map, cx + 6, cy - 7, cx + 9, cy - 5, TileKind::Earth);
  set_kind(map, cx + 7, cy - 4, cx + 9, cy - 4, TileKind::Floor, Side::Hero);
  game.planned_entries = {{cx + 8, cy - 4}};

  // A lava pool on unclaimed ground to the east, ringed by torches whose light
  // pools on the darker floor, and water to the south-west.
  const std::int32_t lx = cx + 5 - (cx + 5) % 3, ly = cy - 1 - (cy - 1) % 3;  // lava lights on thirds
  set_kind(map, cx + 4, cy - 3, cx + 9, cy + 8, TileKind::Floor);
  set_kind(map, lx, ly, lx + 3, ly + 2, TileKind::Lava);
  set_kind(map, cx - 9, cy + 5, cx - 7, cy + 8, TileKind::Water);
  for (const auto [dx, dy] : std::array<std::array<std::int32_t, 2>, 5>{{{-6, -6}, {-6, 7}, {5, 6}, {8, 3}, {5, -2}}})
    game.torches.push_back(Torch{.wall = tile_index(cx + dx, cy + dy), .dir = 0, .stand = true});

  // Every effect's particles along the row between the core and the markers.
  for (std::uint8_t k = 1; k <= 8; ++k)
    spawn_effect_particles(game, k, static_cast<float>(cx - 5 + k) + 0.5f, static_cast<float>(cy) - 2.0f,
                           rgba(120, 200, 255));
  spawn_splash(game, TileKind::Lava, static_cast<float>(lx) + 2.0f, static_cast<float>(ly) + 1.5f, 1.5f, 1.0f, 0.5f);
  spawn_splash(game, TileKind::Water, static_cast<float>(cx) - 7.5f, static_cast<float>(cy) + 6.5f, 1.0f);
  for (int i = 0; i < 6; ++i) update_particles(game, 0.03f);

  s.dungeon = furnish_showcase_dungeon(game, {std::max(cx - 12, 1), std::max(cy - 30, 1)});

  s.cam = opening_cam(map);
  s.cam.tx = s.cam.view_x = static_cast<float>(cx) + 1.0f;  // between the core and the crowd
  s.cam.tz = s.cam.view_z = static_cast<float>(cy) + 2.5f;
  return s;
}

void populate_busy_scene(Game& game, TilePos centre, std::int32_t radius, std::uint32_t units,
                         std::uint32_t torches) {
  Map& map = game.map;
  clear_ground(map, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
  const float span = 2.0f * static_cast<float>(radius);
  const auto cols = static_cast<std::uint32_t>(std::max(1.0f, std::sqrt(static_cast<float>(units))));
  for (std::uint32_t i = 0; i < units; ++i) {
    const float fx = static_cast<float>(i % cols) / static_cast<float>(cols);
    const float fy = static_cast<float>(i / cols) / static_cast<float>(cols);
    Ent& u = place_unit(game, static_cast<CreatureKind>(i % CREATURE_KIND_COUNT),
                        static_cast<float>(centre.x - radius) + 0.5f + span * fx,
                        static_cast<float>(centre.y - radius) + 0.5f + span * fy, static_cast<std::uint8_t>(i % 5),
                        i % 10 + 1);
    u.dir = 0.37f * static_cast<float>(i);
    set_state(u, i);
  }
  for (std::uint32_t i = 0; i < torches; ++i) {
    const auto x = centre.x - radius + static_cast<std::int32_t>((i * 7) % static_cast<std::uint32_t>(2 * radius + 1));
    const auto y = centre.y - radius + static_cast<std::int32_t>((i * 11) % static_cast<std::uint32_t>(2 * radius + 1));
    game.torches.push_back(Torch{.wall = tile_index(x, y), .dir = 0, .stand = true});
  }
  constexpr std::array<std::uint8_t, 9> KINDS = {0, 1, 2, 3, 4, 5, 8, 9, 12};
  for (std::uint32_t i = 0; game.particles.size() < MAX_PARTICLES; ++i) {
    const float x = static_cast<float>(centre.x - radius) + span * static_cast<float>((i * 37) % 101) / 101.0f;
    const float y = static_cast<float>(centre.y - radius) + span * static_cast<float>((i * 53) % 103) / 103.0f;
    spawn_particles(game, KINDS[i % KINDS.size()], x, y, 0.5f, 10, 1.0f, 1.0f, 30.0f, rgba(255, 160, 60), 0.05f);
  }
}

}  // namespace vt
