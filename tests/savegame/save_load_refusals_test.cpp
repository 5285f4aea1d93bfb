// What a save brings is taken whole or refused with its reason for the player, and a
// refusal changes nothing: not the running world, not the thread's values.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "i18n/i18n.h"
#include "map/map_fixture.h"
#include "savegame/edge_worlds.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"
#include "savegame/thread_values.h"
#include "script/scripts_file.h"
#include "script/statements.h"

namespace vt {
namespace save_load_refusals_test {  // named: its helpers stay apart from other test files' in a batch

// A world of 64 x 64 running scripts with a trigger of each kind that remembers units.
Game scripted_world() {
  Game g = save_check_world(4, 64, 64);
  const auto file = read_mission_scripts_file(
      R"({"zones":[{"name":"z","shape":"rect","from":[0,0],"to":[63,63]}],"scripts":{"triggers":[)"
      R"({"name":"in","kind":["ZoneEnter","z",-1,""],"once":false,"script":[]},)"
      R"({"name":"across","kind":["LineCross","z",-1,""],"once":false,"script":[]},)"
      R"({"name":"tick","kind":["Timer",1,true],"once":false,"script":[]}]}})");
  EXPECT_TRUE(file) << file.error();
  start_mission_scripts(g, *file, 4);
  return g;
}

// The reader's or the checks' reason reaches the player's status line, as a refused
// campaign document's does, not the bare "not a valid savegame".
TEST(SaveLoad, ARefusedSaveTellsThePlayerWhy) {
  testing::MapSizeGuard guard(64, 64);
  const Game base = scripted_world();
  struct Case {
    const char* what;
    std::function<std::string()> save;
    std::string reason;  // found in the status text
  };
  const Case cases[] = {
      {"a trigger name of broken UTF-8",
       [&] {
         std::string text = save_game_text(base);
         text.replace(text.find("\"across\""), 8, "\"acr\xff\xfess\"");
         return text;
       },
       "invalid unicode code point"},
      {"1,025 queued events",
       [&] {
         Game g = base;
         g.script->events.resize(SCRIPT_EVENT_MAX + 1);
         return save_game_text(g);
       },
       "more queued script events than a game keeps"},
      {"more triggers than a mission holds",
       [&] {
         Game g = base;
         g.script->scripts.triggers.resize(SCRIPT_TRIGGER_MAX + 1, g.script->scripts.triggers.back());
         return save_game_text(g);
       },
       "more than 32768 triggers"},
      {"a unit off the map",
       [&] {
         Game g = base;
         g.ents.at(0).x = -3.0f;
         return save_game_text(g);
       },
       "unit 0: position off the map"},
      {"a route allowance past its fill",
       [&] {
         Game g = base;
         g.route_allowance = ROUTE_ALLOWANCE_CAP + 1;
         return save_game_text(g);
       },
       "route allowance outside"},
      {"a route allowance deeper than one search takes",
       [&] {
         Game g = base;
         g.route_allowance = ROUTE_ALLOWANCE_FLOOR - 1;
         return save_game_text(g);
       },
       "route allowance outside"},
      {"the route turn of a unit never made",
       [&] {
         Game g = base;
         g.route_turn = g.next_id;
         return save_game_text(g);
       },
       "route turn of a unit never made"},
  };
  for (const Case& c : cases) {
    const std::string text = c.save();
    std::string reason;
    ASSERT_FALSE(read_save(text, &reason)) << c.what;
    const auto loaded = read_checked_save(text);
    ASSERT_FALSE(loaded) << c.what;
    EXPECT_EQ(loaded.error(), tr_args("save.err_invalid_why", {reason})) << c.what;
    EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << c.what << ": " << loaded.error();
  }
}

// The lists a running game remembers between two runs of its scripts hold no more than
// play makes: as many units as a world holds, per
// trigger no more entries than triggers, units only for the triggers that follow them.
// A save past a bound is refused with its reason and changes nothing; one at the bound
// loads.
TEST(SaveLoad, AScriptMemoryPastWhatPlayMakesIsRefused) {
  testing::MapSizeGuard guard(64, 64);
  const Game base = scripted_world();
  const std::size_t units = WORLD_UNIT_MAX;
  const std::string head = "the saved mission remembers ";
  const auto ids = [](std::size_t n) {
    std::vector<std::uint32_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint32_t>(i + 1);
    return out;
  };
  struct Case {
    const char* what;
    std::function<void(ScriptState&, std::size_t)> make;  // with the list's length
    std::string reason;                                   // after the head, with the length past the bound
  };
  const Case cases[] = {
      {"units present", [](ScriptState& s, std::size_t n) { s.alive.resize(n); }, "more units than its world could have made"},
      {"spawn labels", [](ScriptState& s, std::size_t n) { s.names.assign(n, {"guard", 7}); },
       "more units spawned with a name than its world could have made"},
      {"units in a zone", [&](ScriptState& s, std::size_t n) { s.inside[0] = ids(n); },
       "more units for a trigger than its world could have made"},
      {"units beside a line", [](ScriptState& s, std::size_t n) { s.sides[1].assign(n, {5, 1}); },
       "more units for a trigger than its world could have made"},
  };
  for (const Case& c : cases) {
    for (const std::size_t n : {units, units + 1}) {
      Game g = base;
      c.make(*g.script, n);
      const ThreadValues before = thread_values();
      const auto loaded = read_checked_save(save_game_text(g));
      if (n == units) {
        EXPECT_TRUE(loaded) << c.what << ": " << loaded.error();
        continue;
      }
      ASSERT_FALSE(loaded) << c.what;
      EXPECT_EQ(thread_values(), before) << c.what;
      EXPECT_EQ(loaded.error(), tr_args("save.err_scripts", {head + c.reason + ": " + std::to_string(n) +
                                                             ", more than " + std::to_string(units)}));
    }
  }
  // Memories play never makes at all.
  const std::pair<const char*, std::function<void(ScriptState&)>> never[] = {
      {"more triggers than its scripts hold", [](ScriptState& s) { s.last.push_back(0.0); }},
      {"more triggers than its scripts hold", [](ScriptState& s) { s.inside.emplace_back(); }},
      {"units for a trigger that follows none: trigger 2", [](ScriptState& s) { s.inside[2] = {4}; }},
      {"units for a trigger that follows none: trigger 0", [](ScriptState& s) { s.sides[0] = {{4, 1}}; }},
      {"more kinds of room than there are: 15", [](ScriptState& s) { s.rooms.resize(15); }},
  };
  for (const auto& [reason, make] : never) {
    Game g = base;
    make(*g.script);
    const auto loaded = read_checked_save(save_game_text(g));
    ASSERT_FALSE(loaded) << reason;
    EXPECT_EQ(loaded.error(), tr_args("save.err_scripts", {head + reason}));
  }
}

// An old save may hold a unit or a home at the far edge of the map (x = w or y = h),
// which has no tile: it loads with them on the map, as every move puts a unit, and
// play keeps them there.
TEST(SaveLoad, UnitsAtTheFarEdgeAreReadOntoTheMap) {
  testing::MapSizeGuard guard(64, 64);
  Game g = two_row_towers().game;  // 12 x 2
  ASSERT_FALSE(g.ents.empty());
  spawn_unit(g, CreatureKind::Worker, false, 0.0f, 1.5f, 1);
  g.ents.back().x = 0.0f, g.ents.back().y = 2.0f;  // below the last row
  g.ents.front().x = 12.0f;
  g.ents.front().home = {12.0f, 2.0f};
  const float kept_x = g.ents[1].x, kept_y = g.ents[1].y;
  auto loaded = read_checked_save(save_game_text(g));
  ASSERT_TRUE(loaded) << loaded.error();
  const Game& in = loaded->game;
  for (const Ent& u : in.ents) {
    EXPECT_TRUE(on_ground(in.map, u.x, u.y)) << u.x << ", " << u.y;
    if (u.home) {
      EXPECT_TRUE(on_ground(in.map, u.home->first, u.home->second));
    }
  }
  EXPECT_EQ(in.ents.back().x, 0.0f);
  EXPECT_LT(in.ents.back().y, 2.0f);
  EXPECT_GT(in.ents.back().y, 1.99f) << "held on the last row, not moved across the map";
  EXPECT_EQ(in.ents[1].x, kept_x) << "a unit on the map stays where it was";
  EXPECT_EQ(in.ents[1].y, kept_y);
}

}  // namespace save_load_refusals_test
}  // namespace vt
