#include "economy/traps.h"

#include <gtest/gtest.h>

#include "game/world.h"
#include "game/game_fixture.h"

namespace vt {
namespace {

TEST(EconomyTraps, ForgeWorkIsATrapOrderOrMissingGear) {
  constexpr std::size_t STEEL = 19, MAGIC_DOOR = 31;
  struct Case {
    const char* name;
    std::vector<std::size_t> known;  // with a full tool list
    bool short_list;
    std::vector<std::uint16_t> stock;
    std::uint8_t gear;
    bool ordered_trap;
    bool work;
  };
  const Case cases[] = {
      {"an ordered trap", {}, false, {0, 0, 9}, 3, true, true},
      {"tier 1 missing", {}, false, {}, 0, false, true},
      {"tier 1 in stock", {}, false, {1}, 0, false, false},
      {"everybody has tier 1", {}, false, {}, 1, false, false},
      {"steel teaches tier 2", {STEEL}, false, {1}, 1, false, true},
      {"magic doors teach tier 3", {STEEL, MAGIC_DOOR}, false, {0, 0, 1}, 2, false, false},
      {"a short tool list counts as tier 3", {}, true, {}, 2, false, true},
  };
  for (const Case& c : cases) {
    Game game = new_game(testing::pocket_map(), 1);
    game.ents.clear();
    game.known.assign(c.short_list ? 5 : 52, false);
    for (std::size_t tool : c.known) game.known[tool] = true;
    game.gear_stock = c.stock;
    spawn_unit(game, CreatureKind::Ogre, false, 26.5f, 27.5f, 1);
    game.ents[0].gear = c.gear;
    if (c.ordered_trap) game.traps.push_back(Trap{.id = 9, .stage = TrapStage::Ordered});
    EXPECT_EQ(has_forge_work(game), c.work) << c.name;
  }
}

}  // namespace
}  // namespace vt
