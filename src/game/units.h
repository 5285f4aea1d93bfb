#pragma once
// Units: the unit record `Ent`, the 31 unit kinds with their table, the jobs a unit
// can hold, spawning and a few shared per-unit queries.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/map.h"

namespace vt {

struct Game;

enum class CreatureKind : std::uint8_t {
  Worker, Kobold, Spider, Mage, Ogre, Knight, Archer, Priest, Dwarf, Paladin, Jailer,
  Priestess, Chainbreaker, Bat, Gargoyle, Owl, Wyrm, Cogling, Revenant, Giant, Fairy,
  BattleMage, Ram, Catapult, CaveBear, Beetle, Trader, Thief, Monk, Ranger, Inquisitor,
};
inline constexpr int CREATURE_KIND_COUNT = 31;

// The name of a kind as it appears in files ("Worker", "BattleMage").
std::string_view creature_kind_name(CreatureKind kind);
std::optional<CreatureKind> creature_kind_from_name(std::string_view name);

struct UnitKindInfo {
  std::string_view name_key;  // language key of the kind's name
  float hp;
  float damage;
  float range;     // tiles
  float speed;     // tiles per second
  float interval;  // seconds between blows
  std::uint16_t wage;
  std::uint16_t bounty;
};

extern const std::array<UnitKindInfo, CREATURE_KIND_COUNT> UNIT_KINDS;
const UnitKindInfo& unit_kind_info(CreatureKind kind);

// Damage factor of gear levels 0..3; higher levels use the last entry.
inline constexpr std::array<float, 4> GEAR_FACTOR = {1.0f, 1.1f, 1.22f, 1.38f};

// Units that fly over water and lava and rest in an Aerie.
inline constexpr std::array<CreatureKind, 5> FLYING_KINDS = {
    CreatureKind::Bat, CreatureKind::Gargoyle, CreatureKind::Owl, CreatureKind::Wyrm, CreatureKind::Fairy};
bool is_flyer(CreatureKind kind);

enum class JobKind : std::uint8_t {
  None, Dig, Claim, Deliver, Wander, Sleep, Eat, Train, Study, Attack, AttackCore, Leave, Rally,
  Reinforce, Repair, AttackTower, Carry, Pray, HealCore, TearBridge, Rest, Torment, Register,
  MakeBed, FetchWage, Help, Forge, Install, Brawl, Guard, Spar, MendBridge, RaiseWall, March,
};
inline constexpr int JOB_KIND_COUNT = 34;

enum class JobArg : std::uint8_t { None, Unit, Tile };  // Unit: an id of a unit, tower or trap
JobArg job_arg_kind(JobKind kind);
std::string_view job_kind_name(JobKind kind);
std::optional<JobKind> job_kind_from_name(std::string_view name);

// A job with its argument. Jobs without an argument always keep `arg` 0, so plain
// equality is the job equality: same variant, same argument.
struct Job {
  JobKind kind = JobKind::None;
  std::uint64_t arg = 0;

  static Job none() { return {}; }
  static Job of(JobKind kind, std::uint64_t arg = 0) {
    return {kind, job_arg_kind(kind) == JobArg::None ? 0 : arg};
  }
  friend bool operator==(const Job&, const Job&) = default;
};

// "Dig(130)", "Attack(7)", "None": the desync checksum hashes this text.
std::string job_debug_text(const Job& job);


// A unit's hit points or its most: a float that reports every write to the grid of
// units the unit update keeps open (unit_grid.h). The grid files the hurt units apart,
// so a heal run by every healer of a crowd reads the few hurt units near it, not the
// whole crowd; no rule can change a unit's health without the grid hearing of it.
// It reads as a plain float; a copy made outside the list reports nothing.
class HitPoints {
 public:
  constexpr HitPoints() = default;
  constexpr HitPoints(float value) : value_(value) {}  // NOLINT: reads as a float
  constexpr HitPoints(const HitPoints&) = default;
  HitPoints& operator=(const HitPoints& other) { return *this = other.value_; }
  HitPoints& operator=(float value) {
    value_ = value;
    hit_points_written(*this);
    return *this;
  }
  HitPoints& operator+=(float d) { return *this = value_ + d; }
  HitPoints& operator-=(float d) { return *this = value_ - d; }
  HitPoints& operator*=(float f) { return *this = value_ * f; }
  constexpr operator float() const { return value_; }  // NOLINT: reads as a float
  constexpr float value() const { return value_; }
  // The stored float itself, for a reader that fills it in place (a save being read):
  // the unit it belongs to is not in a world's list yet.
  float& unreported() { return value_; }

 private:
  // Defined beside the grid (unit_grid.cpp): refiles the unit whose field this is.
  static void hit_points_written(const HitPoints& field);
  float value_ = 0.0f;
};

struct Ent {
  std::uint32_t id = 0;
  CreatureKind kind = CreatureKind::Worker;
  bool hero = false;
  float x = 0.0f, y = 0.0f;
  HitPoints hp = 0.0f, max_hp = 0.0f;
  std::uint32_t level = 1;
  float xp = 0.0f;
  Job job;
  std::vector<std::uint64_t> path;  // tiles still to walk, next first
  float timer = 0.0f;
  float cd = 0.0f;
  float think = 0.0f;
  float repath = 0.0f;
  std::int32_t carry = 0;
  std::uint8_t carry_res = 0;  // 0 gold, 1 silver, 2 ruby, 3 diamond
  float hunger = 0.0f;
  float energy = 1.0f;
  float happy = 1.0f;
  std::optional<std::uint64_t> bed;
  bool alive = true;
  bool held = false;
  float anim = 0.0f;
  float flash = 0.0f;
  float face = 1.0f;
  float dir = 1.5707964f;
  bool moving = false;
  bool working = false;
  float slow = 0.0f;
  std::uint8_t captive = 0;  // 0 free, 1 knocked out, 2 carried, 3 locked in a cell
  std::uint32_t carrier = 0;
  float torture_t = 0.0f;
  float skill_cd = 0.0f;
  std::optional<TilePos> waypoint;
  float boost = 0.0f, stun = 0.0f, haste = 0.0f, shield = 0.0f, invis = 0.0f, plague = 0.0f;
  std::uint32_t name = 0;  // name seed; 0: no personal name
  std::uint32_t kills = 0;
  std::uint8_t bane = 0;
  float ab_cd = 0.0f;
  float mood_t = 0.0f;
  bool guard = false;
  std::optional<std::pair<float, float>> home;
  std::vector<TilePos> patrol;
  std::uint64_t patrol_k = 0;
  bool settled = true;
  float pay_due = 0.0f, pay_t = 0.0f;
  std::uint8_t side = 0;
  std::optional<std::uint8_t> target;
  bool chained = false;
  std::uint8_t boss = 0;
  std::uint8_t gear = 0;
  // Where the unit is drawn, eased towards (x, y) by the frame loop; not saved.
  std::pair<float, float> spawn_pos{0.0f, 0.0f};
};

// Every rule that moves a unit or gives it a home writes the place through these two:
// spawns, steps along a path, pushes, pulls, leaps, shadow steps, set-downs from the
// hand, escapes from a tile being built or flooded, a prisoner carried along. They hold
// the place on a tile of the map (held_on_ground), so that a rule reckoning a place
// from an edge block, or a new ability that forgets to test its landing, cannot leave
// a unit on no tile, where every save of the match would be refused.
void place_unit(Ent& unit, const Map& map, float x, float y);

// The most tiles a unit's path holds: a route found longer is walked this far, and the
// unit, its path spent short of the goal, searches again from there as it does when its
// way is blocked. Every unit's path is saved, so this bounds what the units of a full
// world can add to a save.
inline constexpr std::size_t UNIT_PATH_MAX = 512;
// Every rule that gives a unit a route sets it through this: the first UNIT_PATH_MAX
// tiles of `path`.
void set_path(Ent& unit, std::span<const std::size_t> path);
std::pair<float, float> home_on_ground(const Map& map, float x, float y);

// The most units a world holds, the dead of the current step among them. Most rules
// that make units are bounded on their own: a master's portal calls no more than 100
// creatures, a Worker's summoning grows dearer with every Worker up to what the mana cap
// pays, the altar takes two units for one, a generated map places its wild beasts,
// dwarves and forts once, the scripts' Spawns and Waves stop at SCRIPT_UNIT_CAP (1,500)
// living units. Hero waves, gate defenders, bought creatures, siege engines and risen
// dead are bounded only by time: a match played long enough against a dungeon the
// heroes never reach would gather them without end. So no rule makes a unit while the
// world holds this many, and no save holding more is read: every walk over the units
// (each step's, each script run's) stays within what this many cost, and a save's
// units within what the save's size cap leaves them.
inline constexpr std::size_t WORLD_UNIT_MAX = 2048;
// Whether the world holds WORLD_UNIT_MAX units: spawn_unit makes none.
bool world_full(const Game& game);

// Appends a new unit for the current side and returns its id. Level 0 counts as 1.
// A full world (world_full) makes none and returns 0, which is no unit's id: a caller
// that goes on with the unit made finds it by that id, never as the list's last.
std::uint32_t spawn_unit(Game& game, CreatureKind kind, bool hero, float x, float y, std::uint32_t level);

float unit_damage(const Ent& unit);

// Not a hero, of the current side, neither Worker nor Trader, not chained (life is not tested).
bool is_own_creature(const Ent& unit);
std::size_t count_own_creatures(const std::vector<Ent>& units);
// Whether a creature is fit to follow its master's rally flag: more than half its hit
// points, awake and fed enough, and not about to leave.
bool answers_rally(const Ent& unit);

// The tile under a position, clamped into the current map.
std::uint64_t pos_to_tile(float x, float y);

// The unit with this id, or null.
Ent* find_unit(Game& game, std::uint32_t id);
const Ent* find_unit(const Game& game, std::uint32_t id);

}  // namespace vt
