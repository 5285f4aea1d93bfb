#include "game/sides.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/check.h"
#include "game/messages.h"
#include "game/rules.h"
#include "game/start_layout.h"
#include "game/stats.h"
#include "game/world.h"

namespace vt {

namespace {

thread_local std::uint8_t CURRENT_SIDE = 0;

bool is_parked(const Game& game, std::uint8_t side) {
  return std::any_of(game.masters.begin(), game.masters.end(), [&](const MasterState& m) { return m.side == side; });
}

}  // namespace

std::uint8_t current_side() { return CURRENT_SIDE; }

std::uint8_t default_team(std::uint8_t side) { return side < 5 ? static_cast<std::uint8_t>(side + 1) : 0; }

void load_side(Game& game, MasterState s) {
  game.flag = s.flag;
  game.hand = std::move(s.hand);
  game.incoming = std::move(s.incoming);
  game.room_level = std::move(s.room_level);
  game.gear_stock = std::move(s.gear_stock);
  game.guard_marks = std::move(s.guard_marks);
  game.attack_marks = std::move(s.attack_marks);
  game.known = std::move(s.known);
  game.researchable = std::move(s.researchable);
  game.map.core = s.core;
  game.counts = s.counts;
  game.springs = s.springs;
  game.talents = s.talents;
  game.core_hp = s.core_hp;
  game.gold = s.gold;
  game.wood = s.wood;
  game.mana = s.mana;
  game.payday = s.payday;
  game.reserve = s.reserve;
  game.training_bill = s.training_bill;
  game.gear_work = s.gear_work;
  game.research = s.research;
  game.forge_work = s.forge_work;
  game.rune_free = s.rune_free;
  game.rune_final = s.rune_final;
  game.rune_next = s.rune_next;
  game.portal_timer = s.portal_timer;
  game.punch_ready = s.punch_ready;
  game.payday_warned = s.payday_warned;
  game.side = s.side;
  game.team = s.owner ? *s.owner : default_team(s.side);
  CURRENT_SIDE = s.side;
}

MasterState store_side(Game& game) {
  MasterState s;
  s.side = game.side;
  s.owner = game.team;
  s.core = game.map.core;
  s.core_hp = game.core_hp;
  s.gold = game.gold;
  s.wood = game.wood;
  s.mana = game.mana;
  s.payday = game.payday;
  s.payday_warned = game.payday_warned;
  s.hand = std::exchange(game.hand, {});
  s.flag = game.flag;
  s.reserve = game.reserve;
  s.incoming = std::exchange(game.incoming, {});
  s.training_bill = game.training_bill;
  s.counts = game.counts;
  s.room_level = game.room_level;
  s.gear_stock = game.gear_stock;
  s.gear_work = game.gear_work;
  s.guard_marks = std::exchange(game.guard_marks, {});
  s.attack_marks = std::exchange(game.attack_marks, {});
  s.springs = game.springs;
  s.known = std::exchange(game.known, {});
  s.researchable = std::exchange(game.researchable, {});
  s.research = game.research;
  s.forge_work = game.forge_work;
  s.rune_free = game.rune_free;
  s.rune_final = game.rune_final;
  s.rune_next = game.rune_next;
  s.portal_timer = game.portal_timer;
  s.punch_ready = game.punch_ready;
  s.talents = game.talents;
  return s;
}

void swap_in_side(Game& game, std::uint8_t side) {
  if (game.side == side) return;
  auto it = std::find_if(game.masters.begin(), game.masters.end(),
                         [&](const MasterState& m) { return m.side == side; });
  if (it == game.masters.end()) return;
  MasterState wanted = std::move(*it);
  // Swap-remove: the last entry takes its place. No rule may depend on the order.
  *it = std::move(game.masters.back());
  game.masters.pop_back();
  game.masters.push_back(store_side(game));
  load_side(game, std::move(wanted));
}

bool side_exists(const Game& game, std::uint8_t side) { return game.side == side || is_parked(game, side); }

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

std::vector<std::uint8_t> all_sides(const Game& game) {
  std::vector<std::uint8_t> sides{game.side};
  for (const MasterState& m : game.masters) sides.push_back(m.side);
  std::sort(sides.begin(), sides.end());
  return sides;
}

bool are_allies(const Game& game, std::uint8_t a, std::uint8_t b) {
  if (a == b) return true;
  auto valid = [&](std::uint8_t s) {
    if (s > 4 || s == SIDE_HEROES) return false;
    return side_exists(game, s) ||
           std::find(game.remote_sides.begin(), game.remote_sides.end(), s) != game.remote_sides.end();
  };
  if (!valid(a) || !valid(b)) return false;
  if (game.all_allied) return true;
  auto code = [&](std::uint8_t s) -> int {
    for (const auto& [side, team] : game.teams)
      if (side == s) return team;
    return s + 10;
  };
  return code(a) == code(b);
}

std::vector<std::uint8_t> gold_send_targets(const Game& game) {
  std::vector<std::uint8_t> targets;
  if (game.lockstep == LOCKSTEP_LOCAL || side_is_out(game, game.local_side)) return targets;
  for (std::uint8_t s : all_sides(game))
    if (s != game.local_side && !side_is_out(game, s) && are_allies(game, game.local_side, s)) targets.push_back(s);
  return targets;
}

void post_local_message(Game& game, const std::string& key, std::vector<std::string> args, std::uint8_t sound) {
  std::uint8_t previous = game.side;
  swap_in_side(game, game.local_side);
  post_message(game, key, std::move(args));
  if (sound != NO_SOUND) play_sound(game, sound);
  swap_in_side(game, previous);
}

bool setup_coop_sides(Game& game, const std::vector<std::uint8_t>& sides, std::uint8_t local) {
  std::vector<std::uint8_t> kept;
  for (std::uint8_t s : sides)
    if (s == 0 || (s >= 2 && s <= 4)) kept.push_back(s);
  if (kept.empty()) return false;
  auto listed = [&](std::uint8_t s) { return std::find(kept.begin(), kept.end(), s) != kept.end(); };
  if (!listed(0) || !listed(local)) return false;
  if (kept.size() == 1 && !game.all_allied) return false;
  const auto [w, h] = map_size();
  if (w < 72 || h < 72) return false;

  const auto W = static_cast<std::int32_t>(w), H = static_cast<std::int32_t>(h);
  const TilePos player_core = game.side == SIDE_PLAYER ? game.map.core : TilePos{};
  for (std::uint8_t s : kept) {
    // A side that already has a state (the one current at the start, or one listed
    // twice) keeps it: one state per side.
    if (side_exists(game, s)) continue;
    TilePos start = s == 2 ? TilePos{W - 30, 12} : s == 3 ? TilePos{W - 30, H - 16} : s == 4 ? TilePos{14, H - 16}
                                                                                        : player_core;
    clear_start_area(game.map.t, s, start.x, start.y);
    place_portal(game, s, start.x, start.y);
    add_side(game, s, start.x, start.y);
    swap_in_side(game, s);
    const float x = static_cast<float>(start.x) - 0.5f, y = static_cast<float>(start.y);
    for (float dy : {0.3f, 1.0f, 1.7f, 2.4f}) spawn_unit(game, CreatureKind::Worker, false, x, y + dy, 1);
  }
  game.local_side = local;
  swap_in_side(game, local);
  constexpr std::size_t SUMMON_TOOL = 11;
  if (game.known.size() > SUMMON_TOOL) game.known[SUMMON_TOOL] = true;
  for (MasterState& m : game.masters)
    if (m.known.size() > SUMMON_TOOL) m.known[SUMMON_TOOL] = true;
  game.lockstep = 0;
  game.turn = 0;
  return true;
}

void set_human_sides(Game& game, const std::vector<std::uint8_t>& sides, std::uint8_t mode) {
  if (game.lockstep == LOCKSTEP_LOCAL) return;
  game.mode = mode;
  game.remote_sides.clear();
  for (std::uint8_t s : sides)
    if (s != game.local_side) game.remote_sides.push_back(s);
  for (std::uint8_t d : game.remote_sides) {
    if (side_is_out(game, d)) continue;
    bool has_heart = std::any_of(game.rivals.begin(), game.rivals.end(), [&](const Rival& r) { return r.side == d; });
    if (has_heart) continue;
    std::optional<TilePos> core;
    if (game.side == d) {
      core = game.map.core;
    } else {
      for (const MasterState& m : game.masters)
        if (m.side == d) core = m.core;
    }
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

float portal_interval_factor(const Game& game) {
  float factor = 8.0f / static_cast<float>(free_beds(game) + 2);
  return std::clamp(factor, 0.35f, 3.0f);
}

bool goal_met_any_side(const Game& game, GoalKind kind, std::uint32_t n) {
  if (kind != GoalKind::Springs) return goal_met(game, kind, n);
  if (!side_is_out(game, game.side) && game.springs >= n) return true;
  return std::any_of(game.masters.begin(), game.masters.end(),
                     [&](const MasterState& m) { return !side_is_out(game, m.side) && m.springs >= n; });
}

float credit_gold(Game& game, float amount, std::uint8_t source, std::optional<std::uint64_t> tile) {
  float paid = std::min(amount, treasury_room(game));
  if (!(paid > 0.0f)) return 0.0f;
  game.gold += paid;
  game.incoming.push_back({paid, source, tile});
  stat_add(game, STAT_GOLD, paid);
  return paid;
}

}  // namespace vt
