#include "script/objective_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "game/dig.h"
#include "game/step.h"
#include "i18n/i18n.h"
#include "mapgen/mapgen.h"
#include "script/scripts_file.h"
#include "script/objective_work.h"
#include "script/zones.h"

namespace vt {
namespace objective_tiles_test {  // named: its helpers stay inside it in a batch

// The tutorial's mission with its first trigger ("dug", the one that ends the first
// objective) changed as a case asks, started and run until its start script has set
// the first objective.
Game tutorial_with_triggers(const std::function<void(std::vector<TriggerDoc>&)>& change) {
  choose_language("en");
  MissionDoc mission = tutorial_campaign().missions.front();
  change(mission.scripts.triggers);
  Game game = start_doc_mission(mission, 0, 1, false);
  for (int tick = 0; tick < 100 && !game.objective; ++tick) step_game(game, {}, 1);
  return game;
}
Game tutorial_with(const std::function<void(TriggerDoc&)>& change) {
  return tutorial_with_triggers([&](std::vector<TriggerDoc>& triggers) { change(triggers.front()); });
}

std::vector<std::uint64_t> zone_of(const Game& game, std::string_view name) {
  return zone_tiles(*find_zone(game.script->zones, name));
}

std::vector<std::uint64_t> ascending(std::vector<std::uint64_t> tiles) {
  std::ranges::sort(tiles);
  return tiles;
}

TEST(ObjectiveTiles, TheTutorialTunnelIsShownUntilItsDiggingEndsTheObjective) {
  Game game = tutorial_with([](TriggerDoc&) {});
  ASSERT_TRUE(game.objective);
  const std::vector<std::uint64_t> tunnel = zone_of(game, "tunnel");
  ASSERT_EQ(tunnel.size(), 8u);
  EXPECT_EQ(objective_tiles(game), ascending(tunnel)) << "every tunnel tile, ascending";

  // Without an objective on screen nothing is pointed at.
  std::optional<std::string> objective = std::exchange(game.objective, std::nullopt);
  EXPECT_TRUE(objective_tiles(game).empty());
  game.objective = objective;

  // A dug tile is no longer shown; the first one dug fires the trigger, and the
  // objective it sets points nowhere.
  dig_tile(game, static_cast<std::size_t>(tunnel.front()));
  EXPECT_EQ(objective_tiles(game), ascending({tunnel.begin() + 1, tunnel.end()}));
  step_game(game, {}, 5);
  EXPECT_NE(game.objective, objective) << "the trigger fired and set the next objective";
  EXPECT_TRUE(objective_tiles(game).empty());
}

TEST(ObjectiveTiles, OnlyZonesToDigOrClaimWhoseTriggerSetsTheNextObjective) {
  struct Case {
    const char* what;
    std::function<void(TriggerDoc&)> change;
    std::function<std::vector<std::uint64_t>(const Game&)> shown;
  };
  const auto unclaimed = [](const Game& game) {
    std::vector<std::uint64_t> out;
    for (const std::uint64_t t : zone_of(game, "hall"))
      if (game.map.t[t].o != Side::Player) out.push_back(t);
    return out;
  };
  const auto nothing = [](const Game&) { return std::vector<std::uint64_t>{}; };
  const Case cases[] = {
      {"a hall to claim: its tiles not yet the player's", [](TriggerDoc& t) { t.kind.t = trig::ZoneClaimed{"hall"}; },
       unclaimed},
      {"a zone to enter points at nothing", [](TriggerDoc& t) { t.kind.t = trig::ZoneEnter{.zone = "tunnel", .side = -1, .kind = ""}; }, nothing},
      {"a trigger whose script sets no objective is a secret",
       [](TriggerDoc& t) {
         std::erase_if(t.script, [](const Block& b) { return std::holds_alternative<blk::Objective>(b.b); });
       },
       nothing},
      {"a switched-off trigger", [](TriggerDoc& t) { t.enabled = false; }, nothing},
      {"a zone the mission lacks", [](TriggerDoc& t) { t.kind.t = trig::ZoneDug{"nowhere"}; }, nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Game game = tutorial_with(c.change);
    ASSERT_TRUE(game.objective);
    EXPECT_EQ(objective_tiles(game), ascending(c.shown(game)));
  }
  // The claim case is no empty comparison: the hall starts unclaimed.
  EXPECT_FALSE(unclaimed(tutorial_with([](TriggerDoc& t) { t.kind.t = trig::ZoneClaimed{"hall"}; })).empty());
}

// The tiles are kept between two looks and found again when the world or the script
// state changes: after each change below, the same world shows what a copy of it (which
// keeps nothing) shows, and the change shows.
TEST(ObjectiveTiles, KeptTilesFollowDiggingClaimingAndTriggers) {
  // The tunnel to dig, and a second waiting trigger: the hall to claim.
  Game game = tutorial_with_triggers([](std::vector<TriggerDoc>& triggers) {
    triggers[1].kind.t = trig::ZoneClaimed{"hall"};
    triggers[1].enabled = true;
  });
  ASSERT_TRUE(game.objective);
  const std::vector<std::uint64_t> tunnel = zone_of(game, "tunnel"), hall = zone_of(game, "hall");
  const std::uint64_t hall_tile = hall[hall.size() / 2];
  ASSERT_EQ(game.map.t[hall_tile].o, Side::None);
  const auto shows = [&](std::uint64_t t) { return std::ranges::count(objective_tiles(game), t) == 1; };
  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<bool()> seen;
  };
  const Change changes[] = {
      {"a tunnel tile dug", [&] { dig_tile(game, static_cast<std::size_t>(tunnel[1])); }, [&] { return !shows(tunnel[1]); }},
      {"a hall tile claimed", [&] { game.map.t[hall_tile].o = Side::Player; }, [&] { return !shows(hall_tile); }},
      {"the claim lost again", [&] { game.map.t[hall_tile].o = Side::Hero; }, [&] { return shows(hall_tile); }},
      {"the hall's trigger switched off", [&] { game.script->enabled[1] = false; }, [&] { return !shows(hall_tile); }},
      {"and on again", [&] { game.script->enabled[1] = true; }, [&] { return shows(hall_tile); }},
      {"the tunnel's trigger fired", [&] { game.script->done[0] = true; }, [&] { return !shows(tunnel[0]); }},
      {"the objective gone", [&] { game.objective.reset(); }, [&] { return objective_tiles(game).empty(); }},
  };
  ASSERT_TRUE(shows(tunnel[0]) && shows(tunnel[1]) && shows(hall_tile));
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    const Game fresh = game;
    EXPECT_EQ(objective_tiles(game), objective_tiles(fresh));
    EXPECT_TRUE(c.seen());
  }
}

// What the screen should show, found the plain way in one go: each tile, ascending,
// that a zone of a waiting trigger covers (one that watches the zone being dug or
// claimed and sets an objective) and that is still to dig or to claim as that trigger
// asks.
std::vector<std::uint64_t> listed_at_once(const Game& game) {
  const ScriptState& s = *game.script;
  std::map<std::string_view, const ZoneDoc*> by_name;  // the first of a name, as find_zone
  for (const ZoneDoc& zone : s.zones) by_name.try_emplace(zone.name, &zone);
  std::vector<std::uint8_t> tests(game.map.t.size(), 0);
  for (std::size_t i = 0; i < s.scripts.triggers.size(); ++i) {
    const TriggerDoc& trigger = s.scripts.triggers[i];
    const auto* dug = std::get_if<trig::ZoneDug>(&trigger.kind.t);
    const auto* claimed = std::get_if<trig::ZoneClaimed>(&trigger.kind.t);
    if ((!dug && !claimed) || !s.enabled[i] || s.done[i]) continue;
    if (!any_statement_in(trigger.script, [](const Block& b) { return std::holds_alternative<blk::Objective>(b.b); }))
      continue;
    const auto zone = by_name.find(dug ? dug->zone : claimed->zone);
    if (zone == by_name.end()) continue;
    for (const std::uint64_t t : zone_tiles(*zone->second)) tests[t] |= dug ? 1 : 2;
  }
  std::vector<std::uint64_t> shown;
  for (std::uint64_t t = 0; t < tests.size(); ++t) {
    const Tile& tile = game.map.t[t];
    if (((tests[t] & 1) && kind_in(SOLID_KINDS, tile.k)) || ((tests[t] & 2) && tile.o != Side::Player)) shown.push_back(t);
  }
  return shown;
}

// The world running the mission scripts file `doc`, with `objective` set.
Game running(Game game, const std::string& doc, const char* objective) {
  const auto file = read_mission_scripts_file(doc);
  EXPECT_TRUE(file.has_value()) << (file ? "" : file.error());
  if (file) start_mission_scripts(game, *file, 1);
  game.objective = objective;
  return game;
}

// A 64 x 64 world whose mission holds every shape of zone, map-wide or beyond it, tiny,
// reversed, off the map, tile lists of the most entries a zone may hold (all but one off
// the map, or one tile again and again), zones watched by several triggers under both
// tests, triggers switched off, without an objective, or watching zones the mission
// lacks: far more work than one frame's share, so that listing it takes several.
Game many_markers() {
  Game game = new_game(generate_map(4, 64, 64, {}), 1);
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> coord(-40, 110), radius(0, 120), pick(0, 9);
  std::vector<std::string> zones;
  const auto pt = [&] { return "[" + std::to_string(coord(rng)) + "," + std::to_string(coord(rng)) + "]"; };
  for (int i = 0; i < 700; ++i) {
    const std::string name = R"("name":"z)" + std::to_string(i) + R"(",)";
    switch (i % 5) {
      case 0: zones.push_back("{" + name + R"("shape":"rect","from":)" + pt() + R"(,"to":)" + pt() + "}"); break;
      case 1: zones.push_back("{" + name + R"("shape":"rect","from":[)" + std::to_string(i % 7) + R"(,0],"to":[900,63]})"); break;
      case 2:
        zones.push_back("{" + name + R"("shape":"circle","at":)" + pt() + R"(,"radius":)" + std::to_string(radius(rng)) + "}");
        break;
      case 3: zones.push_back("{" + name + R"("shape":"line","from":)" + pt() + R"(,"to":)" + pt() + "}"); break;
      default: {
        std::string tiles;
        const bool far = i % 10 == 4;
        for (std::size_t k = 0; k < ZONE_TILES_MAX; ++k) tiles += k ? (far ? ",[-3,9]" : ",[7,7]") : "[5,6]";
        if (i < 20) zones.push_back("{" + name + R"("shape":"tiles","tiles":[)" + tiles + "]}");
        else zones.push_back("{" + name + R"("shape":"circle","at":[-200,30],"radius":)" + std::to_string(230 + i % 13) + "}");
      }
    }
  }
  std::string doc = R"({"zones":[)";
  for (std::size_t i = 0; i < zones.size(); ++i) doc += (i ? "," : "") + zones[i];
  doc += R"(],"scripts":{"triggers":[)";
  for (int i = 0; i < 900; ++i) {
    const int p = pick(rng);
    const std::string zone = p == 0 ? "nowhere" : "z" + std::to_string(i % 700);
    doc += std::string(i ? "," : "") + R"({"name":"t)" + std::to_string(i) + R"(","kind":[")" +
           (i % 3 ? "ZoneDug" : "ZoneClaimed") + R"(",")" + zone + R"("],"enabled":)" + (p == 1 ? "false" : "true") +
           R"(,"script":)" + (p == 2 ? R"([["Message","secret"]])" : R"([["Objective","Go!"]])") + "}";
  }
  doc += "]}}";
  return running(std::move(game), doc, "Go!");
}

// One frame's look: the promise of the cache (a frame's share of work, past it by what
// one zone's listing looks at beyond what it was thought to cost, and one look at each
// covered tile) holds whatever the mission.
// What the objective's tiles keep between frames (made on the first frame).
const ObjectiveWork& work_of(const Game& game) { return *game.script->objective_tiles.work; }

void frame(const Game& game) {
  objective_tiles(game);
  const ObjectiveWork& c = work_of(game);
  EXPECT_LE(c.frame_work, OBJECTIVE_FRAME_WORK + OBJECTIVE_OVERRUN_WORK);
  EXPECT_LE(c.frame_looks, game.map.t.size());
}

// Frames until nothing is left to do.
int settle(const Game& game, int most = 1000) {
  int frames = 0;
  do {
    frame(game);
    ++frames;
  } while (!objective_tiles_settled(game) && frames < most);
  return frames;
}

TEST(ObjectiveTiles, AListingSpreadOverFramesSettlesOnTheWholeListing) {
  Game game = many_markers();
  ASSERT_TRUE(game.script);
  const int frames = settle(game);
  EXPECT_GT(frames, 2) << "the mission is more than a frame's share";
  EXPECT_LT(frames, 1000);
  const std::vector<std::uint64_t> whole = listed_at_once(game);
  ASSERT_FALSE(whole.empty());
  EXPECT_EQ(objective_tiles(game), whole);

  // The world changes: every frame looks at the listed tiles again.
  for (std::size_t k = 0; k < whole.size(); k += 7) dig_tile(game, static_cast<std::size_t>(whole[k]));
  for (std::size_t k = 1; k < whole.size(); k += 5) game.map.t[whole[k]].o = Side::Player;
  frame(game);
  EXPECT_EQ(objective_tiles(game), listed_at_once(game));

  // Triggers switched, a few at a time, some back before they were counted: each
  // switch is counted within a frame or two, zone by zone.
  const std::vector<ObjectiveWork::Marker> markers = work_of(game).markers;
  ASSERT_GT(markers.size(), 100u);
  std::mt19937 rng(3);
  for (std::size_t round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const std::size_t a = markers[rng() % markers.size()].trigger, b = markers[round % 3].trigger;
    game.script->enabled[a] = !game.script->enabled[a];
    game.script->done[b] = !game.script->done[b];
    if (round % 2) {
      frame(game);
      game.script->enabled[a] = !game.script->enabled[a];
    }
    EXPECT_LE(settle(game), 4);
    EXPECT_EQ(objective_tiles(game), listed_at_once(game));
  }
}

// A trigger whose script holds 250,000 statements before its Objective, some in the
// lists of If and Repeat, is walked a share at a time and then marks its zone.
TEST(ObjectiveTiles, ALongScriptBeforeItsObjectiveIsWalkedAShareAtATime) {
  Game game = tutorial_with([](TriggerDoc& t) {
    BlockList before(250000, Block{blk::Win{}});
    for (std::size_t k = 0; k < before.size(); k += 1000) {
      blk::If branch{.cond = {}, .then = BlockList(300, Block{blk::Lose{}}), .els = BlockList(200, Block{blk::Win{}})};
      branch.els.push_back(Block{blk::Repeat{.times = {}, .body = BlockList(100, Block{blk::Win{}})}});
      before[k] = Block{std::move(branch)};
    }
    t.script.insert(t.script.begin(), std::make_move_iterator(before.begin()), std::make_move_iterator(before.end()));
  });
  ASSERT_TRUE(game.objective);
  const int frames = settle(game);
  EXPECT_GT(frames, 4) << "the script is many frames' shares";
  EXPECT_EQ(objective_tiles(game), ascending(zone_of(game, "tunnel")));
}

// A 256 x 256 world whose mission holds `markers` triggers, each setting the objective
// when its own zone is dug, the last one switched off: zones of one shape, each other than
// every other, many frames' shares to count.
Game own_zones(const std::function<std::string(int)>& zone, int markers = 6144) {
  Game game = new_game(generate_map(1, 256, 256, {}), 1);
  const int MARKERS = markers;
  std::string doc = R"({"zones":[)";
  for (int i = 0; i < MARKERS; ++i) doc += std::string(i ? "," : "") + R"({"name":"z)" + std::to_string(i) + R"(",)" + zone(i) + "}";
  doc += R"(],"scripts":{"triggers":[)";
  for (int i = 0; i < MARKERS; ++i)
    doc += std::string(i ? "," : "") + R"({"name":"t)" + std::to_string(i) + R"(","kind":["ZoneDug","z)" +
           std::to_string(i) + R"("],"enabled":)" + (i + 1 < MARKERS ? "true" : "false") +
           R"(,"script":[["Objective","Dig!"]]})";
  doc += "]}}";
  return running(std::move(game), doc, "Dig!");
}

std::string point(double x, double y) { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; }

// However a mission's zones are shaped, a switched marker shows within a second (60
// frames), also while the tiles of all the others are still being counted after the
// mission began; after a load every tile shows within a second; and so do switches
// meant to wear the cache down: every marker at once, one marker back and forth every
// frame. What shows is what the plain listing shows. (The shapes are thin, so that the
// plain listing of every zone's tiles stays quick.)
TEST(ObjectiveTiles, ASwitchedMarkerAndALoadShowWithinASecondForEveryShape) {
  struct Shape {
    const char* what;
    std::function<std::string(int)> zone;
  };
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(0, 255);
  const Shape shapes[] = {
      {"near-vertical lines",
       [](int i) {
         const double x = i % 256 + (i / 256) / 64.0;
         return R"("shape":"line","from":)" + point(x, -0.3) + R"(,"to":)" + point(x + (i % 17) - 8 + 0.37, 255.6);
       }},
      {"one-column rectangles",
       [](int i) { return R"("shape":"rect","from":)" + point(i % 256, i / 256) + R"(,"to":)" + point(i % 256, 255); }},
      {"scattered tiles",
       [&](int) {
         std::string tiles;
         for (int k = 0; k < 256; ++k) tiles += (k ? ",[" : "[") + std::to_string(coord(rng)) + "," + std::to_string(coord(rng)) + "]";
         return R"("shape":"tiles","tiles":[)" + tiles + "]";
       }},
      {"circles whose rim crosses every row",
       [](int i) { return R"("shape":"circle","at":)" + point(-400, 128 + i % 7) + R"(,"radius":)" + std::to_string(424 + i % 9 + (i / 9) / 1024.0); }},
      {"every zone on one tile", [](int) { return std::string(R"("shape":"tiles","tiles":[[7,9]])"); }},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    Game game = own_zones(shape.zone);
    ASSERT_TRUE(game.script);
    const std::size_t last = game.script->enabled.size() - 1;
    int frames = 0;
    do frame(game), ++frames;
    while (work_of(game).classified < work_of(game).trigger_count && frames < 600);
    const ObjectiveWork& c = work_of(game);

    // The last marker switched on while the others' tiles are being counted.
    game.script->enabled[last] = true;
    std::vector<std::uint64_t> wanted;
    for (const std::uint64_t t : zone_of(game, "z" + std::to_string(last)))
      if (kind_in(SOLID_KINDS, game.map.t[t].k)) wanted.push_back(t);
    ASSERT_FALSE(wanted.empty());
    // Shown: the zone counted whole (other zones may cover its tiles before it).
    const auto shows_wanted = [&] {
      const std::vector<std::uint64_t>& shown = objective_tiles(game);
      const std::uint32_t zone = c.markers.back().zone;
      return c.zones[zone].counted && c.open != zone + 1 &&
             std::ranges::all_of(wanted, [&](std::uint64_t t) { return std::ranges::binary_search(shown, t); });
    };
    frames = 0;
    while (!shows_wanted() && frames < 600) frame(game), ++frames;
    EXPECT_LE(frames, 60) << "frames until the switched marker showed";

    settle(game, 100000);
    ASSERT_TRUE(objective_tiles_settled(game));
    EXPECT_EQ(objective_tiles(game), listed_at_once(game));
    const auto flip = [&](std::size_t t) { game.script->enabled[t] = !game.script->enabled[t]; };
    struct Switch {
      const char* what;
      std::function<void()> make;
    };
    const Switch switches[] = {
        {"one off", [&] { flip(last); }},
        {"and on again", [&] { flip(last); }},
        {"the first off", [&] { flip(0); }},
        {"every one at once", [&] { for (std::size_t t = 0; t <= last; ++t) flip(t); }},
        {"and back", [&] { for (std::size_t t = 0; t <= last; ++t) flip(t); }},
        {"one back and forth every frame", [&] { for (int k = 0; k < 41; ++k) flip(last / 2), frame(game); }},
    };
    for (const Switch& sw : switches) {
      SCOPED_TRACE(sw.what);
      sw.make();
      EXPECT_LE(settle(game), 60);
      EXPECT_EQ(objective_tiles(game), listed_at_once(game));
    }
    // The world changes: tiles dug stop showing within eight frames (0.13 s).
    const std::vector<std::uint64_t> before = objective_tiles(game);
    for (std::size_t k = 0; k < before.size(); k += 3) dig_tile(game, static_cast<std::size_t>(before[k]));
    for (int k = 0; k < 7; ++k) frame(game);
    EXPECT_EQ(objective_tiles(game), listed_at_once(game)) << "eight frames after digging";
    // A load: a copied state keeps nothing of the cache.
    const Game loaded = game;
    EXPECT_LE(settle(loaded), 60) << "frames until every tile showed after a load";
    EXPECT_EQ(objective_tiles(loaded), listed_at_once(loaded));
  }
}

// After a load every tile shows within a second (60 frames) also with as many triggers
// and zones as the largest documents hold, each zone its own: a steep or flat line
// costs the columns (or rows) its tiles cross, not its samples.
TEST(ObjectiveTiles, AfterALoadEveryTileShowsWithinASecondWithTheLargestDocuments) {
  struct Shape {
    const char* what;
    std::function<std::string(int)> zone;
  };
  std::mt19937 rng(12);
  std::uniform_int_distribution<int> coord(0, 255);
  const Shape shapes[] = {
      {"near-vertical lines",
       [](int i) {
         const double x = i % 256 + (i / 256) / 256.0;
         return R"("shape":"line","from":)" + point(x, -0.3) + R"(,"to":)" + point(x + (i % 17) - 8 + 0.37, 255.6);
       }},
      {"near-horizontal lines",
       [](int i) {
         const double y = i % 256 + (i / 256) / 256.0;
         return R"("shape":"line","from":)" + point(300.2, y) + R"(,"to":)" + point(-20.6, y + (i % 23) - 11 + 0.41);
       }},
      {"one-column rectangles",
       [](int i) { return R"("shape":"rect","from":)" + point(i % 256, i / 256 % 256) + R"(,"to":)" + point(i % 256, 255); }},
      {"scattered tiles",
       [&](int) {
         std::string tiles;
         for (int k = 0; k < 48; ++k) tiles += (k ? ",[" : "[") + std::to_string(coord(rng)) + "," + std::to_string(coord(rng)) + "]";
         return R"("shape":"tiles","tiles":[)" + tiles + "]";
       }},
      {"every zone on one tile", [](int) { return std::string(R"("shape":"tiles","tiles":[[7,9]])"); }},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const Game game = own_zones(shape.zone, 32767);
    ASSERT_TRUE(game.script);
    EXPECT_LE(settle(game), 60) << "frames until every tile showed after a load";
    EXPECT_EQ(objective_tiles(game), listed_at_once(game));
  }
}

}  // namespace objective_tiles_test
}  // namespace vt
