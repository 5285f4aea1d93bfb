/*
 * Casts spells at a map point for the side now swapped in. cast_spell checks the kind and the
 * mana, queues the script event and hands over to spell_effect, which runs one function per kind
 * and gives back either nothing or a Refusal. Mana is taken and the cast counted only after an
 * effect that acted. Effects pick targets through own_unit and foe_unit and write straight into
 * the units' timers and hit points.
 */
#include "economy/spells.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/num.h"
#include "economy/bridges.h"
#include "game/death.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/rules.h"
#include "game/simrun.h"
#include "game/sides.h"
#include "game/stats.h"
#include "game/world.h"
#include "script/mscript.h"

namespace vt {

namespace {

using enum SpellKind;

// A name's position is the number of its kind, for fmt_spell_kind and parse_cast_verb alike, so
// the order must follow the enum. Script events carry these same spellings.
constexpr std::string_view SPELL_NAMES[] = {"Eye", "CaveIn", "Haste", "Stoneskin", "GoldRain",
                                            "Invisible", "Plague", "Quake", "Freeze"};

// A refusal: the hint slot and key.
struct Refusal {
  std::size_t slot;
  const char* key;
};
constexpr Refusal REFUSE_OWN{28, "hint.spell_own"};
constexpr Refusal REFUSE_FOE{30, "hint.spell_foe"};
constexpr Refusal REFUSE_CAVEIN{27, "hint.cavein_where"};
constexpr Refusal REFUSE_TREASURY{29, "hint.treasury_full"};

float d2(const Ent& u, float x, float y) { return (u.x - x) * (u.x - x) + (u.y - y) * (u.y - y); }

// The caster's own units: any kind, Workers included.
bool own_unit(const Game& game, const Ent& u) {
  return u.alive && !u.held && !u.hero && u.side == game.side && !u.chained;
}

// The caster's foes: heroes other than Monks, and units of sides not allied with it.
bool foe_unit(const Game& game, const Ent& u) {
  if (!u.alive || u.held || u.captive != 0 || u.chained) return false;
  // For a hero the kind alone decides; its side is not looked at.
  if (u.hero) return u.kind != CreatureKind::Monk;
  return !are_allies(game, game.side, u.side);
}

// Returns indices into ents in rising order, with the radius itself left out. For r 1.6 the limit
// is 2.56: a unit off by (1.2, 1.0) gives 2.44 and is in, one off by (1.2, 1.1) gives 2.65 and is
// not.
std::vector<std::size_t> units_within(const Game& game, float x, float y, float r, bool (*test)(const Game&, const Ent&)) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < game.ents.size(); ++i)
    if (test(game, game.ents[i]) && d2(game.ents[i], x, y) < r * r) found.push_back(i);
  return found;
}

// Foes lose hit points (spell damage is not halved by Stoneskin), flash, and die at 0.
void strike_foes(Game& game, const std::vector<std::size_t>& foes, float damage) {
  for (std::size_t i : foes) {
    Ent& u = game.ents[i];
    u.hp -= damage;
    u.flash = 0.15f;
    if (u.hp <= 0.0f) kill_unit(game, i);
  }
}

bool eye(Game& game, float x, float y) {
  // Makes room before the push, so the list ends at REVEAL_MAX at most. With 64 entries one goes
  // from the front, the oldest; a list of 70 would lose 7.
  if (game.reveals.size() >= REVEAL_MAX)
    game.reveals.erase(game.reveals.begin(), game.reveals.begin() + static_cast<std::ptrdiff_t>(game.reveals.size() - REVEAL_MAX + 1));
  game.reveals.push_back({x, y, 20.0f});
  add_glow(game, 9, x, y, 0.1f, 0.8f, 0xffff78c8u, 8.0f);
  spell_particles(game, x, y, 20, 0xffffa0dcu);
  return true;
}

void bury_units_on(Game& game, std::int32_t tx, std::int32_t ty) {
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    Ent& u = game.ents[i];
    if (!u.alive || u.held || sat_cast<std::int32_t>(u.x) != tx || sat_cast<std::int32_t>(u.y) != ty) continue;
    u.hp -= 60.0f;
    u.flash = 0.2f;
    for (const Dir& d : DIRS8) {
      // Two tiles out rather than one: from the middle of the 3 x 3 block the next tiles are
      // falling in too. The first walkable spot in DIRS8 order wins, and with none the unit stays
      // where it is.
      const std::int32_t nx = tx + 2 * d.dx, ny = ty + 2 * d.dy;
      if (!is_walkable(game.map.t, nx, ny)) continue;
      place_unit(u, game.map, static_cast<float>(nx) + 0.5f, static_cast<float>(ny) + 0.5f);
      u.path.clear();
      break;
    }
    // Checked after the move, so a unit that dies does so at its new place.
    if (u.hp <= 0.0f) kill_unit(game, i);
  }
}

bool cave_in(Game& game, float x, float y) {
  const std::int32_t cx = sat_cast<std::int32_t>(x), cy = sat_cast<std::int32_t>(y);
  const auto [w, h] = map_size();
  // The last column that may fall in, 77 on a map 80 wide. Signed 64-bit values let the limit drop
  // below zero on a tiny map, where no tile then qualifies.
  const auto max_x = static_cast<std::int64_t>(w) - 3, max_y = static_cast<std::int64_t>(h) - 3;
  bool changed = false;
  for (std::int32_t ty = cy - 1; ty <= cy + 1; ++ty) {
    for (std::int32_t tx = cx - 1; tx <= cx + 1; ++tx) {
      // The map's outer two rings never cave in.
      if (tx < 2 || ty < 2 || tx > max_x || ty > max_y) continue;
      Tile& t = game.map.t[tile_index(tx, ty)];
      if (t.k != TileKind::Floor) continue;
      t.k = TileKind::Earth;
      t.h = 6.0f;
      t.o = Side::None;
      t.m = false;
      t.mb = 0;
      t.rf = false;
      changed = true;
      spawn_particles(game, 3, static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f, 0.6f, 4, 1.4f, 2.0f,
                      1.0f, 0xff38506eu, 0.06f);
      bury_units_on(game, tx, ty);
    }
  }
  if (!changed) return false;
  recount_rooms(game);
  spawn_particles(game, 1, x, y, 0.3f, 4, 0.3f, 0.5f, 1.6f, 0xff5a5050u, 0.2f);
  add_effect(game, 3, x, y, x, y, 1.0f, 0xff506070u);
  sound_at(game, 2, x, y);
  return true;
}

// Sets the timer the caller names, Haste's or Stoneskin's, to 30 on the own units in reach. It is
// set and not added to, so a second cast refreshes but does not stack.
bool boost_own(Game& game, float x, float y, float Ent::*timer, std::uint32_t colour) {
  const std::vector<std::size_t> own = units_within(game, x, y, 1.6f, own_unit);
  for (std::size_t i : own) game.ents[i].*timer = 30.0f;
  if (own.empty()) return false;
  spell_particles(game, x, y, 16, colour);
  return true;
}

bool gold_rain(Game& game, float x, float y) {
  // A result above 0 counts as success; anything else is refused as a full treasury and costs no
  // mana.
  if (!(credit_gold(game, 250.0f, 0, std::nullopt) > 0.0f)) return false;
  spawn_particles(game, 5, x, y, 1.5f, 24, 1.2f, 0.5f, 1.4f, 0xff3cd2ffu, 0.06f);
  sound_at(game, 23, x, y);
  return true;
}

bool invisible(Game& game, float x, float y) {
  std::optional<std::size_t> best;
  // Starts as the squared reach, so one comparison both bounds the search and finds the nearest
  // unit. The strict test leaves a tie with the unit earlier in ents.
  float best_d2 = 1.6f * 1.6f;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    // own_unit lets Workers through, and this spell does not spend itself on them.
    if (!own_unit(game, u) || u.kind == CreatureKind::Worker) continue;
    const float d = d2(u, x, y);
    if (d < best_d2) best = i, best_d2 = d;
  }
  if (!best) return false;
  Ent& u = game.ents[*best];
  u.invis = 25.0f;
  spell_particles(game, u.x, u.y, 14, 0xffffdcc8u);
  return true;
}

bool plague(Game& game, float x, float y) {
  const std::vector<std::size_t> foes = units_within(game, x, y, 2.0f, foe_unit);
  for (std::size_t i : foes) game.ents[i].plague = 12.0f;
  if (foes.empty()) return false;
  spell_particles(game, x, y, 20, 0xff3cdc8cu);
  return true;
}

bool quake(Game& game, float x, float y) {
  const std::vector<std::size_t> foes = units_within(game, x, y, 3.0f, foe_unit);
  // The longer stun wins: 3.5 left stays 3.5, while 0.5 becomes 2.
  for (std::size_t i : foes) game.ents[i].stun = std::max(game.ents[i].stun, 2.0f);
  strike_foes(game, foes, 40.0f);
  for (float life : {0.5f, 0.7f, 0.9f}) add_glow(game, 9, x, y, 0.05f, life, 0xff82aac8u, 3.0f);
  spawn_particles(game, 1, x, y, 0.2f, 30, 2.0f, 1.0f, 1.2f, 0xff5a5050u, 0.15f);
  sound_at(game, 30, x, y);
  return true;
}

bool freeze(Game& game, float x, float y) {
  cool_lava(game, x, y, 40.0f);
  const std::vector<std::size_t> foes = units_within(game, x, y, 2.5f, foe_unit);
  for (std::size_t i : foes) game.ents[i].slow = std::max(game.ents[i].slow, 4.0f);
  strike_foes(game, foes, 20.0f);
  add_glow(game, 9, x, y, 0.05f, 0.6f, 0xffffe6aau, 2.5f);
  spell_particles(game, x, y, 24, 0xfffff0c8u);
  sound_at(game, 31, x, y);
  return true;
}

// The spell's effect; the refusal when it could not act.
std::optional<Refusal> spell_effect(Game& game, SpellKind kind, float x, float y) {
  // Eye, Quake and Freeze go through even with nobody in reach, so their result is dropped; the
  // others turn false into a fitting refusal.
  switch (kind) {
    case Eye: eye(game, x, y); return std::nullopt;
    case CaveIn: return cave_in(game, x, y) ? std::nullopt : std::optional(REFUSE_CAVEIN);
    case Haste: return boost_own(game, x, y, &Ent::haste, 0xff5ae6ffu) ? std::nullopt : std::optional(REFUSE_OWN);
    case Stoneskin:
      return boost_own(game, x, y, &Ent::shield, 0xffaab4b4u) ? std::nullopt : std::optional(REFUSE_OWN);
    case GoldRain: return gold_rain(game, x, y) ? std::nullopt : std::optional(REFUSE_TREASURY);
    case Invisible: return invisible(game, x, y) ? std::nullopt : std::optional(REFUSE_OWN);
    case Plague: return plague(game, x, y) ? std::nullopt : std::optional(REFUSE_FOE);
    case Quake: quake(game, x, y); return std::nullopt;
    case Freeze: freeze(game, x, y); return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string_view fmt_spell_kind(SpellKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < std::size(SPELL_NAMES) ? SPELL_NAMES[i] : std::string_view{"?"};
}

float warlock_discount(const Game& game) {
  return 1.0f - 0.06f * static_cast<float>(game.talents.lv[static_cast<std::size_t>(TalentBranch::Warlock)]);
}

float spell_cost(const Game& game, SpellKind kind) {
  const auto i = std::min<std::size_t>(static_cast<std::size_t>(kind), SPELL_MANA.size() - 1);
  // With Warlock level 2 the factor is 0.88, so Quake's 90 becomes 79.2.
  return SPELL_MANA[i] * warlock_discount(game);
}

void cast_spell(Game& game, SpellKind kind, float x, float y) {
  // A command from a broken or hostile peer may carry a kind beyond the list.
  if (static_cast<std::size_t>(kind) >= SPELL_MANA.size()) return;
  const float cost = spell_cost(game, kind);
  if (cost > game.mana) {
    post_message(game, "msg.no_mana_cost", {number_arg(cost)});
    play_sound(game, 28);
    return;
  }
  // Queued before the effect is tried, so scripts also hear of a cast that is then refused. One
  // that lacked the mana has already returned and is not told.
  queue_script_event(game, {ScriptEventKind::Spell, std::string(fmt_spell_kind(kind))});
  if (auto refused = spell_effect(game, kind, x, y)) {
    post_hint(game, refused->slot, refused->key);
    play_sound(game, 28);
    return;
  }
  game.mana -= cost;
  stat_add(game, STAT_SPELLS, 1.0f);
}

void spell_particles(Game& game, float x, float y, std::uint32_t count, std::uint32_t colour) {
  constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
  for (std::uint32_t i = 0; i < count; ++i) {
    const float a = TWO_PI * rand_float(game.fx_rng), r = 0.4f * rand_float(game.fx_rng);
    const float z = 0.5f * rand_float(game.fx_rng), life = 0.6f + rand_float(game.fx_rng);
    game.particles.push_back(
        Particle{x + r * std::cos(a), y + r * std::sin(a), z, 0.0f, 0.0f, 0.3f, 0.0f, life, colour, 0.04f, 4});
  }
}

// Script verb "cast SPELL X Y", the spell by name (Eye .. Freeze) or number.
std::expected<void, std::string> parse_cast_verb(std::span<const std::string> w, ScriptLine& line) {
  float x = 0.0f, y = 0.0f;
  // The spell is the third of five words. line is written only after everything has parsed.
  if (w.size() != 5 || !sim_float(w[3], x) || !sim_float(w[4], y)) return std::unexpected("needs SPELL X Y");
  std::int32_t n = -1;
  for (std::size_t i = 0; i < std::size(SPELL_NAMES); ++i)
    if (w[2] == SPELL_NAMES[i]) n = static_cast<std::int32_t>(i);
  // Names are tried first, in exact case; a number is read only when none matched, and must be 0
  // to 8: "3" gives Stoneskin.
  if (n < 0 && (!sim_int(w[2], n) || n < 0 || n >= static_cast<std::int32_t>(SPELL_MANA.size())))
    return std::unexpected("unknown spell \"" + w[2] + "\"");
  line.act = act::Cast{static_cast<SpellKind>(n), x, y};
  return {};
}

}  // namespace vt
