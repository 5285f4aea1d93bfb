// Commands from outside (another machine's turns) are held near the map before they
// act: no rectangle walks billions of tiles, no place overflows the arithmetic, and a
// command the game itself makes is left as it is.
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "game/commands.h"
#include "game/game_fixture.h"
#include "game/step.h"

namespace vt {
namespace command_clip_test {  // named: its helpers stay apart from other test files' in a batch

constexpr std::int32_t LO = std::numeric_limits<std::int32_t>::min(), HI = std::numeric_limits<std::int32_t>::max();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The places of an action as numbers: a rectangle's corners, a point or a tile.
std::array<double, 4> places(const Action& act) {
  return std::visit(
      [](const auto& a) -> std::array<double, 4> {
        if constexpr (requires { a.r; }) return {double(a.r.x0), double(a.r.y0), double(a.r.x1), double(a.r.y1)};
        else if constexpr (requires { a.x; }) return {double(a.x), double(a.y), 0.0, 0.0};
        else return {};
      },
      act);
}

struct GameCommandClip : ::testing::Test, testing::PocketWorld {
  GameCommandClip() : PocketWorld(3) {}
  void step(Action a) { step_game(game, {Command{a, 0, 0}}, 1); }
};

TEST_F(GameCommandClip, PlacesAreHeldWithinReachOfTheMap) {
  const std::int32_t far = 64 + COMMAND_REACH;
  struct Case {
    const char* name;
    Action in;
    bool kept;
    Action out;
  };
  const Case cases[] = {
      {"rectangle over the whole number range", act::Dig{{LO, HI, HI, LO}}, true,
       act::Dig{{-COMMAND_REACH, far, far, -COMMAND_REACH}}},
      {"rectangle on the map", act::Sell{{3, 60, 0, 2}}, true, act::Sell{{3, 60, 0, 2}}},
      {"room far off", act::Room{2, {HI - 1, 5, HI, 6}}, true, act::Room{2, {far, 5, far, 6}}},
      {"cast far off", act::Cast{SpellKind::CaveIn, 3e9f, -3e9f}, true,
       act::Cast{SpellKind::CaveIn, static_cast<float>(far), -static_cast<float>(COMMAND_REACH)}},
      {"cast inside the reach", act::Cast{SpellKind::Eye, -10.5f, 70.25f}, true,
       act::Cast{SpellKind::Eye, -10.5f, 70.25f}},
      {"drop at no number", act::Drop{NaN, 3.0f}, false, {}},
      {"lightning at infinity", act::Lightning{std::numeric_limits<float>::infinity(), 1.0f}, false, {}},
      {"tower far off", act::Tower{TowerKind::Cannon, HI, LO}, true,
       act::Tower{TowerKind::Cannon, far, -COMMAND_REACH}},
      {"attack far off", act::Attack{7, -1e30f, 5.0f}, true,
       act::Attack{7, -static_cast<float>(COMMAND_REACH), 5.0f}},
      {"no place", act::SendGold{2, 4000000000u}, true, act::SendGold{2, 4000000000u}},
  };
  for (const Case& c : cases) {
    Action a = c.in;
    ASSERT_EQ(clip_to_map(a), c.kept) << c.name;
    if (!c.kept) continue;
    EXPECT_EQ(a.index(), c.out.index()) << c.name;
    EXPECT_EQ(places(a), places(c.out)) << c.name;
  }
}

// A drag over the whole number range acts as one over the map and its border: the
// same tiles, and the same start off the map (which unmarks).
TEST_F(GameCommandClip, AHugeRectangleActsAsTheMapItCovers) {
  step(act::Dig{{24, 25, 37, 37}});
  Game border = game;
  step(act::Dig{{LO, LO, HI, HI}});
  std::swap(game, border);
  step(act::Dig{{-1, -1, 64, 64}});
  EXPECT_TRUE(game.map.t == border.map.t);
}

// Every kind of place from outside, far off or no number at all, acts or is refused
// without leaving the rules' arithmetic (the sanitised build checks the rest).
TEST_F(GameCommandClip, FarCommandsLeaveTheWorldPlayable) {
  const Rect huge{LO, LO, HI, HI};
  game.gold = 100000.0f;
  game.mana = 100000.0f;
  add(CreatureKind::Kobold, false, 30.5f, 27.5f);
  step(act::Pickup{game.ents.back().id});
  for (const Action& a : std::initializer_list<Action>{
           act::Dig{huge}, act::Room{0, huge}, act::Sell{huge}, act::Bridge{huge}, act::Steel{huge},
           act::Wall{huge}, act::Drawbridge{huge}, act::Drawbridge{{HI, HI, HI, HI}}, act::Siege{1, HI, LO},
           act::Tower{TowerKind::Arrow, LO, HI}, act::Trap{TrapKind::Mine, HI, HI},
           act::Cast{SpellKind::CaveIn, 3e9f, 3e9f}, act::Cast{SpellKind::Quake, -3e9f, 5.0f},
           act::Cast{SpellKind::Eye, 1e38f, -1e38f}, act::Lightning{3e9f, 3e9f}, act::Heal{-3e9f, 0.0f},
           act::Summon{NaN, NaN}, act::Flag{HI, HI}, act::Drop{3e9f, 3e9f}, act::Drop{NaN, 30.5f},
           act::Attack{std::nullopt, -3e9f, 3e9f}, act::Guard{LO, LO}, act::Unmark{3e9f, -3e9f}})
    step(a);
  for (const Ent& u : game.ents) EXPECT_TRUE(u.x >= 0.0f && u.x <= 64.0f && u.y >= 0.0f && u.y <= 64.0f);
  for (const std::array<float, 3>& r : game.reveals) EXPECT_LE(r[0], static_cast<float>(64 + COMMAND_REACH));
  step_game(game, {}, 50);
}

}  // namespace command_clip_test
}  // namespace vt
