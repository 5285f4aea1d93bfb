// Gathering and ranking the point lights of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "game/particles.h"
#include "render3d/frame_passes.h"
#include "units_fixture.h"

namespace vt {
namespace {

using testing::cam_at;
using testing::filled_map;
using testing::view_of;

// A quiet 32 x 32 world: no gate light, the core far off in a corner.
Game quiet_world() {
  Game game = testing::game_on(filled_map(32, 32, TileKind::Floor));
  game.gate_hp = 0.0f;
  // The core's light can't be switched off like the gate's, so the lists gathered below still
  // count it. It stands 1.5 in from this tile on both axes, at (29.5, 29.5).
  game.map.core = {28, 28};
  return game;
}

// Ranking distances count from the camera's target, so the places chosen in the tests below are
// relative to (10, 10). Moving this default would change the expected orders.
std::vector<PointLight> lights_of(const Game& game, float t = 0.0f, const Cam& cam = cam_at(10.0f, 10.0f)) {
  return gather_point_lights(game, view_of(cam, t));
}

TEST(Render3dPointLights, LightsReachingABoxAreThoseWhoseRadiusGetsThere) {
  // A box one unit high over [0, 16] x [0, 16]; the distance counts to its
  // nearest point, not its centre, and the order of the list stays.
  const WorldBox box{{0.0f, 0.0f, 0.0f}, {16.0f, 1.0f, 16.0f}};
  struct Case {
    const char* what;
    PointLight light;
    bool reaches;
  };
  // The box ends at x = 16, z = 16 and height 1. A light at x = 19 is therefore 3 away, one at
  // (19, 20) is hypot(3, 4) = 5 away, and one at height 6 is 5 above. The last case, 74 away with
  // radius 0, shows that a zero radius means no limit, not no reach.
  const Case cases[] = {
      {"inside", {.x = 8.0f, .height = 0.5f, .z = 8.0f, .radius = 1.0f}, true},
      {"beside, radius past the edge", {.x = 19.0f, .height = 0.5f, .z = 8.0f, .radius = 3.5f}, true},
      {"beside, radius short of it", {.x = 19.0f, .height = 0.5f, .z = 8.0f, .radius = 2.9f}, false},
      {"off a corner, diagonally", {.x = 19.0f, .height = 0.5f, .z = 20.0f, .radius = 4.9f}, false},
      {"off a corner, far enough", {.x = 19.0f, .height = 0.5f, .z = 20.0f, .radius = 5.1f}, true},
      {"high above", {.x = 8.0f, .height = 6.0f, .z = 8.0f, .radius = 4.0f}, false},
      {"no radius", {.x = 90.0f, .height = 0.5f, .z = 8.0f, .radius = 0.0f}, true},
  };
  std::vector<PointLight> lights;
  for (const Case& c : cases) {
    PointLight l = c.light;
    // The key serves here only as the light's index, so the survivors of the joint call can be
    // named afterwards.
    l.key = static_cast<float>(lights.size());
    lights.push_back(l);
    EXPECT_EQ(lights_reaching(std::span(&l, 1), box).size(), c.reaches ? 1u : 0u) << c.what;
  }
  std::vector<float> kept;
  for (const PointLight& l : lights_reaching(lights, box)) kept.push_back(l.key);
  // The indices of the cases marked true, in the order they went in: filtering the whole list
  // gives the same answers as asking for each light alone.
  EXPECT_EQ(kept, (std::vector<float>{0.0f, 1.0f, 4.0f, 6.0f}));
}

// A key is the distance to the camera's target minus a bonus for the kind of source, and the
// lowest comes first. The core is 27.6 away but gets 100 off, so at about -72.4 it leads torches
// less than 2 away.
TEST(Render3dPointLights, KeysRankImportantSourcesFirstAndKeepTies) {
  Game game = quiet_world();
  game.torches.push_back({tile_index(10, 12), 0, false});  // wall torch facing north: at (10.5, 11.92)
  game.torches.push_back({tile_index(10, 8), 2, true});    // standing torches at equal distances
  game.torches.push_back({tile_index(8, 10), 0, true});
  game.map.portals.push_back({2, 2});
  // The portal entry holds only a place; the owner, which the colour checked below depends on, is
  // set on the map tile.
  testing::tile(game.map, 2, 2).o = Side::Player;
  game.planned_entries.push_back({20, 20});
  game.gate_hp = 10.0f;
  game.map.gate = {5, 20};
  game.rivals.resize(2);
  game.rivals[0].side = 3;
  game.rivals[0].core = {20, 4};
  game.rivals[1].side = 4;
  // A fallen rival must add no light: core, gate, one rival core, entry, portal and three torches
  // make the eight expected.
  game.rivals[1].alive = false;
  const auto lights = lights_of(game);
  ASSERT_EQ(lights.size(), 8u);
  auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
  // Core (-100), gate and rival core (-50, gathered in that order), entry (-30), portal (-20), torches.
  EXPECT_TRUE(near(lights[0].key, std::hypot(19.5f, 19.5f) - 100.0f));
  EXPECT_FLOAT_EQ(lights[1].z, 21.5f);  // the gate
  EXPECT_FLOAT_EQ(lights[2].g, 0.55f);  // the rival core of side 3
  EXPECT_FLOAT_EQ(lights[3].r, 1.0f);
  EXPECT_FLOAT_EQ(lights[3].height, 1.2f);
  EXPECT_FLOAT_EQ(lights[4].height, 0.8f);
  EXPECT_FLOAT_EQ(lights[4].g, 0.21f);  // the player's portal
  EXPECT_FLOAT_EQ(lights[4].intensity, 1.0f);
  EXPECT_FLOAT_EQ(lights[5].x, 10.5f);  // equal keys keep the torch list's order
  EXPECT_FLOAT_EQ(lights[6].x, 8.5f);
  // Both standing torches are hypot(0.5, 1.5) = 1.58 from the target. The keys must be exactly
  // equal, since a rounding difference would let the sort swap them. The wall torch, first in the
  // list but 1.98 away, comes last.
  EXPECT_EQ(lights[5].key, lights[6].key);
  EXPECT_FLOAT_EQ(lights[5].height, 0.75f);
  EXPECT_FLOAT_EQ(lights[7].z, 12.5f - 0.58f);  // the wall torch stands out from its wall
  EXPECT_FLOAT_EQ(lights[7].height, 0.85f);
  EXPECT_TRUE(std::is_sorted(lights.begin(), lights.end(),
                             [](const PointLight& a, const PointLight& b) { return a.key < b.key; }));
}

TEST(Render3dPointLights, CorePulseGrowsAsTheCoreFails) {
  Game game = quiet_world();
  const float t = 0.5f;  // sin(1.5) near 1
  // Each pair is the core's hit points and the swing of its pulse around 1.1. At 0 the intensity
  // is about 1.1 + 0.3 = 1.4, at 2000 about 1.2, and at 9000 still 1.2 because the swing never
  // drops below 0.1. At time 0 the sine would vanish and hide the difference.
  for (const auto [hp, amplitude] : std::array<std::array<float, 2>, 3>{{{0.0f, 0.3f}, {2000.0f, 0.1f}, {9000.0f, 0.1f}}}) {
    game.core_hp = hp;
    const auto lights = lights_of(game, t);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_NEAR(lights[0].intensity, 1.1f + amplitude * std::sin(1.5f), 1e-5f) << hp;
  }
}

TEST(Render3dPointLights, TrapsLightForTheirOwnerOrOnceSprung) {
  Game game = quiet_world();
  game.team = 1;  // the player's team
  // Ownership goes on the tile, as the trap has no owner set here. Each trap therefore needs an x
  // of its own, which also identifies its light later.
  auto trap = [&](TrapKind kind, std::int32_t x, Side owner, float fired, bool sprung = false) {
    testing::tile(game.map, x, 5).o = owner;
    game.traps.push_back(Trap{.kind = kind, .tile = tile_index(x, 5), .stage = TrapStage::Armed, .fired = fired,
                              .sprung = sprung});
  };
  trap(TrapKind::Poison, 1, Side::Player, 10.0f);     // long since fired: base 0.55 only
  trap(TrapKind::Spikes, 2, Side::Player, 10.0f);     // no base: no light
  trap(TrapKind::Fire, 3, Side::Rival1, 0.0f);        // a rival's, hidden
  trap(TrapKind::Frost, 4, Side::Rival1, 0.4f, true);  // a rival's, sprung: p = 0.5
  trap(TrapKind::WoodDoor, 5, Side::Player, 0.0f);    // doors give none
  // Added without the helper because its stage is Carried, not Armed; it must not appear among the
  // lights.
  game.traps.push_back(Trap{.kind = TrapKind::Mine, .tile = tile_index(6, 5), .stage = TrapStage::Carried});
  const auto lights = lights_of(game);
  ASSERT_EQ(lights.size(), 3u);  // the core and two traps
  std::vector<PointLight> traps(lights.begin(), lights.end());
  // Traps are told from the core by their light's height. The exact comparison works only while
  // this literal matches the gathered value.
  std::erase_if(traps, [](const PointLight& l) { return l.height != 0.35f; });
  ASSERT_EQ(traps.size(), 2u);
  // Looked up by x, not by position in the list, because the list is sorted by key and not by the
  // order the traps were added.
  const auto poison = std::find_if(traps.begin(), traps.end(), [](const PointLight& l) { return l.x == 1.5f; });
  const auto frost = std::find_if(traps.begin(), traps.end(), [](const PointLight& l) { return l.x == 4.5f; });
  ASSERT_NE(poison, traps.end());
  ASSERT_NE(frost, traps.end());
  EXPECT_FLOAT_EQ(poison->intensity, 0.55f);
  EXPECT_FLOAT_EQ(poison->radius, 2.5f);
  EXPECT_FLOAT_EQ(frost->intensity, 2.5f * 0.5f + 0.65f);
  EXPECT_FLOAT_EQ(frost->radius, 3.5f);
}

TEST(Render3dPointLights, TowersLightFromTheirTops) {
  struct Case {
    TowerKind kind;
    bool hero;
    std::uint32_t level;
    float height, radius;
    float g;          // green of the colour
    float intensity;  // with flash 0 and sin(id + 2t) = 0
  };
  // Height varies with kind, level and hero. For an arrow tower the hero flag also changes the
  // colour, from green 0.3 to 0.9, and the base intensity, from 0.85 to 0.8.
  for (const Case& c : std::array<Case, 5>{{{TowerKind::Arrow, false, 1, 1.4f, 4.0f, 0.3f, 0.85f * 0.9f},
                                            {TowerKind::Arrow, true, 3, 2.0f, 4.0f, 0.9f, 0.8f * 0.9f},
                                            {TowerKind::Cannon, false, 2, 1.15f, 4.0f, 0.3f, 0.85f * 0.9f},
                                            {TowerKind::Magic, true, 2, 1.9f, 4.5f, 0.4f, 0.9f * 0.9f},
                                            {TowerKind::Rune, false, 1, 1.8f, 5.0f, 0.8f, 0.9f}}}) {
    // A fresh world for each case keeps the list at the core and one tower. The core's bonus puts
    // it first, so the tower is at index 1.
    Game game = quiet_world();
    game.towers.push_back(Tower{.id = 0, .kind = c.kind, .tile = tile_index(4, 4), .level = c.level, .hero = c.hero});
    const auto lights = lights_of(game);
    ASSERT_EQ(lights.size(), 2u);
    const PointLight& l = lights[1];
    EXPECT_FLOAT_EQ(l.height, c.height) << int(c.kind);
    EXPECT_FLOAT_EQ(l.radius, c.radius) << int(c.kind);
    EXPECT_FLOAT_EQ(l.g, c.g) << int(c.kind);
    EXPECT_NEAR(l.intensity, c.intensity, 1e-6f) << int(c.kind);
  }
}

TEST(Render3dPointLights, LavaLightsOnlyOnTheThirdsOfItsWindow) {
  Game game = quiet_world();
  // All four tiles share row 9, so only x tells them apart: 3 and 6 pass both tests, 1 fails the
  // spacing and 30 the window.
  for (std::int32_t x : {1, 3, 6, 30}) testing::tile(game.map, x, 9).k = TileKind::Lava;
  const auto lights = lights_of(game, 0.0f, cam_at(10.0f, 10.0f, 0.785f, 0.6f, 10.0f));  // window 10 +- 9
  std::vector<float> xs;
  for (const PointLight& l : lights)
    if (l.height == 0.3f) xs.push_back(l.x);
  // The gathered order is by key, which depends on distance from the camera; sorting by x makes
  // the comparison independent of it.
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{3.5f, 6.5f}));  // x = 1 is no multiple of 3; x = 30 lies outside
}

TEST(Render3dPointLights, GlowsAndEffectsFadeWithAge) {
  Game game = quiet_world();
  auto glow = [&](float age) {
    // The three glows differ only in age, so their keys tie and they keep the order they were
    // added: new, half spent, at its end.
    Particle p{.x = 5.0f, .y = 6.0f, .z = 0.2f, .age = age, .life = 1.0f, .colour = rgba(255, 128, 0), .size = 0.5f,
               .kind = 8};
    game.particles.push_back(p);
  };
  glow(0.0f);
  glow(0.5f);
  glow(1.0f);
  auto effect = [&](std::uint8_t kind, std::uint8_t shot) {
    // Every effect is halfway through its life on a level path 10 long, so a flight is at x = 6
    // and any height above 0.4 comes from its arc.
    game.effects.push_back(Effect{.from_x = 1.0f, .from_y = 1.0f, .to_x = 11.0f, .to_y = 1.0f, .age = 0.5f,
                                  .life = 1.0f, .h0 = 0.4f, .h1 = 0.4f, .kind = kind, .shot = shot});
  };
  effect(0, 3);  // a fireball on its arc
  effect(0, 2);  // a cannonball: no light
  effect(0, 9);  // an arrow: no light
  effect(1, 0);
  const auto lights = lights_of(game);
  std::vector<PointLight> glows, flights;
  for (const PointLight& l : lights) {
    if (l.height == 0.6f) glows.push_back(l);
    if (l.radius == 4.0f && l.intensity == 1.4f) flights.push_back(l);
  }
  ASSERT_EQ(glows.size(), 3u);
  EXPECT_FLOAT_EQ(glows[0].intensity, 3.5f);
  // Half way the glow has 3.5 x 0.5^1.5 = 1.237, well under the 1.75 of a straight fade.
  EXPECT_NEAR(glows[1].intensity, 1.237f, 1e-3f);
  // A glow at the end of its life is still in the list, only with no intensity, so it counts
  // towards the totals.
  EXPECT_FLOAT_EQ(glows[2].intensity, 0.0f);
  EXPECT_FLOAT_EQ(glows[0].radius, 5.0f);
  EXPECT_FLOAT_EQ(glows[0].g, 128.0f / 255.0f);
  ASSERT_EQ(flights.size(), 1u);
  EXPECT_FLOAT_EQ(flights[0].x, 6.0f);
  EXPECT_NEAR(flights[0].height, 0.4f + 1.2f, 1e-5f);  // peak of an arc 0.12 x 10 high
  // Core, three glows, fireball and lightning: the total proves that the cannonball and the arrow
  // added nothing, which the filters above could miss.
  EXPECT_EQ(lights.size(), 1u + 3u + 1u + 1u);
  EXPECT_EQ(lights[0].radius, 8.0f);  // lightning ranks first (-200)
}

}  // namespace
}  // namespace vt
