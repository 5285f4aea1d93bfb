#include "script/statements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "game/evict.h"
#include "game/rules.h"
#include "game/step.h"
#include "game/units.h"
#include "game/world.h"
#include "runtime_fixture.h"
#include "script/words.h"
#include "script/zones.h"

namespace vt {
namespace statements_test {  // named: its helpers stay apart from other test files' in a batch

using testing::rect_zone;
using testing::ScriptWorld;

// The pocket world with a few zones; `run` carries out one statement given as JSON.
struct StatementWorld : ScriptWorld {
  StatementWorld()
      : ScriptWorld(R"({"triggers":[{"name":"gate","kind":["Slap"]},{"name":"gate","kind":["Slap"]}]})",
                    "[" + rect_zone("den", 25, 26, 27, 28) + "," + rect_zone("rock", 2, 2, 4, 4) + "," +
                        rect_zone("pool", 34, 34, 35, 35) + "," +
                        R"({"name":"line","shape":"line","from":[25,26],"to":[27,26]},)"
                        R"({"name":"ring","shape":"circle","at":[30,27],"radius":1},)"
                        R"({"name":"spots","shape":"tiles","tiles":[[25,26],[27,28]]}])") {
    for (int y = 34; y <= 35; ++y)
      for (int x = 34; x <= 35; ++x) game.map.t[tile_index(x, y)].k = TileKind::Water;
  }
  void run(const std::string& block, EventInfo ev = {}) {
    auto list = read_blocks("[" + block + "]");
    ASSERT_TRUE(list) << list.error();
    exec_statement(game, state(), state().scripts, ev, list->at(0));
  }
  std::size_t units() const { return game.ents.size(); }
};

std::string spawn(const std::string& side, const std::string& kind, const std::string& count, const std::string& level,
                  const std::string& place, const std::string& name = "") {
  return R"(["Spawn",)" + side + ",\"" + kind + R"(",["Num",)" + count + R"(],["Num",)" + level + "]," + place +
         ",\"" + name + "\"]";
}
const std::string CORE = R"({"p":"Core"})";
const std::string EVENT = R"({"p":"Event"})";
std::string zone(const std::string& name) { return R"({"p":"Zone","zone":")" + name + "\"}"; }

TEST(MscriptStatements, SpawnCountsAndLevelsAreRoundedAndClamped) {
  struct Case {
    const char* count;
    const char* level;
    std::size_t units;
    std::uint32_t unit_level;
  };
  const Case cases[] = {{"0", "0", 1, 1}, {"-3", "15", 1, 10}, {"25", "2.5", 20, 3}, {"2.5", "-2.5", 3, 1}};
  for (const Case& c : cases) {
    StatementWorld w;
    w.run(spawn("0", "Ogre", c.count, c.level, zone("den")));
    ASSERT_EQ(w.units(), c.units) << c.count;
    EXPECT_EQ(w.game.ents[0].level, c.unit_level) << c.level;
  }
}

TEST(MscriptStatements, SpawnAtTheCoreStandsOnARingInThreeColumns) {
  StatementWorld w;
  w.run(spawn("0", "Ogre", "3", "1", CORE));
  ASSERT_EQ(w.units(), 3u);
  const float cx = 31.5f, cy = 31.5f;
  for (std::size_t i = 0; i < 3; ++i) {
    const float a = 1.1f * static_cast<float>(i);
    EXPECT_EQ(w.game.ents[i].x, cx + 3.0f * std::cos(a) + 0.15f * static_cast<float>(i)) << i;
    EXPECT_EQ(w.game.ents[i].y, cy + 3.0f * std::sin(a)) << i;
    EXPECT_EQ(w.game.ents[i].happy, 1.0f);
    EXPECT_TRUE(w.game.ents[i].settled);
  }
  StatementWorld walled;
  walled.game.map.t[tile_index(34, 31)].k = TileKind::Rock;  // the first point's tile
  walled.run(spawn("0", "Ogre", "3", "1", CORE));
  ASSERT_EQ(walled.units(), 2u);
  EXPECT_EQ(walled.game.ents[0].x, cx + 3.0f * std::cos(1.1f) + 0.15f);  // the offsets keep their places
}

TEST(MscriptStatements, SpawnAtTheEventPoint) {
  StatementWorld w;
  w.run(spawn("1", "Knight", "4", "1", EVENT), {CreatureKind::Ogre, std::pair{26.0f, 27.0f}});
  ASSERT_EQ(w.units(), 4u);
  const float xs[] = {26.0f, 26.15f, 26.3f, 26.0f};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(w.game.ents[i].x, xs[i]);
    EXPECT_EQ(w.game.ents[i].y, 27.0f);
    EXPECT_TRUE(w.game.ents[i].hero);
  }
  w.run(spawn("1", "Knight", "4", "1", EVENT));  // no event point: nothing
  EXPECT_EQ(w.units(), 4u);
}

TEST(MscriptStatements, SpawnAtAZoneTakesOnlyTilesTheKindCanStandOn) {
  struct Case {
    const char* kind;
    const char* zone;
    std::size_t units;
  };
  const Case cases[] = {{"Ogre", "rock", 0},    {"Bat", "pool", 2},  {"Knight", "pool", 0},
                        {"Ogre", "nowhere", 0}, {"Trader", "den", 0}, {"ogre", "den", 2}};
  for (const Case& c : cases) {
    StatementWorld w;
    w.run(spawn("0", c.kind, "2", "1", zone(c.zone)));
    EXPECT_EQ(w.units(), c.units) << c.kind << " " << c.zone;
  }
}

// The picks read the generator and leave it: two spawns take the same tiles.
TEST(MscriptStatements, SpawnPicksTilesByAStrideFromTheGenerator) {
  StatementWorld w;
  w.state().rng = 5;
  w.run(spawn("0", "Ogre", "3", "1", zone("den"), "pair"));
  w.run(spawn("0", "Ogre", "3", "1", zone("den"), "pair"));
  ASSERT_EQ(w.units(), 6u);
  EXPECT_EQ(w.state().rng, 5u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(w.game.ents[i].x, w.game.ents[i + 3].x);
  EXPECT_EQ(w.state().names.size(), 6u);
  EXPECT_EQ(w.state().names[2], (std::pair<std::string, std::uint32_t>{"pair", w.game.ents[2].id}));
  // Nine tiles: picks 5, (5 + 7919) mod 9 = 4 and (5 + 15838) mod 9 = 3.
  const std::vector<std::uint64_t> den = {tile_index(25, 26), tile_index(26, 26), tile_index(27, 26),
                                          tile_index(25, 27), tile_index(26, 27), tile_index(27, 27),
                                          tile_index(25, 28), tile_index(26, 28), tile_index(27, 28)};
  EXPECT_EQ(pick_spawn_points(den, 5, 3),
            (std::vector<std::pair<float, float>>{{27.5f, 27.5f}, {26.5f, 27.5f}, {25.5f, 27.5f}}));
  EXPECT_TRUE(pick_spawn_points({}, 5, 3).empty());
}

TEST(MscriptStatements, SpawnSidesMakeHeroesRivalsOrThePlayersUnits) {
  const std::tuple<const char*, bool, std::uint8_t> cases[] = {
      {"1", true, 0}, {"3", false, 3}, {"-1", false, 0}, {"0", false, 0}, {"7", false, 0}};
  for (const auto& [side, hero, unit_side] : cases) {
    StatementWorld w;
    w.run(spawn(side, "Ogre", "1", "1", zone("den")));
    ASSERT_EQ(w.units(), 1u);
    EXPECT_EQ(w.game.ents[0].hero, hero) << side;
    EXPECT_EQ(w.game.ents[0].side, unit_side) << side;
  }
}

// A named hero put on the heroes' own ground holds it as its post (a boss in its
// hall): after a minute of play it still stands there. Unnamed heroes and named ones
// elsewhere come on for the core, four tiles off; other sides' units hold no post.
TEST(MscriptStatements, NamedHeroesOnTheirOwnGroundHoldTheirPost) {
  struct Case {
    const char* side;
    const char* name;
    Side ground;
    bool holds;
  };
  const Case cases[] = {{"1", "marshal", Side::Hero, true},   {"1", "", Side::Hero, false},
                        {"1", "captain", Side::None, false},  {"1", "captain", Side::Player, false},
                        {"3", "marshal", Side::Hero, false},  {"0", "marshal", Side::Hero, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.side) + " '" + c.name + "' on " + std::string(side_name(c.ground)));
    StatementWorld w;
    for (int y = 26; y <= 28; ++y)
      for (int x = 25; x <= 27; ++x) w.game.map.t[tile_index(x, y)].o = c.ground;
    w.run(spawn(c.side, "Paladin", "2", "10", zone("den"), c.name));
    ASSERT_EQ(w.units(), 2u);
    std::vector<std::pair<std::uint32_t, std::pair<float, float>>> spawned;  // id, where put
    for (const Ent& u : w.game.ents) {
      EXPECT_EQ(u.guard, c.holds);
      EXPECT_EQ(u.home, c.holds ? std::optional(std::pair{u.x, u.y}) : std::nullopt);
      spawned.push_back({u.id, {u.x, u.y}});
    }
    if (std::string_view(c.side) != "1") continue;
    step_game(w.game, {}, static_cast<std::uint32_t>(60.0f / TICK));
    for (const auto& [id, at] : spawned) {
      const Ent* u = find_unit(w.game, id);
      ASSERT_TRUE(u && u->alive);
      const float moved = std::hypot(u->x - at.first, u->y - at.second);
      if (c.holds) {
        EXPECT_LT(moved, 1.0f) << "the hero left its post";
      } else {
        EXPECT_GT(moved, 2.0f) << "the hero stayed where it was put";
      }
    }
  }
}

// A hostile mission cannot grow the unit list without bound.
TEST(MscriptStatements, SpawnStopsAtTheUnitCap) {
  StatementWorld w;
  w.game.ents.resize(SCRIPT_UNIT_CAP - 2);
  w.game.ents.push_back(Ent{});
  w.game.ents.back().alive = false;  // the dead do not count
  w.run(spawn("0", "Ogre", "5", "1", zone("den")));
  EXPECT_EQ(w.units(), SCRIPT_UNIT_CAP + 1);
  w.run(spawn("0", "Ogre", "5", "1", zone("den")));
  EXPECT_EQ(w.units(), SCRIPT_UNIT_CAP + 1);
}

TEST(MscriptStatements, GoldAndManaStayWithinTheirLimits) {
  StatementWorld w;
  w.game.gold = 50.0f;
  w.run(R"(["Gold",["Num",-100]])");
  EXPECT_EQ(w.game.gold, 0.0f);
  w.game.gold = treasury_room(w.game) + w.game.gold;  // full
  const float full = w.game.gold;
  w.run(R"(["Gold",["Num",500]])");
  EXPECT_EQ(w.game.gold, full);
  w.game.springs = 2;
  w.run(R"(["Mana",["Num",1000]])");
  EXPECT_EQ(w.game.mana, 700.0f);
  w.run(R"(["Mana",["Num",-1e300]])");
  EXPECT_EQ(w.game.mana, 0.0f);
}

TEST(MscriptStatements, VariablesAndTheirTexts) {
  StatementWorld w;
  w.run(R"(["AddVar","n",["Num",2]])");
  w.run(R"(["AddVar","n",["Num",3]])");
  EXPECT_EQ(w.state().vars["n"], 5.0);
  w.run(R"(["SetVar","score",["Num",12.25]])");
  w.run(R"(["Message","{score} of {n} {missing} {n}"])");
  w.run(R"(["Objective","reach {n}"])");
  w.run(R"(["Hint","mind {score}"])");
  EXPECT_EQ(w.said(), (std::vector<std::string>{"msg.script 12.2 of 5 {missing} 5", "msg.script_objective reach 5",
                                                "msg.script_hint mind 12.2"}));
  EXPECT_EQ(w.game.objective, "reach 5");
  EXPECT_EQ(w.game.sounds.back().id, 31);

  const std::pair<double, const char*> numbers[] = {{12, "12"},      {12.5, "12.5"}, {2.75, "2.8"}, {0.05, "0.1"},
                                                    {-0.04, "-0.0"}, {-0.0, "0"},    {3.0, "3"},
                                                    {1e300, "9223372036854775807"}};
  for (const auto& [v, text] : numbers) EXPECT_EQ(script_number_text(v), text) << v;
}

// Placeholders are found in one pass: a name runs from a brace to the next one, so a
// brace left open or holding another brace stays text, and what a value writes is never
// read again as a placeholder.
TEST(MscriptStatements, PlaceholdersAreFilledInOnePass) {
  const std::map<std::string, double, std::less<>> vars{{"a", 1}, {"b", 2.5}, {"z1", 7}, {"", 4}};
  const std::pair<const char*, const char*> cases[] = {
      {"no braces", "no braces"},      {"{a}{a}{b}", "112.5"},        {"{a", "{a"},
      {"a}", "a}"},                    {"{{a}}", "{1}"},              {"{x{a}}", "{x1}"},
      {"{z{a}}", "{z1}"},              {"{missing} {a}", "{missing} 1"}, {"{}", "4"},
      {"{a}}{", "1}{"},                {"}{b}{", "}2.5{"},
  };
  for (const auto& [text, filled] : cases) EXPECT_EQ(fill_script_vars(text, vars), filled) << text;
}

// A filled text stops at SCRIPT_TEXT_MAX bytes, cut before a character that does not
// fit whole, and the text is read no further than that needs: a Message of megabytes
// costs a small, fixed part of the work budget, whatever it holds.
TEST(MscriptStatements, FilledTextsStopAtTheirCapAndCostWhatTheyShow) {
  const std::string long_name(SCRIPT_NAME_MAX + 1, 'n');
  std::string placeholders, unclosed = "{", accents = "a", long_names;
  for (int i = 0; i < 400'000; ++i) placeholders += "{a}";
  unclosed += std::string(1'000'000, 'x');
  for (int i = 0; i < 600; ++i) accents += "\u00e9";
  for (int i = 0; i < 20'000; ++i) long_names += "{" + long_name + "}";
  std::string one_and_a_half;
  while (one_and_a_half.size() < SCRIPT_TEXT_MAX) one_and_a_half += "1.5";
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {placeholders, one_and_a_half.substr(0, SCRIPT_TEXT_MAX)},
      {unclosed, "{" + std::string(SCRIPT_TEXT_MAX - 1, 'x')},
      // 1 + 2 k bytes: the last whole character ends just before the cap.
      {accents, "a" + [] {
         std::string e;
         for (std::size_t i = 0; i < (SCRIPT_TEXT_MAX - 1) / 2; ++i) e += "\xc3\xa9";
         return e;
       }()},
      // A name longer than any checked script holds is no placeholder, even of a variable.
      {long_names, long_names.substr(0, SCRIPT_TEXT_MAX)},
  };
  for (const Case& c : cases) {
    StatementWorld w;
    w.run(R"(["SetVar","a",["Num",1.5]])");
    w.state().vars[long_name] = 2;
    auto list = read_blocks(R"([["Message",")" + c.text + R"("]])");
    ASSERT_TRUE(list) << list.error();
    ScriptWork work;
    exec_statement(w.game, w.state(), w.state().scripts, {}, list->at(0), work);
    const std::string& shown = w.game.messages.back().args.at(0);
    EXPECT_EQ(shown.size(), c.shown.size()) << c.text.substr(0, 40);
    EXPECT_EQ(shown, c.shown) << c.text.substr(0, 40);
    EXPECT_LT(work.used, SCRIPT_WORK_BUDGET / 100) << c.text.substr(0, 40);
  }
}

TEST(MscriptStatements, WinAndLoseEndTheMission) {
  StatementWorld w;
  w.game.time = 4.5f;
  w.run(R"(["Win"])");
  EXPECT_EQ(w.game.state, STATE_WON);
  EXPECT_EQ(w.said(), std::vector<std::string>{"msg.mission_won"});
  EXPECT_EQ(w.game.sounds.back().id, 25);
  EXPECT_EQ(w.state().log.back(), (std::pair<float, std::string>{4.5f, "win"}));
  StatementWorld l;
  l.run(R"(["Lose"])");
  EXPECT_EQ(l.game.state, STATE_LOST);
  EXPECT_EQ(l.said(), std::vector<std::string>{"msg.defeat"});
  EXPECT_EQ(l.game.sounds.back().id, 26);
}

TEST(MscriptStatements, ScriptMessagesKeepTheLastFifty) {
  StatementWorld w;
  w.game.local_side = 3;  // script messages do not ask which side is current
  for (int i = 0; i < 51; ++i) w.run(R"(["Message","m{i}"])"), w.state().vars["i"] = i + 1;
  ASSERT_EQ(w.game.messages.size(), 50u);
  EXPECT_EQ(w.game.messages.front().args[0], "m1");
  EXPECT_EQ(w.game.messages.back().args[0], "m50");
}

TEST(MscriptStatements, TriggerSwitchesTheFirstOfItsName) {
  StatementWorld w;
  w.state().enabled = {false, false};
  w.state().done = {true, true};
  w.run(R"(["Trigger","gate",true])");
  EXPECT_EQ(w.state().enabled, (std::vector<bool>{true, false}));
  EXPECT_EQ(w.state().done, (std::vector<bool>{false, true}));
  w.state().done[0] = true;
  w.run(R"(["Trigger","gate",false])");
  EXPECT_EQ(w.state().enabled, (std::vector<bool>{false, false}));
  EXPECT_EQ(w.state().done, (std::vector<bool>{true, true}));
  w.state().enabled.clear();  // a tampered save
  w.run(R"(["Trigger","gate",true])");
  w.run(R"(["Trigger","nothing",true])");
  EXPECT_TRUE(w.state().enabled.empty());
}

TEST(MscriptStatements, WeatherWaveTalentAndReveal) {
  StatementWorld w;
  w.game.weather.strike_t = 30.0f;
  w.game.weather.level = 0.7f;
  w.run(R"(["Weather","hail",["Num",0]])");
  EXPECT_EQ(w.game.weather.kind, 0);
  EXPECT_EQ(w.game.weather.left, 1e9f);
  EXPECT_EQ(w.game.weather.strike_t, 5.0f);
  EXPECT_EQ(w.game.weather.level, 0.7f);
  w.run(R"(["Weather","storm",["Num",12]])");
  EXPECT_EQ(w.game.weather.kind, 3);
  EXPECT_EQ(w.game.weather.left, 12.0f);
  // Beyond the f32 range a number stops at the largest finite value: a saved infinity
  // would not load back as itself.
  w.run(R"(["Weather","rain",["Num",1e300]])");
  EXPECT_EQ(w.game.weather.left, std::numeric_limits<float>::max());

  w.game.mission.emplace();
  w.game.mission->waves = false;
  w.game.mission->wave_limit = 3;
  w.game.wave = 2;
  w.run(R"(["Wave",["Num",4]])");
  EXPECT_TRUE(w.game.mission->waves);
  EXPECT_EQ(w.game.mission->wave_limit, 6u);
  EXPECT_EQ(w.game.wave_timer, 0.0f);

  const float xp = w.game.talents.xp;
  w.run(R"(["TalentXp",["Num",-50]])");
  EXPECT_EQ(w.game.talents.xp, xp);
  w.run(R"(["TalentXp",["Num",50]])");
  EXPECT_EQ(w.game.talents.xp, xp + 50.0f);

  w.game.map.explored.assign(64 * 64, 0);
  w.run(R"(["Reveal","spots"])");
  EXPECT_EQ(std::count(w.game.map.explored.begin(), w.game.map.explored.end(), 1), 2);
  EXPECT_EQ(w.game.map.explored[tile_index(27, 28)], 1);
}

TEST(MscriptStatements, TerrainSetsOrDigsAndMovesUnitsOut) {
  StatementWorld w;
  const std::size_t wader = w.add(CreatureKind::Ogre, false, 26.5f, 26.5f);
  w.game.map.t[tile_index(25, 27)] = Tile{.k = TileKind::Lair, .o = Side::Player};
  w.game.map.t[tile_index(27, 28)].k = TileKind::Portal;
  recount_rooms(w.game);
  w.run(R"(["Terrain","den","water"])");
  EXPECT_EQ(w.game.map.t[tile_index(26, 26)].k, TileKind::Water);
  EXPECT_EQ(w.game.map.t[tile_index(25, 27)].o, Side::None);
  EXPECT_EQ(w.game.map.t[tile_index(27, 28)].k, TileKind::Portal);
  EXPECT_EQ(w.game.counts[1], 0u);  // the lair tile is gone from the count
  EXPECT_TRUE(w.at(wader).alive);
  EXPECT_EQ(pos_to_tile(w.at(wader).x, w.at(wader).y), tile_index(26, 25));  // the first dry neighbour: north

  // New rock over a unit pushes it out too.
  const std::size_t miner = w.add(CreatureKind::Ogre, false, 30.5f, 27.5f);
  w.run(R"(["Terrain","ring","gold"])");
  EXPECT_EQ(w.game.map.t[tile_index(30, 27)].k, TileKind::Gold);
  EXPECT_EQ(w.game.map.t[tile_index(30, 27)].g, 800);
  EXPECT_TRUE(kind_in(WALKABLE_KINDS, w.game.map.t[pos_to_tile(w.at(miner).x, w.at(miner).y)].k));

  // Any other word digs solid ground only; a room stays.
  w.game.map.t[tile_index(25, 28)] = Tile{.k = TileKind::Library, .o = Side::Player};
  w.run(R"(["Terrain","den","lava"])");  // water to lava first
  w.run(R"(["Terrain","ring","floor"])");
  EXPECT_EQ(w.game.map.t[tile_index(30, 27)].k, TileKind::Floor);
  w.run(R"(["Terrain","spots","marble"])");
  EXPECT_EQ(w.game.map.t[tile_index(25, 26)].k, TileKind::Lava);
  w.run(R"(["Terrain","nowhere","rock"])");
}

// Terrain over a zone full of units: a unit pushed onto a tile changed later is pushed
// on from there, riding the sweep to the zone's edge. The statement must end where
// pushing the units out after every tile would have left them (every one on walkable
// ground or burnt), at a cost in the tiles and the units, not their product.
TEST(MscriptStatements, TerrainOverAZoneFullOfUnitsCostsItsTilesAndUnitsOnly) {
  std::string scatter;  // backwards, with tiles twice: the sweep's order is the list's
  for (int k = 400; k-- > 0;) scatter += std::string(k == 399 ? "" : ",") + "[" + std::to_string(2 + k * 7 % 49) + "," +
                                         std::to_string(2 + k % 60) + "]";
  struct Case {
    const char *zone, *ground;
  };
  const Case cases[] = {{"field", "earth"}, {"field", "water"}, {"field", "lava"}, {"scatter", "rock"}};
  for (const Case& c : cases) {
    ScriptWorld w("{}", "[" + rect_zone("field", 2, 2, 50, 61) + R"(,{"name":"scatter","shape":"tiles","tiles":[)" +
                            scatter + "]}]");
    for (std::int32_t y = 1; y < 63; ++y)
      for (std::int32_t x = 1; x < 63; ++x)  // floor with a few pillars for the units to ride round
        w.game.map.t[tile_index(x, y)].k = (x * 3 + y * 5) % 11 == 0 && x < 50 ? TileKind::Rock : TileKind::Floor;
    for (std::size_t k = 0; k < SCRIPT_UNIT_CAP; ++k) {
      const std::size_t tile = tile_index(2 + static_cast<std::int32_t>(k % 48), 2 + static_cast<std::int32_t>(k / 48 % 60));
      if (!is_walkable_tile(w.game.map.t[tile])) continue;
      const auto [x, y] = tile_xy(tile);
      w.add(CreatureKind::Ogre, k % 5 == 0, static_cast<float>(x) + 0.3f, static_cast<float>(y) + 0.6f);
    }
    // What pushing out after every tile leaves.
    Game sweep = w.game;
    const ZoneDoc& zone = *find_zone(w.state().zones, c.zone);
    for (std::uint64_t i : zone_tiles(zone)) {
      sweep.map.t[i].k = *terrain_by_word(c.ground);
      evict_units(sweep, i);
    }

    auto list = read_blocks(std::string(R"([["Terrain",")") + c.zone + R"(",")" + c.ground + R"("]])");
    ASSERT_TRUE(list) << list.error();
    ScriptWork work;
    exec_statement(w.game, w.state(), w.state().scripts, {}, list->at(0), work);
    // A fixed price for each unit burnt (its sparks and its message: half a microsecond),
    // the rest a small part of the budget: nothing grows with tiles times units.
    EXPECT_LT(work.used, 300 * SCRIPT_UNIT_CAP + SCRIPT_WORK_BUDGET / 4) << c.zone << " " << c.ground;
    ASSERT_EQ(w.game.ents.size(), sweep.ents.size());
    std::size_t alive = 0;
    for (std::size_t i = 0; i < w.game.ents.size(); ++i) {
      const Ent &u = w.game.ents[i], &v = sweep.ents[i];
      EXPECT_EQ(u.alive, v.alive) << c.zone << " " << c.ground << " unit " << i;
      EXPECT_EQ(std::pair(u.x, u.y), std::pair(v.x, v.y)) << c.zone << " " << c.ground << " unit " << i;
      if (!u.alive) continue;
      ++alive;
      EXPECT_TRUE(is_walkable_tile(w.game.map.t[pos_to_tile(u.x, u.y)])) << c.zone << " " << c.ground << " unit " << i;
    }
    EXPECT_EQ(w.game.messages.size(), sweep.messages.size()) << c.zone << " " << c.ground;
    EXPECT_EQ(alive > 0, std::string(c.ground) != "lava") << c.zone << " " << c.ground;
  }
}

// Within one run Terrain skips the room recount once the counts are known to match the
// map; the counts must come out as a full recount would give them.
TEST(MscriptStatements, TerrainKeepsTheRoomCountsRightWithinARun) {
  constexpr std::size_t ROOM_LIBRARY = 4;  // by ROOM_TILE_KINDS
  StatementWorld w;
  w.game.map.t[tile_index(25, 27)] = Tile{.k = TileKind::Lair, .o = Side::Player};
  w.game.map.t[tile_index(3, 3)] = Tile{.k = TileKind::Library, .o = Side::Player};
  w.game.counts.fill(0);  // stale, as after a world step that claimed tiles
  ScriptWork work;
  const auto run = [&](const std::string& block) {
    auto list = read_blocks("[" + block + "]");
    ASSERT_TRUE(list) << list.error();
    exec_statement(w.game, w.state(), w.state().scripts, {}, list->at(0), work);
  };
  // Changes nothing that counts, but the run has not counted yet.
  run(R"(["Terrain","pool","water"])");
  EXPECT_EQ(w.game.counts[ROOM_LAIR], 1u);
  EXPECT_EQ(w.game.counts[ROOM_LIBRARY], 1u);
  run(R"(["Terrain","pool","floor"])");  // digs nothing
  run(R"(["Terrain","rock","rock"])");   // rock over rock, and over the library
  EXPECT_EQ(w.game.counts[ROOM_LIBRARY], 0u);
  run(R"(["Terrain","den","earth"])");
  EXPECT_EQ(w.game.counts[ROOM_LAIR], 0u);
  const std::array counts = w.game.counts;
  recount_rooms(w.game);
  EXPECT_EQ(w.game.counts, counts);
}

TEST(MscriptStatements, KillTakesEveryoneInTheZoneButTheHeld) {
  StatementWorld w;
  w.add(CreatureKind::Ogre, false, 25.5f, 26.5f);
  w.add(CreatureKind::Knight, true, 26.5f, 26.5f);
  w.at(w.add(CreatureKind::Kobold, false, 26.5f, 27.5f, 2)).captive = 1;
  w.at(w.add(CreatureKind::Bat, false, 27.5f, 27.5f)).held = true;
  w.add(CreatureKind::Ogre, false, 30.5f, 30.5f);  // outside
  w.run(R"(["Kill","line",-1])");
  EXPECT_TRUE(std::all_of(w.game.ents.begin(), w.game.ents.end(), [](const Ent& u) { return u.alive; }));
  w.run(R"(["Kill","den",1])");
  EXPECT_FALSE(w.at(1).alive);
  EXPECT_TRUE(w.at(0).alive);
  w.run(R"(["Kill","den",-1])");
  const bool alive[] = {false, false, false, true, true};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(w.at(i).alive, alive[i]) << i;
  EXPECT_EQ(w.game.effects.back().kind, 3);
}

TEST(MscriptStatements, CameraLooksAtTheZoneOrWithdraws) {
  const std::pair<const char*, std::pair<float, float>> cases[] = {
      {"den", {26.5f, 27.5f}}, {"line", {26.5f, 26.5f}}, {"ring", {30.5f, 27.5f}}, {"spots", {26.5f, 27.5f}}};
  for (const auto& [name, point] : cases) {
    StatementWorld w;
    w.run(std::string(R"(["Camera",")") + name + "\"]");
    EXPECT_EQ(w.state().camera_to, point) << name;
    w.run(R"(["Camera","nowhere"])");
    EXPECT_FALSE(w.state().camera_to);
  }
}

TEST(MscriptStatements, SpawnUnitAtTestsTheTile) {
  StatementWorld w;
  EXPECT_FALSE(spawn_unit_at(w.game, 0, CreatureKind::Ogre, -0.5f, 3.0f, 1));  // truncates to 0: rock
  EXPECT_FALSE(spawn_unit_at(w.game, 0, CreatureKind::Ogre, 1e30f, 3.0f, 1));
  EXPECT_FALSE(spawn_unit_at(w.game, 0, CreatureKind::Ogre, std::nanf(""), 30.0f, 1));
  w.game.map.t[tile_index(26, 30)] = Tile{.k = TileKind::Drawbridge, .rs = 1};  // raised
  EXPECT_FALSE(spawn_unit_at(w.game, 0, CreatureKind::Ogre, 26.5f, 30.5f, 1));
  w.game.map.t[tile_index(26, 30)].rs = 0;
  const auto id = spawn_unit_at(w.game, 4, CreatureKind::Ogre, 26.5f, 30.5f, 0);
  ASSERT_TRUE(id);
  EXPECT_EQ(w.game.ents.back().id, *id);
  EXPECT_EQ(w.game.ents.back().level, 1u);
  EXPECT_EQ(w.game.ents.back().side, 4);
}

}  // namespace
}  // namespace vt
