/*
 * Turns forge work and gold into creature gear and hands it out within the same step. armory_step
 * asks gear_tier for the best tier the known tools allow, banks work in gear_work until one piece
 * can be paid for, then passes stock to the creatures that next_to_arm picks. Tiers count from 1,
 * while the stock and cost arrays count from 0.
 */
#include "economy/armory.h"

#include <algorithm>
#include <string>

#include "game/messages.h"
#include "game/particles.h"
#include "game/world.h"

namespace vt {

namespace {

constexpr std::size_t TOOL_STEEL = 19, TOOL_MAGIC_DOOR = 31;
constexpr std::uint32_t GEAR_GLOW = 0xff40c0ffu;

bool knows(const Game& game, std::size_t tool) { return tool < game.known.size() && game.known[tool]; }

std::uint16_t stock_of(const Game& game, std::uint8_t tier) {
  // The stock list may be shorter than three tiers; a tier past its end counts as no stock.
  return tier <= game.gear_stock.size() ? game.gear_stock[tier - 1] : 0;
}

// The creature to arm with tier g: the highest level below that tier, then the most
// whole hit points, then the later one in unit order.
std::optional<std::size_t> next_to_arm(const Game& game, std::uint8_t g) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    if (!u.alive || !is_own_creature(u) || u.gear >= g) continue;
    if (best) {
      const Ent& b = game.ents[*best];
      const auto hp = static_cast<std::int64_t>(u.max_hp), best_hp = static_cast<std::int64_t>(b.max_hp);
      if (u.level < b.level || (u.level == b.level && hp < best_hp)) continue;
    }
    best = i;
  }
  return best;
}

void arm(Game& game, std::size_t i, std::uint8_t g) {
  Ent& u = game.ents[i];
  // Dividing by the old tier's factor keeps bonuses from stacking. Current and maximum hit points
  // scale alike, so a creature at half health stays at half.
  const float scale = GEAR_FACTOR[std::min<std::uint8_t>(g, 3)] / GEAR_FACTOR[std::min<std::uint8_t>(u.gear, 3)];
  u.hp *= scale;
  u.max_hp *= scale;
  u.gear = g;
  spawn_particles(game, 0, u.x, u.y, 0.5f, 18, 1.6f, 3.0f, 1.4f, GEAR_GLOW, 0.04f);
  const Ent& armed = game.ents[i];
  add_effect(game, 7, armed.x, armed.y, armed.x, armed.y, 0.6f, GEAR_GLOW);
  post_message(game, "msg.gear_given",
               {"@gear." + std::to_string(g), "@" + std::string(unit_kind_info(armed.kind).name_key)});
}

}  // namespace

std::uint8_t gear_tier(const Game& game) {
  if (game.known.size() < 32 || knows(game, TOOL_MAGIC_DOOR)) return 3;
  return knows(game, TOOL_STEEL) ? 2 : 1;
}

void armory_step(Game& game, float work) {
  const std::uint8_t t = gear_tier(game);
  if (stock_of(game, t) != 0) return;
  if (!std::any_of(game.ents.begin(), game.ents.end(),
                   [&](const Ent& u) { return u.alive && is_own_creature(u) && u.gear < t; }))
    return;
  game.gear_work += work;
  const GearTier& tier = GEAR_TIERS[t - 1];
  // With 45 work banked and 60 gold, a tier 1 piece (40 work, 60 gold) leaves 5 work. If gold is
  // short, the work stays banked.
  if (game.gear_work >= tier.work && game.gold >= tier.gold) {
    game.gear_work -= tier.work;
    game.gold -= tier.gold;
    if (game.gear_stock.size() < 3) game.gear_stock.resize(3, 0);
    game.gear_stock[t - 1] += 1;
  } else if (game.gear_stock.empty()) {
    return;
  }
  // Going from the highest tier down gives a creature the best piece first, after which it no
  // longer qualifies for lower ones.
  for (auto g = static_cast<std::uint8_t>(std::min<std::size_t>(game.gear_stock.size(), 3)); g >= 1; --g) {
    while (game.gear_stock[g - 1] != 0) {
      const std::optional<std::size_t> who = next_to_arm(game, g);
      if (!who) break;
      game.gear_stock[g - 1] -= 1;
      arm(game, *who, g);
    }
  }
}

}  // namespace vt
