/*
 * Ends units that run out of hit points or burn, and moves units that are shoved. kill_unit tries
 * the outcomes in a fixed order: boss reward, taming, capture, death. The first can be followed by
 * any of the others, while taming and capture leave the unit alive and stop there. Burning skips
 * those chances and shares burn_itself between the single and the batch form. A unit that dies or
 * burns also sets down the prisoners it carried and has its references cleared from the map tiles.
 * Gold goes through add_gold for the side swapped in at the time.
 */
#include "game/death.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/num.h"
#include "game/fallen.h"
#include "game/leaving.h"
#include "game/messages.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/stats.h"
#include "game/unit_grid.h"
#include "game/world.h"
#include "economy/names.h"
#include "game/particles.h"

namespace vt {

namespace {

// Indexed by (boss - 1) % 4, so boss 1 and boss 5 both take the first title.
constexpr const char* BOSS_TITLES[] = {"boss.aldric", "boss.seraphine", "boss.halvard", "boss.rothgar"};

std::string kind_arg(CreatureKind kind) { return key_arg(unit_kind_info(kind).name_key); }

// Prisons hold one prisoner per tile, torture chambers one per two tiles.
bool prisoner_room(const Game& game) {
  // Only captive heroes fill cells; a tamed beast needs a free cell at that moment but takes none
  // up. With 3 prison tiles and 4 torture tiles there are 5 cells, so a fifth prisoner still fits
  // and a sixth does not.
  auto prisoners = std::count_if(game.ents.begin(), game.ents.end(),
                                 [](const Ent& u) { return u.alive && u.hero && u.captive != 0; });
  auto cells = game.counts[ROOM_PRISON] + game.counts[ROOM_TORTURE] / 2;
  return static_cast<std::uint64_t>(prisoners) < cells;
}

void forget_unit(Game& game, std::uint32_t id) { clear_tile_refs(game, id); }

// captive is 2 while a prisoner is being carried and 1 once it is down, and carrier names the
// bearer only in the first state. Both must change together, or the prisoner would stay tied to a
// unit that is gone.
void drop_carried_prisoners(Game& game, std::uint32_t carrier) {
  for (Ent& p : game.ents) {
    if (p.captive == 2 && p.carrier == carrier) {
      p.captive = 1;
      p.carrier = 0;
    }
  }
}

void burst(Game& game, float x, float y, std::uint8_t kind, std::uint32_t count, float speed, float rise, float life,
           std::uint32_t colour, float size, float height) {
  spawn_particles(game, kind, x, y, height, count, speed, rise, life, colour, size);
}

// add_effect takes a start and an end point; giving it the same point twice keeps the effect in
// one place.
void effect_at(Game& game, std::uint8_t kind, float x, float y, float life, std::uint32_t colour) {
  add_effect(game, kind, x, y, x, y, life, colour);
}

void bounty_glitter(Game& game, float x, float y) {
  burst(game, x, y, 5, 5, 1.2f, 2.5f, 1.6f, 0xff3cd2ffu, 0.06f, 0.4f);
  effect_at(game, 5, x, y, 1.0f, 0xff30d0ffu);
}

void death_smoke(Game& game, float x, float y) {
  burst(game, x, y, 1, 4, 0.3f, 0.5f, 1.6f, 0xff5a5050u, 0.2f, 0.3f);
}

bool tame_beast(Game& game, Ent& u) {
  if (u.side != SIDE_WILD || (u.kind != CreatureKind::CaveBear && u.kind != CreatureKind::Beetle) ||
      !prisoner_room(game))
    return false;
  // The beast joins the side swapped in now. With settled false and no bed it has to register and
  // make its bed like a new arrival.
  u.side = game.side;
  unit_changed_side(u);
  u.home.reset();
  u.guard = false;
  u.settled = false;
  // It was out of hit points when it got here, so it needs some back to live on: a beast with 200
  // at most starts again with 80.
  u.hp = 0.4f * u.max_hp;
  u.happy = 0.6f;
  u.hunger = 0.5f;
  u.energy = 0.5f;
  u.job = Job::none();
  u.path.clear();
  u.bed.reset();
  burst(game, u.x, u.y, 0, 18, 1.6f, 3.0f, 1.4f, 0xff40c0ffu, 0.04f, 0.5f);
  effect_at(game, 7, u.x, u.y, 1.0f, 0xff40c0ffu);
  sound_at(game, 33, u.x, u.y);
  post_message(game, "msg.beast_tamed", {kind_arg(u.kind)});
  return true;
}

bool capture_hero(Game& game, std::size_t i) {
  Ent& u = game.ents[i];
  // A hero who is already a prisoner cannot be captured again, so kill_unit goes on to let it die.
  if (!u.hero || u.captive != 0 || !prisoner_room(game)) return false;
  forget_unit(game, u.id);
  u.captive = 1;
  // One hit point keeps the prisoner alive; its old job, path, patrol and home are dropped below
  // so that none of them moves it on.
  u.hp = 1.0f;
  u.carrier = 0;
  u.torture_t = 0.0f;
  u.job = Job::none();
  u.path.clear();
  u.patrol.clear();
  u.guard = false;
  u.home.reset();
  float paid = add_gold(game, unit_kind_info(u.kind).bounty);
  stat_add_for_local(game, STAT_HEROES);
  stat_add_for_local(game, STAT_CAPTURED);
  bounty_glitter(game, u.x, u.y);
  sound_at(game, 32, u.x, u.y);
  post_message(game, "msg.hero_captured", {kind_arg(u.kind), number_arg(paid)});
  return true;
}

}  // namespace

void kill_unit(Game& game, std::size_t i) {
  {
    Ent& u = game.ents[i];
    if (u.boss != 0) {
      // The title is worked out before boss is cleared. Clearing it means a boss who is captured
      // here and dies later pays this reward only once.
      std::size_t title = (u.boss - 1) % 4;
      u.boss = 0;
      stat_add_for_local(game, STAT_BOSSES);
      // The reward is cut to what the treasury can still hold: with room for 250 it is 250, with
      // room for 5000 it is 600.
      float paid = add_gold(game, std::min(treasury_room(game), 600.0f));
      game.rune_free += 1;
      Ent& b = game.ents[i];
      burst(game, b.x, b.y, 0, 18, 1.6f, 3.0f, 1.4f, 0xff40e0ffu, 0.04f, 0.5f);
      effect_at(game, 7, b.x, b.y, 1.2f, 0xff40e0ffu);
      play_sound(game, 25);
      post_message(game, "msg.boss_slain", {key_arg(BOSS_TITLES[title]), number_arg(paid)});
    }
  }
  // From here a unit may survive. Both calls return true only after they have given it hit points
  // again, so nothing below may run for it.
  if (tame_beast(game, game.ents[i])) return;
  if (capture_hero(game, i)) return;

  Ent& u = game.ents[i];
  u.alive = false;
  drop_carried_prisoners(game, u.id);
  forget_unit(game, u.id);
  const Ent dead = u;  // the rules below may append units and move the list
  bool remembered = record_fallen(game, dead);
  death_smoke(game, dead.x, dead.y);
  effect_at(game, 3, dead.x, dead.y, 0.7f, 0xff505070u);
  if (dead.kind != CreatureKind::Worker && dead.kind != CreatureKind::Revenant) bury_unit(game, dead.x, dead.y);

  const UnitKindInfo& info = unit_kind_info(dead.kind);
  if (dead.hero) {
    stat_add_for_local(game, STAT_HEROES);
    float reward = info.bounty;
    // A Thief's loot comes back on top of the bounty but earns no experience: a bounty of 40 with
    // 25 carried asks for 65 gold and gives 20 talent experience.
    if (dead.kind == CreatureKind::Thief && dead.carry > 0) reward += static_cast<float>(dead.carry);
    add_talent_xp(game, static_cast<float>(info.bounty) * 0.5f);
    float paid = add_gold(game, reward);
    bounty_glitter(game, dead.x, dead.y);
    sound_at(game, 10, dead.x, dead.y);
    post_message(game, "msg.hero_slain", {kind_arg(dead.kind), number_arg(paid)});
    return;
  }
  if (dead.side != SIDE_WILD && dead.side == game.local_side) {
    // stat_add writes to the side swapped in, which may be the killer's. The local side is swapped
    // in for the count and the previous one put back before any gold is paid below.
    std::uint8_t previous = game.side;
    swap_in_side(game, game.local_side);
    stat_add(game, STAT_LOST, 1.0f);
    swap_in_side(game, previous);
  }
  if (dead.side == SIDE_WILD) {
    float paid = add_gold(game, 0.5f * info.bounty);
    sound_at(game, 10, dead.x, dead.y);
    post_message(game, "msg.dwarf_slain", {number_arg(paid)});
  } else if (dead.side == 0 || dead.side == 1) {
    sound_at(game, 9, dead.x, dead.y);
    // The plain death message is left out when record_fallen reported that it remembered this
    // unit.
    if (!remembered) post_message(game, "msg.creature_died", {unit_ref_arg(dead)});
  } else {
    // A unit of any other side pays half its wage, where a wild one pays half its bounty.
    float paid = add_gold(game, 0.5f * info.wage);
    sound_at(game, 10, dead.x, dead.y);
    post_message(game, "msg.rival_unit_slain", {kind_arg(dead.kind), number_arg(paid)});
  }
}

namespace {

// Everything of a burn but setting down what the unit carried and clearing its marks
// from the map.
void burn_itself(Game& game, std::size_t i) {
  Ent& u = game.ents[i];
  u.alive = false;
  u.held = false;
  // A unit can burn while it is held, so its id must leave the hand as well.
  std::erase(game.hand, u.id);
  const Ent dead = u;
  burst(game, dead.x, dead.y, 1, 4, 0.3f, 0.5f, 1.6f, 0xff5a5050u, 0.2f, 0.3f);
  effect_at(game, 3, dead.x, dead.y, 1.0f, 0xff2060ffu);
  burst(game, dead.x, dead.y, 2, 5, 1.5f, 1.5f, 0.5f, 0xff30a0ffu, 0.035f, 0.4f);
  effect_at(game, 2, dead.x, dead.y, 0.5f, 0xff30a0ffu);
  sound_at(game, 9, dead.x, dead.y);
  if (dead.hero) {
    float paid = add_gold(game, unit_kind_info(dead.kind).bounty);
    post_message(game, "msg.hero_burned", {kind_arg(dead.kind), number_arg(paid)});
    return;
  }
  // The bane goes on a copy, only for the record of the fallen. It is read from the tile under the
  // unit, so the unit must already stand where it burns; anything that is not lava or built over
  // it counts as water.
  Ent remembered = dead;
  const Tile& under = game.map.t[pos_to_tile(dead.x, dead.y)];
  bool lava = under.k == TileKind::Lava || under.k == TileKind::LavaBridge || under.k == TileKind::Obsidian ||
              (under.k == TileKind::Drawbridge && (under.rs & RS_OVER_LAVA) != 0);
  remembered.bane = lava ? BANE_LAVA : BANE_WATER;
  record_fallen(game, remembered);
  post_message(game, "msg.creature_burned", {kind_arg(dead.kind)});
}

}  // namespace

// Does nothing for a unit already dead, so a second call pays no second bounty.
void burn_unit(Game& game, std::size_t i) {
  Ent& u = game.ents[i];
  if (!u.alive) return;
  drop_carried_prisoners(game, u.id);
  forget_unit(game, u.id);
  burn_itself(game, i);
}

void burn_units(Game& game, std::span<const std::size_t> units) {
  std::unordered_map<std::uint32_t, std::size_t> rank;  // the carriers among them, by turn
  std::vector<std::uint32_t> marks;
  // If an index is listed twice, emplace keeps its first turn, and the loop below skips the second
  // because the unit is dead by then.
  for (std::size_t r = 0; r < units.size(); ++r) {
    const Ent& u = game.ents[units[r]];
    if (u.alive) rank.emplace(u.id, r);
  }
  for (std::size_t r = 0; r < units.size(); ++r) {
    Ent& u = game.ents[units[r]];
    if (!u.alive) continue;
    // A prisoner whose carrier burnt before it has been set down by then.
    if (u.captive == 2)
      if (const auto it = rank.find(u.carrier); it != rank.end() && it->second < r) {
        u.captive = 1;
        u.carrier = 0;
      }
    // Tiles store a unit as its id plus one, so that 0 can mean nobody: unit 7 is looked for as 8.
    marks.push_back(u.id + 1);
    burn_itself(game, units[r]);
  }
  if (marks.empty()) return;
  // Prisoners whose carrier burnt are set down here in one walk, including those outside the list
  // and those who burnt before their carrier.
  for (Ent& p : game.ents)
    if (p.captive == 2 && rank.contains(p.carrier)) {
      p.captive = 1;
      p.carrier = 0;
    }
  // Sorting lets each tile be checked by binary search instead of against every burnt unit.
  std::ranges::sort(marks);
  auto forgotten = [&](std::uint32_t mark) { return mark != 0 && std::ranges::binary_search(marks, mark); };
  for (Tile& t : game.map.t) {
    if (forgotten(t.r)) t.r = 0;
    if (forgotten(t.b)) t.b = 0;
  }
}

void push_unit(Game& game, std::size_t i, float dx, float dy) {
  Ent& u = game.ents[i];
  const float x = u.x + dx, y = u.y + dy;
  // Truncation would find the first tile for a point up to a tile before the map's
  // near edges: a push stops at the edge instead of carrying a unit off the map.
  if (!(x >= 0.0f && y >= 0.0f)) return;
  const Tile* tile = tile_at(game.map.t, sat_cast<std::int32_t>(x), sat_cast<std::int32_t>(y));
  if (!tile) return;
  bool lowered_bridge = tile->k == TileKind::Drawbridge && (tile->rs & RS_RAISED_OR_LOCKED) == 0;
  bool stands = kind_in(WALKABLE_KINDS, tile->k) || lowered_bridge;
  // Flyers may be pushed over water and lava. Walkers are stopped by water but not by lava, which
  // burns them below.
  if (is_flyer(u.kind)) {
    if (!stands && tile->k != TileKind::Water && tile->k != TileKind::Lava) return;
  } else if (!stands && tile->k != TileKind::Lava) {
    return;
  }
  // The unit is moved before it burns, because burning reads the tile it stands on and plays its
  // effects there. The old path started from the old spot and is dropped.
  place_unit(u, game.map, x, y);
  u.path.clear();
  if (!is_flyer(u.kind) && tile->k == TileKind::Lava) burn_unit(game, i);
}

}  // namespace vt
