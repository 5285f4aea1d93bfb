/*
 * Carries out what a master does directly: picking up, dropping and slapping units, sending gold
 * and learning talents. game.hand is a stack of unit ids; a unit in it stays in game.ents with
 * `held` set, which hides it from living_unit until drop_unit puts it down. Each action works for
 * the side swapped in, and send_gold swaps in the receiver for a moment to pay it. parse_hand_verb
 * only turns script words into actions and runs none of them.
 */
#include "game/hand.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/num.h"
#include "economy/traders.h"
#include "game/death.h"
#include "game/leaving.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/sides.h"
#include "game/simrun.h"
#include "game/stats.h"
#include "game/world.h"
#include "script/mscript.h"

namespace vt {

namespace {

// Shortest gap between two punches, in the units of game.time.
constexpr float PUNCH_PAUSE = 0.5f;
// Indexed by branch number, so the order must match the names in branch_of.
constexpr const char* TALENT_KEYS[] = {"talent.builder", "talent.warlord", "talent.warlock", "talent.merchant"};


void hint_refusal(Game& game, std::size_t slot, const char* key) {
  post_hint(game, slot, key);
  play_sound(game, REFUSAL_SOUND);
}

void message_refusal(Game& game, const char* key, std::vector<std::string> args = {}) {
  post_message(game, key, std::move(args));
  play_sound(game, REFUSAL_SOUND);
}

// Held units are passed over, so one already in the hand can be neither picked up again nor
// slapped. The result is an index, good only while the unit list stays as it is.
std::optional<std::size_t> living_unit(const Game& game, std::uint32_t id) {
  for (std::size_t i = 0; i < game.ents.size(); ++i)
    if (game.ents[i].id == id && game.ents[i].alive && !game.ents[i].held) return i;
  return std::nullopt;
}

// Finds held and dead units as well, which drop_unit needs because everything in the hand is held.
std::optional<std::size_t> unit_index(const Game& game, std::uint32_t id) {
  for (std::size_t i = 0; i < game.ents.size(); ++i)
    if (game.ents[i].id == id) return i;
  return std::nullopt;
}

bool cell_kind(TileKind k) { return k == TileKind::Torture || k == TileKind::Prison; }

bool master_enemy_side(std::uint8_t side) { return side >= 2 && side <= 4; }

// Frees what a unit held on the map before the hand takes it.
void release_from_map(Game& game, const Ent& u) {
  // Tiles store a unit as its id plus one, which leaves 0 to mean nobody: unit 41 is looked for as
  // 42.
  const std::uint32_t mark = u.id + 1;
  const bool in_cell = u.hero && u.captive == 3;
  for (Tile& t : game.map.t) {
    if (t.r == mark) t.r = 0;
    if (in_cell && t.b == mark && cell_kind(t.k)) t.b = 0;
  }
  // Whoever the unit was carrying becomes a loose captive again (state 1), or it would stay tied
  // to a carrier that is now in the hand.
  for (Ent& p : game.ents) {
    if (p.carrier == u.id && p.captive != 0) {
      p.captive = 1;
      p.carrier = 0;
    }
  }
}

void sacrifice(Game& game, std::size_t i, float x, float y) {
  Ent& u = game.ents[i];
  // Copied out because spawn_unit below adds to game.ents, after which `u` may no longer refer to
  // this unit.
  const CreatureKind kind = u.kind;
  const std::uint32_t level = u.level;
  const std::uint32_t mark = u.id + 1;
  u.held = false;
  place_unit(u, game.map, x, y);
  for (Tile& t : game.map.t) {
    if (t.r == mark) t.r = 0;
    if (t.b == mark) t.b = 0;
  }
  u.alive = false;  // gone to the altar: no death of the ordinary kind
  spawn_particles(game, 2, x, y, 0.5f, 20, 1.6f, 2.0f, 0.9f, 0xff3030ffu, 0.04f);
  add_glow(game, 8, x, y, 0.3f, 0.5f, 0xff4040ffu, 1.2f);
  sound_at(game, 10, x, y);

  const std::optional<CreatureKind> previous = game.altar_last;
  // Forgotten before the search, so a pair that yields a gift does not count towards the next
  // offering. Without a gift, the kind offered now is remembered further down and may pair with
  // the next one, in either order.
  game.altar_last.reset();
  if (previous) {
    for (const AltarCombo& c : ALTAR_COMBOS) {
      if (!((c.first == *previous && c.second == kind) || (c.second == *previous && c.first == kind))) continue;
      // Leaving the loop here leads to the blessing below, so the offering still earns happiness
      // and mana.
      if (spawn_unit(game, c.result, false, x, y, c.level) == 0) break;  // a full world gives no gift
      game.ents.back().happy = 1.0f;
      spawn_particles(game, 0, x, y, 0.5f, 18, 1.6f, 3.0f, 1.4f, 0xff4040ffu, 0.04f);
      add_effect(game, 7, x, y, x, y, 1.0f, 0xff4040ffu);
      post_message(game, "msg.altar_gift", {key_arg(unit_kind_info(c.result).name_key)});
      return;
    }
  }
  game.altar_last = kind;
  for (Ent& c : game.ents)
    if (c.alive && is_own_creature(c)) c.happy = std::min(c.happy + 0.2f, 1.0f);
  // With 2 springs the cap is 700, so a level 4 offering, worth 60 mana, lifts 680 only to 700.
  const float cap = 400.0f + 150.0f * static_cast<float>(game.springs);
  game.mana = std::min(game.mana + 15.0f * static_cast<float>(level), cap);
  post_message(game, "msg.altar_blessing", {key_arg(unit_kind_info(kind).name_key)});
}

// A hero or a rival master's creature on the current side's ground is punched away.
void punch(Game& game, std::size_t i) {
  Ent& u = game.ents[i];
  if (u.captive != 0) return;
  if (!team_owns_tile(game, u.x, u.y)) return hint_refusal(game, 19, "hint.punch_where");
  // A punch within the pause is dropped without hint or sound. The ground test comes earlier, so a
  // punch in the wrong place is answered even then.
  if (game.punch_ready > game.time) return;
  game.punch_ready = game.time + PUNCH_PAUSE;
  u.stun = 1.0f;
  // Kept from before the push, so the first effect shows where the unit was struck and the second
  // where it ended up.
  const float ox = u.x, oy = u.y;
  push_unit(game, i, -0.8f * u.face, 0.0f);
  add_effect(game, 2, ox, oy, ox, oy, 0.3f, 0xff40e0ffu);
  // The push may have killed the unit, so it is looked up again and only a survivor takes the
  // slap's damage.
  const Ent& after = game.ents[i];
  if (after.alive) {
    add_effect(game, 7, after.x, after.y, after.x, after.y, 0.5f, 0xff40e0ffu);
    sound_at(game, 35, after.x, after.y);
    slap_damage(game, i);
  } else {
    sound_at(game, 35, after.x, after.y);
  }
}

// An own (or neutral) creature is slapped into working harder.
void slap_own(Game& game, std::size_t i) {
  Ent& u = game.ents[i];
  u.boost = 15.0f;
  // Costs a twentieth of full health but leaves at least 1, so a slap alone does not kill: with
  // 200 at most, 50 becomes 40 and 6 becomes 1.
  u.hp = std::max<float>(u.hp - 0.05f * u.max_hp, 1.0f);
  u.happy -= 0.04f;
  u.flash = 0.15f;
  if (u.job.kind == JobKind::Sleep) u.job = Job::none();
  spawn_particles(game, 2, u.x, u.y, 0.5f, 5, 1.5f, 1.2f, 0.5f, 0xffffffffu, 0.03f);
  const float x = u.x, y = u.y;
  add_effect(game, 2, x, y, x, y, 0.3f, 0xffffffffu);
  sound_at(game, 34, x, y);
  queue_script_event(game, {ScriptEventKind::Slap, {}});
  stat_add(game, STAT_SLAPS, 1.0f);
}

}  // namespace

std::optional<std::size_t> tile_under_point(float x, float y) {
  // Tested before the cast, as -0.3 would otherwise be cut to 0 and count as the first column or
  // row.
  if (!(x >= 0.0f) || !(y >= 0.0f)) return std::nullopt;  // also NaN
  const std::int32_t tx = sat_cast<std::int32_t>(x), ty = sat_cast<std::int32_t>(y);
  if (!in_map(tx, ty)) return std::nullopt;
  return tile_index(tx, ty);
}

bool team_owns_tile(const Game& game, float x, float y) {
  const std::optional<std::size_t> t = tile_under_point(x, y);
  return t && *t < game.map.t.size() && static_cast<std::uint8_t>(game.map.t[*t].o) == game.team;
}

void pick_up_unit(Game& game, std::uint32_t id) {
  const std::optional<std::size_t> found = living_unit(game, id);
  // Comes before the unit is known to exist, so a full hand gives its hint for any id. It also
  // stops a purchase from the trader.
  if (game.hand.size() >= HAND_CAPACITY) {
    post_hint(game, 8, "hint.hand_full");
    return;
  }
  if (!found) return;
  // Reaching for the trader means buying. This must stand before the side test, which could turn
  // the trader away.
  if (game.trading.here && game.trading.here->unit == id) {
    buy_from_trader(game);
    return;
  }
  Ent& u = game.ents[*found];
  // The hand takes only the current side's own units; another master's creatures
  // (whatever their side number) stay where they are.
  if (!u.hero && u.side != game.side) return;
  if (u.hero) {
    // A hero can be taken only as a loose captive (1) or from a cell (3), and only on the current
    // side's ground.
    if (u.captive != 1 && u.captive != 3) return;
    if (!team_owns_tile(game, u.x, u.y)) return hint_refusal(game, 18, "hint.pickup_prisoner_where");
  }
  release_from_map(game, u);
  Ent& held = game.ents[*found];
  held.held = true;
  held.carrier = 0;
  held.job = Job::none();
  held.path.clear();
  game.hand.push_back(id);
  play_sound(game, 21);
}

// Puts down the unit picked up last. The tile is checked before the id leaves the stack, so after
// a refused drop the unit is still in the hand.
void drop_unit(Game& game, float x, float y) {
  if (game.hand.empty()) return;
  const std::optional<std::size_t> t = tile_under_point(x, y);
  if (!t) return;
  {
    const Tile& tile = game.map.t[*t];
    if (!is_walkable_tile(tile) || static_cast<std::uint8_t>(tile.o) != game.team)
      return hint_refusal(game, 9, "hint.drop_where");
  }
  const std::uint32_t id = game.hand.back();
  game.hand.pop_back();
  const std::optional<std::size_t> found = unit_index(game, id);
  // An id whose unit has left the list is simply gone from the hand.
  if (!found) return;
  if (game.map.t[*t].k == TileKind::Altar && !game.ents[*found].hero) return sacrifice(game, *found, x, y);

  Ent& u = game.ents[*found];
  u.held = false;
  place_unit(u, game.map, x, y);
  u.job = Job::none();
  u.think = 0.0f;
  u.path.clear();
  if (u.hero) {
    u.carrier = 0;
    u.torture_t = 0.0f;
    Tile& tile = game.map.t[*t];
    // A free cell jails the hero, heals it fully and sets it on the tile's centre: a drop at
    // (12.8, 7.1) ends at (12.5, 7.5). In a taken cell or elsewhere it is a loose captive.
    if (cell_kind(tile.k) && tile.b == 0) {
      const auto [tx, ty] = tile_xy(*t);
      u.captive = 3;
      u.hp = u.max_hp;
      place_unit(u, game.map, static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f);
      mark_bed(game, *t, u.id + 1);
      sound_at(game, 32, x, y);
    } else {
      u.captive = 1;
    }
  }
  spawn_particles(game, 1, x, y, 0.2f, 4, 0.3f, 0.5f, 1.2f, 0xff5a5050u, 0.15f);
  add_effect(game, 3, x, y, x, y, 0.6f, 0xff707090u);
  sound_at(game, 22, x, y);
}

void slap_unit(Game& game, std::uint32_t id) {
  const std::optional<std::size_t> found = living_unit(game, id);
  if (!found) return;
  const Ent& u = game.ents[*found];
  if (u.hero || master_enemy_side(u.side)) return punch(game, *found);
  if (u.side == SIDE_WILD) return;
  slap_own(game, *found);
}

void send_gold(Game& game, std::uint8_t to, std::uint32_t amount) {
  const std::uint8_t from = game.side;
  const bool parked = std::any_of(game.masters.begin(), game.masters.end(), [&](const MasterState& m) { return m.side == to; });
  if (to == from || !parked || !are_allies(game, from, to) || side_is_out(game, from) || side_is_out(game, to)) return;
  // Whole coins only, and no more than the sender has: asked for 500 with 320.7 in store, it
  // offers 320.
  const float sent = std::min(std::floor(game.gold), static_cast<float>(amount));
  if (sent < 1.0f) return message_refusal(game, "msg.gold_none");

  swap_in_side(game, to);
  // The receiver is paid first because its store decides how much fits. If 150 of 320 are taken,
  // the sender pays 150; if less than one coin fits, it pays nothing.
  const float received = std::floor(add_gold(game, sent));
  if (received >= 1.0f) {
    post_message(game, "msg.gold_received", {number_arg(received), "@net.side" + std::to_string(from)});
    play_sound(game, 23);
  }
  // game.gold belongs to whichever side is swapped in, so the sender must be back before its gold
  // is reduced.
  swap_in_side(game, from);

  const std::string receiver = "@net.side" + std::to_string(to);
  if (received < 1.0f) return message_refusal(game, "msg.gold_full", {receiver});
  game.gold -= received;
  post_message(game, "msg.gold_sent", {number_arg(received), receiver});
  play_sound(game, 4);
}

void learn_talent(Game& game, std::uint8_t branch) {
  // The range test must stay first, as it guards the array read after it.
  if (branch >= TALENT_BRANCHES || game.talents.lv[branch] >= MAX_TALENT_LEVEL ||
      talent_points_free(game.talents) <= 0) {
    play_sound(game, REFUSAL_SOUND);
    return;
  }
  game.talents.lv[branch] += 1;
  post_message(game, "msg.talent_learned", {key_arg(TALENT_KEYS[branch]), std::to_string(game.talents.lv[branch])});
  play_sound(game, 20);
}

namespace {

// Accepts the exact name, capital included, or the number: "Warlock" and "2" both give 2.
std::optional<std::uint8_t> branch_of(const std::string& s) {
  constexpr std::string_view names[] = {"Builder", "Warlord", "Warlock", "Merchant"};
  for (std::size_t i = 0; i < std::size(names); ++i)
    if (s == names[i]) return static_cast<std::uint8_t>(i);
  std::int32_t n = 0;
  if (sim_int(s, n) && n >= 0 && n < TALENT_BRANCHES) return static_cast<std::uint8_t>(n);
  return std::nullopt;
}

}  // namespace

// Script verbs of the hand and the master: "pickup ID", "drop X Y", "slap ID",
// "talent BRANCH" (a name or 0..3) and "sendgold SIDE N".
std::expected<void, std::string> parse_hand_verb(std::span<const std::string> w, ScriptLine& line) {
  // The verb is the second word, so the caller must pass at least two.
  const std::string& verb = w[1];
  std::int32_t n = 0, m = 0;
  float x = 0.0f, y = 0.0f;
  if ((verb == "pickup" || verb == "slap") && w.size() == 3 && sim_int(w[2], n) && n > 0) {
    const auto id = static_cast<std::uint32_t>(n);
    if (verb == "pickup") line.act = act::Pickup{id};
    else line.act = act::Slap{id};
  } else if (verb == "drop" && w.size() == 4 && sim_float(w[2], x) && sim_float(w[3], y)) {
    line.act = act::Drop{x, y};
  } else if (verb == "talent" && w.size() == 3 && branch_of(w[2])) {
    line.act = act::Talent{*branch_of(w[2])};
  } else if (verb == "sendgold" && w.size() == 4 && sim_int(w[2], n) && sim_int(w[3], m) && n >= 0 && n < 256 &&
             m >= 0) {
    // The limit of 255 above matters here: without it side 258 would be cut to 2 and the gold sent
    // to another side.
    line.act = act::SendGold{static_cast<std::uint8_t>(n), static_cast<std::uint32_t>(m)};
  } else {
    return std::unexpected("bad arguments");
  }
  return {};
}

}  // namespace vt
