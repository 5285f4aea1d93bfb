/*
 * Builds crowded scenes for showing and loading the renderer. `make_showcase` generates a small
 * world, clears the ground around the core, and writes units, orders, terrain, torches and
 * particles straight into the game state before adding a dungeon and the structure yard.
 * `force_weather` switches an existing game to a named weather, and `populate_busy_scene` fills a
 * square of a given map up to the particle and effect limits. Places and states come from index
 * arithmetic, not chance. Tiles are overwritten whole, so the order of the ground steps decides
 * what remains.
 */
#include "render3d/showcase.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/check.h"
#include "game/particles.h"
#include "game/units.h"
#include "mapgen/sample_world.h"

namespace vt {

namespace {

// Player-owned floor in the rectangle (inclusive), leaving the core as it is.
void clear_ground(Map& map, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  // Each tile is replaced as a whole, so nothing it held before survives. Positions off the map
  // are skipped. The `v` value is a fixed pattern of 0 to 3: (5, 2) gives 41 & 3 = 1.
  for (std::int32_t y = y0; y <= y1; ++y) {
    for (std::int32_t x = x0; x <= x1; ++x) {
      Tile* t = tile_at(std::span(map.t), x, y);
      if (!t || t->k == TileKind::Core) continue;
      *t = Tile{.k = TileKind::Floor, .o = Side::Player, .v = static_cast<std::uint8_t>((x * 7 + y * 3) & 3)};
    }
  }
}

// Unlike `clear_ground`, this overwrites core tiles too, so callers must keep their rectangles off
// the core. Both corners are included, and the same corner twice sets a single tile.
void set_kind(Map& map, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, TileKind kind,
              Side owner = Side::None) {
  for (std::int32_t y = y0; y <= y1; ++y)
    for (std::int32_t x = x0; x <= x1; ++x)
      if (Tile* t = tile_at(std::span(map.t), x, y)) *t = Tile{.k = kind, .o = owner, .h = 100.0f};
}

// A unit of the given side; side 1 are the heroes.
Ent& place_unit(Game& game, CreatureKind kind, float x, float y, std::uint8_t side, std::uint32_t level) {
  // The spawn must succeed, because the next line takes the last entry of the list as the new
  // unit; after a failure that would be some other unit.
  VT_CHECK(spawn_unit(game, kind, side == 1, x, y, level) != 0);  // a few units on a new map
  Ent& u = game.ents.back();
  // Spawning is told only whether the unit is a hero, so the exact side is written afterwards. The
  // returned reference points into `game.ents`; finish with it before placing another unit, which
  // may move the entries.
  u.side = side;
  return u;
}

// What the i-th showcase unit is doing.
void set_state(Ent& u, std::uint32_t i) {
  // The state repeats every eight units, with finer splits inside some cases. Unit 5 gets captive
  // value 1 and unit 13 gets 3; units 2 and 10 dig while unit 18 attacks; of units 0, 8, 16 and
  // 24, only 0 and 24 stand guard.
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
  // This comes before the other ground steps, since it would turn their earth, lava and water back
  // into plain floor. It covers 19 by 16 tiles around the core.
  clear_ground(map, cx - 9, cy - 7, cx + 9, cy + 8);
  map.explored.clear();  // show everything
  map.visible.clear();
  // The generated world's own units, torches and particles are dropped, so only the ones placed
  // below appear.
  game.ents.clear();
  game.torches.clear();
  game.particles.clear();

  // Every kind, every side, levels 1 to 10, in four rows south of the core.
  for (std::uint32_t i = 0; i < CREATURE_KIND_COUNT; ++i) {
    // Eight units stand in a row. Unit 11 takes column 3 of row 1, at (`cx` - 0.6, `cy` + 3.85),
    // with side 1 and level 2. Sides repeat after 5 units and states after 8, so the pairing of
    // the two repeats only after 40.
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
  // The end ticks follow from the tick set just above: 1040, 1100, 1160 and 1220, so the popups
  // run out one after another. Only the last is sticky.
  for (std::uint8_t k = 0; k < 4; ++k)
    game.popups.push_back(Popup{.until = 1000u + 40u + 60u * k, .x = static_cast<float>(cx + 3 + k) + 0.3f,
                                .y = static_cast<float>(cy - 4) + 0.5f * static_cast<float>(k % 2),
                                .code = static_cast<std::uint8_t>(k * 5), .side = k, .sticky = k == 3});

  // Earth to dig to the west, with a drag over it and a spell circle.
  set_kind(map, cx - 9, cy - 3, cx - 7, cy + 1, TileKind::Earth);
  // The gold row lies directly under the earth, and the drag rectangle below covers it and the
  // lower four rows of earth.
  set_kind(map, cx - 9, cy + 2, cx - 7, cy + 2, TileKind::Gold);
  s.overlay.drag = std::array<std::int32_t, 4>{cx - 9, cy - 2, cx - 7, cy + 2};
  s.overlay.dig_look = true;
  s.overlay.colour = {1.0f, 0.85f, 0.3f, 1.0f};
  s.overlay.area = std::array<float, 3>{static_cast<float>(cx) - 5.0f, static_cast<float>(cy) - 1.0f, 1.5f};

  // Where the next wave breaks in: heroes' ground beside earth in the north-east.
  set_kind(map, cx + 6, cy - 7, cx + 9, cy - 5, TileKind::Earth);
  // This strip touches the earth above it, whose last row is `cy` - 5. The planned entry is its
  // middle tile.
  set_kind(map, cx + 7, cy - 4, cx + 9, cy - 4, TileKind::Floor, Side::Hero);
  game.planned_entries = {{cx + 8, cy - 4}};

  // A lava pool on unclaimed ground to the east, ringed by torches whose light
  // pools on the darker floor, and water to the south-west.
  const std::int32_t lx = cx + 5 - (cx + 5) % 3, ly = cy - 1 - (cy - 1) % 3;  // lava lights on thirds
  // The unclaimed floor goes down first and the lava is cut into it; the other way round the pool
  // would vanish.
  set_kind(map, cx + 4, cy - 3, cx + 9, cy + 8, TileKind::Floor);
  set_kind(map, lx, ly, lx + 3, ly + 2, TileKind::Lava);
  set_kind(map, cx - 9, cy + 5, cx - 7, cy + 8, TileKind::Water);
  for (const auto [dx, dy] : std::array<std::array<std::int32_t, 2>, 5>{{{-6, -6}, {-6, 7}, {5, 6}, {8, 3}, {5, -2}}})
    game.torches.push_back(Torch{.wall = tile_index(cx + dx, cy + dy), .dir = 0, .stand = true});

  // Every effect's particles along the row between the core and the markers.
  for (std::uint8_t k = 1; k <= 8; ++k)
    spawn_effect_particles(game, k, static_cast<float>(cx - 5 + k) + 0.5f, static_cast<float>(cy) - 2.0f,
                           rgba(120, 200, 255));
  // The point is the centre of the 4 by 3 tile pool.
  spawn_splash(game, TileKind::Lava, static_cast<float>(lx) + 2.0f, static_cast<float>(ly) + 1.5f, 1.5f, 1.0f, 0.5f);
  spawn_splash(game, TileKind::Water, static_cast<float>(cx) - 7.5f, static_cast<float>(cy) + 6.5f, 1.0f);
  // Six steps of 0.03 move the fresh particles 0.18 onward, so they are seen apart from their
  // starting points.
  for (int i = 0; i < 6; ++i) update_particles(game, 0.03f);

  // The dungeon lies north of the crowd, the yard south of it.
  s.dungeon = furnish_showcase_dungeon(game, {std::max(cx - 12, 1), std::max(cy - 30, 1)});
  // The yard is 24 tiles wide and 16 high, so these limits keep a tile free at the far edges. On a
  // 64-wide map the largest x is 39 and the last column 39 + 23 = 62. The clamp needs a map at
  // least 26 tiles wide.
  const std::int32_t yard_x = std::clamp(cx - 12, 1, static_cast<std::int32_t>(map.w) - 25);
  s.spots = add_structure_yard(game, {yard_x, std::min(cy + 10, static_cast<std::int32_t>(map.h) - 17)});

  s.cam = opening_cam(map);
  // Target and view are set to the same point, so the camera starts where it is meant to look.
  s.cam.tx = s.cam.view_x = static_cast<float>(cx) + 1.0f;  // between the core and the crowd
  s.cam.tz = s.cam.view_z = static_cast<float>(cy) + 2.5f;
  return s;
}

// Clears a block of 24 by 16 tiles from the corner `at`, fills it row by row with structures, and
// returns named points for aiming a camera at its parts. The caller picks a corner for which the
// whole block fits on the map.
std::vector<ShowcaseSpot> add_structure_yard(Game& game, TilePos at) {
  Map& map = game.map;
  const std::int32_t ox = at.x, oy = at.y;
  clear_ground(map, ox, oy, ox + 23, oy + 15);
  const auto fx = [&](float dx) { return static_cast<float>(ox) + dx; };
  const auto fy = [&](float dy) { return static_cast<float>(oy) + dy; };

  // Towers: the player's in the first row, the knights' in the second, levels 1 to 3.
  std::uint32_t id = 1;
  for (std::uint32_t hero = 0; hero < 2; ++hero) {
    for (std::uint32_t k = 0; k < 4; ++k) {
      for (std::uint32_t level = 1; level <= 3; ++level) {
        // Every second tile holds a tower, three levels per kind. Kind 2 at level 3 stands at `ox`
        // + 1 + 8 * 2 = `ox` + 17, and the last of the twelve at `ox` + 23, the block's last
        // column.
        const std::int32_t x = ox + 1 + static_cast<std::int32_t>(k * 3 + level - 1) * 2;
        const std::int32_t y = oy + 1 + static_cast<std::int32_t>(hero) * 3;
        set_kind(map, x, y, x, y, TileKind::Tower, hero ? Side::Hero : Side::Player);
        game.towers.push_back(Tower{.id = id++, .kind = static_cast<TowerKind>(k), .tile = tile_index(x, y), .level = level,
                                    .hp = 100.0f, .aim = 0.6f * static_cast<float>(k + level), .flash = k == 1 && level == 2 ? 1.0f : 0.0f,
                                    .hero = hero == 1});
      }
    }
  }

  // Traps armed (row 8), being made, crated and carried (row 10); doors in walls (row 12).
  for (std::uint32_t k = 0; k < 7; ++k) {
    const std::int32_t x = ox + 1 + static_cast<std::int32_t>(k) * 2;
    // Even kinds get a `fired` value of 0.1 and odd ones 5, which puts both cases side by side in
    // the row.
    game.traps.push_back(Trap{.id = id++, .kind = static_cast<TrapKind>(k), .tile = tile_index(x, oy + 8),
                              .stage = TrapStage::Armed, .fired = k % 2 == 0 ? 0.1f : 5.0f, .aim = 0.8f,
                              .revealed = k == 0 || k == 5, .sprung = k == 5});
  }
  Ent& carrier = place_unit(game, CreatureKind::Worker, fx(6.5f), fy(10.5f), 0, 1);
  // `spawn_pos` is set to the unit's own place because the labels are anchored there, not at `x`
  // and `y`.
  carrier.spawn_pos = {carrier.x, carrier.y};
  const std::array<TrapStage, 3> stages = {TrapStage::Ordered, TrapStage::Crated, TrapStage::Carried};
  for (std::uint32_t k = 0; k < 3; ++k) {
    // All three traps name the same carrier, stored as the unit's id plus one. They also share one
    // crate tile, the middle one of the row.
    game.traps.push_back(Trap{.id = id++, .kind = TrapKind::Fire, .tile = tile_index(ox + 1 + static_cast<std::int32_t>(k) * 2, oy + 10),
                              .stage = stages[k], .crate_tile = tile_index(ox + 3, oy + 10), .progress = 30.0f,
                              .carrier = carrier.id + 1});
  }
  // The rock row comes first and the doors then replace every second tile, so each door has wall
  // on both sides.
  set_kind(map, ox, oy + 12, ox + 13, oy + 12, TileKind::Rock);
  for (std::uint32_t k = 0; k < 6; ++k) {
    const std::int32_t x = ox + 1 + static_cast<std::int32_t>(k) * 2;
    set_kind(map, x, oy + 12, x, oy + 12, TileKind::Door, Side::Player);
    // The kinds run 7, 8, 9 and then repeat, while the first three are locked, so each door kind
    // appears once locked and once unlocked.
    game.traps.push_back(Trap{.id = id++, .kind = static_cast<TrapKind>(7 + k % 3), .tile = tile_index(x, oy + 12),
                              .stage = TrapStage::Armed, .locked = k < 3, .fired = 5.0f});
  }
  game.rollers.push_back(Roller{.x = fx(20.5f), .y = fy(10.5f), .dx = 1.0f, .dy = 0.0f, .t = 0.7f, .hit = {}});

  // Memorials and snares.
  for (std::uint32_t k = 0; k < 4; ++k) {
    game.memorials.push_back(Memorial{.tile = tile_index(ox + 15 + static_cast<std::int32_t>(k), oy + 11),
                                      .name = k * 13, .level = k * 4});
    game.snares.push_back(tile_index(ox + 15 + static_cast<std::int32_t>(k), oy + 13));
  }

  // A claimed and an unclaimed portal and a wounded rival core.
  set_kind(map, ox + 1, oy + 13, ox + 3, oy + 15, TileKind::Portal, Side::Player);
  set_kind(map, ox + 6, oy + 13, ox + 8, oy + 15, TileKind::Portal, Side::None);
  // A portal needs both its 3 by 3 tiles and this entry, which names the corner with the lowest x
  // and y.
  map.portals.push_back({ox + 1, oy + 13});
  map.portals.push_back({ox + 6, oy + 13});
  set_kind(map, ox + 20, oy + 12, ox + 22, oy + 14, TileKind::Core, Side::Rival1);
  Rival rival;
  rival.side = 2;
  // This is the corner of the 3 by 3 core tiles set above, so the two have to move together.
  rival.core = {ox + 20, oy + 12};
  rival.hp = 500.0f;
  game.rivals.push_back(rival);

  // Effects of every kind in flight, and scorch marks.
  for (std::uint8_t k = 0; k <= 8; ++k) {
    // Nine effects at a spacing of 2.6 start between 1 and 21.8; the last ends at 23.8, still
    // within the block's 24 tiles.
    const float x = fx(1.0f + 2.6f * static_cast<float>(k)), y = fy(6.3f);
    game.effects.push_back(Effect{.from_x = x, .from_y = y, .to_x = x + 2.0f, .to_y = y + 0.5f, .age = 0.45f, .life = 1.0f,
                                  .color = rgba(120, 200, 255, 230), .h0 = 0.45f, .h1 = 0.45f, .scale = 1.8f, .kind = k});
  }
  for (std::uint8_t style = 1; style <= 4; ++style) {
    const float y = fy(7.5f + static_cast<float>(style) * 0.6f);
    game.effects.push_back(Effect{.from_x = fx(15.0f), .from_y = y, .to_x = fx(23.0f), .to_y = y, .age = 0.5f, .life = 1.0f,
                                  .color = rgba(255, 120, 220, 255), .h0 = 0.45f, .h1 = 0.45f, .kind = 0, .shot = style});
  }
  for (int k = 0; k < 3; ++k) {
    // Ages of 2, 10 and 18 out of 20 show a mark when fresh, halfway and nearly gone.
    add_debris(game, Particle{.x = fx(11.0f + 1.5f * static_cast<float>(k)), .y = fy(14.5f), .age = 2.0f + 8.0f * static_cast<float>(k),
                              .life = 20.0f, .size = 0.8f, .kind = 7});
  }
  return {{"towers", fx(12.0f), fy(3.5f)}, {"traps", fx(8.0f), fy(10.5f)}, {"cores", fx(12.0f), fy(13.5f)}};
}

bool force_weather(Game& game, std::string_view name) {
  const std::uint8_t kind = name == "rain" ? 1 : name == "fog" ? 2 : name == "storm" ? 3 : 0;
  // An unknown name returns false before anything in the game has been changed.
  if (kind == 0) return false;
  game.weather.kind = game.weather.shown = kind;
  game.weather.level = 1.0f;
  // The clock is set 0.05 past the flash value below, so the two assignments belong together.
  game.time = 100.05f;
  game.weather.flash = 100.0f;
  Map& map = game.map;
  // A map with even one open tile keeps its sky as it is.
  if (std::ranges::none_of(map.sky, [](std::uint8_t s) { return s != 0; })) {
    // An underground map: open the sky over the middle third for the picture.
    map.sky.assign(map.t.size(), 0);
    for (std::size_t i = 0; i < map.t.size(); ++i) {
      const TileXY p = tile_xy(i);
      // Both limits are strict: on a 64-wide map, x runs from 22 to 41.
      if (p.x > map.w / 3 && p.x < 2 * map.w / 3 && p.y > map.h / 3 && p.y < 2 * map.h / 3) map.sky[i] = 1;
    }
  }
  return true;
}

// Adds to what the game already holds: units, torches and structures are appended, while the
// ground, the sky and the weather are overwritten. The radius must not be negative, since the side
// 2 * `radius` + 1 is used as a divisor.
void populate_busy_scene(Game& game, TilePos centre, std::int32_t radius, std::uint32_t units,
                         std::uint32_t torches) {
  Map& map = game.map;
  clear_ground(map, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
  const float span = 2.0f * static_cast<float>(radius);
  // The units fill a grid of about as many rows as columns: with 100 units there are 10 columns,
  // and unit 37 sits 0.7 across and 0.3 down. The minimum of 1 keeps the column count usable as a
  // divisor.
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
    // Steps of 7 and 11, wrapped at the side length, scatter the torches without random numbers.
    // With a radius of 10 the side is 21, so torch 4 is at offset (7, 2).
    const auto x = centre.x - radius + static_cast<std::int32_t>((i * 7) % static_cast<std::uint32_t>(2 * radius + 1));
    const auto y = centre.y - radius + static_cast<std::int32_t>((i * 11) % static_cast<std::uint32_t>(2 * radius + 1));
    game.torches.push_back(Torch{.wall = tile_index(x, y), .dir = 0, .stand = true});
  }
  constexpr std::array<std::uint8_t, 9> KINDS = {0, 1, 2, 3, 4, 5, 8, 9, 12};
  // Runs until the list is full, so it ends only because each `spawn_particles` call adds to it.
  // The strides wrap at the primes 101 and 103, which spreads the points: `i` = 3 gives 111 % 101
  // = 10 for x.
  for (std::uint32_t i = 0; game.particles.size() < MAX_PARTICLES; ++i) {
    const float x = static_cast<float>(centre.x - radius) + span * static_cast<float>((i * 37) % 101) / 101.0f;
    const float y = static_cast<float>(centre.y - radius) + span * static_cast<float>((i * 53) % 103) / 103.0f;
    spawn_particles(game, KINDS[i % KINDS.size()], x, y, 0.5f, 10, 1.0f, 1.0f, 30.0f, rgba(255, 160, 60), 0.05f);
  }
  // Structures and the traces of a fight: towers, traps and doors, every effect
  // the list holds, scorch marks, and a storm over the whole map.
  const auto spot = [&](std::uint32_t i, std::uint32_t salt) {
    // The salt gives each group its own sequence of tiles. With a radius of 10, `i` = 3 and salt 7
    // give x offset 22 % 21 = 1 and y offset 60 % 21 = 18.
    const auto side = static_cast<std::uint32_t>(2 * radius + 1);
    return tile_index(centre.x - radius + static_cast<std::int32_t>((i * 5 + salt) % side),
                      centre.y - radius + static_cast<std::int32_t>((i * 13 + 3 * salt) % side));
  };
  for (std::uint32_t i = 0; i < 20; ++i) {
    // Only list entries are added here; unlike in the yard, the ground under the towers stays
    // floor. Ids from 1000 for towers and from 2000 for traps keep the two groups apart.
    game.towers.push_back(Tower{.id = 1000 + i, .kind = static_cast<TowerKind>(i % 4), .tile = spot(i, 1),
                                .level = i % 3 + 1, .hp = 100.0f, .aim = 0.3f * static_cast<float>(i),
                                .flash = i % 5 == 0 ? 0.5f : 0.0f, .hero = i % 2 == 1});
  }
  for (std::uint32_t i = 0; i < 30; ++i) {
    // Four of every seven traps get stage 3 and the rest `i` % 3, so traps 4, 5 and 6 get 1, 2 and
    // 0.
    game.traps.push_back(Trap{.id = 2000 + i, .kind = static_cast<TrapKind>(i % 10), .tile = spot(i, 7),
                              .stage = static_cast<TrapStage>(i % 7 < 4 ? 3 : i % 3), .crate_tile = spot(i, 9),
                              .locked = i % 2 == 0, .fired = 0.1f * static_cast<float>(i), .revealed = true});
  }
  // The entries are pushed directly, so the loop's condition is what holds the list to
  // `MAX_EFFECTS`.
  for (std::uint32_t i = 0; game.effects.size() < MAX_EFFECTS; ++i) {
    const float x = static_cast<float>(centre.x - radius) + span * static_cast<float>((i * 29) % 97) / 97.0f;
    const float y = static_cast<float>(centre.y - radius) + span * static_cast<float>((i * 41) % 89) / 89.0f;
    game.effects.push_back(Effect{.from_x = x, .from_y = y, .to_x = x + 3.0f, .to_y = y + 1.0f,
                                  .age = 0.1f * static_cast<float>(i % 9), .life = 1.0f, .color = rgba(255, 200, 120, 220),
                                  .h0 = 0.45f, .h1 = 0.45f, .scale = 1.5f, .kind = static_cast<std::uint8_t>(i % 9),
                                  .shot = static_cast<std::uint8_t>(i % 11)});
  }
  // Ages run from 0 to 19 against a life of 20, so no mark has run out at the start.
  for (std::uint32_t i = 0; i < 60; ++i) {
    const TileXY p = tile_xy(spot(i, 11));
    add_debris(game, Particle{.x = static_cast<float>(p.x) + 0.5f, .y = static_cast<float>(p.y) + 0.5f,
                              .age = static_cast<float>(i % 20), .life = 20.0f, .size = 0.8f, .kind = 7});
  }
  // Every tile is opened to the sky, replacing any earlier layout, and the weather value is the
  // one `force_weather` uses for a storm.
  map.sky.assign(map.t.size(), 1);
  game.weather.kind = game.weather.shown = 3;
  game.weather.level = 1.0f;
}

}  // namespace vt
