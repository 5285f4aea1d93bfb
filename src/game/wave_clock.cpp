/*
 * Counts down to each hero wave, warns of it, launches it and mends the gate. wave_step runs the
 * clock: below 30 s it calls warn, which plans the entries if the current side is the target, and
 * at zero it calls launch, which composes and spawns the wave and restarts the timer. The two
 * share game.planned_entries, so the heroes come by the directions that were announced. game.wave
 * counts the waves already launched, hence the coming one is game.wave + 1.
 */
#include "game/wave_clock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/num.h"
#include "game/bosses.h"
#include "game/messages.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/world.h"

namespace vt {

namespace {

using enum CreatureKind;

// When a kind joins the waves: from wave `from` on, and in a campaign mission only
// from mission index `mission` on (0: in every mission).
enum class Needs : std::uint8_t { Nothing, Door, MasterTower };
struct WaveKindRow {
  CreatureKind kind;
  std::uint32_t weight;
  std::uint32_t from;
  std::uint64_t mission;
  Needs needs;
};
constexpr std::array<WaveKindRow, 13> WAVE_KIND_WEIGHTS = {{
    {Knight, 4, 1, 0, Needs::Nothing},
    {Archer, 3, 1, 0, Needs::Nothing},
    {Dwarf, 2, 2, 0, Needs::Nothing},
    {Priest, 2, 3, 0, Needs::Nothing},
    {Fairy, 1, 3, 0, Needs::Nothing},
    {BattleMage, 1, 4, 0, Needs::Nothing},
    {Giant, 1, 6, 0, Needs::Nothing},
    {Thief, 1, 3, 4, Needs::Nothing},
    {Monk, 1, 5, 8, Needs::Nothing},
    {Ranger, 1, 7, 11, Needs::Nothing},
    {Inquisitor, 1, 9, 15, Needs::Nothing},
    {Ram, 1, 4, 0, Needs::Door},
    {Catapult, 1, 6, 0, Needs::MasterTower},
}};

// The budget floor: the 32-bit float nearest to sqrt(5600).
constexpr float MIN_WAVE_BUDGET = 74.833145f;

std::string dec(std::uint64_t n) { return std::to_string(n); }

// launch announces a target side without an entry in game.masters as a rival.
bool is_parked(const Game& game, std::uint8_t side) {
  return std::any_of(game.masters.begin(), game.masters.end(), [&](const MasterState& m) { return m.side == side; });
}

void warn(Game& game) {
  // Set first and cleared when the timer restarts, so each countdown warns once.
  game.warned = true;
  const std::uint8_t target = wave_target(game);
  const std::string n = dec(std::uint64_t{game.wave} + 1);
  if (target != game.side) {
    game.planned_entries.clear();
    post_to_side(game, "msg.wave_warn", "msg.wave_warn_on_master", {n}, target, 15);
    return;
  }
  plan_wave_entries(game);
  auto key = [&](std::size_t i) {
    const TilePos e = game.planned_entries[i];
    return "@" + std::string(DIR_KEYS[compass_sector(game.map.core, e.x, e.y)]);
  };
  if (game.planned_entries.size() >= 2) post_message(game, "msg.wave_warn_two", {n, key(0), key(1)});
  else if (game.planned_entries.size() == 1) post_message(game, "msg.wave_warn_dir", {n, key(0)});
  else post_message(game, "msg.wave_warn", {n});
  play_sound(game, 15);
}

// The leader of a champion wave becomes the named champion of its turn.
void crown_champion(Game& game, std::size_t first_new, std::uint32_t n) {
  for (std::size_t i = first_new; i < game.ents.size(); ++i) {
    Ent& u = game.ents[i];
    if (u.kind != Paladin) continue;
    // The four champions take turns: wave 5 gives 1, wave 20 gives 4, wave 25 gives 1 again. `n`
    // must be a multiple of 5 from 5 up, or the unsigned subtraction could wrap.
    u.boss = static_cast<std::uint8_t>((n / 5 - 1) % 4 + 1);
    u.max_hp *= 2.5f;
    // Follows the raise of max_hp, so the champion starts at full health.
    u.hp = u.max_hp;
    u.ab_cd = 4.0f;
    post_message(game, "msg.boss_comes", {"@boss." + std::string(BOSSES[u.boss - 1].key)});
    return;
  }
}

// The new heroes march through the planned entries of the current side.
void point_at_entries(Game& game, std::size_t first_new, std::size_t count) {
  // Plans only when no entries are left from the warning; planning again could contradict the
  // announced directions.
  if (game.planned_entries.empty()) plan_wave_entries(game);
  if (game.planned_entries.empty()) return;
  // Two entries are used only by six heroes or more, who then alternate between them; a smaller
  // group all takes the first.
  const bool split = game.planned_entries.size() >= 2 && count >= 6;
  for (std::size_t i = first_new, k = 0; i < game.ents.size(); ++i, ++k)
    game.ents[i].waypoint = game.planned_entries[split ? k % 2 : 0];
  // Drops the unused entry before the history is written, so that it records only entries really
  // used.
  if (!split) game.planned_entries.resize(1);
  game.entry_history.insert(game.entry_history.end(), game.planned_entries.begin(), game.planned_entries.end());
  // Keeps the last four: four old entries and two new ones make six, and the oldest two go.
  if (game.entry_history.size() >= 5)
    game.entry_history.erase(game.entry_history.begin(), game.entry_history.end() - 4);
}

// A world at its unit cap has no room for heroes: the wave does not come, nobody is
// told it came and it is not counted (a Survive goal counts the waves fought), and the
// clock starts again for the same wave.
void stay_away(Game& game) {
  const float r2 = rand_float(game.rng);
  game.wave_timer = 180.0f + 40.0f * r2;
  game.warned = false;
}

void launch(Game& game) {
  if (world_full(game)) return stay_away(game);
  const std::uint32_t n = game.wave + 1;
  const float r1 = rand_float(game.rng);
  const std::uint8_t target = wave_target(game);
  const float strength = side_strength(game, target);
  const std::vector<KindWeight> weights = wave_kind_weights(game, n);
  const float growth = std::min(0.05f * static_cast<float>(game.wave) + 0.6f, 1.0f);
  // With strength 1000, four waves behind and r1 at 0.5, growth is 0.8 and the random factor 1.0,
  // so the budget is 800. Growth reaches its full 1.0 after eight waves.
  const float budget = std::max(strength * growth * (0.88f + 0.24f * r1), MIN_WAVE_BUDGET);
  const bool champion = n % 5 == 0;
  const WaveList list = compose_wave(game, budget, game.wave / 3 + 1, weights,
                                     champion ? std::optional(Paladin) : std::nullopt, 2);
  // New units are appended, so everything from this index on belongs to this wave.
  const std::size_t first_new = game.ents.size();
  if (!list.empty()) {
    game.last_wave_value = wave_strength(list);
    spawn_wave(game, list, false);
  } else {
    game.last_wave_value = 0.0f;
    gate_burst(game);
  }
  if (champion) crown_champion(game, first_new, n);

  // A world near its cap takes only the first heroes of the list: the count says who came.
  std::vector<std::string> args = {dec(n), dec(game.ents.size() - first_new)};
  if (target != game.side) {
    for (std::size_t i = first_new; i < game.ents.size(); ++i) {
      game.ents[i].target = target;
      game.ents[i].waypoint.reset();
    }
    game.planned_entries.clear();
    if (is_parked(game, target)) {
      post_to_side(game, "msg.wave", "msg.wave_on_master", std::move(args), target, 16);
    } else {
      play_sound(game, 16);
      post_message(game, target == 2 ? "msg.wave_on_rival1" : "msg.wave_on_rival2", std::move(args));
    }
  } else {
    point_at_entries(game, first_new, game.ents.size() - first_new);
    post_to_side(game, champion ? "msg.wave_boss" : "msg.wave", "msg.wave_on_master", std::move(args), game.side,
                 16);
  }

  // Raised only here, because the growth and the composition above read the count before this
  // wave.
  game.wave += 1;
  const float r2 = rand_float(game.rng);
  game.wave_timer = 180.0f + 40.0f * r2;
  game.warned = false;
}

}  // namespace

std::uint32_t compass_sector(TilePos core, std::int32_t x, std::int32_t y) {
  const float a = std::atan2(static_cast<float>(y - core.y - 1), static_cast<float>(x - core.x - 1));
  // Adding 360 keeps the angle positive, and 22.5 centres each sector on its direction: due south
  // is 90 degrees, becomes 472.5, wraps to 112.5 and gives sector 2, "dir.s".
  const float d = a * 57.29578f + 360.0f + 22.5f;
  return sat_cast<std::uint32_t>(std::floor(std::fmod(d, 360.0f) / 45.0f)) & 7u;
}

std::vector<KindWeight> wave_kind_weights(const Game& game, std::uint32_t n) {
  const bool door = std::any_of(game.traps.begin(), game.traps.end(), [](const Trap& t) { return is_door_kind(t.kind); });
  const bool master_tower = std::any_of(game.towers.begin(), game.towers.end(), [](const Tower& t) { return !t.hero; });
  std::vector<KindWeight> out;
  for (const WaveKindRow& row : WAVE_KIND_WEIGHTS) {
    if (n < row.from) continue;
    // The mission threshold binds only inside a mission; without one, a Thief may come from wave 3
    // on.
    if (row.mission > 0 && game.mission && game.mission->index < row.mission) continue;
    if (row.needs == Needs::Door && !door) continue;
    if (row.needs == Needs::MasterTower && !master_tower) continue;
    out.push_back({row.kind, row.weight});
  }
  return out;
}

bool gate_active(const Game& game) { return game.mission ? game.mission->heart : game.gate_on; }

bool waves_enabled(const Game& game) {
  if (!game.mission) return game.gate_on;
  // With a limit of 3 the last launch happens at count 2, which raises it to 3 and stops the
  // clock.
  return game.mission->waves && (game.mission->wave_limit == 0 || game.wave < game.mission->wave_limit);
}

void wave_step(Game& game) {
  game.wave_timer -= TICK;
  if (game.wave_timer < 30.0f && !game.warned) warn(game);
  // After a launch the entries stay until no living unit has a waypoint. The 30 s bound keeps this
  // from wiping the entries warn has just planned.
  if (!game.planned_entries.empty() && game.wave_timer > 30.0f &&
      std::none_of(game.ents.begin(), game.ents.end(), [](const Ent& u) { return u.alive && u.waypoint; }))
    game.planned_entries.clear();
  if (game.wave_timer > 0.0f) return;
  launch(game);
}

void gate_step(Game& game) {
  // The cap keeps the last step from passing 3000.
  if (game.time - game.gate_hit_t > 10.0f && gate_active(game)) game.gate_hp = std::min(game.gate_hp + 0.16f, 3000.0f);
}

}  // namespace vt
