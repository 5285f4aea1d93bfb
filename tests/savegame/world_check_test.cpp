/*
 * Checks three helpers that describe a world's state: the search for the first non-finite float,
 * the hash of the saved fields, and the path of a position in JSON text. The first two work on
 * worlds from one builder, which adds records that the planted faults and edits need.
 */
#include "savegame/world_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "economy/free_game.h"
#include "game/sides.h"

namespace vt {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// A free game with a rival (a parked side), a tower, a trap, a grave and a statistic.
Game sample_world() {
  Game game = new_skirmish(skirmish_settings(96, 80), 4);
  game.towers.push_back(Tower{.id = 900, .tile = 300, .hp = 300.0f});
  game.traps.push_back(Trap{.id = 901, .tile = 301});
  game.graves.push_back(Grave{.tile = 302, .t = 1.0f});
  // The statistics need entries, since a case below plants its fault at index 3.
  game.stats.c.assign(17, 0.0f);
  return game;
}

TEST(SavegameWorldCheck, NamesTheFirstNonFiniteFloatOfEachKindOfRecord) {
  // The untouched world must hold no such float, or the cases below would report that one instead
  // of their own.
  EXPECT_FALSE(first_non_finite(sample_world()).has_value());
  struct Case {
    const char* path;
    std::function<void(Game&)> plant;
  };
  const Case cases[] = {
      {"map.t[77].h", [](Game& g) { g.map.t[77].h = NaN; }},
      {"map.t[78].f", [](Game& g) { g.map.t[78].f = -INF; }},
      {"ents[2].hp", [](Game& g) { g.ents[2].hp = NaN; }},
      {"gold", [](Game& g) { g.gold = INF; }},
      {"towers[0].hp", [](Game& g) { g.towers[0].hp = NaN; }},
      {"traps[0].progress", [](Game& g) { g.traps[0].progress = NaN; }},
      {"rivals[0].think_t", [](Game& g) { g.rivals.at(0).think_t = NaN; }},
      {"graves[0].t", [](Game& g) { g.graves[0].t = NaN; }},
      {"stats.c[3]", [](Game& g) { g.stats.c[3] = NaN; }},
      {"masters[0].mana", [](Game& g) { g.masters.at(0).mana = NaN; }},
      {"happenings.t", [](Game& g) { g.happenings = Events{NaN}; }},
  };
  // A new world for each case: a fault left from an earlier one could be found first.
  for (const Case& c : cases) {
    Game game = sample_world();
    c.plant(game);
    EXPECT_EQ(first_non_finite(game).value_or("none"), c.path);
  }
}

TEST(SavegameWorldCheck, HashCoversSavedFieldsOnly) {
  const Game a = sample_world();
  Game b = sample_world();
  EXPECT_EQ(world_hash(a), world_hash(b));
  b.messages.push_back({"msg.welcome1", {}});  // not saved
  EXPECT_EQ(world_hash(a), world_hash(b));
  b.masters.at(0).gold += 1.0f;  // a parked economy is saved
  EXPECT_NE(world_hash(a), world_hash(b));
}

TEST(SavegameWorldCheck, PathOfAValueInCompactJson) {
  // The string under `c` holds a comma, an escaped quote and a bracket, none of which may count as
  // structure. The 5 is then the second item of `d`, in the second item of `b`: b[1].d[1].
  const std::string text = R"({"a":1,"b":[{"c":"x,\"]"},{"d":[0,5]}],"e":2})";
  EXPECT_EQ(json_path_at(text, text.find('5')), "b[1].d[1]");
  EXPECT_EQ(json_path_at(text, text.find('2')), "e");
  EXPECT_EQ(json_path_at(text, text.find('1')), "a");
}

}  // namespace
}  // namespace vt
