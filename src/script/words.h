#pragma once
// Every word list of the script language, in one place: side numbers, unit-kind names,
// weather, terrain, arithmetic and comparison symbols, value sources, rooms and spells.
//
// Words are compared byte for byte (case matters, nothing is trimmed), except unit-kind
// names at run time: `creature_kind_by_name` forgives case and surrounding white space.
// A word that names nothing is no error at run time; each decoder says what it gives.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/units.h"
#include "map/map.h"

namespace vt {

// ---- sides ---------------------------------------------------------------------------
// Script side numbers: negative any side, 0 the player, 1 the heroes, 2..4 the rival
// masters. Side n (0..4) owns tiles as Side n + 1.
struct ScriptSideWord {
  std::int32_t number;
  std::string_view label_key;  // the editor's label
};
inline constexpr std::array<ScriptSideWord, 6> SCRIPT_SIDES = {{
    {-1, "ed.side.any"},
    {0, "ed.side.player"},
    {1, "ed.side.heroes"},
    {2, "ed.side.mossgrim"},
    {3, "ed.side.nightwell"},
    {4, "ed.side.rival3"},
}};

// 1 for a hero, otherwise the unit's own side.
inline std::uint8_t script_side(const Ent& unit) { return unit.hero ? 1 : unit.side; }

// ---- unit kinds ----------------------------------------------------------------------
struct ScriptKindName {
  std::string_view name;
  CreatureKind kind;
};
// Every kind but Trader, in the editor's order.
inline constexpr std::array<ScriptKindName, 30> SCRIPT_KIND_NAMES = {{
    {"Worker", CreatureKind::Worker},       {"Kobold", CreatureKind::Kobold},
    {"Spider", CreatureKind::Spider},       {"Mage", CreatureKind::Mage},
    {"Ogre", CreatureKind::Ogre},           {"Jailer", CreatureKind::Jailer},
    {"Priestess", CreatureKind::Priestess}, {"Chainbreaker", CreatureKind::Chainbreaker},
    {"Bat", CreatureKind::Bat},             {"Gargoyle", CreatureKind::Gargoyle},
    {"Owl", CreatureKind::Owl},             {"Wyrm", CreatureKind::Wyrm},
    {"Cogling", CreatureKind::Cogling},     {"Revenant", CreatureKind::Revenant},
    {"Knight", CreatureKind::Knight},       {"Archer", CreatureKind::Archer},
    {"Priest", CreatureKind::Priest},       {"Dwarf", CreatureKind::Dwarf},
    {"Paladin", CreatureKind::Paladin},     {"Giant", CreatureKind::Giant},
    {"Fairy", CreatureKind::Fairy},         {"BattleMage", CreatureKind::BattleMage},
    {"Ram", CreatureKind::Ram},             {"Catapult", CreatureKind::Catapult},
    {"CaveBear", CreatureKind::CaveBear},   {"Beetle", CreatureKind::Beetle},
    {"Thief", CreatureKind::Thief},         {"Monk", CreatureKind::Monk},
    {"Ranger", CreatureKind::Ranger},       {"Inquisitor", CreatureKind::Inquisitor},
}};
inline constexpr std::uint8_t NO_CREATURE_KIND = 255;

// The kind value (0..30) a word names, trimmed of white space and lower-cased on both
// sides of the comparison; NO_CREATURE_KIND when it names none (Trader included).
std::uint8_t creature_kind_by_name(std::string_view text);

// The side and kind filter of unit counts and unit triggers: a negative side takes every
// side, an empty kind every kind, a kind word that names nothing no unit at all.
struct UnitFilter {
  std::int32_t side = -1;
  bool any_kind = true;
  std::uint8_t kind = NO_CREATURE_KIND;
  bool matches(const Ent& unit) const {
    return (side < 0 || script_side(unit) == side) && (any_kind || static_cast<std::uint8_t>(unit.kind) == kind);
  }
};
UnitFilter unit_filter(std::int32_t side, std::string_view kind);

// ---- weather -------------------------------------------------------------------------
// The word's position is the weather kind (0 fair .. 3 storm).
inline constexpr std::array<std::string_view, 4> WEATHER_WORDS = {"fair", "rain", "fog", "storm"};
std::optional<std::uint8_t> weather_by_word(std::string_view word);

// ---- terrain -------------------------------------------------------------------------
struct TerrainWord {
  std::string_view word;
  std::optional<TileKind> kind;  // none: the zone's solid ground is dug out to floor
};
inline constexpr std::array<TerrainWord, 7> TERRAIN_WORDS = {{
    {"rock", TileKind::Rock},
    {"earth", TileKind::Earth},
    {"gold", TileKind::Gold},
    {"water", TileKind::Water},
    {"lava", TileKind::Lava},
    {"grove", TileKind::Grove},
    {"floor", std::nullopt},
}};
// The ground a word gives; none for "floor" and for every word not in the table.
std::optional<TileKind> terrain_by_word(std::string_view word);

// ---- operators -----------------------------------------------------------------------
inline constexpr std::array<std::string_view, 4> MATH_OPS = {"+", "-", "*", "/"};
inline constexpr std::array<std::string_view, 7> COMPARE_OPS = {">", "<", "=", "==", "!=", "<=", ">="};
// The comparisons in the order the editor's menus offer them ("==" reads like "=").
inline constexpr std::array<std::string_view, 6> COMPARE_MENU = {"<", "<=", "=", "!=", ">=", ">"};
// "+", "-", "*", "/" (dividing by zero gives 0); any other text adds.
double apply_math(std::string_view op, double a, double b);
// l op r; "=" and "==" allow a difference below 1e-9; any unlisted text is ">=".
bool compare_values(std::string_view op, double l, double r);

// ---- value sources (the Value trigger) -----------------------------------------------
enum class ValueSource : std::uint8_t { Gold, Mana, Creatures, Heroes, Var };
struct ValueWord {
  std::string_view word;
  ValueSource source;
  std::string_view label_key;
};
inline constexpr std::array<ValueWord, 5> VALUE_WORDS = {{
    {"gold", ValueSource::Gold, "ed.value.gold"},
    {"mana", ValueSource::Mana, "ed.value.mana"},
    {"creatures", ValueSource::Creatures, "ed.value.creatures"},
    {"heroes", ValueSource::Heroes, "ed.value.heroes"},
    {"var", ValueSource::Var, "ed.value.var"},
}};
// Any word not in the table means gold.
ValueSource value_source(std::string_view what);

// ---- rooms (the RoomBuilt trigger) ---------------------------------------------------
// The names of ROOM_TILE_KINDS, in its order.
inline constexpr std::array<std::string_view, 14> ROOM_WORDS = {
    "Treasury", "Lair",   "Farm",   "Training",  "Library",   "Torture", "Temple",
    "Aerie",    "Forge",  "Prison", "Graveyard", "GuardPost", "Arena",   "Altar",
};
// The position in ROOM_TILE_KINDS; none for a word that names no room (the empty word,
// which means any room, included).
std::optional<std::size_t> room_by_word(std::string_view word);

// ---- spells (the SpellCast trigger and the Spell event) ------------------------------
// The names of SpellKind, in its order.
inline constexpr std::array<std::string_view, 9> SPELL_WORDS = {
    "Eye", "CaveIn", "Haste", "Stoneskin", "GoldRain", "Invisible", "Plague", "Quake", "Freeze",
};

// Finds a word in a list; none when absent.
template <std::size_t N>
std::optional<std::size_t> word_index(const std::array<std::string_view, N>& words, std::string_view word) {
  for (std::size_t i = 0; i < N; ++i)
    if (words[i] == word) return i;
  return std::nullopt;
}

}  // namespace vt
