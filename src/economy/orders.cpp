/*
 * Turns attack, guard and unmark commands into jobs for the units in game.ents. order_attack looks
 * for a unit or tower near the point and falls back to place_mark, which adds a tile to
 * game.attack_marks or game.guard_marks, or hands over to remove_mark when one is already there.
 * Marks do nothing by themselves: update_marks, called at a steady pace, reads both lists and
 * gives out Guard and March jobs. A mark and its creatures are tied together by the tile in the
 * job's argument, so removing a mark has to find and end those jobs too. parse_order_verb
 * translates the same commands from script words.
 */
#include "economy/orders.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/leaving.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/searches.h"
#include "game/siege.h"
#include "game/sides.h"
#include "game/simrun.h"
#include "game/world.h"
#include "map/path.h"

namespace vt {
namespace {

constexpr std::size_t ORDER_HINT_SLOT = 31;
constexpr std::uint32_t ATTACK_COLOUR = 0xff3040ffu, GUARD_COLOUR = 0xff40d0ffu;

bool owned(const Game& game, const Tile& t) { return static_cast<std::uint8_t>(t.o) == game.team; }

// Kinds an attack mark may stand on: walkable ground or a drawbridge in any state.
bool attack_ground(const Tile& t) { return is_walkable_tile(t) || t.k == TileKind::Drawbridge; }
// Ownership is part of the test, so a guard mark is dropped by update_marks once its tile changes
// hands. Attack marks have no such condition.
bool guard_ground(const Game& game, const Tile& t) { return owned(game, t) && is_walkable_tile(t); }

void refuse(Game& game, const char* hint) {
  post_hint(game, ORDER_HINT_SLOT, hint);
  play_sound(game, REFUSAL_SOUND);
}

void order_flash(Game& game, Point p, std::uint32_t colour) {
  spawn_particles(game, 0, p.x, p.y, 0.5f, 18, 1.6f, 3.0f, 1.4f, colour, 0.04f);
  add_effect(game, 7, p.x, p.y, p.x, p.y, 0.6f, colour);
  play_sound(game, 24);
}

// Creatures that are leaving, registering or making a bed are not pulled away by an order. The
// health bound is strict: with 100 max_hp a creature at 25 stays out and one at 26 may go.
bool eligible_fighter(const Game& game, const Ent& u) {
  if (!u.alive || u.held || u.hero || u.side != game.side || u.chained) return false;
  if (u.kind == CreatureKind::Worker || u.kind == CreatureKind::Trader) return false;
  const JobKind j = u.job.kind;
  return j != JobKind::Leave && j != JobKind::Register && j != JobKind::MakeBed && u.hp > 0.25f * u.max_hp;
}

// The test uses fighting_side rather than the plain side field, and allies of the commanding side
// are refused as targets.
bool order_target(const Game& game, const Ent& u) {
  return u.alive && !u.held && u.captive == 0 && !u.chained && fighting_side(u) != game.side &&
         !are_allies(game, game.side, fighting_side(u));
}

void release_unit(Game& game, Ent& u) { clear_reservations(game, u.id); }

// The reach is a parameter, 1 for mark clicks and 2 for guard posts. Both axes are tested
// separately, so the area is a square and diagonals count in full. The casts to signed come before
// the subtraction so that a difference may go below zero.
bool within_two(std::uint64_t a, std::uint64_t b, std::int32_t reach) {
  const TileXY p = tile_xy(a), q = tile_xy(b);
  return std::abs(static_cast<std::int32_t>(p.x) - static_cast<std::int32_t>(q.x)) <= reach &&
         std::abs(static_cast<std::int32_t>(p.y) - static_cast<std::int32_t>(q.y)) <= reach;
}

}  // namespace

void order_attack(Game& game, float x, float y, std::optional<std::uint32_t> unit) {
  std::optional<std::size_t> target;
  // An id that matches no valid target is not an error: target stays empty and the searches around
  // the point take over.
  if (unit)
    for (std::size_t i = 0; i < game.ents.size(); ++i)
      if (game.ents[i].id == *unit && order_target(game, game.ents[i])) target = i;
  // The first match in list order within 1.5 tiles wins, not the closest one. The loop does not
  // run at all when the id has already given a target.
  for (std::size_t i = 0; i < game.ents.size() && !target; ++i)
    if (order_target(game, game.ents[i]) && dist2(game.ents[i].x, game.ents[i].y, x, y) < 1.5f * 1.5f) target = i;
  std::optional<std::size_t> tower;
  // Towers are tried after units, so a unit standing close to a tower takes the order.
  if (!target)
    for (std::size_t i = 0; i < game.towers.size() && !tower; ++i) {
      const Point c = centre_of_tile(game.towers[i].tile);
      if (game.towers[i].hero && dist2(c.x, c.y, x, y) < 1.2f * 1.2f) tower = i;
    }
  if (!target && !tower) {
    // floor rather than a plain cast: -0.5 becomes -1, outside the map, where a cast would give 0
    // and mark the first column.
    place_mark(game, static_cast<std::int32_t>(std::floor(x)), static_cast<std::int32_t>(std::floor(y)), true);
    return;
  }
  const Point at = target ? Point{game.ents[*target].x, game.ents[*target].y} : centre_of_tile(game.towers[*tower].tile);
  const Job job = target ? Job::of(JobKind::Attack, game.ents[*target].id)
                         : Job::of(JobKind::AttackTower, game.towers[*tower].id);
  std::size_t ordered = 0;
  // 324 is 18 squared, measured from the target and not from the clicked point. The old path
  // belongs to the former job and is dropped with it.
  for (Ent& u : game.ents) {
    if (!eligible_fighter(game, u) || !(dist2(u.x, u.y, at.x, at.y) < 324.0f)) continue;
    u.job = job;
    u.path.clear();
    u.repath = 0.0f;
    ++ordered;
  }
  if (target)
    for (Ent& u : game.ents)
      if (u.job == Job::of(JobKind::Attack, 0)) u.job = job;
  // The target was valid but no fighter qualified, so the player gets a hint in place of the flash
  // and the count.
  if (ordered == 0) {
    post_hint(game, ORDER_HINT_SLOT, "hint.order_nobody");
    return;
  }
  order_flash(game, at, ATTACK_COLOUR);
  post_message(game, "msg.order_attack", {std::to_string(ordered)});
}

void place_mark(Game& game, std::int32_t x, std::int32_t y, bool attack) {
  if (!in_map(x, y)) return;
  const std::uint64_t tile = tile_index(x, y);
  const Tile& t = game.map.t[tile];
  // The ground is tested before the search for a nearby mark, so a click on unsuitable ground is
  // refused even right beside one.
  if (attack ? !attack_ground(t) : !guard_ground(game, t)) {
    refuse(game, attack ? "hint.order_attack" : "hint.order_guard");
    return;
  }
  std::vector<std::uint64_t>& marks = attack ? game.attack_marks : game.guard_marks;
  // A mark at (10, 10) and a click on (11, 11) count as touching. remove_mark then gets the tile's
  // centre, 1.41 tiles from the mark's centre and within its radius of 1.6, so diagonal neighbours
  // are found as well.
  if (std::any_of(marks.begin(), marks.end(), [&](std::uint64_t m) { return within_two(m, tile, 1); })) {
    remove_mark(game, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    return;
  }
  // This comes after the removal case, so a side with a full list can still click a mark away.
  if (marks.size() >= MAX_MARKS) {
    refuse(game, "hint.marks_full");
    return;
  }
  marks.push_back(tile);
  if (attack && game.side == game.local_side) std::erase(game.marks_unreachable_told, tile);  // a new cause
  // With the timer at 0 the next update_marks call acts on the new mark at once instead of waiting
  // out the second.
  game.marks_t = 0.0f;
  order_flash(game, centre_of_tile(tile), attack ? ATTACK_COLOUR : GUARD_COLOUR);
  post_message(game, attack ? "msg.mark_attack" : "msg.mark_guard");
}

// Tries the nearest meaning of the click first: an attack mark, then a guard mark, then the flag.
// If none lies within 1.6 tiles, the click releases the creatures on guard. Popups within 2 tiles
// vanish in each of these cases.
void remove_mark(Game& game, float x, float y) {
  std::erase_if(game.popups, [&](const Popup& p) { return dist2(p.x, p.y, x, y) < 4.0f; });
  const auto near = [&](std::uint64_t m) {
    const Point c = centre_of_tile(m);
    return dist2(c.x, c.y, x, y) < 1.6f * 1.6f;
  };
  if (auto it = std::find_if(game.attack_marks.begin(), game.attack_marks.end(), near); it != game.attack_marks.end()) {
    // The tile is copied before the erase, which invalidates the iterator, because the loop below
    // still needs it to recognise the marchers.
    const std::uint64_t mark = *it;
    game.attack_marks.erase(it);
    for (Ent& u : game.ents)
      if (u.job == Job::of(JobKind::March, mark)) {
        u.job = Job::none();
        u.path.clear();
      }
  } else if (auto g = std::find_if(game.guard_marks.begin(), game.guard_marks.end(), near);
             g != game.guard_marks.end()) {
    const std::uint64_t mark = *g;
    game.guard_marks.erase(g);
    // Guards stand on tiles around the mark, so they are matched by the same 5 x 5 square
    // man_guard_mark fills, not by the mark's own tile.
    for (Ent& u : game.ents)
      if (is_own_creature(u) && u.job.kind == JobKind::Guard && within_two(u.job.arg, mark, 2)) {
        release_unit(game, u);
        u.job = Job::none();
      }
  } else {
    if (game.flag) {
      const Point c = centre_of_tile(*game.flag);
      if (dist2(c.x, c.y, x, y) < 1.6f * 1.6f) {
        const TileXY p = tile_xy(*game.flag);
        // toggle_flag gets the flag's own tile, not the clicked one, which may be a neighbour.
        toggle_flag(game, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
        return;
      }
    }
    cancel_guard_orders(game);
    return;
  }
  post_message(game, "msg.mark_removed");
  play_sound(game, 27);
}

// The guard marks themselves stay in the list, so update_marks can man them again at its next
// refresh.
void cancel_guard_orders(Game& game) {
  bool any = false;
  for (Ent& u : game.ents) {
    if (!is_own_creature(u) || u.job.kind != JobKind::Guard) continue;
    release_unit(game, u);
    u.job = Job::none();
    any = true;
  }
  // Without this an unmark click on empty ground would announce a cancellation that changed
  // nothing.
  if (!any) return;
  post_message(game, "msg.orders_cancelled");
  play_sound(game, 27);
}

// Gives the tile only if it lies in the map, is own walkable ground with t.r at 0, and is not the
// post in some unit's Guard job. Note the order of the offsets: dy comes before dx.
std::optional<std::uint64_t> guard_spot_test(const Game& game, std::uint64_t mark, std::int32_t dy, std::int32_t dx) {
  const TileXY m = tile_xy(mark);
  const std::int32_t x = static_cast<std::int32_t>(m.x) + dx, y = static_cast<std::int32_t>(m.y) + dy;
  if (!in_map(x, y)) return std::nullopt;
  const std::uint64_t tile = tile_index(x, y);
  const Tile& t = game.map.t[tile];
  if (!guard_ground(game, t) || t.r != 0) return std::nullopt;
  const bool taken = std::any_of(game.ents.begin(), game.ents.end(),
                                 [&](const Ent& u) { return u.job == Job::of(JobKind::Guard, tile); });
  if (taken) return std::nullopt;
  return tile;
}

std::pair<std::int32_t, std::optional<std::uint64_t>> nearer_guard_spot(const Game& game, std::uint64_t mark,
                                                                        std::int32_t dy, std::int32_t best,
                                                                        std::optional<std::uint64_t> best_tile,
                                                                        std::int32_t dx) {
  const auto spot = guard_spot_test(game, mark, dy, dx);
  const std::int32_t d = dx * dx + dy * dy;
  // best means nothing until best_tile is set, so a search may start from 0. The comparison is
  // strict, so of two spots at equal distance the one scanned first stays: with the centre taken,
  // (dy -1, dx 0) beats (dy 0, dx -1), both at 1.
  if (spot && (!best_tile || d < best)) return {d, spot};
  return {best, best_tile};
}

namespace {

// Each round picks the free spot nearest the mark, then the nearest fighter, and sends it there. A
// round either adds a guard or returns, so the loop ends. Guards are counted by position, so one
// standing where two marks' squares overlap counts for both.
void man_guard_mark(Game& game, std::uint64_t mark) {
  const Point mc = centre_of_tile(mark);
  std::size_t guards = 0;
  for (const Ent& u : game.ents)
    if (is_own_creature(u) && u.job.kind == JobKind::Guard && within_two(u.job.arg, mark, 2)) ++guards;
  while (guards < 3) {
    std::pair<std::int32_t, std::optional<std::uint64_t>> best{0, std::nullopt};
    for (std::int32_t dy = -2; dy <= 2; ++dy)
      for (std::int32_t dx = -2; dx <= 2; ++dx) best = nearer_guard_spot(game, mark, dy, best.first, best.second, dx);
    if (!best.second) return;
    std::optional<std::size_t> pick;
    float pick_d2 = 0.0f;
    for (std::size_t i = 0; i < game.ents.size(); ++i) {
      const Ent& u = game.ents[i];
      const JobKind j = u.job.kind;
      // Creatures already attacking, rallying, guarding or marching are passed over, so one mark
      // does not strip another of its guards.
      if (!eligible_fighter(game, u) || j == JobKind::Attack || j == JobKind::Rally || j == JobKind::Guard ||
          j == JobKind::March)
        continue;
      const float d2 = dist2(u.x, u.y, mc.x, mc.y);
      if (!pick || d2 < pick_d2) pick = i, pick_d2 = d2;
    }
    if (!pick) return;
    Ent& u = game.ents[*pick];
    // The path is sought before anything is changed, so when there is none the fighter keeps its
    // job and reservations. The mark then waits for the next refresh.
    auto path = find_path(game.map.t, pos_to_tile(u.x, u.y), *best.second, is_flyer(u.kind));
    if (!path) return;
    release_unit(game, u);
    reserve_tile(game, *best.second, u.id + 1);
    u.job = Job::of(JobKind::Guard, *best.second);
    set_path(u, *path);
    u.timer = 1e9f;
    ++guards;
  }
}

// Needs at least one attack mark, since their number is a divisor below; update_marks checks that.
void send_to_attack_marks(Game& game) {
  std::vector<std::size_t> ready;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    const JobKind j = u.job.kind;
    if (!u.alive || u.held || !is_own_creature(u)) continue;
    if (j != JobKind::None && j != JobKind::Wander && j != JobKind::Train && j != JobKind::Study && j != JobKind::March)
      continue;
    if (u.hp > 0.5f * u.max_hp && u.energy > 0.15f) ready.push_back(i);
  }
  const std::size_t n = game.attack_marks.size();
  // Division rounded up: 7 ready creatures and 3 marks give (7 + 2) / 3 = 3 places per mark. The
  // minimum of 1 covers the case of nobody being ready.
  const std::size_t quota = std::max<std::size_t>(1, (ready.size() + n - 1) / n);
  std::vector<std::size_t> count(n, 0);
  // Creatures already on the march fill places first, even those too hurt or tired to be in ready.
  for (std::size_t m = 0; m < n; ++m)
    for (const Ent& u : game.ents)
      if (u.alive && u.job == Job::of(JobKind::March, game.attack_marks[m])) ++count[m];
  for (std::size_t i : ready) {
    Ent& u = game.ents[i];
    // Marchers stay in ready so that they count towards the quota, but they keep the mark they
    // have instead of being reassigned at each refresh.
    if (u.job.kind == JobKind::March) continue;
    std::optional<std::size_t> best;
    float best_d2 = 0.0f;
    for (std::size_t m = 0; m < n; ++m) {
      // A full mark is skipped even when it is the nearest, which is what spreads the creatures
      // out.
      if (count[m] >= quota) continue;
      const Point c = centre_of_tile(game.attack_marks[m]);
      const float d2 = dist2(u.x, u.y, c.x, c.y);
      if (!best || d2 < best_d2) best = m, best_d2 = d2;
    }
    if (!best) continue;
    ++count[*best];
    release_unit(game, u);
    u.job = Job::of(JobKind::March, game.attack_marks[*best]);
    u.path.clear();
    u.repath = 0.0f;
  }
}

}  // namespace

// Each call takes 0.02 off the timer, so the work below runs about once in 50 calls.
void update_marks(Game& game) {
  game.marks_t -= 0.02f;
  if (game.marks_t > 0.0f) return;
  if (game.guard_marks.empty() && game.attack_marks.empty()) return;
  game.marks_t = 1.0f;
  const auto bad_tile = [&](std::uint64_t m) { return m >= game.map.t.size(); };
  // bad_tile must come first in the test: it keeps an index beyond the map from being used to read
  // a tile.
  std::erase_if(game.guard_marks, [&](std::uint64_t m) { return bad_tile(m) || !guard_ground(game, game.map.t[m]); });
  std::erase_if(game.attack_marks, [&](std::uint64_t m) { return bad_tile(m) || !attack_ground(game.map.t[m]); });
  // Guard posts are filled first. Creatures sent there hold a Guard job, which
  // send_to_attack_marks does not accept, so the attack marks share out the rest.
  for (std::size_t m = 0; m < game.guard_marks.size(); ++m) man_guard_mark(game, game.guard_marks[m]);
  if (!game.attack_marks.empty()) send_to_attack_marks(game);
}

}  // namespace vt

namespace vt {

std::expected<void, std::string> parse_order_verb(std::span<const std::string> words, ScriptLine& line) {
  // The conditional yields a temporary string whose life the reference extends. With no verb given
  // it is empty and the checks below reject the line.
  const std::string& verb = words.size() > 1 ? words[1] : std::string();
  if (verb == "cancel") {
    if (words.size() != 2) return std::unexpected("takes no arguments");
    line.act = act::CancelOrders{};
    return {};
  }
  float x = 0.0f, y = 0.0f;
  if (words.size() < 4 || !sim_float(words[2], x) || !sim_float(words[3], y)) return std::unexpected("want X Y");
  if (verb == "attack") {
    std::int32_t id = 0;
    // Negative ids are refused here, so the cast to unsigned below keeps the value. "attack 10.5 4
    // 7" becomes an attack on unit 7 at (10.5, 4).
    if (words.size() > 5 || (words.size() == 5 && (!sim_int(words[4], id) || id < 0))) return std::unexpected("want X Y [ID]");
    line.act = act::Attack{words.size() == 5 ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(id)) : std::nullopt, x, y};
    return {};
  }
  if (words.size() != 4) return std::unexpected("want X Y");
  // Guard works on whole tiles, so 10.7 4.2 becomes tile (10, 4), while unmark keeps the exact
  // point. Whatever is not one of the other three verbs ends up as unmark, so the caller must pass
  // just the four listed in the header.
  if (verb == "guard") line.act = act::Guard{static_cast<std::int32_t>(std::floor(x)), static_cast<std::int32_t>(std::floor(y))};
  else line.act = act::Unmark{x, y};
  return {};
}

}  // namespace vt
