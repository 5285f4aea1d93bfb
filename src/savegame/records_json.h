#pragma once
// The small records nested in the world record, in JSON: torches, towers, memorials,
// the fallen, mission goals and limits, the event timer, rivals, traps, rollers,
// clouds, graves, dwarf caves, bridge and wood timers, weather, the trader, the
// match statistics, talents and the parked economies of the other sides.
//
// Each record is written as an object with every key in table order (none as null)
// and read from an object (keys in any order, unknown keys skipped) or a positional
// array of its values. Required keys and defaults follow each record's key list in
// records_json.cpp. The readers check forms and number ranges only; what the game
// indexes by (tiles, sides, stages, levels) is checked by validate_game once the
// whole world is read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/records.h"
#include "json/json.h"

namespace vt {

inline constexpr std::array<std::string_view, 16> RIVAL_KEYS = {
    "side", "core", "hp", "alive", "radius", "grow_t", "spawn_t", "attack_t",
    "difficulty", "power", "gift_t", "think_t", "attacking", "army0", "focus", "defending",
};
inline constexpr std::array<std::string_view, 15> TRAP_KEYS = {
    "id", "kind", "tile", "stage", "crate_tile", "progress", "cd", "hp", "locked", "carrier", "fired", "aim",
    "revealed", "sprung", "side",
};
// A trap read without "side" (saves from before traps had owners) holds this until
// the world is ready: then it serves the side whose team owns its tile, else 0.
inline constexpr std::uint8_t TRAP_SIDE_UNREAD = 0xff;
inline constexpr std::array<std::string_view, 6> WEATHER_KEYS = {"kind", "shown", "level", "left", "strike_t", "flash"};
inline constexpr std::array<std::string_view, 31> MASTER_KEYS = {
    "side", "owner", "core", "core_hp", "gold", "wood", "mana", "payday", "payday_warned", "hand",  // 0
    "flag", "reserve", "incoming", "training_bill", "counts", "room_level", "gear_stock", "gear_work",  // 10
    "guard_marks", "attack_marks", "springs", "known", "researchable", "research", "forge_work",  // 18
    "rune_free", "rune_final", "rune_next", "portal_timer", "punch_ready", "talents",  // 25
};

// Field number of a key in its record's key list; none for any other text.
std::optional<std::size_t> rival_key_index(std::string_view key);
std::optional<std::size_t> trap_key_index(std::string_view key);
std::optional<std::size_t> weather_key_index(std::string_view key);
std::optional<std::size_t> master_key_index(std::string_view key);

// ---- readers: one value where the reader stands -------------------------------------
bool read_torches(json::Reader& r, std::vector<Torch>& out);
bool read_towers(json::Reader& r, std::vector<Tower>& out);
bool read_memorials(json::Reader& r, std::vector<Memorial>& out);
bool read_fallen_list(json::Reader& r, std::vector<Fallen>& out);
bool read_goals(json::Reader& r, std::vector<Goal>& out);
bool read_mission_state(json::Reader& r, std::optional<MissionState>& out);  // null is none
bool read_events(json::Reader& r, std::optional<Events>& out);               // null is none
bool read_rivals(json::Reader& r, std::vector<Rival>& out);
bool read_traps(json::Reader& r, std::vector<Trap>& out);
bool read_rollers(json::Reader& r, std::vector<Roller>& out);
bool read_clouds(json::Reader& r, std::vector<Cloud>& out);
bool read_graves(json::Reader& r, std::vector<Grave>& out);
bool read_dwarf_caves(json::Reader& r, std::vector<DwarfCave>& out);
bool read_bridgework(json::Reader& r, BridgeWork& out);
bool read_weather(json::Reader& r, Weather& out);
bool read_trading(json::Reader& r, Trading& out);
bool read_game_stats(json::Reader& r, GameStats& out);
bool read_woodwork(json::Reader& r, WoodWork& out);
bool read_talents(json::Reader& r, Talents& out);
bool read_master_state(json::Reader& r, MasterState& out);
bool read_master_states(json::Reader& r, std::vector<MasterState>& out);
// Small shared forms: a list of true and false; a [tile, amount] pair list.
bool read_bool_list(json::Reader& r, std::vector<bool>& out);
bool read_tile_amounts(json::Reader& r, std::vector<std::pair<std::uint64_t, float>>& out);

// ---- writers: the value where the writer stands ---------------------------------------
void write_torches(json::Writer& w, std::span<const Torch> list);
void write_towers(json::Writer& w, std::span<const Tower> list);
void write_memorials(json::Writer& w, std::span<const Memorial> list);
void write_fallen(json::Writer& w, const Fallen& f);
void write_mission_state(json::Writer& w, const std::optional<MissionState>& m);
void write_events(json::Writer& w, const std::optional<Events>& e);
void write_rivals(json::Writer& w, std::span<const Rival> list);
void write_traps(json::Writer& w, std::span<const Trap> list);
void write_rollers(json::Writer& w, std::span<const Roller> list);
void write_clouds(json::Writer& w, std::span<const Cloud> list);
void write_graves(json::Writer& w, std::span<const Grave> list);
void write_dwarf_caves(json::Writer& w, std::span<const DwarfCave> list);
void write_bridgework(json::Writer& w, const BridgeWork& b);
void write_weather(json::Writer& w, const Weather& x);
void write_trading(json::Writer& w, const Trading& t);
void write_game_stats(json::Writer& w, const GameStats& s);
void write_woodwork(json::Writer& w, const WoodWork& x);
void write_master_state(json::Writer& w, const MasterState& m);
void write_tile_amounts(json::Writer& w, std::span<const std::pair<std::uint64_t, float>> list);

// Each writes its key and value as the next member of the object being written.
void write_room_level(json::Writer& w, std::span<const std::uint8_t> levels);
void write_gear_stock(json::Writer& w, std::span<const std::uint16_t> stock);
void write_talents(json::Writer& w, const Talents& t);
void write_hall(json::Writer& w, std::span<const Fallen> hall);

}  // namespace vt
