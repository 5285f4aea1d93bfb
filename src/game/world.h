#pragma once
// The world record of one running mission, and its constructor.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/command.h"
#include "game/queues.h"
#include "game/records.h"
#include "game/route_budget.h"
#include "game/tile_marks.h"
#include "game/units.h"
#include "map/map.h"

namespace vt {

// The title-screen battle's own state; only the demo world has one.
struct DemoTowerSlot {
  std::int32_t x = 0, y = 0;
  TowerKind kind = TowerKind::Arrow;
  std::uint8_t side = 0;
  float idle = 0.0f;
};
struct DemoTrapSlot {
  std::uint64_t tile = 0;
  TrapKind kind = TrapKind::Spikes;
  float idle = 0.0f;
};
struct DemoBattle {
  std::vector<DemoTowerSlot> tower_slots;
  std::vector<DemoTrapSlot> trap_slots;
  float spawn_t = 0.0f;
  float spell_t = 0.0f;
  std::uint32_t seed = 1;
};

inline constexpr std::uint8_t STATE_PLAYING = 0, STATE_WON = 1, STATE_LOST = 2;
inline constexpr std::uint8_t LOCKSTEP_LOCAL = 2;

// Every hint may show at once in a new game.
constexpr std::array<float, HINT_SLOTS> fresh_hint_times() {
  std::array<float, HINT_SLOTS> t{};
  t.fill(-1000.0f);
  return t;
}

struct Game {
  // --- saved, in the order of the saved keys ---
  Map map;
  std::vector<Ent> ents;
  std::uint32_t next_id = 1;
  std::uint32_t rng = 1;
  float gold = 1500.0f;
  float mana = 100.0f;
  float core_hp = 2000.0f;
  float time = 0.0f;
  std::uint32_t wave = 0;
  float wave_timer = 300.0f;
  bool warned = false;
  float portal_timer = 10.0f;
  float payday = 150.0f;
  std::uint8_t state = STATE_PLAYING;
  bool paused = false;
  std::vector<std::uint32_t> hand;
  std::vector<std::uint16_t> gear_stock;
  float gear_work = 0.0f;
  std::vector<std::uint8_t> room_level;
  float gate_hp = 3000.0f;
  float gate_hit_t = -100.0f;
  float last_fight_t = -100.0f;  // game time of the last blow struck in a fight (the music's; not saved)
  std::uint32_t gate_stage = 0;
  std::optional<std::uint64_t> flag;
  float last_wave_value = 0.0f;
  std::vector<Torch> torches;
  std::vector<Tower> towers;
  float punch_ready = 0.0f;
  std::vector<TilePos> entry_history;
  std::vector<TilePos> planned_entries;
  float reserve = 0.0f;
  float training_bill = 0.0f;
  bool payday_warned = false;
  float loot = 0.0f;
  std::uint32_t shards_taken = 0;
  std::uint32_t towers_razed = 0;
  std::optional<MissionState> mission;
  std::optional<ScriptState> script;
  std::optional<std::string> objective;
  std::vector<Rival> rivals;
  bool gate_on = true;
  std::vector<Trap> traps;
  std::vector<Roller> rollers;
  std::vector<Cloud> clouds;
  std::vector<bool> known;
  std::vector<bool> researchable;
  float research = 0.0f;
  std::vector<std::array<float, 3>> reveals;  // x, y, seconds left
  std::vector<Grave> graves;
  std::optional<CreatureKind> altar_last;
  std::vector<DwarfCave> dwarf_caves;
  BridgeWork bridgework;
  Weather weather;
  std::vector<Memorial> memorials;
  std::vector<Fallen> hall;
  Trading trading;
  std::optional<Events> happenings;
  std::vector<std::uint64_t> snares;
  Talents talents;
  std::vector<std::uint64_t> guard_marks;
  std::vector<std::uint64_t> attack_marks;
  float marks_t = 0.0f;
  GameStats stats;
  std::vector<WallPlan> wall_plans;
  float wood = 12.0f;
  WoodWork woodwork;
  float dwarf_t = 30.0f;
  std::uint32_t rune_free = 0;
  std::uint32_t rune_final = 0;
  std::uint32_t rune_next = 0;
  std::uint32_t freed = 0;
  std::vector<MasterState> masters;  // parked economies of the sides not swapped in

  // --- runtime, not saved ---
  std::vector<Effect> effects;
  std::vector<Message> messages;
  std::vector<SoundEvent> sounds;
  std::vector<Particle> particles;
  std::vector<Particle> debris;
  std::vector<Popup> popups;
  std::vector<Command> pending;
  std::vector<Income> incoming;
  std::vector<std::uint16_t> danger;  // the danger mask of the current world tick (game/world_tick.h)
  std::vector<std::uint8_t> hunted;   // and its hunted ground, which the think step's Workers keep off
  TileMarks tile_marks;               // where each unit's marks lie (game/tile_marks.h)
  // Sides beside the rivals that the rivals' think step plays (the tools' AI player on
  // side 0): their Workers are guarded as a rival's (`rival_plays`).
  std::vector<std::uint8_t> think_sides;
  RoomCounts counts{};
  std::uint64_t springs = 0;
  float forge_work = 0.0f;
  std::uint8_t side = 0;
  std::uint8_t team = 1;
  std::uint8_t local_side = 0;
  std::vector<std::uint8_t> remote_sides;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> teams;  // (side, alliance number)
  std::vector<std::uint8_t> out_sides;
  bool all_allied = false;
  std::uint8_t lockstep = LOCKSTEP_LOCAL;
  std::uint32_t turn = 0;
  std::uint32_t check_turn = 0;
  float accumulator = 0.0f;
  std::uint64_t tick = 0;
  std::int32_t route_allowance = ROUTE_ALLOWANCE_CAP;  // tiles the route searches may still take
  std::uint32_t route_turn = 0;         // units with a lower id wait their turn (game/route_budget.h)
  std::uint32_t route_turned_away = 0;  // the first unit of this step that had to wait; 0 between steps
  std::uint32_t command_seq = 0;
  std::uint32_t fx_rng = 0x2545f491;
  float fog_t = 0.0f;
  std::array<float, HINT_SLOTS> hint_times = fresh_hint_times();
  // The local side's rally flag and attack marks (their tiles) that its creatures
  // were told they cannot reach: each is told once, and again only once it is set anew.
  bool flag_unreachable_told = false;
  std::vector<std::uint64_t> marks_unreachable_told;
  bool hints_on = true;
  bool popups_on = false;
  std::uint8_t mode = 1;
  std::optional<DemoBattle> demo;

};

// A fresh world on the given map: treasury around the core, four workers.
Game new_game(Map map, std::uint32_t seed);

bool side_is_out(const Game& game, std::uint8_t side);

}  // namespace vt
