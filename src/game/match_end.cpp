/*
 * Decides whether the match is over and puts out masters whose core has fallen. match_end_tests
 * picks the local or the co-op rules by the lockstep mode. The co-op rules take the standing sides
 * from out_sides, which masters_out fills, so masters_out must run first for a core lost in this
 * tick to count. The current side's values live in game itself and those of other masters in
 * game.masters, so a fallen side is swapped in before it is shattered.
 */
#include "game/match_end.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "game/messages.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/world.h"

namespace vt {

namespace {

constexpr std::uint8_t SOUND_WON = 25, SOUND_LOST = 26, SOUND_MASTER_OUT = 17;

// The state changes whichever side is current, but the message and the sound are dropped unless
// that is the local side.
void end_match(Game& game, std::uint8_t state, const std::string& key, std::uint8_t sound) {
  game.state = state;
  post_message(game, key);
  play_sound(game, sound);
}

bool listed(const std::vector<std::uint8_t>& list, std::uint8_t side) {
  return std::find(list.begin(), list.end(), side) != list.end();
}

// A side that is neither current nor among the masters yields 0, which masters_out takes as
// fallen.
float core_hp_of(const Game& game, std::uint8_t side) {
  if (side == game.side) return game.core_hp;
  for (const MasterState& m : game.masters)
    if (m.side == side) return m.core_hp;
  return 0.0f;
}

// The current side loses its core: what it held is set down below it, three to a row.
void shatter_current_side(Game& game) {
  game.core_hp = 0.0f;
  game.flag.reset();
  const std::vector<std::uint32_t> hand = std::exchange(game.hand, {});
  for (std::size_t k = 0; k < hand.size(); ++k) {
    for (Ent& u : game.ents) {
      // Only units still marked as held are set down; an id in the hand without that mark is
      // passed over.
      if (u.id != hand[k] || !u.held) continue;
      u.held = false;
      // Only x varies, with k % 3: for a core at x 20, k = 1 and k = 4 both ask for x 21.5.
      place_unit(u, game.map, static_cast<float>(game.map.core.x) + 0.9f + 0.6f * static_cast<float>(k % 3),
                 static_cast<float>(game.map.core.y) + 3.5f);
      u.spawn_pos = {u.x, u.y};
      u.job = Job{};
      u.path.clear();
    }
  }
  // Tile owners are numbered one above the side, so side 2 owns tiles marked 3; a side above 4
  // maps to 0.
  const auto team = static_cast<Side>(game.side <= 4 ? game.side + 1 : 0);
  for (Tile& t : game.map.t)
    if (t.k == TileKind::Core && t.o == team) t.k = TileKind::Floor;
}

bool goals_hold(const Game& game, bool any_side) {
  const std::vector<Goal>& goals = game.mission->goals;
  // all_of is true for an empty list, so without this test a mission with no goals would be won at
  // once.
  if (goals.empty()) return false;
  return std::all_of(goals.begin(), goals.end(), [&](const Goal& g) {
    return any_side ? goal_met_any_side(game, g.kind, g.arg) : goal_met(game, g.kind, g.arg);
  });
}

// A limit of zero or less means no limit, and a time exactly at the limit is still in play.
bool time_is_up(const Game& game) {
  return game.mission->time_limit > 0.0f && game.time > game.mission->time_limit;
}

// The order settles ties: a core lost in the tick that meets the last goal is a defeat, and so is
// time running out.
void local_play_tests(Game& game) {
  if (game.core_hp <= 0.0f) {
    game.core_hp = 0.0f;
    end_match(game, STATE_LOST, "msg.defeat", SOUND_LOST);
    return;
  }
  if (!game.mission) {
    if (std::any_of(game.rivals.begin(), game.rivals.end(), [](const Rival& r) { return r.alive; })) return;
    if (game.gate_on && game.gate_hp > 0.0f) return;
    game.gate_hp = std::max(game.gate_hp, 0.0f);
    end_match(game, STATE_WON, "msg.victory", SOUND_WON);
    return;
  }
  if (time_is_up(game)) {
    end_match(game, STATE_LOST, "msg.time_up", SOUND_LOST);
    return;
  }
  if (goals_hold(game, false)) end_match(game, STATE_WON, "msg.mission_won", SOUND_WON);
}

void coop_tests(Game& game) {
  if (game.state != STATE_PLAYING) return;
  std::vector<std::uint8_t> standing;
  for (std::uint8_t s : all_sides(game))
    if (!listed(game.out_sides, s)) standing.push_back(s);

  if (game.mission) {
    if (standing.empty()) {
      end_match(game, STATE_LOST, "msg.defeat", SOUND_LOST);
    } else if (time_is_up(game)) {
      end_match(game, STATE_LOST, "msg.time_up", SOUND_LOST);
    } else if (goals_hold(game, true)) {
      end_match(game, STATE_WON, "msg.mission_won", SOUND_WON);
    }
    return;
  }

  // `teams` holds everyone who took part, dead rivals included; `living` holds those still in
  // play. With masters on team 1 and one dead rival on team 2, two teams shrink to one and the
  // match is decided. With a single team from the start, the living count would end the match in
  // its first tick.
  std::set<int> teams, living;
  for (std::uint8_t s : all_sides(game)) teams.insert(team_code(game, s));
  for (std::uint8_t s : standing) living.insert(team_code(game, s));
  for (const Rival& r : game.rivals) {
    teams.insert(team_code(game, r.side));
    if (r.alive) living.insert(team_code(game, r.side));
  }
  if (standing.empty()) {
    end_match(game, STATE_LOST, "msg.defeat", SOUND_LOST);
    return;
  }
  // Everybody on one team plays against the heroes: only the gate decides.
  const bool decided = teams.size() <= 1 ? game.gate_on && game.gate_hp <= 0.0f : living.size() <= 1;
  if (!decided) return;
  // A master who is out still wins if another side of the same team stands.
  if (living.contains(team_code(game, game.local_side))) {
    end_match(game, STATE_WON, "msg.match_won", SOUND_WON);
  } else {
    end_match(game, STATE_LOST, "msg.match_lost", SOUND_LOST);
  }
}

}  // namespace

void masters_out(Game& game) {
  for (std::uint8_t s : all_sides(game)) {
    if (listed(game.out_sides, s) || core_hp_of(game, s) > 0.0f) continue;
    // Listing the side makes its fall happen once, since later ticks skip it.
    game.out_sides.push_back(s);
    const std::uint8_t previous = game.side;
    swap_in_side(game, s);
    shatter_current_side(game);
    swap_in_side(game, previous);
    if (s == game.local_side) {
      post_local_message(game, "msg.master_out_you", {}, SOUND_LOST);
    } else {
      post_local_message(game, "msg.master_out", {"@net.side" + std::to_string(s)}, SOUND_MASTER_OUT);
    }
  }
}

void match_end_tests(Game& game) {
  if (game.lockstep == LOCKSTEP_LOCAL) {
    local_play_tests(game);
  } else {
    coop_tests(game);
  }
}

}  // namespace vt
