/*
 * Moves the economies of several masters in and out of one world record, and builds co-op matches
 * on top of that. swap_in_side parks the current side with store_side and unpacks the wanted one
 * with load_side, so code that reads the record's fields works for whichever side was swapped in
 * last. Queries about all sides therefore look in two places, the record for the current side and
 * `masters` for the rest. Match setup runs in a fixed order: setup_coop_sides creates and parks
 * the masters, then set_human_sides gives the remote ones a heart at the cores stored there.
 */
#include "game/sides.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "base/check.h"
#include "base/member_count.h"
#include "game/messages.h"
#include "game/rules.h"
#include "game/start_layout.h"
#include "game/stats.h"
#include "game/world.h"

namespace vt {

namespace {

// One value per thread, so worlds run on different threads do not overwrite each other's side. It
// follows the last load_side on the thread, whichever world that call was for.
thread_local std::uint8_t CURRENT_SIDE = 0;

// Looks in the parked list only, so the current side gives false here; side_exists adds that case.
bool is_parked(const Game& game, std::uint8_t side) {
  return std::any_of(game.masters.begin(), game.masters.end(), [&](const MasterState& m) { return m.side == side; });
}

}  // namespace

std::uint8_t current_side() { return CURRENT_SIDE; }
void restore_current_side(std::uint8_t side) { CURRENT_SIDE = side; }

// Sides 0 to 4 give teams 1 to 5, and side 5 and above give 0. Side 6 therefore has no team of its
// own.
std::uint8_t default_team(std::uint8_t side) { return side < 5 ? static_cast<std::uint8_t>(side + 1) : 0; }

namespace {

// The members a side keeps while parked, as (world record, parked state) pairs. Both
// directions walk the same lists, so a member cannot be carried one way only. The
// side number, its team and its core are done by hand.
template <class T>
using Member = std::pair<T Game::*, T MasterState::*>;

// Copied into the parked state.
constexpr auto KEPT_MEMBERS = std::tuple{
    Member<float>{&Game::core_hp, &MasterState::core_hp},
    Member<float>{&Game::gold, &MasterState::gold},
    Member<float>{&Game::wood, &MasterState::wood},
    Member<float>{&Game::mana, &MasterState::mana},
    Member<float>{&Game::payday, &MasterState::payday},
    Member<bool>{&Game::payday_warned, &MasterState::payday_warned},
    Member<std::optional<std::uint64_t>>{&Game::flag, &MasterState::flag},
    Member<float>{&Game::reserve, &MasterState::reserve},
    Member<float>{&Game::training_bill, &MasterState::training_bill},
    Member<RoomCounts>{&Game::counts, &MasterState::counts},
    Member<std::vector<std::uint8_t>>{&Game::room_level, &MasterState::room_level},
    Member<std::vector<std::uint16_t>>{&Game::gear_stock, &MasterState::gear_stock},
    Member<float>{&Game::gear_work, &MasterState::gear_work},
    Member<std::uint64_t>{&Game::springs, &MasterState::springs},
    Member<float>{&Game::research, &MasterState::research},
    Member<float>{&Game::forge_work, &MasterState::forge_work},
    Member<std::uint32_t>{&Game::rune_free, &MasterState::rune_free},
    Member<std::uint32_t>{&Game::rune_final, &MasterState::rune_final},
    Member<std::uint32_t>{&Game::rune_next, &MasterState::rune_next},
    Member<float>{&Game::portal_timer, &MasterState::portal_timer},
    Member<float>{&Game::punch_ready, &MasterState::punch_ready},
    Member<Talents>{&Game::talents, &MasterState::talents},
};

// Handed over whole: parking the side leaves them empty in the world record.
constexpr auto HANDED_MEMBERS = std::tuple{
    Member<std::vector<std::uint32_t>>{&Game::hand, &MasterState::hand},
    Member<std::vector<Income>>{&Game::incoming, &MasterState::incoming},
    Member<std::vector<std::uint64_t>>{&Game::guard_marks, &MasterState::guard_marks},
    Member<std::vector<std::uint64_t>>{&Game::attack_marks, &MasterState::attack_marks},
    Member<std::vector<bool>>{&Game::known, &MasterState::known},
    Member<std::vector<bool>>{&Game::researchable, &MasterState::researchable},
};

// A member added to the parked state must go into a list (or be done by hand).
static_assert(member_count<MasterState>() ==
                  std::tuple_size_v<decltype(KEPT_MEMBERS)> + std::tuple_size_v<decltype(HANDED_MEMBERS)> + 3,
              "side, owner and core are done by hand; every other member of MasterState needs a list");

// Unpacks the tuple and calls f once per pair, in list order. The pairs differ in type, so f has
// to be a generic lambda.
template <class Members, class F>
void for_each_member(const Members& members, F f) {
  std::apply([&](const auto&... member) { (f(member), ...); }, members);
}

}  // namespace

// Overwrites the record without saving what was there, so the side in it must have been stored
// first. The state comes by value because its members are moved out. An empty owner falls back to
// the default team.
void load_side(Game& game, MasterState s) {
  auto take = [&](const auto& member) { game.*member.first = std::move(s.*member.second); };
  for_each_member(KEPT_MEMBERS, take);
  for_each_member(HANDED_MEMBERS, take);
  game.map.core = s.core;
  game.side = s.side;
  game.team = s.owner ? *s.owner : default_team(s.side);
  CURRENT_SIDE = s.side;
}

// Kept members are copied, so the record still shows the old side's values until load_side
// replaces them. Handed members are exchanged for empty ones. The owner is written even when it
// equals the default, which lets a side with another team get it back on loading.
MasterState store_side(Game& game) {
  MasterState s;
  for_each_member(KEPT_MEMBERS, [&](const auto& member) { s.*member.second = game.*member.first; });
  for_each_member(HANDED_MEMBERS,
                  [&](const auto& member) { s.*member.second = std::exchange(game.*member.first, {}); });
  s.side = game.side;
  s.owner = game.team;
  s.core = game.map.core;
  return s;
}

// Takes one entry out of `masters` and puts one in, so the number of parked sides stays the same.
// Pointers and iterators into `masters` must not be kept across this call, since entries move and
// the order changes.
void swap_in_side(Game& game, std::uint8_t side) {
  if (game.side == side) return;
  auto it = std::find_if(game.masters.begin(), game.masters.end(),
                         [&](const MasterState& m) { return m.side == side; });
  if (it == game.masters.end()) return;
  // Taken out before the swap-remove, which overwrites this entry or, when it is the last one,
  // pops it.
  MasterState wanted = std::move(*it);
  // Swap-remove: the last entry takes its place. No rule may depend on the order.
  *it = std::move(game.masters.back());
  game.masters.pop_back();
  // Storing has to come before loading, because load_side writes over the same fields that
  // store_side reads.
  game.masters.push_back(store_side(game));
  load_side(game, std::move(wanted));
}

bool side_exists(const Game& game, std::uint8_t side) { return game.side == side || is_parked(game, side); }

// A rival whose heart has fallen no longer counts, unless `think_sides` names its side as well.
bool rival_plays(const Game& game, std::uint8_t side) {
  return std::any_of(game.rivals.begin(), game.rivals.end(), [&](const Rival& r) { return r.alive && r.side == side; }) ||
         std::find(game.think_sides.begin(), game.think_sides.end(), side) != game.think_sides.end();
}

// Adds the side parked, not current. It does not look for an existing state, so the caller must
// check side_exists first or the side would get two. The known and researchable lists are copied
// from whichever side is current at the time.
void add_side(Game& game, std::uint8_t side, std::int32_t core_x, std::int32_t core_y) {
  MasterState s;
  s.side = side;
  s.owner = default_team(side);
  s.core = TilePos{core_x, core_y};
  s.core_hp = 2000.0f;
  s.gold = 1500.0f;
  s.mana = 100.0f;
  s.payday = 150.0f;
  s.portal_timer = 10.0f;
  s.known = game.known;
  s.researchable = game.researchable;
  game.masters.push_back(std::move(s));
}

// Sorted because each swap shuffles `masters`; callers get the same order whichever side happens
// to be current.
std::vector<std::uint8_t> all_sides(const Game& game) {
  std::vector<std::uint8_t> sides{game.side};
  for (const MasterState& m : game.masters) sides.push_back(m.side);
  std::sort(sides.begin(), sides.end());
  return sides;
}

// The fallback keeps unlisted sides apart from each other: side 2 gives 12 and side 3 gives 13, so
// two of them never match.
int team_code(const Game& game, std::uint8_t side) {
  for (const auto& [s, team] : game.teams)
    if (s == side) return team;
  return side + 10;
}

// A side is its own ally whatever its number. Two different sides must both be 0, 2, 3 or 4 and
// take part here, as the current, a parked or a remote side. Only then does `all_allied` or an
// equal team code decide, so heroes and wild creatures never ally with another side.
bool are_allies(const Game& game, std::uint8_t a, std::uint8_t b) {
  if (a == b) return true;
  auto valid = [&](std::uint8_t s) {
    if (s > 4 || s == SIDE_HEROES) return false;
    return side_exists(game, s) ||
           std::find(game.remote_sides.begin(), game.remote_sides.end(), s) != game.remote_sides.end();
  };
  if (!valid(a) || !valid(b)) return false;
  if (game.all_allied) return true;
  return team_code(game, a) == team_code(game, b);
}

// Empty in a local game and once the local side is out. Otherwise it lists the allies still in the
// match, in ascending order and without the local side itself.
std::vector<std::uint8_t> gold_send_targets(const Game& game) {
  std::vector<std::uint8_t> targets;
  if (game.lockstep == LOCKSTEP_LOCAL || side_is_out(game, game.local_side)) return targets;
  for (std::uint8_t s : all_sides(game))
    if (s != game.local_side && !side_is_out(game, s) && are_allies(game, game.local_side, s)) targets.push_back(s);
  return targets;
}

// The local side is made current for the post and the previous side is put back afterwards. When
// the local side has no state the swap does nothing, and the message is posted with the current
// side unchanged.
void post_local_message(Game& game, const std::string& key, std::vector<std::string> args, std::uint8_t sound) {
  std::uint8_t previous = game.side;
  swap_in_side(game, game.local_side);
  post_message(game, key, std::move(args));
  if (sound != NO_SOUND) play_sound(game, sound);
  swap_in_side(game, previous);
}

// On a 100 x 100 map side 2 gets (70, 12), side 3 gets (70, 84) and side 4 gets (14, 84). Any
// other number also lands on the last case, so the caller has to deal with side 0 itself.
TilePos coop_start(std::uint8_t side, std::uint64_t w, std::uint64_t h) {
  const auto W = static_cast<std::int32_t>(w), H = static_cast<std::int32_t>(h);
  switch (side) {
    case 2: return {W - 30, 12};
    case 3: return {W - 30, H - 16};
    default: return {14, H - 16};
  }
}

// All refusals come before the first write, which is what leaves the world unchanged on false.
// Side numbers other than 0, 2, 3 and 4 are dropped from the list without refusing it.
bool setup_coop_sides(Game& game, const std::vector<std::uint8_t>& sides, std::uint8_t local) {
  std::vector<std::uint8_t> kept;
  for (std::uint8_t s : sides)
    if (s == 0 || (s >= 2 && s <= 4)) kept.push_back(s);
  if (kept.empty()) return false;
  auto listed = [&](std::uint8_t s) { return std::find(kept.begin(), kept.end(), s) != kept.end(); };
  // Side 0 and the local side must both be among the kept ones; a local side of 1, for instance,
  // is refused because it was filtered out above.
  if (!listed(0) || !listed(local)) return false;
  if (kept.size() == 1 && !game.all_allied) return false;
  const auto [w, h] = map_size();
  // At the smallest size of 72, side 2 still starts at x 42 and side 4 at x 14, so the starts lie
  // well apart.
  if (w < 72 || h < 72) return false;

  const TilePos player_core = game.side == SIDE_PLAYER ? game.map.core : TilePos{};
  for (std::uint8_t s : kept) {
    // A side that already has a state (the one current at the start, or one listed
    // twice) keeps it: one state per side.
    if (side_exists(game, s)) continue;
    const TilePos start = s == SIDE_PLAYER ? player_core : clear_start_near(game, s, coop_start(s, w, h));
    clear_start_area(game.map.t, s, start.x, start.y);
    place_portal(game, s, start.x, start.y);
    add_side(game, s, start.x, start.y);
    // Made current before its Workers are spawned. The next add_side then copies its known and
    // researchable lists from this side.
    swap_in_side(game, s);
    // The Workers stand in a column half a tile left of the start: for (70, 12) at x 69.5 and y
    // 12.3, 13.0, 13.7 and 14.4.
    const float x = static_cast<float>(start.x) - 0.5f, y = static_cast<float>(start.y);
    for (float dy : {0.3f, 1.0f, 1.7f, 2.4f}) spawn_unit(game, CreatureKind::Worker, false, x, y + dy, 1);
  }
  game.local_side = local;
  swap_in_side(game, local);
  constexpr std::size_t SUMMON_TOOL = 11;
  // The current side's list is in the record and the others' are parked, so both places need the
  // change. Lists too short to hold the slot are left alone.
  if (game.known.size() > SUMMON_TOOL) game.known[SUMMON_TOOL] = true;
  for (MasterState& m : game.masters)
    if (m.known.size() > SUMMON_TOOL) m.known[SUMMON_TOOL] = true;
  game.lockstep = 0;
  game.turn = 0;
  game.check_turn = 0;  // the first checksum goes out at turn 10 of this match
  return true;
}

// Rebuilds the remote list from scratch, leaving out the local side, so `local_side` must be set
// before this call.
void set_human_sides(Game& game, const std::vector<std::uint8_t>& sides, std::uint8_t mode) {
  if (game.lockstep == LOCKSTEP_LOCAL) return;
  game.mode = mode;
  game.remote_sides.clear();
  for (std::uint8_t s : sides)
    if (s != game.local_side) game.remote_sides.push_back(s);
  for (std::uint8_t d : game.remote_sides) {
    if (side_is_out(game, d)) continue;
    // Dead rivals count too, so calling this again does not revive a fallen heart. A side listed
    // twice finds the heart pushed on its first turn.
    bool has_heart = std::any_of(game.rivals.begin(), game.rivals.end(), [&](const Rival& r) { return r.side == d; });
    if (has_heart) continue;
    std::optional<TilePos> core;
    if (game.side == d) {
      core = game.map.core;
    } else {
      for (const MasterState& m : game.masters)
        if (m.side == d) core = m.core;
    }
    // A remote side that is neither current nor parked has no core to stand on and gets no heart.
    if (!core) continue;
    Rival heart;
    heart.side = d;
    heart.core = *core;
    heart.hp = 2000.0f;
    heart.radius = 6;
    heart.grow_t = heart.spawn_t = heart.attack_t = heart.power = heart.army0 = 0.0f;
    heart.gift_t = 60.0f;
    heart.think_t = 1.0f;
    heart.difficulty = mode;
    heart.alive = true;
    heart.attacking = heart.defending = false;
    heart.focus.reset();
    game.rivals.push_back(heart);
  }
}

// `all_allied` is set first because setup_coop_sides accepts a lone side only with it. A refusal
// leaves that flag set.
bool seat_allied_masters(Game& world, const std::vector<std::uint8_t>& sides,
                         const std::vector<std::uint8_t>& remote_sides, std::uint8_t local, std::uint8_t mode) {
  world.all_allied = true;
  if (!setup_coop_sides(world, sides, local)) return false;
  world.mode = mode;
  set_human_sides(world, remote_sides, mode);
  return true;
}

// Fewer free beds give a larger factor. Six free beds give 8 / 8 = 1; none give 4, cut to 3;
// thirty give 0.25, raised to 0.35.
float portal_interval_factor(const Game& game) {
  float factor = 8.0f / static_cast<float>(free_beds(game) + 2);
  return std::clamp(factor, 0.35f, 3.0f);
}

// Springs are compared side by side and not added up: two sides with 3 each do not meet a goal of
// 4.
bool goal_met_any_side(const Game& game, GoalKind kind, std::uint32_t n) {
  if (kind != GoalKind::Springs) return goal_met(game, kind, n);
  if (!side_is_out(game, game.side) && game.springs >= n) return true;
  return std::any_of(game.masters.begin(), game.masters.end(),
                     [&](const MasterState& m) { return !side_is_out(game, m.side) && m.springs >= n; });
}

// Asked for 100 with room for 30, it credits, records and returns 30; the other 70 is left to the
// caller.
float credit_gold(Game& game, float amount, std::uint8_t source, std::optional<std::uint64_t> tile) {
  float paid = std::min(amount, treasury_room(game));
  // Written as a negated comparison so that a NaN amount is turned away along with zero and
  // negative ones.
  if (!(paid > 0.0f)) return 0.0f;
  game.gold += paid;
  game.incoming.push_back({paid, source, tile});
  stat_add(game, STAT_GOLD, paid);
  return paid;
}

}  // namespace vt
