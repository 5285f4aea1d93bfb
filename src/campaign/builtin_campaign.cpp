/*
 * Builds the built-in campaign's mission specs from constant tables. MISSIONS holds the play order
 * and each mission's single values, while rivers, fortresses, units, rivals, clearings and cells
 * sit in side tables whose rows name their mission by id. Compile-time checks prove that each of
 * those ids and each fortress word is known, and assembly relies on this when it joins the rows
 * and looks words up without testing them. The match functions read MISSIONS directly and deal in
 * positions, so moving a row changes which mission a position means.
 */
#include "campaign/builtin_campaign.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "base/num.h"

namespace vt {

namespace {

// ---- Spelling helpers, so each table row reads like the campaign's design notes ----

constexpr Goal shards() { return {GoalKind::Shards, 0}; }
constexpr Goal heart() { return {GoalKind::Heart, 0}; }
constexpr Goal kill_all() { return {GoalKind::KillAll, 0}; }
// The second value is the amount that belongs to the kind: gold here, a number of waves or a count
// in other helpers. Kinds that need no amount pass 0.
constexpr Goal loot(std::uint32_t gold) { return {GoalKind::Loot, gold}; }
constexpr Goal towers() { return {GoalKind::Towers, 0}; }
constexpr Goal survive(std::uint32_t waves) { return {GoalKind::Survive, waves}; }
constexpr Goal rivals() { return {GoalKind::Rivals, 0}; }
constexpr Goal springs(std::uint32_t count) { return {GoalKind::Springs, count}; }
constexpr Goal freed(std::uint32_t count) { return {GoalKind::Freed, count}; }

// Every mission has one goal, a few have a second.
struct Goals {
  // Deliberately not explicit, so that a table row can write {shards()} for a single goal.
  constexpr Goals(Goal only) : first(only) {}
  constexpr Goals(Goal one, Goal two) : first(one), second(two) {}
  Goal first;
  // Empty for a mission with one goal; mission_from then adds just one entry to the goal list.
  std::optional<Goal> second;
};

// How hero waves come: from a gate the map generator builds ("gate") or from a
// fortress gate ("fort"), whether the gate calls defenders, and their timing.
struct Waves {
  bool waves = false;
  // When waves is true and this is false, the waves come from a fortress, so the mission's FORTS
  // row needs GATE.
  bool generated_gate = false;
  bool defenders = false;
  // Rows with NO_WAVES carry this default into their spec too; there the waves flag is false.
  float first = 300.0f;
  std::uint32_t limit = 0;  // 0: no limit
};

constexpr Waves NO_WAVES{};
// Values follow the field order: waves on, generated gate, no defenders. Missions to survive
// repeat their goal as the limit: m04 has survive(4) and a limit of 4.
constexpr Waves gate_waves(float first, std::uint32_t limit) { return {true, true, false, first, limit}; }
// Used by m16, m20 and m30, whose fortresses are all marked GATE. The limit is fixed at 0, so
// these waves have none.
constexpr Waves fort_waves_with_defenders(float first) { return {true, false, true, first, 0}; }

// Reaches the spec as a plain 0. Only m08 sets a limit, 900 seconds or 15 minutes.
constexpr float NO_TIME_LIMIT = 0.0f;

// A flat row of views and plain values, so the whole table can be a compile-time constant that
// static_assert can read; mission_from turns it into the spec with its lists.
struct MissionRow {
  // The key that side tables refer to, so it must be unique. It says nothing about order: m21 is
  // at position 4, between m04 and m05.
  std::string_view id;
  std::uint64_t width, height;
  std::uint32_t seed;
  float gold;
  std::uint64_t portals;
  std::uint64_t treasures;
  Goals goals;
  Waves waves;
  float time_limit;  // seconds
  float surface;
};

// Play order; a row's index is the mission's campaign position.
// id, width, height, seed, gold, portals, treasure posts, goals, waves, time limit, surface
constexpr std::array<MissionRow, BUILTIN_MISSION_COUNT> MISSIONS = {{
    {"m01", 64, 64, 101, 2500.0f, 1, 0, {shards()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m02", 72, 64, 202, 2500.0f, 1, 0, {shards()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m03", 80, 72, 303, 3000.0f, 1, 0, {kill_all()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m04", 80, 72, 404, 3000.0f, 2, 1, {survive(4)}, gate_waves(270.0f, 4), NO_TIME_LIMIT, 0.0f},
    {"m21", 80, 80, 2121, 3000.0f, 1, 0, {rivals()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m05", 88, 80, 505, 3000.0f, 1, 0, {loot(6000)}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m22", 88, 88, 2222, 3000.0f, 1, 0, {freed(1), shards()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m06", 96, 88, 606, 3000.0f, 1, 0, {heart()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m07", 96, 96, 707, 3000.0f, 1, 0, {shards()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m23", 104, 96, 2323, 3000.0f, 1, 0, {rivals()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m08", 96, 96, 808, 3000.0f, 1, 0, {loot(8000)}, NO_WAVES, 900.0f, 0.0f},
    {"m09", 112, 96, 909, 3000.0f, 1, 0, {shards()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m10", 104, 96, 1010, 4000.0f, 2, 1, {survive(6)}, gate_waves(240.0f, 6), NO_TIME_LIMIT, 0.0f},
    {"m24", 112, 104, 2424, 3000.0f, 1, 0, {springs(3)}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m11", 112, 104, 1111, 3000.0f, 1, 0, {kill_all()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m25", 120, 104, 2525, 3000.0f, 1, 0, {rivals()}, gate_waves(330.0f, 0), NO_TIME_LIMIT, 0.0f},
    {"m12", 120, 112, 1212, 3000.0f, 1, 0, {heart(), shards()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m13", 120, 112, 1313, 3000.0f, 1, 0, {loot(13000)}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m14", 128, 112, 1414, 3000.0f, 1, 0, {towers()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m26", 128, 120, 2626, 3000.0f, 1, 0, {rivals()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m15", 128, 120, 1515, 5000.0f, 0, 0, {kill_all()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m16", 128, 128, 1616, 3000.0f, 1, 0, {heart()}, fort_waves_with_defenders(360.0f), NO_TIME_LIMIT, 0.0f},
    {"m27", 136, 128, 2727, 3000.0f, 1, 0, {freed(2), springs(2)}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m17", 136, 136, 1717, 3000.0f, 2, 0, {shards(), loot(6000)}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m28", 144, 136, 2828, 3000.0f, 2, 0, {rivals()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m18", 144, 144, 1818, 3000.0f, 2, 0, {heart()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m19", 152, 144, 1919, 3000.0f, 2, 0, {shards()}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m29", 152, 152, 2929, 3000.0f, 2, 0, {shards(), springs(2)}, NO_WAVES, NO_TIME_LIMIT, 0.0f},
    {"m20", 160, 160, 2020, 5000.0f, 3, 0, {heart(), shards()}, fort_waves_with_defenders(420.0f), NO_TIME_LIMIT, 0.0f},
    {"m30", 176, 176, 3030, 6000.0f, 3, 0, {rivals(), heart()}, fort_waves_with_defenders(420.0f), NO_TIME_LIMIT, 0.48f},
}};

// Names for bare flags in the tables. Clearing rows use the same pair for their moat, where WATER
// simply means that it is not lava.
constexpr bool WATER = false, LAVA = true;
constexpr bool WEST_EAST = false, NORTH_SOUTH = true;

// A mission may have several rows, one for each river: m17 has three, m12 one of water and one of
// lava.
struct RiverRow {
  std::string_view id;
  RiverSpec river;  // position, width, bridges, lava, vertical
};

// The array length is deduced, so a row can be added without changing a count. Rows of one mission
// keep their table order in the spec.
constexpr std::array RIVERS = {
    RiverRow{"m02", {0.47f, 4, 0, WATER, NORTH_SOUTH}},
    RiverRow{"m05", {0.42f, 4, 1, WATER, NORTH_SOUTH}},
    RiverRow{"m06", {0.52f, 5, 1, WATER, NORTH_SOUTH}},
    RiverRow{"m07", {0.45f, 4, 0, LAVA, NORTH_SOUTH}},
    RiverRow{"m23", {0.55f, 4, 1, WATER, NORTH_SOUTH}},
    RiverRow{"m09", {0.50f, 4, 2, WATER, WEST_EAST}},
    RiverRow{"m25", {0.62f, 4, 2, WATER, WEST_EAST}},
    RiverRow{"m12", {0.40f, 4, 1, WATER, NORTH_SOUTH}},
    RiverRow{"m12", {0.62f, 4, 1, LAVA, NORTH_SOUTH}},
    RiverRow{"m13", {0.22f, 4, 1, WATER, WEST_EAST}},
    RiverRow{"m26", {0.62f, 4, 1, LAVA, NORTH_SOUTH}},
    RiverRow{"m15", {0.42f, 4, 1, WATER, NORTH_SOUTH}},
    RiverRow{"m16", {0.55f, 4, 2, LAVA, NORTH_SOUTH}},
    RiverRow{"m17", {0.36f, 4, 2, WATER, NORTH_SOUTH}},
    RiverRow{"m17", {0.56f, 4, 2, WATER, NORTH_SOUTH}},
    RiverRow{"m17", {0.50f, 4, 2, WATER, WEST_EAST}},
    RiverRow{"m28", {0.60f, 4, 2, WATER, NORTH_SOUTH}},
    RiverRow{"m18", {0.50f, 4, 1, LAVA, NORTH_SOUTH}},
    RiverRow{"m19", {0.42f, 4, 2, WATER, NORTH_SOUTH}},
    RiverRow{"m19", {0.50f, 4, 2, LAVA, WEST_EAST}},
    RiverRow{"m29", {0.62f, 4, 1, LAVA, NORTH_SOUTH}},
    RiverRow{"m20", {0.60f, 6, 2, WATER, NORTH_SOUTH}},
    RiverRow{"m30", {0.30f, 4, 2, WATER, NORTH_SOUTH}},
};

struct Captain {
  // Kept as a number rather than a CreatureKind so that NO_CREATURE can mark a fortress without a
  // captain.
  std::uint8_t kind = NO_CREATURE;
  std::uint32_t level = 1;
};
constexpr Captain NO_CAPTAIN{};
constexpr Captain paladin(std::uint32_t level) { return {static_cast<std::uint8_t>(CreatureKind::Paladin), level}; }

constexpr bool GATE = true, NO_GATE = false;

// Entrances are wall sides spelt "W N S E"; towers are spelt by kind in the
// fortress's spot order.
struct FortRow {
  std::string_view id;
  float x, y;
  std::uint32_t width, height;
  // Each word becomes one entry, in the order written: "W N" gives the sides 3 and 0.
  std::string_view entrances;
  // One word for each tower, so repeating a word adds another tower of that kind. A text without
  // words gives none.
  std::string_view towers;
  std::uint32_t tower_level;
  std::uint32_t garrison;
  std::uint32_t patrols;
  std::uint32_t level;
  std::uint32_t vaults;
  // The amount in one vault, not the sum: m13 has 4 vaults of 3500, together 14000, beside a loot
  // goal of 13000.
  std::uint32_t vault_gold;
  Captain captain;
  // Counted for each fortress: the three of m19 hold one each, so that mission has three.
  std::uint8_t shards;
  // No compile-time check compares this with the waves column of MISSIONS; keep the two in step by
  // hand.
  bool gate;
};

// id, centre x, y, width, height, entrances, towers, tower level, garrison, patrol pairs,
// unit level, vaults, gold per vault, captain, shards, gate
constexpr std::array FORTS = {
    FortRow{"m01", 0.74f, 0.50f, 15, 13, "W", "", 1, 4, 0, 1, 1, 1200, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m02", 0.82f, 0.50f, 15, 15, "W", "Arrow", 1, 4, 1, 1, 1, 1500, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m03", 0.74f, 0.50f, 19, 17, "W N", "Arrow Arrow", 1, 6, 2, 1, 1, 1500, NO_CAPTAIN, 0, NO_GATE},
    FortRow{"m05", 0.78f, 0.50f, 21, 21, "W S", "Arrow Arrow Arrow", 1, 6, 2, 2, 4, 2000, NO_CAPTAIN, 0, NO_GATE},
    FortRow{"m22", 0.82f, 0.50f, 17, 17, "W", "Arrow Arrow", 1, 5, 1, 2, 1, 1200, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m06", 0.84f, 0.50f, 21, 19, "W", "Arrow Cannon Arrow Cannon", 1, 8, 2, 2, 2, 1500, NO_CAPTAIN, 0, GATE},
    FortRow{"m07", 0.80f, 0.45f, 19, 19, "W", "Arrow Cannon", 2, 7, 2, 2, 2, 1800, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m08", 0.60f, 0.27f, 17, 15, "W S", "Arrow", 1, 4, 1, 2, 3, 1500, NO_CAPTAIN, 0, NO_GATE},
    FortRow{"m08", 0.78f, 0.72f, 17, 15, "W N", "Arrow Cannon", 1, 4, 1, 2, 3, 1500, NO_CAPTAIN, 0, NO_GATE},
    FortRow{"m09", 0.76f, 0.24f, 19, 17, "W S", "Arrow Cannon", 2, 7, 2, 2, 1, 1500, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m09", 0.76f, 0.76f, 19, 17, "W N", "Arrow Cannon", 2, 7, 2, 2, 1, 1500, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m24", 0.86f, 0.60f, 15, 15, "W", "Arrow Cannon", 2, 6, 2, 2, 1, 1200, NO_CAPTAIN, 0, NO_GATE},
    FortRow{"m11", 0.72f, 0.50f, 25, 25, "W N S", "Arrow Cannon Magic Arrow Cannon", 2, 8, 4, 3, 2, 2000, NO_CAPTAIN, 0, NO_GATE},
    FortRow{"m12", 0.86f, 0.50f, 21, 25, "W", "Arrow Cannon Magic Arrow", 2, 10, 2, 3, 2, 2000, NO_CAPTAIN, 1, GATE},
    FortRow{"m13", 0.75f, 0.55f, 27, 23, "W N", "Arrow Cannon Magic Arrow Cannon Magic", 2, 12, 3, 3, 4, 3500, NO_CAPTAIN, 0, NO_GATE},
    FortRow{"m14", 0.70f, 0.50f, 25, 25, "W E", "Arrow Cannon Magic Arrow Cannon Magic Arrow Cannon", 3, 8, 2, 3, 2, 2000, NO_CAPTAIN, 0, NO_GATE},
    FortRow{"m15", 0.74f, 0.50f, 21, 21, "W N S", "Arrow Cannon Magic", 2, 10, 2, 3, 2, 2000, NO_CAPTAIN, 0, NO_GATE},
    FortRow{"m16", 0.84f, 0.50f, 23, 23, "W", "Arrow Cannon Magic Arrow", 2, 10, 2, 3, 2, 2000, NO_CAPTAIN, 0, GATE},
    FortRow{"m27", 0.86f, 0.50f, 17, 17, "W", "Arrow Cannon Magic", 3, 8, 2, 3, 1, 1500, NO_CAPTAIN, 0, NO_GATE},
    FortRow{"m17", 0.82f, 0.24f, 19, 17, "W S", "Arrow Cannon Magic", 2, 8, 2, 3, 2, 2000, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m17", 0.82f, 0.76f, 19, 17, "W N", "Arrow Cannon Magic", 2, 8, 2, 3, 2, 2000, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m18", 0.84f, 0.50f, 25, 25, "W", "Arrow Cannon Magic Arrow Cannon Magic", 3, 14, 3, 4, 3, 2500, paladin(5), 0, GATE},
    FortRow{"m19", 0.62f, 0.22f, 19, 17, "W S", "Arrow Cannon Magic", 3, 8, 2, 4, 1, 2500, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m19", 0.86f, 0.50f, 19, 19, "W", "Arrow Cannon Magic Arrow", 3, 10, 2, 4, 1, 2500, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m19", 0.62f, 0.80f, 19, 17, "W N", "Arrow Cannon Magic", 3, 8, 2, 4, 1, 2500, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m29", 0.85f, 0.50f, 21, 21, "W", "Arrow Cannon Magic Magic", 3, 12, 2, 4, 2, 2500, NO_CAPTAIN, 1, NO_GATE},
    FortRow{"m20", 0.83f, 0.50f, 29, 29, "W", "Arrow Cannon Magic Arrow Cannon Magic Arrow Magic", 3, 16, 4, 5, 4, 3000, paladin(10), 1, GATE},
    FortRow{"m30", 0.80f, 0.50f, 27, 25, "W", "Arrow Cannon Magic Arrow Cannon Magic Arrow Cannon", 3, 14, 4, 4, 3, 3000, paladin(10), 0, GATE},
};

// One row stands for one creature, so equal rows are intended: the two identical Kobold rows of
// m08 give two kobolds.
struct UnitRow {
  std::string_view id;
  UnitSpec unit;
};

// The veterans that come along, in the order they stand beside the core.
constexpr std::array UNITS = {
    UnitRow{"m08", {CreatureKind::Ogre, 3}},
    UnitRow{"m08", {CreatureKind::Kobold, 3}},
    UnitRow{"m08", {CreatureKind::Kobold, 3}},
    UnitRow{"m08", {CreatureKind::Spider, 2}},
    UnitRow{"m15", {CreatureKind::Ogre, 5}},
    UnitRow{"m15", {CreatureKind::Ogre, 4}},
    UnitRow{"m15", {CreatureKind::Mage, 5}},
    UnitRow{"m15", {CreatureKind::Mage, 4}},
    UnitRow{"m15", {CreatureKind::Spider, 4}},
    UnitRow{"m15", {CreatureKind::Kobold, 4}},
    UnitRow{"m15", {CreatureKind::Kobold, 4}},
    UnitRow{"m15", {CreatureKind::Mage, 3}},
};

// Side 2 is Mossgrim, side 3 Lady Nightwell.
constexpr std::uint8_t MOSSGRIM = 2, NIGHTWELL = 3;

// One row for each rival master; a mission with two, such as m28, gives them different sides.
struct RivalRow {
  std::string_view id;
  RivalSpec rival;  // x, y, difficulty, side
};

// Each mission with a rivals() goal has at least one row here. Keep it so when adding such a goal,
// as the build checks only the ids.
constexpr std::array RIVALS = {
    RivalRow{"m21", {0.78f, 0.50f, 0, MOSSGRIM}},
    RivalRow{"m23", {0.80f, 0.50f, 1, NIGHTWELL}},
    RivalRow{"m25", {0.80f, 0.30f, 1, MOSSGRIM}},
    RivalRow{"m26", {0.84f, 0.50f, 2, NIGHTWELL}},
    RivalRow{"m28", {0.84f, 0.25f, 1, MOSSGRIM}},
    RivalRow{"m28", {0.84f, 0.75f, 1, NIGHTWELL}},
    RivalRow{"m30", {0.86f, 0.15f, 2, MOSSGRIM}},
    RivalRow{"m30", {0.86f, 0.85f, 2, NIGHTWELL}},
};

constexpr bool SPRING = true, NO_SPRING = false;

// Gold, moat and spring are independent of each other: the first clearing of m24 has a spring but
// no gold.
struct ClearingRow {
  std::string_view id;
  ClearingSpec clearing;  // x, y, radius, gold, lava moat, spring
};

// A springs() goal must not ask for more than the SPRING rows provide: m24 asks for 3 and has
// three, m27 and m29 ask for 2 and have two each.
constexpr std::array CLEARINGS = {
    ClearingRow{"m21", {0.50f, 0.20f, 2, 1200, WATER, NO_SPRING}},
    ClearingRow{"m05", {0.45f, 0.80f, 2, 1500, WATER, NO_SPRING}},
    ClearingRow{"m23", {0.40f, 0.20f, 2, 2000, WATER, NO_SPRING}},
    ClearingRow{"m24", {0.42f, 0.25f, 2, 0, WATER, SPRING}},
    ClearingRow{"m24", {0.60f, 0.75f, 2, 800, LAVA, SPRING}},
    ClearingRow{"m24", {0.74f, 0.35f, 2, 1200, WATER, SPRING}},
    ClearingRow{"m26", {0.45f, 0.78f, 2, 2500, LAVA, SPRING}},
    ClearingRow{"m27", {0.62f, 0.20f, 2, 0, WATER, SPRING}},
    ClearingRow{"m27", {0.66f, 0.82f, 2, 0, LAVA, SPRING}},
    ClearingRow{"m28", {0.45f, 0.50f, 2, 2000, WATER, SPRING}},
    ClearingRow{"m29", {0.42f, 0.22f, 2, 2500, LAVA, SPRING}},
    ClearingRow{"m29", {0.45f, 0.78f, 2, 2500, LAVA, SPRING}},
    ClearingRow{"m30", {0.20f, 0.20f, 2, 3000, WATER, SPRING}},
};

// Converts to the number type that the cell's creature field shares with NO_CREATURE.
constexpr std::uint8_t chained(CreatureKind kind) { return static_cast<std::uint8_t>(kind); }
// Marks a cell without a creature; such rows still give a level of 1 to fill the field, and hold
// gold.
constexpr std::uint8_t EMPTY_CELL = NO_CREATURE;

struct CellRow {
  std::string_view id;
  CellSpec cell;  // creature, level, x, y, gold
};

// A freed() goal counts creatures, not cells: m27 asks for 2 and has two chained creatures beside
// one empty cell.
constexpr std::array CELLS = {
    CellRow{"m22", {chained(CreatureKind::Ogre), 6, 0.50f, 0.22f, 800}},
    CellRow{"m22", {EMPTY_CELL, 1, 0.56f, 0.80f, 1500}},
    CellRow{"m27", {chained(CreatureKind::Chainbreaker), 4, 0.42f, 0.20f, 1000}},
    CellRow{"m27", {chained(CreatureKind::Gargoyle), 6, 0.45f, 0.82f, 1000}},
    CellRow{"m27", {EMPTY_CELL, 1, 0.66f, 0.50f, 3000}},
    CellRow{"m29", {chained(CreatureKind::Wyrm), 5, 0.50f, 0.50f, 2000}},
};

// ---- Compile-time checks: a mistyped key or word fails the build instead of
// silently dropping a river or a tower ----

constexpr bool is_mission_id(std::string_view id) {
  // A plain linear search is enough, since it runs only during compilation.
  for (const MissionRow& row : MISSIONS)
    if (row.id == id) return true;
  return false;
}

// Accepts any table whose rows have an id. It does not demand rows for every mission: m01 has no
// river, and that is valid.
template <typename Rows>
constexpr bool all_ids_known(const Rows& rows) {
  for (const auto& row : rows)
    if (!is_mission_id(row.id)) return false;
  return true;
}

static_assert(all_ids_known(RIVERS) && all_ids_known(FORTS) && all_ids_known(UNITS));
static_assert(all_ids_known(RIVALS) && all_ids_known(CLEARINGS) && all_ids_known(CELLS));

// Calls `each` with every space-separated word of `text`.
template <typename Fn>
constexpr void for_each_word(std::string_view text, Fn&& each) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    // The last word has no space after it and ends with the text.
    if (end == std::string_view::npos) end = text.size();
    // Two spaces in a row, or one at the start, give an empty stretch, which is skipped rather
    // than passed on as a word.
    if (end > start) each(text.substr(start, end - start));
    start = end + 1;
  }
}

// Numbers the sides clockwise from north. An unknown word gives no value, which fort_words_valid
// turns into a build error.
constexpr std::optional<std::uint64_t> side_of(std::string_view word) {
  if (word == "N") return 0;
  if (word == "E") return 1;
  if (word == "S") return 2;
  if (word == "W") return 3;
  return std::nullopt;
}

// Compares whole words with exact case. A new tower kind needs a line here before a FORTS row can
// spell it.
constexpr std::optional<TowerKind> tower_of(std::string_view word) {
  if (word == "Arrow") return TowerKind::Arrow;
  if (word == "Cannon") return TowerKind::Cannon;
  if (word == "Magic") return TowerKind::Magic;
  if (word == "Rune") return TowerKind::Rune;
  return std::nullopt;
}

// Runs the same word splitting and lookups as fort_from over the whole table, so whatever passes
// here has a value there.
constexpr bool fort_words_valid() {
  bool ok = true;
  for (const FortRow& row : FORTS) {
    // for_each_word cannot be stopped early; once ok is false, it stays false and later words are
    // not looked up.
    for_each_word(row.entrances, [&](std::string_view w) { ok = ok && side_of(w).has_value(); });
    for_each_word(row.towers, [&](std::string_view w) { ok = ok && tower_of(w).has_value(); });
  }
  return ok;
}

static_assert(fort_words_valid());

// ---- Assembly ----

FortSpec fort_from(const FortRow& row) {
  FortSpec fort;
  // Dereferencing without a test relies on the static_assert above, which covers the rows of FORTS
  // only. A row from any other source would need its own check.
  for_each_word(row.entrances, [&](std::string_view w) { fort.entrances.push_back(*side_of(w)); });
  for_each_word(row.towers, [&](std::string_view w) { fort.towers.push_back(*tower_of(w)); });
  fort.x = row.x;
  fort.y = row.y;
  fort.width = row.width;
  fort.height = row.height;
  fort.captain = row.captain.kind;
  fort.captain_level = row.captain.level;
  fort.tower_level = row.tower_level;
  fort.garrison = row.garrison;
  fort.patrols = row.patrols;
  fort.level = row.level;
  fort.vaults = row.vaults;
  fort.vault_gold = row.vault_gold;
  fort.shards = row.shards;
  fort.gate = row.gate;
  return fort;
}

// Copies the single values of a row, then scans every side table for rows with the same id. Lists
// stay empty where nothing matches.
MissionSpec mission_from(const MissionRow& row) {
  MissionSpec m;
  // The spec owns its text, while the table keeps only a view.
  m.id = std::string(row.id);
  m.goals.push_back(row.goals.first);
  if (row.goals.second) m.goals.push_back(*row.goals.second);
  m.width = row.width;
  m.height = row.height;
  m.portals = row.portals;
  m.treasures = row.treasures;
  m.seed = row.seed;
  m.gold = row.gold;
  m.wave_limit = row.waves.limit;
  m.first_wave = row.waves.first;
  m.time_limit = row.time_limit;
  m.surface = row.surface;
  m.waves = row.waves.waves;
  m.gate = row.waves.generated_gate;
  m.gate_defenders = row.waves.defenders;

  // Matching rows are added in table order, so m12 gets its water river at 0.40 before its lava
  // river at 0.62.
  for (const RiverRow& r : RIVERS)
    if (r.id == row.id) m.rivers.push_back(r.river);
  for (const FortRow& r : FORTS)
    if (r.id == row.id) m.forts.push_back(fort_from(r));
  // Here the table order is visible in the game, as the units stand beside the core in this order.
  for (const UnitRow& r : UNITS)
    if (r.id == row.id) m.units.push_back(r.unit);
  for (const RivalRow& r : RIVALS)
    if (r.id == row.id) m.rivals.push_back(r.rival);
  for (const ClearingRow& r : CLEARINGS)
    if (r.id == row.id) m.clearings.push_back(r.clearing);
  for (const CellRow& r : CELLS)
    if (r.id == row.id) m.cells.push_back(r.cell);
  return m;
}

// Both sides at least this many tiles for a map to hold a match.
constexpr std::uint64_t MATCH_MIN_SIZE = 72;

// A match needs something to win besides breaking the other masters' cores.
constexpr bool is_match_row(const MissionRow& row) {
  // Both sides must reach the minimum: m02 with 72 by 64 fails on its height, while m03 with 80 by
  // 72 just passes.
  if (row.width < MATCH_MIN_SIZE || row.height < MATCH_MIN_SIZE) return false;
  if (row.goals.first.kind != GoalKind::Rivals) return true;
  // Reached only when the first goal is Rivals, so the second one decides: m30 with rivals() and
  // heart() qualifies, m21 with rivals() alone does not.
  return row.goals.second && row.goals.second->kind != GoalKind::Rivals;
}

}  // namespace

// Builds a new list on each call, in play order, so an index into it is the position that the
// match functions use.
std::vector<MissionSpec> builtin_missions() {
  std::vector<MissionSpec> missions;
  missions.reserve(MISSIONS.size());
  for (const MissionRow& row : MISSIONS) missions.push_back(mission_from(row));
  return missions;
}

bool is_match_mission(std::uint64_t position) {
  // The bound is tested first, so a position past the end gives false instead of reading outside
  // the table.
  return position < MISSIONS.size() && is_match_row(MISSIONS[position]);
}

// The positions come out ascending, with gaps where a mission does not qualify: the list starts 2,
// 3, 5, because position 4 is m21.
std::vector<std::uint64_t> match_missions() {
  std::vector<std::uint64_t> positions;
  for (std::uint64_t pos = 0; pos < MISSIONS.size(); ++pos)
    if (is_match_row(MISSIONS[pos])) positions.push_back(pos);
  return positions;
}

// Steps through the list of match missions and wraps at both ends, taking and returning campaign
// positions rather than list indexes.
std::uint64_t cycle_match_mission(std::uint64_t current, std::int32_t step) {
  const std::vector<std::uint64_t> list = match_missions();
  // Also keeps the modulo below from dividing by zero.
  if (list.empty()) return 0;
  // Signed, because index + step may be negative and would wrap around in an unsigned type.
  const auto n = static_cast<std::int64_t>(list.size());
  const auto found = std::ranges::find(list, current);
  // A position that is not a match mission is treated as the first entry: a step of 1 from
  // position 0 leads to the second entry, position 3.
  const std::int64_t index = found == list.end() ? 0 : found - list.begin();
  // From position 2, index 0, a step of -1 gives -1; with 23 entries euclid_mod makes that 22, the
  // last entry, m30 at position 29.
  return list[static_cast<std::size_t>(euclid_mod<std::int64_t>(index + step, n))];
}

}  // namespace vt
