/*
 * Checks the weather over the part of the map that lies under open sky: how a new kind is rolled,
 * how one kind fades into the next, and what rain and lightning do. Timers are set just below one
 * tick, so a single weather_tick brings the roll or the bolt. Where chance decides, the generator
 * is first put into a state whose next draws are known to fall in chosen ranges.
 */
#include "economy/weather.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "../game/game_fixture.h"
#include "../game/hero_fixture.h"
#include "economy/names.h"
#include "game/rng.h"
#include "game/world.h"

namespace vt {
namespace {

using testing::PocketWorld;

// A generator state whose next draws fall in the given ranges, one range per draw.
std::uint32_t rng_drawing_in_turn(std::initializer_list<std::pair<float, float>> ranges) {
  // Tries one state after another until all draws fit, and returns the state from before the
  // draws. A range that no draw can meet would keep this loop running forever.
  for (std::uint32_t k = 1;; ++k) {
    const std::uint32_t s = k * 0x9e3779b9u + 0x7f4a7c15u;
    std::uint32_t probe = s;
    bool fits = true;
    for (const auto& [lo, hi] : ranges) {
      // Drawn even after an earlier range has failed; the draw moves probe on, while s stays as it
      // was.
      const float r = rand_float(probe);
      fits = fits && r >= lo && r < hi;
    }
    if (fits) return s;
  }
}

// For a draw that is taken but does not matter to the case; it keeps the later ranges in step.
constexpr std::pair<float, float> ANY{0.0f, 1.0f};

// The pocket with its north-west corner (x 24..29, y 25..28) under open sky.
struct EconomyWeather : PocketWorld, ::testing::Test {
  EconomyWeather() : PocketWorld(7) {
    game.ents.clear();
    game.messages.clear();
    // One entry per tile, all roofed at first; only the corner is then opened.
    game.map.sky.assign(game.map.t.size(), 0);
    for (std::int32_t y = 25; y <= 28; ++y)
      for (std::int32_t x = 24; x <= 29; ++x) game.map.sky[tile_index(x, y)] = 1;
    // Far enough off that no new roll disturbs a test which does not set the time itself.
    game.weather.left = 1000.0f;
  }
  // Here kind is the weather that was rolled, shown the one still visible, and level its strength.
  // Setting the first two apart stages a change in progress.
  void weather(std::uint8_t kind, std::uint8_t shown, float level) {
    game.weather.kind = kind;
    game.weather.shown = shown;
    game.weather.level = level;
  }
};

TEST_F(EconomyWeather, AMapWithoutSkyKeepsItsWeather) {
  game.map.sky.clear();
  // No time is left, so a roll would be due at once; the unchanged generator proves that none is
  // made.
  game.weather = Weather{};
  const std::uint32_t rng = game.rng;
  for (int i = 0; i < 1000; ++i) weather_tick(game);
  EXPECT_EQ(game.rng, rng);
  EXPECT_EQ(game.weather.kind, WEATHER_FAIR);
  EXPECT_EQ(game.weather.left, 0.0f);
}

TEST_F(EconomyWeather, RollsFollowTheirDrawsAndTellOnlyOfChange) {
  struct Case {
    std::uint8_t kind, shown;
    float level;
    std::initializer_list<std::pair<float, float>> draws;
    std::uint8_t next;
    const char* message;  // "" for none
    int used;
  };
  // Out of fair weather the first draw has no say and the second picks the kind: 0.7 falls in 0.6
  // to 0.8 and gives rain. Out of rain a first draw below 0.5 clears the sky without picking a
  // kind. Rain after rain is silent at full level but announced at level 0.5.
  const Case cases[] = {
      {WEATHER_FAIR, WEATHER_FAIR, 0.0f, {ANY, {0.0f, 0.6f}}, WEATHER_FAIR, "", 3},
      {WEATHER_FAIR, WEATHER_FAIR, 0.0f, {ANY, {0.6f, 0.8f}}, WEATHER_RAIN, "msg.weather_rain", 3},
      {WEATHER_FAIR, WEATHER_FAIR, 0.0f, {ANY, {0.8f, 0.92f}}, WEATHER_FOG, "msg.weather_fog", 3},
      {WEATHER_FAIR, WEATHER_FAIR, 0.0f, {ANY, {0.92f, 1.0f}}, WEATHER_STORM, "msg.weather_storm", 3},
      {WEATHER_RAIN, WEATHER_RAIN, 1.0f, {{0.0f, 0.5f}}, WEATHER_FAIR, "msg.weather_clear", 2},
      {WEATHER_RAIN, WEATHER_RAIN, 1.0f, {{0.5f, 1.0f}, {0.6f, 0.8f}}, WEATHER_RAIN, "", 3},
      {WEATHER_RAIN, WEATHER_RAIN, 0.5f, {{0.5f, 1.0f}, {0.6f, 0.8f}}, WEATHER_RAIN, "msg.weather_rain", 3},
  };
  for (const Case& c : cases) {
    weather(c.kind, c.shown, c.level);
    game.weather.left = 0.01f;
    game.messages.clear();
    game.rng = rng_drawing_in_turn(c.draws);
    const std::uint32_t before = game.rng;
    weather_tick(game);
    EXPECT_EQ(game.weather.kind, c.next) << c.message;
    // One draw more than the case lists is used in each row.
    EXPECT_EQ(testing::draws_between(before, game.rng), c.used) << c.message;
    EXPECT_EQ(game.messages.empty() ? std::string() : game.messages.back().key, c.message);
    const bool fair = c.next == WEATHER_FAIR;
    EXPECT_GE(game.weather.left, fair ? 180.0f : 90.0f);
    EXPECT_LT(game.weather.left, fair ? 420.0f : 240.0f);
  }
}

TEST_F(EconomyWeather, TheOldWeatherFadesOutBeforeTheNewOneFadesIn) {
  // So little fog that the first tick leaves a trace of it and the second ends it; only then does
  // the shown kind change, at level 0.
  weather(WEATHER_RAIN, WEATHER_FOG, 0.0015f);
  weather_tick(game);
  EXPECT_EQ(game.weather.shown, WEATHER_FOG);
  weather_tick(game);
  EXPECT_EQ(game.weather.shown, WEATHER_RAIN);
  EXPECT_EQ(game.weather.level, 0.0f);
  for (int i = 0; i < 1100; ++i) weather_tick(game);
  // Exact equality holds because the level stops at 1; the 1100 ticks are more than the rise
  // needs.
  EXPECT_EQ(game.weather.level, 1.0f);
}

TEST_F(EconomyWeather, RainPutsOutFiresUnderTheSkyAboveLevelPointFour) {
  const std::size_t open = tile_index(25, 26), roofed_a = tile_index(30, 36), roofed_b = tile_index(31, 36);
  for (const auto& [level, quenched] : {std::pair{0.409f, true}, std::pair{0.39f, false}}) {
    weather(WEATHER_RAIN, WEATHER_RAIN, level);
    game.bridgework.burning = {{open, 1.0f}, {roofed_a, 2.0f}, {roofed_b, 3.0f}};
    weather_tick(game);
    if (quenched) {
      // The fires under rock keep their order and their times: the weather only removes entries
      // and does not age them.
      const decltype(game.bridgework.burning) left = {{roofed_a, 2.0f}, {roofed_b, 3.0f}};
      EXPECT_EQ(game.bridgework.burning, left);
    } else {
      EXPECT_EQ(game.bridgework.burning.size(), 3u);
    }
  }
}

struct EconomyWeatherStorm : EconomyWeather {
  EconomyWeatherStorm() {
    weather(WEATHER_STORM, WEATHER_STORM, 1.0f);
    game.weather.strike_t = 0.01f;
    // A value easy to recognise when the flash is checked against the time of the bolt.
    game.time = 77.0f;
  }
};

// With no target the bolt still sets the flash, shows an effect and starts a new wait of at least
// 6 seconds, but changes no tile and hurts nobody.
TEST_F(EconomyWeatherStorm, WithNobodyAndNoTreeOutsideTheBoltStillFalls) {
  const std::size_t kobold = add(CreatureKind::Kobold, false, 32.5f, 36.5f);  // under rock
  const float hp = at(kobold).hp;
  const std::vector<Tile> tiles = game.map.t;
  weather_tick(game);
  EXPECT_EQ(game.weather.flash, 77.0f);
  EXPECT_GE(game.weather.strike_t, 6.0f);
  EXPECT_EQ(game.map.t, tiles);
  ASSERT_FALSE(game.effects.empty());
  EXPECT_EQ(game.effects.back().kind, 1);
  EXPECT_EQ(at(kobold).hp, hp);
}

TEST_F(EconomyWeatherStorm, LightningStrikesAUnitOutside) {
  const std::size_t kobold = add(CreatureKind::Kobold, false, 25.5f, 26.5f);
  at(kobold).hp = 100.0f;
  // The second draw chooses the target: below 0.35 the bolt takes a unit outside, here for 100 -
  // 60 = 40 hp.
  game.rng = rng_drawing_in_turn({ANY, {0.0f, 0.35f}});
  weather_tick(game);
  EXPECT_FLOAT_EQ(at(kobold).hp, 60.0f);
  EXPECT_EQ(at(kobold).bane, BANE_LIGHTNING);
  ASSERT_FALSE(game.messages.empty());
  EXPECT_EQ(game.messages.back().key, "msg.lightning_unit");
  EXPECT_EQ(game.messages.back().args, std::vector<std::string>{kind_name_arg(CreatureKind::Kobold)});

  // A bolt above 0.35 passes the unit by and takes a tree outside.
  game.map.t[tile_index(27, 27)] = Tile{.k = TileKind::Tree, .h = 5.0f};
  // The first bolt set a new wait, so the timer is shortened again for the second.
  game.weather.strike_t = 0.01f;
  game.rng = rng_drawing_in_turn({ANY, {0.35f, 1.0f}});
  weather_tick(game);
  EXPECT_FLOAT_EQ(at(kobold).hp, 60.0f);
  EXPECT_EQ(game.map.t[tile_index(27, 27)].k, TileKind::Floor);
}

}  // namespace
}  // namespace vt
