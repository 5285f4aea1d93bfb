/*
 * Brings a trader out of one of the local side's portals now and then, with one offer, and settles
 * the purchase. traders_tick runs visit with the local side swapped in; visit counts down either
 * the wait or the stay, while arrive and trader_leave open and close it. The state sits in
 * game.trading: t is the wait until the next arrival, here the present visit. The gold, wood and
 * mana of a purchase are those of the current side.
 */
#include "economy/traders.h"

#include <string>

#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/world.h"

namespace vt {

namespace {

constexpr float FIRST_VISIT = 420.0f;
constexpr float VISIT_SECONDS = 60.0f;
// Positions in TRADER_OFFERS, whose keys and prices must keep this order.
constexpr std::uint8_t OFFER_RUNE = 0, OFFER_WYRM = 1, OFFER_CHAINBREAKER = 2, OFFER_WOOD = 3, OFFER_MANA = 4;

// Where a trader may step out of the portal whose top-left tile is (px, py).
constexpr std::array<Dir, 8> ARRIVAL_SPOTS = {{{1, -1}, {3, 1}, {1, 3}, {-1, 1}, {3, -1}, {3, 3}, {-1, 3}, {-1, -1}}};

std::optional<TilePos> arrival_spot(const Game& game, TilePos portal) {
  for (const Dir d : ARRIVAL_SPOTS) {
    const std::int32_t x = portal.x + d.dx, y = portal.y + d.dy;
    if (is_walkable(game.map.t, x, y)) return TilePos{x, y};
  }
  return std::nullopt;
}

std::string offer_arg(std::uint8_t offer) { return "@" + std::string(TRADER_OFFERS[offer].key); }

void arrive(Game& game) {
  Trading& trading = game.trading;
  // Set before anything can fail, so a side without a portal, or with the exits blocked, waits a
  // whole new interval. A draw of 0.5 gives 630 seconds.
  trading.t = 540.0f + 180.0f * rand_float(game.rng);
  std::vector<TilePos> portals;
  for (std::size_t n = 0; n < game.map.portals.size(); ++n)
    if (static_cast<std::uint8_t>(portal_owner(game.map, n)) == game.team) portals.push_back(game.map.portals[n]);
  if (portals.empty()) return;
  const TilePos portal = portals[rand_index(game.rng, static_cast<std::uint32_t>(portals.size()))];
  const std::optional<TilePos> spot = arrival_spot(game, portal);
  if (!spot) return;
  const auto offer = static_cast<std::uint8_t>(rand_index(game.rng, TRADER_OFFERS.size()));
  const float x = static_cast<float>(spot->x) + 0.5f, y = static_cast<float>(spot->y) + 0.5f;
  const std::uint32_t id = spawn_unit(game, CreatureKind::Trader, false, x, y, 1);
  if (id == 0) return;  // a full world: no trader comes this time
  // Relies on spawn_unit putting the new unit last.
  Ent& trader = game.ents.back();
  trader.side = game.side;
  trader.home = home_on_ground(game.map, x, y);
  trader.settled = true;
  trader.happy = 1.0f;
  trading.here = TraderVisit{id, offer, VISIT_SECONDS};
  post_message(game, "msg.trader_arrives", {offer_arg(offer), number_arg(TRADER_OFFERS[offer].price)});
  play_sound(game, 4);
}

void visit(Game& game) {
  Trading& trading = game.trading;
  // Zero means the wait has never begun: arrive replaces a finished one within the same tick.
  if (trading.t == 0.0f && !trading.here) trading.t = FIRST_VISIT;
  if (trading.here) {
    // t stands still during a visit, so the next wait starts only when this one is over.
    trading.here->left -= TICK;
    const Ent* trader = find_unit(game, trading.here->unit);
    if (trading.here->left > 0.0f && trader && trader->alive && !trader->held) return;
    trader_leave(game, true);
    return;
  }
  trading.t -= TICK;
  if (trading.t <= 0.0f) arrive(game);
}

// A creature bought from the trader: it still has to register at the portal.
void deliver_creature(Game& game, CreatureKind kind, std::uint32_t level, float x, float y) {
  if (spawn_unit(game, kind, false, x, y, level) == 0) return;
  Ent& u = game.ents.back();
  u.side = game.side;
  u.settled = false;
  u.job = Job::of(JobKind::Register);
  u.timer = 1.0f;
  u.happy = 1.0f;
}

}  // namespace

void traders_tick(Game& game) {
  if (game.lockstep != LOCKSTEP_LOCAL || game.demo || game.state != STATE_PLAYING) return;
  if (!side_exists(game, game.local_side)) return;
  const std::uint8_t previous = game.side;
  swap_in_side(game, game.local_side);
  visit(game);
  swap_in_side(game, previous);
}

void buy_from_trader(Game& game) {
  if (!game.trading.here) return;
  const TraderVisit visit = *game.trading.here;
  const Ent* trader = find_unit(game, visit.unit);
  if (visit.offer >= TRADER_OFFERS.size() || !trader || !trader->alive) return trader_leave(game, true);
  const float price = TRADER_OFFERS[visit.offer].price;
  const bool creature = visit.offer == OFFER_WYRM || visit.offer == OFFER_CHAINBREAKER;
  // Tested before the gold is taken, because a creature that cannot be spawned would be paid for
  // and not delivered.
  if (creature && world_full(game)) {
    post_message(game, "hint.creature_max");
    play_sound(game, 28);
    return;
  }
  if (game.gold < price) {
    post_message(game, "msg.no_gold");
    play_sound(game, 28);
    return;
  }
  game.gold -= price;
  // Copied because deliver_creature adds to ents, which may move the trader in memory and leave
  // the pointer dangling.
  const float x = trader->x, y = trader->y;
  switch (visit.offer) {
    case OFFER_RUNE: game.rune_free += 1; break;
    case OFFER_WYRM: deliver_creature(game, CreatureKind::Wyrm, 3, x, y); break;
    case OFFER_CHAINBREAKER: deliver_creature(game, CreatureKind::Chainbreaker, 4, x, y); break;
    case OFFER_WOOD: game.wood += 30.0f; break;
    // Sets the mana rather than adding to it: with 2 springs it becomes 700.
    case OFFER_MANA: game.mana = 400.0f + 150.0f * static_cast<float>(game.springs); break;
    default: break;
  }
  post_message(game, "msg.trader_sold", {offer_arg(visit.offer)});
  play_sound(game, 23);
  trader_leave(game, false);
}

void trader_leave(Game& game, bool announce) {
  if (!game.trading.here) return;
  const std::uint32_t id = game.trading.here->unit;
  game.trading.here.reset();
  if (Ent* trader = find_unit(game, id); trader && trader->alive && !trader->held) {
    // Taken off without kill_unit, so none of the death handling runs. A trader already dead or
    // held is left alone, and only the visit ends.
    trader->alive = false;
    const float x = trader->x, y = trader->y;
    spawn_particles(game, 0, x, y, 0.5f, 18, 1.5f, 1.5f, 0.8f, 0xffff60c0u, 0.05f);
    add_effect(game, 7, x, y, x, y, 0.6f, 0xffff60c0u);
  }
  if (announce) post_message(game, "msg.trader_left");
}

}  // namespace vt
