#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/campaign_validate.h"
#include "game/rules.h"
#include "game/step.h"
#include "game/units.h"
#include "game/world.h"
#include "map/map.h"
#include "mapgen/mapgen.h"
#include "runtime_fixture.h"
#include "savegame/game_json.h"
#include "savegame/save_check.h"
#include "script/blocks/block.h"
#include "script/scripts_file.h"
#include "script/statements.h"
#include "script/threads.h"

namespace vt {
namespace statement_parts_test {  // named: its helpers stay apart from other test files' in a batch

using testing::rect_zone;
using testing::ScriptWorld;

// The pocket world with one zone over the whole map, its rock ringed by floor so that
// every terrain word changes thousands of tiles.
struct WholeMapWorld : ScriptWorld {
  WholeMapWorld() : ScriptWorld("{}", "[" + rect_zone("all", 0, 0, 63, 63) + "]") {}
  Block statement(const std::string& json) {
    auto list = read_blocks("[" + json + "]");
    EXPECT_TRUE(list) << list.error();
    return list ? list->at(0) : Block{};
  }
};

// Runs the statement in working runs that each find the budget nearly spent by others
// (`left` units to go), as a thread that waits at it would, until it is done. Every run
// must end within the budget. The number of runs it took.
std::size_t run_in_parts(WholeMapWorld& w, const Block& b, std::uint64_t left) {
  std::uint64_t tiles_done = 0;
  for (std::size_t runs = 1; runs < 10'000; ++runs) {
    ScriptWork work;
    work.used = SCRIPT_WORK_BUDGET - left;
    work.statement_ran = true;
    const StatementRun r = run_statement_in_budget(w.game, w.state(), w.state().scripts, {}, b, work, tiles_done);
    EXPECT_LE(work.used, SCRIPT_WORK_BUDGET) << "run " << runs;
    if (r == StatementRun::Done) return runs;
    EXPECT_NE(r, StatementRun::Deferred) << "run " << runs;
    EXPECT_GT(tiles_done, 0u);
  }
  ADD_FAILURE() << "never done";
  return 0;
}

// Where no unit stands in the zone, a Terrain cut at the budget leaves exactly the world
// the same statement leaves when it runs whole: the map, its torches, the room counts,
// the effects of digging, in the same order.
TEST(MscriptBudget, TerrainCutInPartsEndsAsTheWholeOne) {
  for (const char* kind : {"floor", "earth", "lava", "water", "gold", "rock"}) {
    const std::string terrain = std::string(R"(["Terrain","all",")") + kind + "\"]";
    WholeMapWorld whole, cut;
    // Two torch-lit walls of the pocket, one of which the statement may change.
    for (WholeMapWorld* w : {&whole, &cut}) {
      w->game.torches = {Torch{.wall = tile_index(23, 30), .dir = 1}, Torch{.wall = tile_index(0, 0)}};
      recount_rooms(w->game);
    }
    exec_statement(whole.game, whole.state(), whole.state().scripts, {}, whole.statement(terrain));
    const Block b = cut.statement(terrain);
    ScriptWork probe;
    probe.statement_ran = true;
    const std::uint64_t bound = statement_work_bound(cut.game, cut.state(), cut.state().scripts, b, probe);
    EXPECT_LT(bound, SCRIPT_WORK_BUDGET / 25) << kind;
    EXPECT_GT(run_in_parts(cut, b, bound + 900), 2u) << kind;
    EXPECT_EQ(game_to_json(cut.game), game_to_json(whole.game)) << kind;
  }
}

// Where units are caught, each part leaves a sound world: every living unit stands on
// ground it can stand on (or flies), the burnt are gone, and the room counts are what a
// recount gives.
TEST(MscriptBudget, TerrainCutOverUnitsLeavesASoundWorldAfterEachPart) {
  for (const char* kind : {"lava", "earth", "water"}) {
    WholeMapWorld w;
    for (int i = 0; i < 60; ++i) {
      const float x = 24.5f + static_cast<float>(i % 13), y = 25.5f + static_cast<float>(i / 13);
      w.add(i % 7 == 0 ? CreatureKind::Bat : CreatureKind::Knight, i % 2 == 0, x, y);
    }
    recount_rooms(w.game);
    const Block b = w.statement(std::string(R"(["Terrain","all",")") + kind + "\"]");
    std::uint64_t tiles_done = 0;
    std::size_t parts = 0;
    bool deferred = false;
    do {
      // A part that does not fit beside others waits for a run in which it comes first.
      ScriptWork work;
      work.used = deferred ? 0 : SCRIPT_WORK_BUDGET - 18000;
      work.statement_ran = !deferred;
      const StatementRun r = run_statement_in_budget(w.game, w.state(), w.state().scripts, {}, b, work, tiles_done);
      ASSERT_LE(work.used, SCRIPT_WORK_BUDGET) << kind;
      ASSERT_LT(++parts, 1000u) << kind;
      deferred = r == StatementRun::Deferred;
      if (deferred) continue;
      for (const Ent& u : w.game.ents) {
        if (!u.alive || is_flyer(u.kind)) continue;
        EXPECT_TRUE(is_walkable_tile(w.game.map.t[pos_to_tile(u.x, u.y)])) << kind << " unit " << u.id;
      }
      Game recounted = w.game;
      recount_rooms(recounted);
      EXPECT_EQ(game_to_json(recounted), game_to_json(w.game)) << kind;
    } while (tiles_done != 0);
    EXPECT_GT(parts, 2u) << kind;
  }
}

// Hostile loops without a Wait on a 128 x 128 map: zone-wide statements over units,
// each after a long run of cheap ones so that it comes when the budget is nearly
// spent, and spawns and kills between them. No run reports more work than the budget.
TEST(MscriptBudget, NoRunCrossesTheBudget) {
  const std::string cheap = R"(["Repeat",["Num",100],[["AddVar","a",["Num",1]],["AddVar","b",["Var","a"]]]])";
  const std::string spawns = R"(["Repeat",["Num",75],[["Spawn",0,"Knight",["Num",20],["Num",1],{"p":"Core"},""]]])";
  const std::string loops[] = {
      R"([["Until",["Bool",false],[)" + spawns + R"(,["Terrain","field","lava"],["Terrain","field","floor"]]]])",
      R"([["Until",["Bool",false],[)" + cheap + R"(,["Terrain","all","earth"],)" + cheap + R"(,["Terrain","all","floor"]]]])",
      R"([["Until",["Bool",false],[)" + cheap + R"(,["Reveal","all"],["Kill","all",-1],)" + spawns +
          R"(,["Spawn",0,"Ogre",["Num",20],["Num",1],{"p":"Zone","zone":"all"},""]]]])",
  };
  for (const std::string& loop : loops) {
    const std::string text = R"({"zones":[)" + rect_zone("all", 0, 0, 127, 127) + "," + rect_zone("field", 1, 1, 100, 126) +
                             R"(],"scripts":{"start":)" + loop + R"(,"tick":)" + loop + "}}";
    auto file = read_mission_scripts_file(text);
    ASSERT_TRUE(file) << file.error();
    Game game = new_game(generate_map(1, 128, 128, {}), 1);
    start_mission_scripts(game, *file, 1);
    std::uint64_t peak = 0;
    for (std::uint64_t tick = 1; tick <= 60; ++tick) {
      step_game(game, {}, 1);
      peak = std::max(peak, last_script_work());
    }
    EXPECT_LE(peak, SCRIPT_WORK_BUDGET) << loop;
    EXPECT_GE(peak, SCRIPT_WORK_BUDGET / 2) << loop;
  }
}

// Whatever is left of the budget when a zone-wide statement comes, and whatever the
// zone's shape, the run ends within the budget: the zone is listed in this run for the
// first time, and listing it is part of what the statement must fit (a Camera or
// Spawn over a zone listed while its bound was reckoned ended runs past the budget by
// twice the zone's size).
TEST(MscriptBudget, AZoneWideStatementEndsWithinTheBudgetWhateverIsLeft) {
  // Every tile of the map once, in an order of their own.
  std::string scattered;
  for (std::uint32_t k = 0, t = 0; k < 64 * 64; ++k) {
    t = (t + 2477) % (64 * 64);
    scattered += (k ? ",[" : "[") + std::to_string(t % 64) + "," + std::to_string(t / 64) + "]";
  }
  const std::string zones = "[" + rect_zone("all", 0, 0, 63, 63) + R"(,{"name":"scattered","shape":"tiles","tiles":[)" +
                            scattered + R"(]},{"name":"ring","shape":"circle","at":[31,31],"radius":40},)" +
                            R"({"name":"slant","shape":"line","from":[0,3],"to":[63,60]}])";
  const char* statements[] = {R"(["Camera","Z"])", R"(["Reveal","Z"])", R"(["Terrain","Z","grove"])",
                              R"(["Terrain","Z","lava"])", R"(["Spawn",0,"Knight",["Num",20],["Num",1],{"p":"Zone","zone":"Z"},""])"};
  for (const char* zone : {"all", "scattered", "ring", "slant"}) {
    for (std::string statement : statements) {
      statement.replace(statement.find("\"Z\""), 3, std::string("\"") + zone + "\"");
      SCOPED_TRACE(statement);
      ScriptWorld w("{}", zones);
      auto list = read_blocks("[" + statement + "]");
      ASSERT_TRUE(list) << list.error();
      std::uint64_t tiles_done = 0;
      std::size_t ran = 0;
      for (std::uint64_t left = 0; left <= 40'000; left += 1013) {
        ScriptWork work;
        work.used = SCRIPT_WORK_BUDGET - left;
        work.statement_ran = true;
        const StatementRun r = run_statement_in_budget(w.game, w.state(), w.state().scripts, {}, list->at(0), work, tiles_done);
        EXPECT_LE(work.used, SCRIPT_WORK_BUDGET) << left << " left";
        ran += r != StatementRun::Deferred;
      }
      EXPECT_GT(ran, 0u) << "a case that never runs shows nothing";
    }
  }
}

// A statement starts only when its bound fits into what is left once its look-ups
// are paid: reckoning the bound looks its zone up, and that look-up is charged before
// the statement runs. A Kill over a rectangle costs exactly its bound, so at every
// amount left the run ends within the budget, and it runs once what is left covers
// the look-up and the bound. Compared with what was left before the look-up, it ran
// with up to that look-up's cost less than its bound, and the run ended past the
// budget by as much.
TEST(MscriptBudget, AStatementFitsWhatIsLeftAfterItsLookUpsArePaid) {
  const std::string name(SCRIPT_NAME_MAX, 'z');  // the longest name: the dearest look-up
  ScriptWorld w("{}", "[" + rect_zone(name, 24, 25, 37, 37) + "]");
  for (int i = 0; i < 40; ++i) w.add(CreatureKind::Knight, true, 5.5f + static_cast<float>(i), 5.5f);
  auto list = read_blocks(R"([["Kill",")" + name + R"(",-1]])");
  ASSERT_TRUE(list) << list.error();
  const Block& kill = list->at(0);
  ScriptWork probe;
  probe.statement_ran = true;
  const std::uint64_t bound = statement_work_bound(w.game, w.state(), w.state().scripts, kill, probe);
  const std::uint64_t look = probe.used;
  ASSERT_GT(look, 0u) << "the bound looks its zone up";
  std::uint64_t first_run = 0;
  for (std::uint64_t left = bound - 1; left <= bound + look + 1; ++left) {
    ScriptWork work;
    work.used = SCRIPT_WORK_BUDGET - left;
    work.statement_ran = true;
    std::uint64_t tiles_done = 0;
    const StatementRun r = run_statement_in_budget(w.game, w.state(), w.state().scripts, {}, kill, work, tiles_done);
    EXPECT_LE(work.used, SCRIPT_WORK_BUDGET) << left << " left";
    if (r != StatementRun::Deferred && first_run == 0) first_run = left;
  }
  EXPECT_EQ(first_run, bound + look) << "it waits no longer than it must";
}

// A save taken while a thread waits part way through a Terrain passes the checks of a
// saved mission, loads, and goes on exactly as the game never saved; a save whose
// thread claims to be part way through a statement that is never cut is refused.
TEST(MscriptBudget, ASaveBetweenTwoPartsGoesOnAsIfNeverSaved) {
  const std::string text = R"({"zones":[)" + rect_zone("all", 0, 0, 63, 63) +
                           R"(],"scripts":{"start":[["Until",["Bool",false],[["Terrain","all","earth"],)"
                           R"(["Terrain","all","floor"],["Message","{a}"]]]]}})";
  auto file = read_mission_scripts_file(text);
  ASSERT_TRUE(file) << file.error();
  SaveCheck check;
  check.seconds_a = 1;
  check.seconds_b = 1;
  check.scripts = *file;
  const auto result = run_save_check(check);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->difference, std::nullopt);
  EXPECT_EQ(result->cut_statements, 1u);

  Game game = save_check_world(check.seed, check.width, check.height);
  start_mission_scripts(game, *file, check.seed);
  for (std::uint64_t tick = 0; tick < 100 && !(game.script && !game.script->threads.empty() &&
                                                game.script->threads[0].frames.back().tiles_done != 0);
       ++tick)
    step_game(game, {}, 1);
  ASSERT_TRUE(game.script);
  ASSERT_FALSE(game.script->threads.empty());
  Thread& t = game.script->threads[0];
  ASSERT_NE(t.frames.back().tiles_done, 0u);
  EXPECT_EQ(validate_script_state(*game.script), std::vector<std::string>{});
  t.frames.back().idx = 2;  // the Message
  EXPECT_EQ(validate_script_state(*game.script),
            std::vector<std::string>{"the saved mission holds a script thread part way through a statement that is never cut in parts"});
}

}  // namespace statement_parts_test
}  // namespace vt
