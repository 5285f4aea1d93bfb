#pragma once
// The small records that the world record holds. Each belongs to the rules that
// use it (towers, traps, rivals, weather, ...); they live here together so that
// the world record can be declared, saved and loaded in one place.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/units.h"
#include "script/state.h"  // ScriptState, the running state of a mission's scripts

namespace vt {

enum class TowerKind : std::uint8_t { Arrow, Cannon, Magic, Rune };

enum class TrapKind : std::uint8_t {
  Spikes, Poison, Fire, Roller, Alarm, Mine, Frost, WoodDoor, IronDoor, MagicDoor,
};
inline constexpr bool is_door_kind(TrapKind k) { return k >= TrapKind::WoodDoor; }

enum class TrapStage : std::uint8_t { Ordered, Crated, Carried, Armed };

enum class TalentBranch : std::uint8_t { Builder, Warlord, Warlock, Merchant };

enum class GoalKind : std::uint8_t { Shards, Heart, KillAll, Loot, Towers, Survive, Rivals, Springs, Freed };

// A goal with its number (used by Loot, Survive, Springs and Freed).
struct Goal {
  GoalKind kind = GoalKind::Heart;
  std::uint32_t arg = 0;
  friend bool operator==(const Goal&, const Goal&) = default;
};

struct Torch {
  std::uint64_t wall = 0;  // the wall tile, or the floor tile of a standing torch
  std::uint64_t dir = 0;   // 0 north, 1 east, 2 south, 3 west: from the wall to the tile it faces
  bool stand = false;
  friend bool operator==(const Torch&, const Torch&) = default;
};

struct Tower {
  std::uint32_t id = 0;
  TowerKind kind = TowerKind::Arrow;
  std::uint64_t tile = 0;
  std::uint32_t level = 1;
  float hp = 0.0f;
  float cd = 0.0f;
  float aim = 0.0f;
  float flash = 0.0f;
  bool hero = false;
  bool rune_final = false;
};

struct Trap {
  std::uint32_t id = 0;
  TrapKind kind = TrapKind::Spikes;
  std::uint64_t tile = 0;
  TrapStage stage = TrapStage::Ordered;
  std::uint64_t crate_tile = 0;
  float progress = 0.0f;
  float cd = 0.0f;
  float hp = 0.0f;
  bool locked = false;
  std::uint32_t carrier = 0;  // mark (id + 1) of the worker carrying or fetching the crate
  float fired = 0.0f;
  float aim = 0.0f;
  bool revealed = false;
  bool sprung = false;
  std::uint8_t side = 0;  // the master the trap serves: only its economy step runs it
};

struct Roller {
  float x = 0.0f, y = 0.0f;
  float dx = 0.0f, dy = 0.0f;
  float t = 0.0f;  // seconds rolled; 99 marks a dead roller
  std::vector<std::uint32_t> hit;
  std::uint8_t side = 0;  // the master whose trap launched it
};

struct Cloud {
  float x = 0.0f, y = 0.0f, t = 0.0f;
  std::uint8_t side = 0;  // the master whose vent let it out
};

struct Grave {
  std::uint64_t tile = 0;
  float t = 0.0f;
  bool tried = false;
};

struct DwarfCave {
  TilePos at;
  std::uint32_t base = 0;
};

struct Rival {
  std::uint8_t side = 0;
  TilePos core;
  float hp = 2000.0f;
  bool alive = true;
  std::int32_t radius = 5;
  float grow_t = 20.0f;
  float spawn_t = 5.0f;
  float attack_t = 0.0f;
  std::uint8_t difficulty = 1;
  float power = 0.0f;
  float gift_t = 60.0f;
  float think_t = 2.0f;
  bool attacking = false;
  float army0 = 0.0f;
  std::optional<std::uint8_t> focus;  // talent branch the master spends points on
  bool defending = false;
  // The master's progress (economy/ai/course.h): its own tiles and room tiles when it
  // last grew, and the game time then.
  std::uint32_t grown_tiles = 0;
  std::uint32_t grown_rooms = 0;
  float grown_t = 0.0f;
  float attack_since = 0.0f;  // the game time the attack under way set out
  // Its own tiles when its ground alone last grew, and the game time then.
  std::uint32_t ground_tiles = 0;
  float ground_t = 0.0f;
};

struct BridgeWork {
  std::vector<std::pair<std::uint64_t, float>> burning;
  std::vector<std::pair<std::uint64_t, float>> wear;
  std::vector<std::pair<std::uint64_t, float>> cooled;
  float watch_t = 0.0f;
};

struct Weather {
  std::uint8_t kind = 0;   // 0 fair, 1 rain, 2 fog, 3 storm
  std::uint8_t shown = 0;  // the weather in force
  float level = 0.0f;
  float left = 0.0f;
  float strike_t = 0.0f;
  float flash = 0.0f;
};

struct Memorial {
  std::uint64_t tile = 0;
  CreatureKind kind = CreatureKind::Worker;
  std::uint32_t name = 0;
  std::uint32_t level = 0;
};

struct Fallen {
  CreatureKind kind = CreatureKind::Worker;
  std::uint32_t name = 0;
  std::uint32_t level = 0;
  std::uint32_t kills = 0;
  std::uint8_t bane = 0;
  float time = 0.0f;
  std::uint64_t when = 0;  // wall-clock seconds, set when copied into the profile
  friend bool operator==(const Fallen&, const Fallen&) = default;
};

struct TraderVisit {
  std::uint32_t unit = 0;
  std::uint8_t offer = 0;
  float left = 0.0f;
};

struct Trading {
  float t = 0.0f;
  std::optional<TraderVisit> here;
};

struct Events {
  float t = 0.0f;
};

struct WoodWork {
  std::vector<std::pair<std::uint64_t, float>> regrow;
  std::vector<std::uint64_t> growing;
};

struct MissionState {
  std::uint64_t index = 0;
  std::vector<Goal> goals;
  std::vector<bool> tools;  // false: the tool is locked in this mission
  bool waves = true;
  std::uint32_t wave_limit = 0;
  bool gate_defenders = false;
  bool heart = false;
  float time_limit = 0.0f;
  std::uint32_t shards = 0;
  // KillAll waits for the mission's first hero: set when the mission starts with no
  // hero on the map (its heroes come later, by script or wave), cleared when the
  // first one enters the world. Until then nobody has been defeated.
  bool heroes_due = false;
};

// Gold a side received this tick, laid on its Treasury tiles by the step driver.
struct Income {
  float amount = 0.0f;
  std::uint8_t source = 0;
  std::optional<std::uint64_t> tile;
};

inline constexpr int TALENT_BRANCHES = 4;
struct Talents {
  float xp = 0.0f;
  std::array<std::uint8_t, TALENT_BRANCHES> lv{};
};

inline constexpr int STAT_COUNT = 17;
struct StatSample {
  float time = 0.0f;
  float gold = 0.0f;
  std::uint16_t creatures = 0;
  float strength = 0.0f;
};

struct GameStats {
  std::vector<float> c;  // counters in STAT_NAMES order; padded to 17 on first use
  std::vector<StatSample> samples;
  float sample_t = 0.0f;
};

inline constexpr int ROOM_KIND_COUNT = 14;
using RoomCounts = std::array<std::uint64_t, ROOM_KIND_COUNT>;

// The economy of one side while it is parked (not swapped into the world record).
struct MasterState {
  std::uint8_t side = 0;
  std::optional<std::uint8_t> owner;  // team code; derived from `side` when absent
  TilePos core;
  float core_hp = 0.0f;
  float gold = 0.0f;
  float wood = 0.0f;
  float mana = 0.0f;
  float payday = 0.0f;
  bool payday_warned = false;
  std::vector<std::uint32_t> hand;
  std::optional<std::uint64_t> flag;
  float reserve = 0.0f;
  std::vector<Income> incoming;
  float training_bill = 0.0f;
  RoomCounts counts{};
  std::vector<std::uint8_t> room_level;
  std::vector<std::uint16_t> gear_stock;
  float gear_work = 0.0f;
  std::vector<std::uint64_t> guard_marks;
  std::vector<std::uint64_t> attack_marks;
  std::uint64_t springs = 0;
  std::vector<bool> known;
  std::vector<bool> researchable;
  float research = 0.0f;
  float forge_work = 0.0f;
  std::uint32_t rune_free = 0;
  std::uint32_t rune_final = 0;
  std::uint32_t rune_next = 0;
  float portal_timer = 0.0f;
  float punch_ready = 0.0f;
  Talents talents;
};

}  // namespace vt
