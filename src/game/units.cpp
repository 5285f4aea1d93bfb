/*
 * Defines what each kind of unit is and gives the helpers that make, place, measure and find
 * units. Names and base stats sit in tables indexed by the enum's own number. A new unit passes
 * through spawn_unit, which checks the cap, takes the next id, grounds the unit with place_unit
 * and appends it to the game's list, so ids normally ascend there and find_unit can halve.
 * Ownership is read from current_side(), so the right side has to be swapped in before spawning or
 * counting.
 */
#include "game/units.h"

#include <algorithm>

#include "base/num.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/unit_grid.h"
#include "game/world.h"
#include "map/map.h"

namespace vt {

namespace {

// The order must follow CreatureKind: the table is read by enum number one way and by position the
// other. A swapped pair still compiles but gives both kinds the wrong name.
constexpr std::array<std::string_view, CREATURE_KIND_COUNT> KIND_NAMES = {
    "Worker", "Kobold", "Spider", "Mage", "Ogre", "Knight", "Archer", "Priest", "Dwarf", "Paladin", "Jailer",
    "Priestess", "Chainbreaker", "Bat", "Gargoyle", "Owl", "Wyrm", "Cogling", "Revenant", "Giant", "Fairy",
    "BattleMage", "Ram", "Catapult", "CaveBear", "Beetle", "Trader", "Thief", "Monk", "Ranger", "Inquisitor",
};

constexpr std::array<std::string_view, JOB_KIND_COUNT> JOB_NAMES = {
    "None", "Dig", "Claim", "Deliver", "Wander", "Sleep", "Eat", "Train", "Study", "Attack", "AttackCore",
    "Leave", "Rally", "Reinforce", "Repair", "AttackTower", "Carry", "Pray", "HealCore", "TearBridge", "Rest",
    "Torment", "Register", "MakeBed", "FetchWage", "Help", "Forge", "Install", "Brawl", "Guard", "Spar",
    "MendBridge", "RaiseWall", "March",
};

// Matches the exact text, case included, and turns the position into the enum: "Kobold" at
// position 1 gives value 1.
template <typename Enum, std::size_t N>
std::optional<Enum> enum_from_name(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

// Rows follow CreatureKind too. Hit points and damage are those of level 1; spawn_unit and
// unit_damage scale them up.
const std::array<UnitKindInfo, CREATURE_KIND_COUNT> UNIT_KINDS = {{
    {"unit.worker", 45, 3, 1.0f, 3.2f, 1.0f, 0, 0},
    {"unit.kobold", 75, 8, 1.0f, 2.6f, 0.9f, 40, 0},
    {"unit.spider", 95, 10, 1.0f, 2.9f, 1.0f, 60, 0},
    {"unit.mage", 60, 13, 4.5f, 2.0f, 1.4f, 110, 0},
    {"unit.ogre", 230, 20, 1.0f, 1.8f, 1.4f, 150, 0},
    {"unit.knight", 140, 11, 1.0f, 1.9f, 1.1f, 70, 120},
    {"unit.archer", 75, 9, 4.5f, 2.1f, 1.3f, 60, 100},
    {"unit.priest", 80, 5, 3.5f, 1.9f, 1.5f, 60, 120},
    {"unit.dwarf", 110, 9, 1.0f, 2.0f, 1.0f, 60, 100},
    {"unit.paladin", 700, 26, 1.0f, 1.7f, 1.2f, 220, 1000},
    {"unit.jailer", 260, 16, 1.0f, 1.6f, 1.3f, 140, 0},
    {"unit.priestess", 70, 14, 5.0f, 2.0f, 1.6f, 120, 0},
    {"unit.chainbreaker", 600, 36, 1.1f, 2.3f, 1.1f, 400, 0},
    {"unit.bat", 55, 6, 1.0f, 3.6f, 0.7f, 30, 0},
    {"unit.gargoyle", 260, 15, 1.0f, 2.2f, 1.2f, 120, 0},
    {"unit.owl", 70, 12, 4.5f, 2.8f, 1.3f, 100, 0},
    {"unit.wyrm", 650, 30, 3.0f, 2.5f, 1.4f, 380, 0},
    {"unit.cogling", 90, 9, 1.0f, 2.4f, 0.9f, 70, 0},
    {"unit.revenant", 160, 14, 1.0f, 1.9f, 1.2f, 30, 0},
    {"unit.giant", 900, 34, 1.1f, 1.3f, 1.6f, 200, 600},
    {"unit.fairy", 70, 5, 3.5f, 3.2f, 1.2f, 60, 150},
    {"unit.battlemage", 120, 18, 5.0f, 1.8f, 1.8f, 120, 250},
    {"unit.ram", 900, 45, 1.1f, 1.0f, 1.8f, 0, 200},
    {"unit.catapult", 320, 40, 7.5f, 0.9f, 3.5f, 0, 200},
    {"unit.cavebear", 420, 24, 1.0f, 1.9f, 1.4f, 110, 0},
    {"unit.beetle", 300, 13, 1.0f, 1.7f, 1.1f, 70, 0},
    {"unit.trader", 200, 1, 1.0f, 1.5f, 2.0f, 0, 0},
    {"unit.thief", 60, 6, 1.0f, 3.1f, 0.9f, 50, 120},
    {"unit.monk", 150, 12, 1.0f, 2.3f, 0.7f, 80, 180},
    {"unit.ranger", 90, 11, 5.0f, 2.2f, 1.4f, 80, 160},
    {"unit.inquisitor", 70, 7, 3.5f, 1.8f, 1.6f, 90, 250},
}};

std::string_view creature_kind_name(CreatureKind kind) { return KIND_NAMES[static_cast<std::size_t>(kind)]; }

std::optional<CreatureKind> creature_kind_from_name(std::string_view name) {
  return enum_from_name<CreatureKind>(KIND_NAMES, name);
}

const UnitKindInfo& unit_kind_info(CreatureKind kind) { return UNIT_KINDS[static_cast<std::size_t>(kind)]; }

bool is_flyer(CreatureKind kind) {
  return std::find(FLYING_KINDS.begin(), FLYING_KINDS.end(), kind) != FLYING_KINDS.end();
}

// Tells how to read a job's arg. Unit covers ids in general: for Repair and AttackTower,
// work_target matches the arg against tower ids. A new job kind left out of both lists counts as
// Tile.
JobArg job_arg_kind(JobKind kind) {
  switch (kind) {
    case JobKind::Attack: case JobKind::Repair: case JobKind::AttackTower: case JobKind::Carry:
    case JobKind::Torment: case JobKind::Install: case JobKind::Brawl:
      return JobArg::Unit;
    case JobKind::None: case JobKind::Deliver: case JobKind::Wander: case JobKind::AttackCore:
    case JobKind::Leave: case JobKind::Rally: case JobKind::HealCore: case JobKind::Register:
      return JobArg::None;
    default:
      return JobArg::Tile;
  }
}

std::string_view job_kind_name(JobKind kind) { return JOB_NAMES[static_cast<std::size_t>(kind)]; }

std::optional<JobKind> job_kind_from_name(std::string_view name) { return enum_from_name<JobKind>(JOB_NAMES, name); }

std::string job_debug_text(const Job& job) {
  std::string text(job_kind_name(job.kind));
  if (job_arg_kind(job.kind) != JobArg::None) text += "(" + std::to_string(job.arg) + ")";
  return text;
}

void set_path(Ent& unit, std::span<const std::size_t> path) {
  // A longer path is cut to its first UNIT_PATH_MAX steps, and an empty one clears the old path.
  // The span must not view the unit's own path, which assign overwrites.
  unit.path.assign(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(std::min(path.size(), UNIT_PATH_MAX)));
}

void place_unit(Ent& unit, const Map& map, float x, float y) {
  const GroundPoint p = ground_point(map, x, y);
  unit.x = p.x;
  unit.y = p.y;
  // Comes after both coordinates are written, since the grid reads them to pick the cell. Without
  // it, searches later in the same update would look in the old cell. A unit not yet in the list
  // is ignored.
  unit_moved(unit);
}

std::pair<float, float> home_on_ground(const Map& map, float x, float y) {
  const GroundPoint p = ground_point(map, x, y);
  return {p.x, p.y};
}

bool world_full(const Game& game) { return game.ents.size() >= WORLD_UNIT_MAX; }

std::uint32_t spawn_unit(Game& game, CreatureKind kind, bool hero, float x, float y, std::uint32_t level) {
  // Leaves before an id or a random number is drawn, so a refused spawn changes nothing; 0 tells
  // the caller there is no unit.
  if (world_full(game)) return 0;
  level = std::max(level, 1u);  // a document may ask for level 0; level - 1 below must not wrap
  Ent unit;
  unit.id = game.next_id++;
  unit.kind = kind;
  unit.hero = hero;
  place_unit(unit, game.map, x, y);
  unit.level = level;
  bool nameless = hero || kind == CreatureKind::Ram || kind == CreatureKind::Catapult || kind == CreatureKind::Trader;
  // Clearing the lowest bit and then xoring with an odd number makes the result odd, so a named
  // unit never gets 0, the mark of a nameless one.
  unit.name = nameless ? 0u : ((unit.id * 0x9e3779b1u) & ~1u) ^ 0x5bd1e995u;
  // These four draws come from the game's own generator: adding, dropping or reordering one shifts
  // the numbers later rules get.
  unit.think = rand_float(game.rng);
  unit.energy = 0.7f + 0.3f * rand_float(game.rng);
  unit.hunger = 0.3f * rand_float(game.rng);
  unit.anim = 10.0f * rand_float(game.rng);
  // The same level factor as in level_ups: level 1 gives 1.0, level 3 gives 1.3.
  unit.hp = unit.max_hp = unit_kind_info(kind).hp * (static_cast<float>(level - 1) * 0.15f + 1.0f);
  unit.side = current_side();
  unit.spawn_pos = {unit.x, unit.y};
  // Growing the list may move it in memory, so references to units taken before the spawn must be
  // fetched again by index.
  game.ents.push_back(std::move(unit));
  if (hero && game.mission) game.mission->heroes_due = false;
  return game.ents.back().id;
}

float unit_damage(const Ent& unit) {
  // Level must be at least 1. Level 3 gives a factor of 1.24 before gear, and gear above 3 counts
  // as 3.
  return (static_cast<float>(unit.level - 1) * 0.12f + 1.0f) * unit_kind_info(unit.kind).damage *
         GEAR_FACTOR[std::min<std::size_t>(unit.gear, 3)];
}

bool is_own_creature(const Ent& unit) {
  // Does not ask whether the unit is alive; count_own_creatures adds that test.
  return !unit.hero && unit.side == current_side() && unit.kind != CreatureKind::Worker &&
         unit.kind != CreatureKind::Trader && !unit.chained;
}

bool answers_rally(const Ent& unit) {
  // The bounds are strict: a unit at exactly half its hit points stays away.
  return unit.hp > unit.max_hp / 2.0f && unit.energy > 0.15f && unit.hunger < 1.8f && unit.happy > 0.0f;
}

std::size_t count_own_creatures(const std::vector<Ent>& units) {
  return static_cast<std::size_t>(
      std::count_if(units.begin(), units.end(), [](const Ent& u) { return u.alive && is_own_creature(u); }));
}

std::uint64_t pos_to_tile(float x, float y) {
  auto [w, h] = map_size();
  std::int64_t tx = std::clamp<std::int64_t>(sat_cast<std::int64_t>(x), 0, static_cast<std::int64_t>(w) - 1);
  std::int64_t ty = std::clamp<std::int64_t>(sat_cast<std::int64_t>(y), 0, static_cast<std::int64_t>(h) - 1);
  // Tiles are numbered row by row: on a map 64 wide, (3.7, 2.2) is 2 * 64 + 3 = 131. Points off
  // the map fall to the nearest edge tile.
  return static_cast<std::uint64_t>(ty) * w + static_cast<std::uint64_t>(tx);
}

const Ent* find_unit(const Game& game, std::uint32_t id) {
  // Units are appended in id order, so the list is normally sorted by id; a list
  // from an edited file may not be, and then the plain scan finds it.
  auto it = std::lower_bound(game.ents.begin(), game.ents.end(), id,
                             [](const Ent& u, std::uint32_t wanted) { return u.id < wanted; });
  if (it != game.ents.end() && it->id == id) return &*it;
  // An id that is gone costs a walk of the whole list. Dead and held units are found too, so
  // callers test for those themselves, as work_target does.
  for (const Ent& u : game.ents)
    if (u.id == id) return &u;
  return nullptr;
}

Ent* find_unit(Game& game, std::uint32_t id) {
  return const_cast<Ent*>(find_unit(static_cast<const Game&>(game), id));
}

}  // namespace vt
