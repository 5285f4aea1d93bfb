/*
 * Runs one economy step for the side swapped in. Each entry point first brings the room counts up
 * to date, because arrivals are decided from them, and then hands over to economy_step. That
 * refills mana and the core, lets portals bring creatures, handles payday, tidies the map every
 * two seconds and passes on the forge's work. Creatures are not paid here: payday only books what
 * each is owed and when it may set out to fetch it.
 */
#include "game/economy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/armory.h"
#include "economy/orders.h"
#include "economy/research.h"
#include "economy/traps.h"
#include "game/creatures.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/torches.h"
#include "game/world.h"

namespace vt {

namespace {

using enum CreatureKind;

// Timers here drop by this much a step, so 50 calls take 1 off a timer; calling at another rate
// changes the speed of the whole economy.
constexpr float STEP = 0.02f;
constexpr std::int64_t CREATURE_LIMIT = 100;
constexpr float PAYDAY_INTERVAL = 150.0f, PAYDAY_WARNING = 20.0f, WAGE_WALK = 55.0f;
constexpr std::size_t HINT_NO_LAIR = 0, HINT_NO_FARM = 1, HINT_LAIR_FULL = 2, HINT_PAYDAY_SHORT = 22,
                      HINT_CREATURE_MAX = 35, HINT_NO_PORTAL = 36;
// The mission's own first words (its story, goal and first hints) are read before
// the game tells a player who holds no portal where creatures come from.
constexpr float NO_PORTAL_HINT_AFTER = 60.0f;
constexpr std::uint8_t SOUND_ARRIVAL = 14, SOUND_PAYDAY = 23, SOUND_PAYDAY_SOON = 24;

std::uint64_t rooms(const Game& game, std::size_t room) { return game.counts[room]; }

// Looks at creatures of every side, so a single Wyrm or Chainbreaker anywhere keeps another from
// being drawn.
bool kind_lives(const Game& game, CreatureKind kind) {
  return std::any_of(game.ents.begin(), game.ents.end(),
                     [&](const Ent& u) { return u.alive && !u.hero && u.kind == kind; });
}

// Whether the current side's rooms (and for the rarest kinds, its wealth) draw a kind.
bool rooms_draw(const Game& game, CreatureKind kind) {
  constexpr std::size_t TRAINING = 3, LIBRARY = 4, TEMPLE = 6, FORGE = 8;
  const std::uint64_t aerie = rooms(game, ROOM_AERIE);
  switch (kind) {
    case Bat: return aerie > 3;
    case Gargoyle: return aerie >= 6 && rooms(game, ROOM_TORTURE) >= 4;
    case Owl: return aerie >= 6 && rooms(game, LIBRARY) >= 6;
    case Wyrm: return aerie >= 16 && rooms(game, ROOM_TREASURY) >= 16 && !kind_lives(game, Wyrm);
    case Kobold: return true;
    case Spider: return rooms(game, ROOM_FARM) > 5;
    case Mage: return rooms(game, LIBRARY) > 5;
    case Ogre: return rooms(game, TRAINING) >= 9;
    case Jailer: return rooms(game, ROOM_TORTURE) >= 6;
    case Priestess: return rooms(game, TEMPLE) >= 6;
    case Cogling: return rooms(game, FORGE) >= 6;
    case Chainbreaker: {
      // The total runs over all room kinds, so 40 tiles of any mixture will do; the veteran must
      // be level 5 or higher.
      std::uint64_t all = 0;
      for (std::uint64_t c : game.counts) all += c;
      const bool veteran = std::any_of(game.ents.begin(), game.ents.end(),
                                       [](const Ent& u) { return u.alive && is_own_creature(u) && u.level > 4; });
      return all >= 40 && veteran && game.gold >= 4000.0f && !kind_lives(game, Chainbreaker);
    }
    default: return false;
  }
}

// The map's portals the current team holds, in map order.
std::vector<TilePos> own_portals(const Game& game) {
  std::vector<TilePos> own;
  for (const TilePos& p : game.map.portals) {
    const Tile* tile = tile_at(game.map.t, p.x, p.y);
    if (tile && static_cast<std::uint8_t>(tile->o) == game.team) own.push_back(p);
  }
  return own;
}

// Whether a portal of the map is nobody's yet: the Workers may claim it.
bool free_portal_stands(const Game& game) {
  return std::ranges::any_of(game.map.portals, [&](const TilePos& p) {
    const Tile* tile = tile_at(game.map.t, p.x, p.y);
    return tile && tile->o == Side::None;
  });
}

void portal_arrivals(Game& game) {
  const std::vector<TilePos> portals = own_portals(game);
  if (portals.empty()) {
    // Without a word, a player whose start holds no portal waits for creatures that
    // never come: the league's second mission sets its portal behind earth.
    if (game.time >= NO_PORTAL_HINT_AFTER && free_portal_stands(game)) post_hint(game, HINT_NO_PORTAL, "hint.no_portal");
    return;
  }
  // The timer runs only while the team holds a portal. Losing the last one freezes it where it
  // stands.
  game.portal_timer -= STEP;
  if (game.portal_timer > 0.0f) return;

  const float r1 = rand_float(game.rng);
  std::int64_t own = 0, nesters = 0;
  for (const Ent& u : game.ents) {
    if (!u.alive || !is_own_creature(u)) continue;
    ++own;
    if (is_flyer(u.kind)) ++nesters;
  }
  // Flyers take nests and all others take beds. With 10 lair tiles and 12 creatures, 3 of them
  // flyers, 9 beds are taken and 1 is free. The lower bound of 0 covers rooms that were sold or
  // lost under their sleepers.
  const std::int64_t free_beds = std::max<std::int64_t>(static_cast<std::int64_t>(rooms(game, ROOM_LAIR)) - (own - nesters), 0);
  const std::int64_t free_nests = std::max<std::int64_t>(static_cast<std::int64_t>(rooms(game, ROOM_AERIE)) - nesters, 0);
  const std::int64_t room = std::max<std::int64_t>(CREATURE_LIMIT - own, 0);
  const std::int64_t bed_room = std::min(room, free_beds), nest_room = std::min(room, free_nests);
  // More free places bring creatures faster. No free place gives 8 / 2 = 4, cut to 3; 6 places
  // give 1; 30 give 0.25, raised to 0.35. The added 2 also keeps the divisor above zero.
  const float factor = std::clamp(8.0f / static_cast<float>(bed_room + nest_room + 2), 0.35f, 3.0f);
  // The timer is set before the checks below, so a refused arrival waits a full interval before it
  // is tried, and its hint posted, again. At factor 1 one portal takes 20 to 34 s and four portals
  // half that.
  game.portal_timer = (20.0f + 14.0f * r1) / std::sqrt(static_cast<float>(portals.size())) * factor;

  if (rooms(game, ROOM_LAIR) == 0 && rooms(game, ROOM_AERIE) == 0) return post_hint(game, HINT_NO_LAIR, "hint.portal_no_lair");
  if (rooms(game, ROOM_FARM) == 0) return post_hint(game, HINT_NO_FARM, "hint.no_farm");
  if (own >= CREATURE_LIMIT || world_full(game)) return post_hint(game, HINT_CREATURE_MAX, "hint.creature_max");
  const std::vector<PortalArrival> candidates = arrival_candidates(game, bed_room, nest_room);
  // This return also guards the draw below, which needs at least one candidate.
  if (candidates.empty()) return post_hint(game, HINT_LAIR_FULL, "hint.lair_full");

  std::uint32_t total = 0;
  for (const PortalArrival& c : candidates) total += c.weight;
  // Draws a kind by weight. With weights 3 and 5 and k = 4, the first row is passed and leaves k =
  // 1, and the second is taken because 5 > 1. The weights must add up to more than 0, since total
  // is the divisor.
  std::uint32_t k = xorshift32(game.rng) % total;
  CreatureKind kind = candidates.back().kind;
  for (const PortalArrival& c : candidates) {
    if (c.weight > k) {
      kind = c.kind;
      break;
    }
    k -= c.weight;
  }
  const TilePos p = portals[xorshift32(game.rng) % portals.size()];
  // A portal is three tiles square and p is its first corner, so 1.5 leads to its centre.
  const float x = static_cast<float>(p.x) + 1.5f, y = static_cast<float>(p.y) + 1.5f;
  arrive_creature(game, kind, x, y);
  spawn_particles(game, 1, x, y, 0.3f, 4, 0.3f, 0.5f, 1.6f, 0xff5a5050u, 0.2f);
  add_effect(game, 3, x, y, x, y, 0.8f, 0xffcc44ffu);
  sound_at(game, SOUND_ARRIVAL, x, y);
  post_message(game, "msg.creature_arrived", {"@" + std::string(unit_kind_info(kind).name_key)});
}

// Rounds up, so a payday 19.98 s away is announced as 20.
std::string whole_arg(float amount) { return number_arg(std::ceil(amount)); }

void payday(Game& game) {
  game.payday -= STEP;
  if (game.payday <= PAYDAY_WARNING && !game.payday_warned) {
    // Set even when the bill is too small to mention, so the bill is worked out once per payday
    // and not at every step of the last 20 s.
    game.payday_warned = true;
    const float bill = wage_bill(game);
    if (bill >= 1.0f) {
      post_message(game, "msg.payday_soon", {whole_arg(game.payday), whole_arg(bill)});
      play_sound(game, SOUND_PAYDAY_SOON);
      if (bill > game.gold) post_hint(game, HINT_PAYDAY_SHORT, "hint.payday_short");
    }
  }
  if (game.payday > 0.0f) return;
  game.payday = PAYDAY_INTERVAL;
  game.payday_warned = false;
  // Training takes what gold there is and the rest is forgiven: a bill of 80 against 50 gold takes
  // 50 and is then cleared.
  const float training = std::max(std::min(game.training_bill, game.gold), 0.0f);
  game.gold -= training;
  game.training_bill = 0.0f;
  const float merchant = static_cast<float>(game.talents.lv[static_cast<std::size_t>(TalentBranch::Merchant)]);
  std::uint32_t paid = 0;
  float total = training;
  for (Ent& u : game.ents) {
    if (!u.alive || !is_own_creature(u)) continue;
    const float r = rand_float(game.rng);
    // Each level above the first adds a tenth and each Merchant level takes off 6 percent. A base
    // wage of 50 at level 3 with Merchant 2 comes to 1.2 * 50 * 0.88 = 52.8.
    const float wage = (1.0f + 0.1f * static_cast<float>(u.level - 1)) * static_cast<float>(unit_kind_info(u.kind).wage) *
                       (1.0f - 0.06f * merchant);
    // Added to what is already owed, so wages not yet fetched carry over to the next payday. The
    // random delay keeps the creatures from all setting out at once.
    u.pay_due += wage;
    u.pay_t = WAGE_WALK * r;
    ++paid;
    total += wage;
  }
  if (paid > 0 || training > 0.0f) {
    play_sound(game, SOUND_PAYDAY);
    post_message(game, "msg.payday_walk", {std::to_string(paid), number_arg(total)});
  }
}

// Standing torches go out where their tile is no longer a master's room or floor.
void drop_stray_torches(Game& game) {
  std::erase_if(game.torches, [&](const Torch& t) {
    if (!t.stand) return false;
    // An index beyond the map is dropped before it is used to read a tile.
    if (t.wall >= game.map.t.size()) return true;
    const Tile& tile = game.map.t[t.wall];
    return !standing_torch_fits(tile.k) || tile.o == Side::None || tile.o == Side::Hero;
  });
}

// Memorial stones stand only on a master's Floor.
void drop_stray_memorials(Game& game) {
  std::erase_if(game.memorials, [&](const Memorial& m) {
    if (m.tile >= game.map.t.size()) return true;
    const Tile& tile = game.map.t[m.tile];
    return tile.k != TileKind::Floor || tile.o == Side::None || tile.o == Side::Hero;
  });
}

bool second_boundary(float time) {
  // True on the step that crosses an even second: at 2.01 the halves are 1.005 and 0.995, whose
  // floors differ, while at 3.01 both floors are 1.
  return std::floor(time * 0.5f) != std::floor((time - STEP) * 0.5f);
}

void forge(Game& game) {
  // Takes the gathered work and leaves 0 behind, so no work counts in two steps.
  const float work = std::exchange(game.forge_work, 0.0f);
  // Only this side's own orders hold its forge back from arming creatures.
  const bool ordered = std::any_of(game.traps.begin(), game.traps.end(), [&](const Trap& t) {
    return t.side == game.side && t.stage == TrapStage::Ordered;
  });
  if (!ordered) armory_step(game, work);
  workshop_step(game, work);
}

void economy_step(Game& game) {
  const float warlock = static_cast<float>(game.talents.lv[static_cast<std::size_t>(TalentBranch::Warlock)]);
  const float springs = static_cast<float>(game.springs);
  // With Warlock 2 and one spring a step adds 0.02 * 1.3 * 1.6 = 0.0416, up to 550. Losing a
  // spring lowers the cap, and mana above it is cut at once.
  game.mana = std::min(game.mana + STEP * (1.0f + 0.15f * warlock) * (1.0f + 0.6f * springs), 400.0f + 150.0f * springs);
  game.core_hp = std::min(game.core_hp + 0.01f, 2000.0f);
  portal_arrivals(game);
  payday(game);
  // These three walk the whole map or whole lists, which is why they do not run at every step.
  if (second_boundary(game.time)) {
    reinforce_corners(game);
    drop_stray_torches(game);
    drop_stray_memorials(game);
  }
  forge(game);
  trap_upkeep(game);
  advance_research(game);
  update_marks(game);
}

}  // namespace

std::vector<PortalArrival> arrival_candidates(const Game& game, std::int64_t bed_room, std::int64_t nest_room) {
  std::vector<PortalArrival> found;
  // Each row needs a free place of its own sort, so a full lair still lets nesting kinds come. The
  // result is empty when nothing fits or no room draws a kind.
  for (const PortalArrival& row : PORTAL_ARRIVALS)
    if ((row.nests ? nest_room : bed_room) > 0 && rooms_draw(game, row.kind)) found.push_back(row);
  return found;
}

// Reinforces earth that the team's ground touches only across a corner. For the tile (5, 5) with
// own floor at (6, 6), both (6, 5) and (5, 6) must already be reinforced.
void reinforce_corners(Game& game) {
  const auto w = static_cast<std::int32_t>(game.map.w), h = static_cast<std::int32_t>(game.map.h);
  const std::vector<Tile>& t = game.map.t;
  if (t.size() != game.map.w * game.map.h) return;
  const auto at = [&](std::int32_t x, std::int32_t y) -> const Tile& { return t[static_cast<std::size_t>(y) * game.map.w + x]; };
  const auto reinforced_earth = [](const Tile& tile) {
    return tile.k == TileKind::Earth && tile.rf && tile.o != Side::Hero;
  };
  constexpr std::array<std::array<std::int32_t, 2>, 4> DIAGONALS = {{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
  std::vector<std::size_t> corners;
  // The outermost tiles are left out so that every diagonal neighbour lies on the map.
  for (std::int32_t y = 1; y + 1 < h; ++y) {
    for (std::int32_t x = 1; x + 1 < w; ++x) {
      const Tile& tile = at(x, y);
      // Earth marked for digging is left as it is.
      if (tile.k != TileKind::Earth || tile.rf || tile.m || tile.o == Side::Hero) continue;
      for (const auto& [dx, dy] : DIAGONALS) {
        const Tile& inside = at(x + dx, y + dy);
        if (reinforced_earth(at(x + dx, y)) && reinforced_earth(at(x, y + dy)) &&
            static_cast<std::uint8_t>(inside.o) == game.team && is_walkable_tile(inside)) {
          corners.push_back(static_cast<std::size_t>(y) * game.map.w + x);
          break;
        }
      }
    }
  }
  // Changes are made only after the scan, so a corner reinforced in this pass cannot make its
  // neighbours count as corners in the same pass.
  for (std::size_t i : corners) {
    Tile& tile = game.map.t[i];
    tile.rf = true;
    tile.h = std::max(tile.h, 12.0f);
    const float x = static_cast<float>(i % game.map.w) + 0.5f, y = static_cast<float>(i / game.map.w) + 0.5f;
    spawn_particles(game, 1, x, y, 0.1f, 2, 0.3f, 0.2f, 0.7f, 0xff3c3c78u, 0.12f);
    add_effect(game, 8, x, y, x, y, 0.5f, 0xff4040e0u);
  }
}

void run_economy(Game& game) {
  recount_rooms(game);
  economy_step(game);
}

void run_economy(Game& game, const RoomCensus& census) {
  // Uses a census the caller already has in place of a fresh recount; it must match the present
  // map, or arrivals are judged by old room sizes.
  take_room_counts(game, census);
  economy_step(game);
}

}  // namespace vt
