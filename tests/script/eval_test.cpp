#include "script/eval.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/rng.h"
#include "game/world.h"
#include "script/blocks/check.h"
#include "script/blocks/value_work.h"
#include "script/state.h"
#include "script/statements.h"
#include "script/words.h"
#include "script/work.h"

namespace vt {
namespace {

Val num(double n) { return {val::Num{n}}; }
Val math(std::string op, Val a, Val b) { return {val::Math{std::move(op), std::move(a), std::move(b)}}; }
Val cmp(std::string op, Val a, Val b) { return {val::Cmp{std::move(op), std::move(a), std::move(b)}}; }
Val random(Val a, Val b) { return {val::Random{std::move(a), std::move(b)}}; }

// A few units around a den zone (tiles 10..12 x 10..12) and a line zone.
class MscriptEval : public ::testing::Test {
 protected:
  void SetUp() override {
    set_map_size(64, 64);
    game.gold = 1234.5f;
    game.mana = 0.1f;
    game.time = 61.02f;
    add(CreatureKind::Ogre, 0, 11.5f, 11.5f);                      // in the den
    add(CreatureKind::Knight, 4, 10.2f, 12.9f).hero = true;        // a hero of side 4, in the den
    add(CreatureKind::Ogre, 0, 11.0f, 11.0f).held = true;          // in the hand
    add(CreatureKind::Kobold, 2, 12.5f, 10.5f).captive = 1;        // knocked out
    add(CreatureKind::Spider, 0, 10.5f, 10.5f).chained = true;     // chained
    add(CreatureKind::Ogre, 0, 30.0f, 30.0f).alive = false;        // dead
    add(CreatureKind::Trader, 3, 40.0f, 40.0f);
    ZoneDoc den;
    den.name = "den";
    den.shape = "rect";
    den.from = ZonePoint{10, 10};
    den.to = ZonePoint{12, 12};
    ZoneDoc ridge = den;
    ridge.name = "ridge";
    ridge.shape = "line";
    state.zones = {den, ridge};
    state.vars = {{"x", 2.5}};
  }
  Ent& add(CreatureKind kind, std::uint8_t side, float x, float y) {
    Ent& e = game.ents.emplace_back();
    e.id = static_cast<std::uint32_t>(game.ents.size());
    e.kind = kind, e.side = side, e.x = x, e.y = y;
    return e;
  }
  double eval(const Val& v, std::uint8_t event_kind = NO_CREATURE_KIND) { return eval_val(game, state, v, event_kind); }

  Game game;
  ScriptState state;
};

TEST_F(MscriptEval, ValuesOfEveryKind) {
  struct Case {
    Val v;
    double value;
  };
  const Case cases[] = {
      {num(-2.5), -2.5},
      {{val::Bool{true}}, 1},
      {{val::Var{"x"}}, 2.5},
      {{val::Var{"X"}}, 0},
      {{val::Gold{}}, 1234.5},
      {{val::Mana{}}, static_cast<double>(0.1f)},
      {{val::Time{}}, static_cast<double>(61.02f)},
      {math("/", num(1), num(0)), 0},
      {math("/", num(1), num(-0.0)), 0},
      {math("x", num(1), num(2)), 3},
      {math("++", num(1), num(2)), 3},
      {math("", num(1), num(2)), 3},
      {math("*", num(1e308), num(10)), 0},
      {cmp(">", math("*", num(1e308), num(10)), num(5)), 0},
      {cmp("==", math("+", num(0.1), num(0.2)), num(0.3)), 1},
      {cmp("=<", num(3), num(2)), 1},
      {{val::Not{num(5)}}, 0},
      {{val::Not{num(0)}}, 1},
      {{val::And{num(2), num(-1)}}, 1},
      {{val::Or{num(0), num(0)}}, 0},
      // Living, neither captive nor chained; the hand counts; side 1 is every hero.
      {{val::Creatures{-1, ""}}, 4},
      {{val::Creatures{0, "ogre"}}, 2},
      {{val::Creatures{1, ""}}, 1},
      {{val::Creatures{4, ""}}, 0},
      {{val::Creatures{-1, "Trader"}}, 0},
      {{val::Creatures{-1, "Dragon"}}, 0},
      // Inside the zone, neither held nor captive; chained units count.
      {{val::InZone{"den", -1, ""}}, 3},
      {{val::InZone{"den", 0, "Ogre"}}, 1},
      {{val::InZone{"cave", -1, ""}}, 0},
      {{val::InZone{"ridge", -1, ""}}, 0},
      {{val::EventKind{"Knight"}}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.v), c.value) << json::write(c.v);
  EXPECT_EQ(state.rng, 1u);
}

TEST_F(MscriptEval, EventKindAndWeather) {
  const auto knight = static_cast<std::uint8_t>(CreatureKind::Knight);
  EXPECT_EQ(eval({val::EventKind{" KNIGHT"}}, knight), 1);
  EXPECT_EQ(eval({val::EventKind{"Ogre"}}, knight), 0);
  EXPECT_EQ(eval({val::EventKind{""}}, knight), 0);

  game.weather.kind = game.weather.shown = 3;
  game.weather.level = 0.4f;  // a storm only building up counts as fair
  EXPECT_EQ(eval({val::WeatherIs{"fair"}}), 1);
  EXPECT_EQ(eval({val::WeatherIs{"storm"}}), 0);
  game.weather.level = 0.6f;
  EXPECT_EQ(eval({val::WeatherIs{"storm"}}), 1);
  EXPECT_EQ(eval({val::WeatherIs{"fair"}}), 0);
  game.weather.shown = 1;
  EXPECT_EQ(eval({val::WeatherIs{"Rain"}}), 0);
  EXPECT_EQ(eval({val::WeatherIs{"rain"}}), 1);
  EXPECT_EQ(eval({val::WeatherIs{"drizzle"}}), 0);
}

TEST_F(MscriptEval, RandomDrawsFromTheScriptsGenerator) {
  state.rng = 0;
  EXPECT_EQ(eval(random(num(1), num(6))), 4);  // stepped from 1
  EXPECT_EQ(state.rng, 270369u);

  // The same state gives the same draw whichever operand is larger.
  state.rng = 77;
  const double forward = eval(random(num(1), num(6)));
  state.rng = 77;
  EXPECT_EQ(eval(random(num(6), num(1))), forward);

  for (int i = 0; i < 50; ++i) {
    const std::uint32_t before = state.rng;
    EXPECT_EQ(eval(random(num(2.5), num(2.5))), 3);
    EXPECT_NE(state.rng, before);
    const double d = eval(random(num(-2.5), num(0)));
    EXPECT_TRUE(d >= -3 && d <= 0 && d == std::floor(d)) << d;
  }

  // A skipped operand draws nothing.
  const std::uint32_t before = state.rng;
  EXPECT_EQ(eval({val::And{num(0), random(num(1), num(6))}}), 0);
  EXPECT_EQ(eval({val::Or{num(5), random(num(1), num(6))}}), 1);
  EXPECT_EQ(state.rng, before);
  // Operands run first to last: the first draw goes to `a`.
  std::uint32_t expect = 1;
  const double first = xorshift32(expect) % 1000000 + 1;
  const double second = xorshift32(expect) % 1000000 + 1;
  state.rng = 0;
  EXPECT_EQ(eval(math("-", random(num(1), num(1000000)), random(num(1), num(1000000)))), first - second);
}

// A variable is found in a tree of names: among many, every level down it is paid for,
// however short the name.
TEST_F(MscriptEval, AVariablePaysForTheLevelsOfItsLookUp) {
  for (int i = 0; i < 20000; ++i) state.vars["v" + std::to_string(i)] = i;
  ScriptWork work;
  EXPECT_EQ(eval_val(game, state, {val::Var{"v12345"}}, NO_CREATURE_KIND, work), 12345.0);
  EXPECT_GE(work.used, 15u * NAME_LEVEL_WORK);
}

// A Random costs its generator step, roundings and remainder beyond a value block's
// visit, and the script check reckons it as the runtime charges it.
TEST_F(MscriptEval, ARandomIsChargedAsItCosts) {
  const Val leaf = random(num(1), num(6));
  ScriptWork work;
  eval_val(game, state, leaf, NO_CREATURE_KIND, work);
  EXPECT_EQ(work.used, 3 + RANDOM_VALUE_WORK);
  const CheckContext context;
  EXPECT_EQ(statement_values_work(Block{blk::SetVar{"x", leaf}}, context), work.used);
  // The runtime's bound before it runs the statement counts it too: its three blocks,
  // each looked at and evaluated, and the Random's own cost.
  ScriptWork look;
  EXPECT_GE(statement_work_bound(game, state, MissionScripts{}, Block{blk::SetVar{"x", leaf}}, look),
            2 * 3 + RANDOM_VALUE_WORK);
  ScriptWork number;
  eval_val(game, state, math("+", num(1), num(6)), NO_CREATURE_KIND, number);
  EXPECT_LT(number.used, work.used);
}

TEST_F(MscriptEval, DeepTreesStayFinite) {
  Val v = num(10);
  for (int i = 0; i < 400; ++i) v = math("*", std::move(v), num(10));  // overflows, becomes 0, stays 0
  EXPECT_EQ(eval(v), 0);
  EXPECT_EQ(eval(math("+", num(std::numeric_limits<double>::infinity()), num(1))), 1);
  EXPECT_EQ(eval(math("-", num(std::numeric_limits<double>::quiet_NaN()), num(1))), -1);
}

}  // namespace
}  // namespace vt
