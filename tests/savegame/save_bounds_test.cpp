// What a save may hold is what play can make: a world of at most WORLD_UNIT_MAX units,
// script memories of at most as many, texts no longer than the game writes them, and
// no more than its saves can take as it is played on. Saves past a bound are refused
// with a short reason and change nothing; a world at every bound, played on with
// units dying and triggers firing, writes saves that the Load takes again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/step.h"
#include "game/units.h"
#include "i18n/i18n.h"
#include "json/reader.h"
#include "map/map_fixture.h"
#include "savegame/ents_json.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"
#include "savegame/save_room.h"
#include "savegame/thread_values.h"
#include "script/blocks/check.h"
#include "script/mscript.h"
#include "script/script_problems.h"
#include "script/scripts_file.h"
#include "script/statements.h"

namespace vt {
namespace save_bounds_test {  // named: its helpers stay apart from other test files' in a batch

constexpr int STEPS_PER_SECOND = 50;

// A 64 x 64 world whose scripts follow every unit (a zone over the map, entered, left
// and crossed), kill the units in a corner every two seconds and spawn named guards
// at the core every second.
Game followed_world() {
  Game g = save_check_world(4, 64, 64);
  const std::string label(SCRIPT_NAME_MAX, 'g');
  const auto file = read_mission_scripts_file(
      R"({"zones":[{"name":"z","shape":"rect","from":[0,0],"to":[63,63]},)"
      R"({"name":"den","shape":"rect","from":[0,0],"to":[40,40]}],"scripts":{"triggers":[)"
      R"({"name":"in","kind":["ZoneEnter","z",-1,""],"once":false,"script":[]},)"
      R"({"name":"out","kind":["ZoneLeave","z",-1,""],"once":false,"script":[]},)"
      R"({"name":"across","kind":["LineCross","z",-1,""],"once":false,"script":[]},)"
      R"({"name":"cull","kind":["Timer",2,true],"once":false,"script":[["Kill","den",-1]]},)"
      R"({"name":"guards","kind":["Timer",1,true],"once":false,"script":)"
      R"([["Spawn",0,"Ogre",["Num",20],["Num",1],{"p":"Core"},")" +
      label + R"("]]}]}})");
  EXPECT_TRUE(file) << file.error();
  start_mission_scripts(g, *file, 4);
  return g;
}

// Units of the player's side on the map's open ground until the world is full.
void fill_world(Game& g) {
  for (std::size_t i = 0; !world_full(g); ++i) {
    const float x = 2.5f + static_cast<float>(i % 60), y = 2.5f + static_cast<float>(i / 60 % 60);
    spawn_unit(g, i % 2 ? CreatureKind::Ogre : CreatureKind::Worker, false, x, y, 1);
  }
}

// Every rule that makes units makes none in a full world, so its unit list never
// passes the bound a save is read with: waves due at once, the scripts' spawns, and
// the siege engines, summons and trader's creatures a player asks for.
TEST(SaveBounds, AFullWorldMakesNoUnit) {
  testing::MapSizeGuard guard(64, 64);
  Game g = followed_world();
  fill_world(g);
  ASSERT_EQ(g.ents.size(), WORLD_UNIT_MAX);
  EXPECT_EQ(spawn_unit(g, CreatureKind::Knight, true, 5.5f, 5.5f, 1), 0u);
  EXPECT_EQ(g.ents.size(), WORLD_UNIT_MAX);
  const float mana = g.mana = 300.0f;
  const TilePos c = g.map.core;
  step_game(g, {Command{act::Summon{static_cast<float>(c.x) - 1.5f, static_cast<float>(c.y) + 0.5f}, 0, 0}}, 1);
  EXPECT_LE(g.ents.size(), WORLD_UNIT_MAX);
  EXPECT_GE(g.mana, mana) << "a summoning that makes no Worker costs nothing";
  for (int second = 0; second < 6; ++second) {
    g.wave_timer = 0.0f;
    for (int step = 0; step < STEPS_PER_SECOND; ++step) {
      step_game(g, {}, 1);
      ASSERT_LE(g.ents.size(), WORLD_UNIT_MAX) << "at " << g.time << " s";
    }
    fill_world(g);
  }
}

// A save at every bound, played on: units die (the Kill, and the dead of a full
// world's fights), triggers fire, guards are spawned with labels of the longest name;
// each save on the way is taken by the Load, with all its checks.
TEST(SaveBounds, ASaveAtEachBoundPlayedOnWritesSavesThatLoad) {
  testing::MapSizeGuard guard(64, 64);
  Game g = followed_world();
  fill_world(g);
  step_game(g, {}, 2 * STEPS_PER_SECOND);  // the triggers see every unit
  fill_world(g);
  step_game(g, {}, SCRIPT_RUN_EVERY);
  ScriptState& s = *g.script;
  ASSERT_GT(s.inside[0].size(), WORLD_UNIT_MAX - 100);
  ASSERT_GT(s.alive.size(), WORLD_UNIT_MAX - 100);
  // Every unit labelled, as named Spawns would have them.
  s.names.clear();
  for (const Ent& u : g.ents) s.names.push_back({std::string(SCRIPT_NAME_MAX, 'g'), u.id});
  fill_world(g);
  ASSERT_EQ(g.ents.size(), WORLD_UNIT_MAX);
  for (int second = 0; second <= 6; ++second) {
    const std::string text = save_game_text(g);
    auto loaded = read_checked_save(text);
    ASSERT_TRUE(loaded) << "at " << g.time << " s: " << loaded.error();
    g = std::move(loaded->game);
    step_game(g, {}, STEPS_PER_SECOND);
    fill_world(g);
  }
  // Memories as full as a full world leaves them, in a world where most of those units
  // have died since: the bound does not shrink with the units left.
  Game few = followed_world();
  ScriptState& m = *few.script;
  m.inside[0].clear(), m.sides[2].clear(), m.alive.clear();
  for (std::uint32_t id = 1; id <= WORLD_UNIT_MAX; ++id) {
    m.inside[0].push_back(id + 100000);
    m.sides[2].push_back({id + 100000, 1});
    m.alive.push_back(Seen{id + 100000, CreatureKind::Ogre, 0, 5.5f, 5.5f});
  }
  ASSERT_LT(few.ents.size() + SCRIPT_UNIT_CAP, WORLD_UNIT_MAX);
  for (int second = 0; second <= 2; ++second) {
    auto loaded = read_checked_save(save_game_text(few));
    ASSERT_TRUE(loaded) << "at " << few.time << " s: " << loaded.error();
    few = std::move(loaded->game);
    step_game(few, {}, STEPS_PER_SECOND);
  }
}

// A save past one of the bounds, each made by hand, is refused with a reason a status
// line can show whole, and the running game's values stay as they were.
TEST(SaveBounds, ASavePastABoundIsRefusedWithAShortReason) {
  testing::MapSizeGuard guard(64, 64);
  const Game base = followed_world();
  struct Case {
    const char* what;
    std::function<std::string()> save;
    std::string reason;  // found in the status text
  };
  const auto edited = [&](auto edit) {
    return [&base, edit] {
      Game g = base;
      edit(g);
      return save_game_text(g);
    };
  };
  const auto named_trigger = [](std::string name) {
    return [name](Game& g) { g.script->scripts.triggers[0].name = name; };
  };
  const Case cases[] = {
      {"a unit past the cap", edited([](Game& g) {
         fill_world(g);
         g.ents.push_back(g.ents.back());
         g.ents.back().id = g.next_id++;
       }),
       "more units than play makes: 2049, more than 2048"},
      {"forty thousand Knights", edited([](Game& g) { g.ents.resize(40029, g.ents.front()); }),
       "more units than play makes: 40029"},
      {"an objective longer than a script writes",
       edited([](Game& g) { g.objective = std::string(SCRIPT_TEXT_MAX + 1, 'o'); }), "objective longer than a script writes"},
      {"a megabyte objective", edited([](Game& g) { g.objective = std::string(1 << 20, 'o'); }), "1048576 bytes"},
      {"a spawn label longer than a name",
       edited([](Game& g) { g.script->names.push_back({std::string(20004, 'l'), g.ents.front().id}); }),
       "a unit spawned with a name longer than a Spawn gives"},
      {"a trigger's units past a full world",
       edited([](Game& g) { g.script->inside[0].assign(WORLD_UNIT_MAX + 1, 7); }),
       "more units for a trigger than its world could have made: 2049, more than 2048"},
      {"32,768 triggers all named a",
       edited([](Game& g) {
         TriggerDoc t = g.script->scripts.triggers.back();
         t.name = "a";
         g.script->scripts.triggers.assign(SCRIPT_TRIGGER_MAX, t);
         g.script->enabled.assign(SCRIPT_TRIGGER_MAX, true);
       }),
       "32762 more"},
      {"a trigger named by a zero-width space", edited(named_trigger("\u200b")), "unnamed or duplicate trigger"},
      {"a trigger named by a byte-order mark", edited(named_trigger("\ufeff")), "unnamed or duplicate trigger"},
      {"a trigger named by a NUL", edited(named_trigger(std::string(1, '\0'))), "unnamed or duplicate trigger"},
      {"a zone named by joiners and a soft hyphen",
       edited([](Game& g) { g.script->zones[1].name = "\u2060\u200d\u00ad"; }), "unnamed or duplicate zone"},
      {"scripts nested deeper than a save holds",
       edited([](Game& g) {
         BlockList list = {Block{blk::Message{"deep"}}};
         // Each If takes two levels (its block and its list): one level past what a
         // document's mission takes in a save, still short of the reader's limit here.
         for (std::size_t level = 0; level < (SCRIPTS_SAVE_DEPTH_MAX - 2) / 2; ++level)
           list = {Block{blk::If{Val{val::Bool{true}}, std::move(list), {}}}};
         g.script->scripts.start = std::move(list);
       }),
       "nested deeper than a save holds them"},
  };
  for (const Case& c : cases) {
    const std::string text = c.save();
    const ThreadValues before = thread_values();
    const auto loaded = read_checked_save(text);
    ASSERT_FALSE(loaded) << c.what;
    EXPECT_EQ(thread_values(), before) << c.what;
    EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << c.what << ": " << loaded.error();
    EXPECT_LT(loaded.error().size(), 1500u) << c.what << ": " << loaded.error().substr(0, 300);
  }
}

// A save whose game could grow past what a save may be is refused: as many triggers as
// a mission may have that each may come to remember every unit of a full world, whose
// zones already take much of the cap. The same world with small zones loads.
TEST(SaveBounds, ASaveThatCouldGrowPastTheCapIsRefused) {
  testing::MapSizeGuard guard(64, 64);
  Game g = followed_world();
  ScriptState& s = *g.script;
  TriggerDoc line = s.scripts.triggers[2];
  for (std::size_t i = s.scripts.triggers.size(); i < UNIT_TRIGGER_MAX; ++i) {
    line.name = "line" + std::to_string(i);
    s.scripts.triggers.push_back(line);
    s.enabled.push_back(true), s.done.push_back(false), s.inside.emplace_back(), s.sides.emplace_back();
    s.last.push_back(0.0);
  }
  ZoneDoc wide;
  wide.shape = "tiles";
  wide.tiles.emplace();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(ZONE_TILES_MAX); ++i) wide.tiles->push_back({i % 64, i / 64 % 64});
  for (int z = 0; z < 24; ++z) {
    wide.name = "wide" + std::to_string(z);
    s.zones.push_back(wide);
  }
  ASSERT_LT(save_game_text(g).size(), json::MAX_DOCUMENT_BYTES / 2);
  ASSERT_GT(save_game_text(g).size() + save_growth_bytes(g), json::MAX_DOCUMENT_BYTES);
  const auto refused = read_checked_save(save_game_text(g));
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("could write saves larger than a save may be"), std::string::npos) << refused.error();
  s.zones.resize(2);
  const auto loaded = read_checked_save(save_game_text(g));
  EXPECT_TRUE(loaded) << loaded.error();
}

// The longest unit record the game writes, every number at its longest text and every
// optional member present, fits in what the room check counts for a unit.
TEST(SaveBounds, AUnitRecordFitsItsRoom) {
  Ent u;
  u.bed = 1;
  u.waypoint = TilePos{1, 1};
  u.home = {1.0f, 1.0f};
  u.target = 1;
  json::Writer w(false, 128);
  write_ent(w, u);
  // Every number written at its longest: a float as -1.17549435e-38, an integer as
  // 20 digits.
  std::size_t longest = 0;
  const std::string& text = w.text();
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '"') {
      const std::size_t end = text.find('"', i + 1);
      longest += end + 1 - i;
      i = end + 1;
    } else if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
      std::size_t end = i;
      bool fraction = false;
      while (end < text.size() && std::string_view("-+.e0123456789").find(text[end]) != std::string_view::npos)
        fraction |= text[end] == '.' || text[end] == 'e', ++end;
      longest += fraction ? 15 : 20;
      i = end;
    } else {
      ++longest, ++i;
    }
  }
  EXPECT_LE(longest, UNIT_SAVE_BYTES_MAX);
}

}  // namespace save_bounds_test
}  // namespace vt
