// A master whose rooms have no spot makes one, and a stuck master with gold keeps to
// the way it already marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "economy/ai/think.h"
#include "economy/ai/course.h"
#include "economy/rival.h"
#include "game/dig.h"
#include "game/rules.h"
#include "game/world.h"
#include "economy/rival_fixture.h"

namespace vt {
namespace {

using testing::RIVAL_X;
using testing::RIVAL_Y;
using testing::RivalWorld;

Tile& tile_of(RivalWorld& w, std::int32_t x, std::int32_t y) { return w.game.map.t[tile_index(x, y)]; }

std::vector<std::size_t> rival_marks(const Game& game) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < game.map.t.size(); ++i)
    if (game.map.t[i].m && game.map.t[i].mb == mark_code(Side::Rival1)) out.push_back(i);
  return out;
}

// The rival's start in earth cut down to a ring of floor one tile wide around its
// Core (x 68..72, y 29..33): no 3 x 3 of own floor lies anywhere.
RivalWorld cramped_start() {
  RivalWorld w(TileKind::Earth);
  for (std::int32_t y = RIVAL_Y - 4; y <= RIVAL_Y + 4; ++y)
    for (std::int32_t x = RIVAL_X - 4; x <= RIVAL_X + 4; ++x) {
      Tile& t = tile_of(w, x, y);
      if (t.k == TileKind::Floor && std::max(std::abs(x - RIVAL_X), std::abs(y - RIVAL_Y)) >= 3)
        t = Tile{.k = TileKind::Earth, .h = 3.0f};
    }
  MasterState& m = *parked_state(w.game, 2);
  m.mana = 0.0f;
  return w;
}

// With the gold for its Treasury and no spot for it, the master marks a pocket of the
// Treasury's size beside its ground, lifts the mark no Worker went for and keeps the
// one a Worker did; once the pocket is dug and claimed, the Treasury stands in it.
TEST(EconomyAiBuild, AMasterWithGoldAndNoSpotDigsAPocketAndBuildsTheRoomThere) {
  RivalWorld w = cramped_start();
  parked_state(w.game, 2)->gold = 740.0f;  // the Treasury and the margin beside it
  const std::uint8_t code = mark_code(Side::Rival1);
  tile_of(w, 40, 31).m = true;  // a far mark nobody went for
  tile_of(w, 40, 31).mb = code;
  tile_of(w, 40, 35).m = true;  // a far mark a Worker walks to
  tile_of(w, 40, 35).mb = code;
  tile_of(w, 40, 35).r = 5;
  w.think_now();
  EXPECT_FALSE(tile_of(w, 40, 31).m);
  EXPECT_TRUE(tile_of(w, 40, 35).m);
  std::vector<std::size_t> pocket = rival_marks(w.game);
  std::erase(pocket, tile_index(40, 35));
  ASSERT_EQ(pocket.size(), 9u);
  std::int32_t x0 = 1000, y0 = 1000, x1 = 0, y1 = 0;
  for (const std::size_t i : pocket) {
    const TileXY p = tile_xy(i);
    x0 = std::min(x0, static_cast<std::int32_t>(p.x));
    y0 = std::min(y0, static_cast<std::int32_t>(p.y));
    x1 = std::max(x1, static_cast<std::int32_t>(p.x));
    y1 = std::max(y1, static_cast<std::int32_t>(p.y));
  }
  EXPECT_EQ(x1 - x0, 2);  // one 3 x 3 rectangle
  EXPECT_EQ(y1 - y0, 2);
  EXPECT_EQ(std::max(std::abs(x0 + 1 - RIVAL_X), std::abs(y0 + 1 - RIVAL_Y)), 4) << "beside the ring";
  EXPECT_EQ(parked_state(w.game, 2)->gold, 740.0f) << "nothing built yet";

  // The Workers dig the pocket and claim its floor.
  for (const std::size_t i : pocket) {
    dig_tile(w.game, i);
    w.game.map.t[i].o = Side::Rival1;
  }
  w.think_now();
  for (const std::size_t i : pocket) EXPECT_EQ(w.game.map.t[i].k, TileKind::Treasury);
}

// A pocket never takes ground another master marked or owns, nor ground foes guard;
// floor its Workers can claim does for it as well as earth.
TEST(EconomyAiBuild, APocketKeepsOffOthersGroundAndMarksAndGuardedGround) {
  struct Case {
    const char* what;
    bool moves;  // the pocket is found elsewhere
  };
  const Case cases[] = {
      {"earth", false},
      {"floor nobody owns", false},
      {"another master's mark", true},
      {"another master's floor", true},
      {"guarded", true},
  };
  for (const Case& c : cases) {
    RivalWorld w = cramped_start();
    w.as_rival([&] {
      std::vector<std::uint8_t> guarded(w.game.map.t.size(), 0);
      const std::optional<TilePos> first = find_pocket(w.game, guarded, RIVAL_X, RIVAL_Y, 3, 3);
      ASSERT_TRUE(first.has_value());
      const std::int32_t x = first->x + 1, y = first->y + 1;  // the middle of that pocket
      const std::string what = c.what;
      if (what == "floor nobody owns") tile_of(w, x, y) = Tile{.k = TileKind::Floor, .h = 3.0f};
      if (what == "another master's mark") {
        tile_of(w, x, y).m = true;
        tile_of(w, x, y).mb = mark_code(Side::Rival2);
      }
      if (what == "another master's floor") tile_of(w, x, y) = Tile{.k = TileKind::Floor, .o = Side::Rival2, .h = 3.0f};
      if (what == "guarded") guarded[tile_index(x, y)] = 1;
      const std::optional<TilePos> now = find_pocket(w.game, guarded, RIVAL_X, RIVAL_Y, 3, 3);
      ASSERT_TRUE(now.has_value()) << c.what;
      EXPECT_EQ(now->x != first->x || now->y != first->y, c.moves) << c.what;
      if (c.moves) {
        EXPECT_FALSE(x >= now->x && x < now->x + 3 && y >= now->y && y < now->y + 3) << c.what;
      }
    });
  }
}

// With gold to spare, or stuck however poor, eight tiles of open floor beside its
// ground that its Workers walk to are claimed before anything new is dug; seven, less
// gold and not stuck, or floor beside own ground its Workers never reach, and the dig
// square is marked as ever. A stuck master counts the floor a foe claimed beside its
// ground as well: it wins its eaten edge back before it digs. It claims first in its
// first span of being stuck and every other one after; in the spans between it digs.
// Twenty tiles of open floor beside its ground in its dig square are claimed first by
// any master whose ground counts, poor and growing as it may be: a step of growth its
// Workers opened.
TEST(EconomyAiBuild, OpenFloorBesideTheGroundIsClaimedBeforeDiggingWithGoldToSpareOrWhenStuck) {
  struct Case {
    const char* what;
    std::int32_t open_tiles;
    float gold;
    int stuck;  // spans of STUCK_SECONDS it has been stuck for: 0 not stuck, 1 the first
    bool walled_off;  // the open row lies beside an own tile walled off from the Workers
    bool digs;
    Side owner = Side::None;  // whose floor the row is
    bool creature = true;     // a stuck master has a creature, so that its ground counts
    bool long_row = false;    // the row runs on beside a strip of own floor, a creature at home
    std::int32_t radius = 12;  // the long row's dig square: 15 tiles from the core's centre at 12
    std::optional<bool> ore_kept = std::nullopt;  // a vein in the dig square marked before the think: kept or lifted
  };
  const Case cases[] = {
      {"seven open tiles", 7, 3000.0f, 0, false, true},
      {"eight open tiles", 8, 3000.0f, 0, false, false},
      {"eight open tiles, gold short of 2,000 to spare", 8, 1999.0f, 0, false, true},
      {"eight open tiles, no gold, stuck", 8, 0.0f, 1, false, false},
      {"seven open tiles, no gold, stuck", 7, 0.0f, 1, false, true},
      {"eight open tiles out of the Workers' walk", 8, 3000.0f, 0, true, true},
      {"eight tiles of a foe's floor, no gold, stuck", 8, 0.0f, 1, false, false, Side::Rival2},
      {"seven tiles of a foe's floor, no gold, stuck", 7, 0.0f, 1, false, true, Side::Rival2},
      {"eight tiles of a foe's floor, gold to spare, not stuck", 8, 3000.0f, 0, false, true, Side::Rival2},
      // Claiming brought no growth in its span: a foe's Workers take the edge as fast
      // as its own win it back. The next span it digs; the one after, it claims again.
      {"eight tiles of a foe's floor, no gold, stuck a second span", 8, 0.0f, 2, false, true, Side::Rival2},
      {"eight tiles of a foe's floor, no gold, stuck a third span", 8, 0.0f, 3, false, false, Side::Rival2},
      // Ground is no growth without a creature or the gold for the plan's next room:
      // what it lacks is ore, and claiming first it would dig to none.
      {"eight open tiles, no gold, stuck, no creature", 8, 0.0f, 1, false, true, Side::None, false},
      {"twenty open tiles, no gold, not stuck", 20, 0.0f, 0, false, false, Side::None, true, true},
      {"nineteen open tiles, no gold, not stuck", 19, 0.0f, 0, false, true, Side::None, true, true},
      {"twenty open tiles, no gold, not stuck, no creature", 20, 0.0f, 0, false, true, Side::None, false, true},
      {"twenty open tiles, seven beyond the dig square", 20, 0.0f, 0, false, true, Side::None, true, true, 5},
      // The backlog lifts the earth's marks only: the ore is the income.
      {"twenty open tiles, an ore vein marked", 20, 0.0f, 0, false, false, Side::None, true, true, 12, true},
      {"eight open tiles, gold to spare, an ore vein marked", 8, 3000.0f, 0, false, false, Side::None, true, false, 12, false},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Earth);
    MasterState& m = *parked_state(w.game, 2);
    m.mana = 0.0f;
    m.gold = c.gold;
    // A row of floor nobody owns below the start (its floor ends at y 35), or the same
    // beside a row of own floor shut in by earth far from it.
    const std::int32_t y = c.walled_off ? 50 : RIVAL_Y + 5;
    for (std::int32_t k = 0; k < c.open_tiles; ++k) {
      tile_of(w, RIVAL_X - 4 + k, y) = Tile{.k = TileKind::Floor, .o = c.owner, .h = 3.0f};
      Tile& above = tile_of(w, RIVAL_X - 4 + k, y - 1);
      if (c.walled_off || (c.long_row && above.o != Side::Rival1)) above = Tile{.k = TileKind::Floor, .o = Side::Rival1, .h = 3.0f};
    }
    if (c.stuck > 0) {
      w.game.time = static_cast<float>(c.stuck) * STUCK_SECONDS + 10.0f;
      w.rival().grown_t = 5.0f;
    }
    if (c.long_row) w.rival().radius = c.radius;
    if ((c.stuck > 0 || c.long_row) && c.creature)
      w.add(CreatureKind::Kobold, static_cast<float>(RIVAL_X) + 0.5f, static_cast<float>(RIVAL_Y) + 3.5f, 2);
    const std::size_t vein = tile_index(RIVAL_X + 6, RIVAL_Y - 6);
    if (c.ore_kept) w.game.map.t[vein] = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 500, .m = true, .mb = mark_code(Side::Rival1)};
    w.think_now();
    std::vector<std::size_t> marks = rival_marks(w.game);
    const bool vein_marked = std::erase(marks, vein) > 0;
    EXPECT_EQ(!marks.empty(), c.digs) << c.what;
    if (c.ore_kept) {
      EXPECT_EQ(vein_marked, *c.ore_kept) << c.what;
    }
  }
}

// While a backlog of open floor waits, half its Workers (rounded down) mine at most:
// the marks of ore a Worker went for stay, of the others those nearest the core, and
// the Workers left without one claim. Without a backlog every vein stays marked.
TEST(EconomyAiBuild, ABacklogLeavesOreMarkedForHalfTheWorkers) {
  struct Case {
    const char* what;
    std::int32_t open_tiles;
    std::uint32_t workers;
    std::size_t reserved;  // the veins a Worker went for, the farthest from the core
    std::size_t kept;      // the veins still marked after the think
  };
  const Case cases[] = {
      {"five Workers, six veins", 20, 5, 0, 2},
      {"four Workers, six veins, two of the far ones taken", 20, 4, 2, 2},
      {"seven Workers, six veins, four taken", 20, 7, 4, 4},
      {"nine Workers, six veins", 20, 9, 0, 4},
      {"five Workers, six veins, no backlog", 0, 5, 0, 6},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Earth);
    MasterState& m = *parked_state(w.game, 2);
    m.mana = 0.0f;    // no Worker summoned during the think
    m.gold = 500.0f;  // the wages paid: no course for income
    // A strip of own floor below the start and the backlog, a row of open floor beside it.
    const std::int32_t y = RIVAL_Y + 5;
    for (std::int32_t k = 0; k < 20; ++k) {
      Tile& strip = tile_of(w, RIVAL_X - 4 + k, y - 1);
      if (strip.o != Side::Rival1) strip = Tile{.k = TileKind::Floor, .o = Side::Rival1, .h = 3.0f};
      if (k < c.open_tiles) tile_of(w, RIVAL_X - 4 + k, y) = Tile{.k = TileKind::Floor, .h = 3.0f};
    }
    w.rival().radius = 12;
    w.add(CreatureKind::Kobold, static_cast<float>(RIVAL_X) + 0.5f, static_cast<float>(RIVAL_Y) + 3.5f, 2);
    std::vector<std::uint32_t> workers;
    for (const Ent& u : w.game.ents)
      if (u.alive && u.side == 2 && u.kind == CreatureKind::Worker) workers.push_back(u.id);
    while (workers.size() < c.workers)
      workers.push_back(w.game.ents[w.add(CreatureKind::Worker, RIVAL_X + 0.5f, RIVAL_Y - 2.5f, 2)].id);
    for (std::size_t k = c.workers; k < workers.size(); ++k)
      for (Ent& u : w.game.ents)
        if (u.id == workers[k]) u.alive = false;
    // Six veins along the strip east of the start, each farther than the last; the
    // farthest are taken.
    std::vector<std::size_t> veins;
    for (std::int32_t k = 0; k < 6; ++k) {
      veins.push_back(tile_index(RIVAL_X + 8 + k, y - 2));
      w.game.map.t[veins.back()] = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 900, .m = true, .mb = mark_code(Side::Rival1)};
    }
    for (std::size_t k = 0; k < c.reserved; ++k) w.game.map.t[veins[5 - k]].r = workers[k] + 1;
    w.think_now();
    std::vector<std::size_t> still;
    for (const std::size_t v : veins)
      if (w.game.map.t[v].m) still.push_back(v);
    ASSERT_EQ(still.size(), c.kept) << c.what;
    // The taken veins stay, and the rest kept are the nearest.
    for (std::size_t k = 0; k < c.reserved; ++k) EXPECT_TRUE(w.game.map.t[veins[5 - k]].m) << c.what;
    for (std::size_t k = 0; k + c.reserved < c.kept; ++k) EXPECT_TRUE(w.game.map.t[veins[k]].m) << c.what << " vein " << k;
  }
}

// Own floor in the rock, in the rectangles of a case (x0, y0, w, h), searched from
// (40, 31): where a room of the asked size goes, and in what shape. The plan's shape
// first; only where it fits nowhere, the nearest of the shape turned and the strips
// two tiles wide that hold at least as many tiles.
TEST(EconomyAiBuild, ARoomTakesTheShapeTheGroundHasWhenItsOwnFitsNowhere) {
  struct Patch {
    std::int32_t x0, y0, w, h;
  };
  struct Case {
    const char* what;
    std::int32_t w, h;  // the room asked for
    std::vector<Patch> floor;
    std::optional<Patch> spot;
  };
  const Case cases[] = {
      {"its own shape", 4, 3, {{46, 29, 4, 3}, {34, 31, 6, 2}}, Patch{46, 29, 4, 3}},
      {"turned", 4, 3, {{46, 29, 3, 4}}, Patch{46, 29, 3, 4}},
      {"a strip two tiles high", 4, 3, {{46, 30, 6, 2}}, Patch{46, 30, 6, 2}},
      {"a strip two tiles wide", 4, 3, {{46, 28, 2, 6}}, Patch{46, 28, 2, 6}},
      {"a strip too short", 4, 3, {{46, 30, 5, 2}}, std::nullopt},
      {"a row one tile wide", 4, 3, {{34, 38, 12, 1}}, std::nullopt},
      {"a nine-tile room in a strip", 3, 3, {{46, 30, 5, 2}}, Patch{46, 30, 5, 2}},
      {"a nine-tile room, a strip too short", 3, 3, {{46, 30, 4, 2}}, std::nullopt},
      {"the nearest shape, turned", 4, 3, {{45, 29, 3, 4}, {52, 30, 6, 2}}, Patch{45, 29, 3, 4}},
      {"the nearest shape, a strip", 4, 3, {{49, 29, 3, 4}, {44, 30, 6, 2}}, Patch{44, 30, 6, 2}},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Rock, 1, false);
    for (const Patch& p : c.floor)
      for (std::int32_t y = p.y0; y < p.y0 + p.h; ++y)
        for (std::int32_t x = p.x0; x < p.x0 + p.w; ++x) tile_of(w, x, y) = Tile{.k = TileKind::Floor, .o = Side::Player, .h = 3.0f};
    const std::optional<RoomSpot> spot = find_room_spot(w.game, 40, 31, c.w, c.h);
    ASSERT_EQ(spot.has_value(), c.spot.has_value()) << c.what;
    if (!spot) continue;
    EXPECT_EQ(spot->at, (TilePos{c.spot->x0, c.spot->y0})) << c.what;
    EXPECT_EQ(spot->w, c.spot->w) << c.what;
    EXPECT_EQ(spot->h, c.spot->h) << c.what;
  }
}

// A start whose floor is strips two tiles wide around a treasury of 5 x 5, as every
// mission and free game gives the player's side: the master builds the Lair of its
// plan on a strip at its first think, rather than wait for its Workers to dig a pocket
// for it; so does a stuck master building beds beyond its plan.
TEST(EconomyAiBuild, AStartOfStripsAroundItsTreasuryGetsItsLairAtOnce) {
  for (const bool stuck : {false, true}) {
    RivalWorld w(TileKind::Earth);
    for (std::int32_t y = RIVAL_Y - 2; y <= RIVAL_Y + 2; ++y)
      for (std::int32_t x = RIVAL_X - 2; x <= RIVAL_X + 2; ++x)
        if (tile_of(w, x, y).k == TileKind::Floor) tile_of(w, x, y).k = TileKind::Treasury;
    w.as_rival([&] { recount_rooms(w.game); });
    MasterState& m = *parked_state(w.game, 2);
    m.mana = 0.0f;
    if (stuck) {
      w.as_rival([&] {
        w.game.gold = 2000.0f;  // gold to spare, and the Lair beside it
        const std::vector<std::uint8_t> guarded(w.game.map.t.size(), 0);
        const std::size_t door = tile_index(w.rival().core.x + 1, w.rival().core.y + 3);
        ai::View v = testing::view_with(w.game, w.rival(), guarded);
        change_course(v, door);
      });
    } else {
      m.gold = 80.0f * 12 + 200.0f;  // the Lair and the margin beside it
      w.think_now();
    }
    std::int32_t lair = 0, x0 = 1000, y0 = 1000, x1 = 0, y1 = 0;
    for (std::int32_t y = 0; y < 64; ++y)
      for (std::int32_t x = 0; x < 96; ++x) {
        if (tile_of(w, x, y).k != TileKind::Lair) continue;
        ++lair;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    EXPECT_EQ(lair, 12) << stuck;
    EXPECT_EQ((x1 - x0 + 1) * (y1 - y0 + 1), 12) << stuck << ": one rectangle";
    EXPECT_EQ(std::min(x1 - x0, y1 - y0), 1) << stuck << ": two tiles wide";
  }
}

// A stuck master short of gold to spare still builds beds beyond its plan with the
// gold past its wages: a Lair and the plan's margin beside, not a coin less.
TEST(EconomyAiCourse, AStuckMasterBuildsBedsWithTheGoldPastItsWages) {
  for (const float over : {80.0f * 12 + 200.0f, 80.0f * 12 + 199.0f}) {
    RivalWorld w(TileKind::Earth);
    for (std::int32_t y = RIVAL_Y - 2; y <= RIVAL_Y + 2; ++y)
      for (std::int32_t x = RIVAL_X - 2; x <= RIVAL_X + 2; ++x)
        if (tile_of(w, x, y).k == TileKind::Floor) tile_of(w, x, y).k = TileKind::Treasury;
    for (std::int32_t k = 0; k < 4; ++k) w.add(CreatureKind::Ogre, RIVAL_X + 0.5f, RIVAL_Y + 3.5f, 2);
    w.as_rival([&] {
      recount_rooms(w.game);
      ASSERT_GT(wage_bill(w.game), 0.0f);
      w.game.gold = wage_bill(w.game) + over;
      ASSERT_LT(w.game.gold, 1.5f * wage_bill(w.game) + 2000.0f);  // no gold to spare
      const std::vector<std::uint8_t> guarded(w.game.map.t.size(), 0);
      const std::size_t door = tile_index(w.rival().core.x + 1, w.rival().core.y + 3);
      ai::View v = testing::view_with(w.game, w.rival(), guarded);
      change_course(v, door);
    });
    const auto lair = std::count_if(w.game.map.t.begin(), w.game.map.t.end(),
                                    [](const Tile& t) { return t.k == TileKind::Lair; });
    EXPECT_EQ(lair, over >= 80.0f * 12 + 200.0f ? 12 : 0) << over;
  }
}

// A stuck master claiming the open floor beside its ground first still builds its
// course's beds with the gold past its wages: building asks no Worker, and a master
// whose few Workers claimed nothing kept thousands of gold unspent. Not stuck, the
// same gold builds nothing beyond the plan.
TEST(EconomyAiCourse, AStuckMasterClaimingFirstStillBuildsItsBeds) {
  struct Case {
    const char* what;
    float over;  // gold past the wages
    bool stuck;
    bool builds;
  };
  constexpr float LAIR = 80.0f * 12;
  const Case cases[] = {
      {"stuck, a Lair and the margin past its wages", LAIR + 200.0f, true, true},
      {"stuck, a coin short of that", LAIR + 199.0f, true, false},
      {"growing, a Lair and the margin past its wages", LAIR + 200.0f, false, false},
  };
  for (const Case& c : cases) {
    RivalWorld w(TileKind::Earth);
    for (std::int32_t y = RIVAL_Y - 2; y <= RIVAL_Y + 2; ++y)
      for (std::int32_t x = RIVAL_X - 2; x <= RIVAL_X + 2; ++x)
        if (tile_of(w, x, y).k == TileKind::Floor) tile_of(w, x, y).k = TileKind::Treasury;
    // Eight tiles of open floor beside its ground: the stuck master claims them first.
    for (std::int32_t k = 0; k < 8; ++k) tile_of(w, RIVAL_X - 4 + k, RIVAL_Y + 5) = Tile{.k = TileKind::Floor, .h = 3.0f};
    Rival& r = w.rival();
    w.as_rival([&] {
      recount_rooms(w.game);
      for (const RivalRoomRow& row : RIVAL_BUILD_PLAN)  // the plan is done, beds enough
        w.game.counts[row.room] = std::max<std::uint64_t>(w.game.counts[row.room], row.count * row.w * row.h);
      w.game.counts[ROOM_LAIR] = w.game.counts[ROOM_FARM] = 24;
      w.game.gold = wage_bill(w.game) + c.over;
      ASSERT_LT(w.game.gold, 1.5f * wage_bill(w.game) + 2000.0f);  // no gold to spare
      r.grown_rooms = 0;
      for (const std::uint64_t n : w.game.counts) r.grown_rooms += static_cast<std::uint32_t>(n);
    });
    r.grown_tiles = static_cast<std::uint32_t>(std::count_if(
        w.game.map.t.begin(), w.game.map.t.end(), [](const Tile& t) { return t.o == Side::Rival1; }));
    parked_state(w.game, 2)->mana = 0.0f;
    w.game.time = STUCK_SECONDS + 10.0f;
    r.grown_t = c.stuck ? 5.0f : w.game.time - 1.0f;
    w.think_now();
    const auto beds = std::count_if(w.game.map.t.begin(), w.game.map.t.end(), [](const Tile& t) {
      return t.k == TileKind::Lair || t.k == TileKind::Farm;
    });
    EXPECT_EQ(beds, c.builds ? 12 : 0) << c.what;
  }
}

// A stuck master with gold to spare but not rich takes a way to far ore, one at a
// time: while the marks of the last way stand undug beyond its ground, no new one.
TEST(EconomyAiCourse, AMasterWithGoldToSpareMarksNoNewFarWayWhileTheLastOneStands) {
  for (const bool last_way_stands : {false, true}) {
    RivalWorld w(TileKind::Earth);
    tile_of(w, 40, 33) = Tile{.k = TileKind::Gold, .h = 3.0f, .g = 500};
    if (last_way_stands) {
      tile_of(w, 20, 50).m = true;
      tile_of(w, 20, 50).mb = mark_code(Side::Rival1);
    }
    w.as_rival([&] {
      w.game.gold = 3000.0f;  // 2,000 beside the wages, less than 6,000
      const std::vector<std::uint8_t> guarded(w.game.map.t.size(), 0);
      const std::size_t door = tile_index(w.rival().core.x + 1, w.rival().core.y + 3);
      ai::View v = testing::view_with(w.game, w.rival(), guarded);
      change_course(v, door);
    });
    const std::size_t marks = rival_marks(w.game).size();
    if (last_way_stands) {
      EXPECT_EQ(marks, 1u);
    } else {
      EXPECT_GT(marks, 20u);
      EXPECT_TRUE(tile_of(w, 40, 33).m);
    }
  }
}

}  // namespace
}  // namespace vt
