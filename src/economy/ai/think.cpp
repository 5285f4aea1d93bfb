#include "economy/ai/think.h"

#include <algorithm>

#include "economy/ai/course.h"
#include "economy/ai/view.h"
#include "economy/orders.h"
#include "economy/rival.h"
#include "game/hand_spells.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/stats.h"
#include "game/world.h"
#include "game/world_tick.h"

namespace vt {

using namespace ai;

namespace {

constexpr std::uint8_t WARLORD = 1, BUILDER = 0, MERCHANT = 3, WARLOCK = 2;  // TalentBranch order
constexpr std::array<std::uint8_t, 4> SPREAD_ORDER = {WARLORD, BUILDER, MERCHANT, WARLOCK};

// Where a summoned Worker appears: before the Core's south side; where a foe has
// taken that tile, something blocks it or foes guard it, the nearest own walkable
// tile clear of guarded ground, ring by ring around the Core (in tile order within
// a ring), however far: else the master would never summon again, or would summon
// one Worker after another into the reach of the foes standing by its heart. None
// at all: the mana waits.
std::optional<std::pair<float, float>> summon_point(const View& v) {
  const TilePos core = v.rival.core;
  const auto safe = [&](std::int32_t x, std::int32_t y) {
    const Tile* t = tile_at(v.game.map.t, x, y);
    return t != nullptr && own(v, *t) && walkable(v, x, y) && !v.guarded[tile_index(x, y)];
  };
  if (safe(core.x + 1, core.y + 3))
    return std::pair{static_cast<float>(core.x) + 1.5f, static_cast<float>(core.y) + 3.5f};
  const std::int32_t cx = core.x + 1, cy = core.y + 1;
  const std::int32_t reach = std::max({cx, cy, v.w - 1 - cx, v.h - 1 - cy});
  for (std::int32_t r = 2; r <= reach; ++r) {
    const std::int32_t y0 = std::max(cy - r, 0), y1 = std::min(cy + r, v.h - 1);
    for (std::int32_t y = y0; y <= y1; ++y) {
      const bool edge_row = y == cy - r || y == cy + r;
      // Along an edge row every tile of the ring; elsewhere only its two ends.
      const std::int32_t step = edge_row ? 1 : 2 * r;
      for (std::int32_t x = cx - r; x <= cx + r; x += step)
        if (safe(x, y)) return std::pair{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    }
  }
  return std::nullopt;
}

// A master without Workers summons one as soon as the mana pays; every further one
// leaves the mana for one more behind. Summoned at once as each fell to a raid, they
// left the master a minute from its next Worker when the last one died. Its spells
// wait for its first four Workers (`mana_spells_leave`). Workers cut off from the home
// ground count toward the limit only once the way back is open: cut off by water with
// no wood to bridge it, five of seven Workers claimed their pocket for seven minutes
// while nobody mined or claimed at home. The mana pays for every Worker, cut off or not.
// Returns the Workers cut off.
CutOff summon(View& v, std::uint32_t workers, std::size_t own_tiles) {
  const std::optional<std::pair<float, float>> at = summon_point(v);
  std::vector<std::size_t> home = door_tiles(v);
  if (at) home.push_back(pos_to_tile(at->first, at->second));
  const CutOff cut_off = workers_cut_off(v, home);
  const std::uint32_t limit =
      std::min<std::uint32_t>(v.table.worker_limit, static_cast<std::uint32_t>(own_tiles / 30 + 4));
  const float cost = worker_cost(workers);
  const float reserve = workers > 0 ? WORKER_RESERVE : 0.0f;
  if (at && workers - static_cast<std::uint32_t>(cut_off.at.size()) < limit && v.game.mana >= cost + reserve)
    cast_summon(v.game, at->first, at->second);
  return cut_off;
}

void spend_talents(Game& game, const Rival& rival) {
  Talents& tal = game.talents;
  const int budget = talent_points_earned(tal.xp);
  auto spent = [&] {
    int sum = 0;
    for (std::uint8_t lv : tal.lv) sum += lv;
    return sum;
  };
  if (rival.focus && *rival.focus < TALENT_BRANCHES) {
    std::uint8_t& lv = tal.lv[*rival.focus];
    while (spent() < budget && lv < MAX_TALENT_LEVEL) ++lv;
    return;
  }
  while (spent() < budget) {
    std::optional<std::uint8_t> pick;
    for (std::uint8_t b : SPREAD_ORDER)
      if (tal.lv[b] < MAX_TALENT_LEVEL && (!pick || tal.lv[b] < tal.lv[*pick])) pick = b;
    if (!pick) return;
    ++tal.lv[*pick];
  }
}

// The course of a master that has stopped growing, or has no income coming
// (course.h). A rally flag planted with no attack or defence under way is the
// course's, sending the army at the guards of a way; it is lifted once nobody guards
// that ground.
void steer_by_progress(View& v, bool partner, bool making_room) {
  Game& game = v.game;
  if (!partner && !v.rival.attacking && !v.rival.defending && game.flag && *game.flag < v.guarded.size() &&
      !v.guarded[*game.flag])
    game.flag.reset();
  // A partner plays beside its ally and follows the ally's flag: its course is the ally's.
  const bool stuck = note_progress(game, v.rival);
  const bool ground_still = note_ground(game, v.rival);
  if (partner) return;
  // No ore marked that the Workers can reach (`ore_in_reach`) and not the gold for one
  // round of wages is no income to come, whatever the ground does: a master whose dig
  // square was dug out, with no ore in reach, claimed on at no gold while its Workers
  // wandered, and took its course only when its ground stood still, eleven minutes
  // after its last mark. Earth marked is no income either: a master at war dug earth
  // and won its lost edge back, which counted as growth, and stood at no gold for ten
  // minutes while its unpaid creatures left.
  const std::optional<std::size_t> door = door_tile(v);
  const bool no_income = !making_room && game.gold < wage_bill(game) && !(door && ore_in_reach(game, *door));
  if (!stuck && !no_income) {
    // Rooms that grow on ground that does not fill it in the end: the square widens
    // while the ground stands still, as a stuck master's does.
    if (ground_still && !making_room) widen_dig_square(game, v.rival);
    return;
  }
  // A master making room or claiming ground first is on its course already, but for the
  // rooms its gold pays: claiming first held them off at every think while its few
  // Workers claimed nothing, and thousands of gold lay unspent for ten minutes and more.
  if (making_room) {
    course_rooms(v);
    return;
  }
  if (door) change_course(v, *door);
}

}  // namespace

const RivalTables& rival_tables(std::uint8_t difficulty) { return RIVAL_TABLES[std::min<std::size_t>(difficulty, 2)]; }

std::vector<std::uint8_t> guarded_ground(Game& game) {
  // The mask of this tick, made before the units moved; a world read back from a
  // save, or set up by hand, has none until its first tick.
  if (game.danger.size() != game.map.t.size()) build_danger_mask(game);
  std::vector<std::uint8_t> guarded(game.map.t.size(), 0);
  for (std::size_t i = 0; i < guarded.size(); ++i) guarded[i] = guarded_near(game, i, game.side) ? 1 : 0;
  return guarded;
}

void rival_think(Game& game, std::size_t i) { rival_think(game, game.rivals[i]); }

void rival_think(Game& game, Rival& rival) {
  rival.think_t -= 0.02f;
  if (rival.think_t > 0.0f) return;
  const RivalTables& table = rival_tables(rival.difficulty);
  const float r = rand_float(game.rng);
  rival.think_t = (0.85f + 0.3f * r) * table.think_interval;

  View v = view_of(game, rival);

  const std::uint32_t workers = count_own_workers(game);
  const CutOff cut_off = summon(v, workers, count_own_tiles(v));
  const std::uint32_t after_summon = count_own_workers(game);
  // A master short of room or ground digs nothing new this think (view.h).
  const bool making_room = make_room_spot(v) || claim_first(v);
  open_way_home(v, cut_off);
  if (!making_room) {
    dig_around_core(v, after_summon);
    tunnel_to_ore(v, after_summon);
  }
  build_rooms(v);
  build_towers(v);
  guard_heart(v);
  if (game.guard_marks.empty() && count_creatures(game) > 2 && rival.difficulty >= 1)
    place_mark(game, rival.core.x + 2, rival.core.y + 4, false);

  const float strength = side_strength(game, rival.side);
  const bool partner = is_partner(game, rival);
  steer_by_progress(v, partner, making_room);
  // A partner fights what stands on its own ground first, as any master does: left
  // to the ally's flag alone, it would watch raids take its Workers and its core.
  // With its ground clear it follows the ally's flag.
  if (!defend(v)) {
    if (partner) {
      follow_ally_flag(v);
    } else if (rival.attacking) {
      keep_or_end_attack(v, strength);
    } else {
      start_attack(v, strength);
    }
  }
  spend_talents(game, rival);
}

}  // namespace vt
