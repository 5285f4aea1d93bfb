#pragma once
// Generated unit names, epithets and death causes. A name is never stored as text:
// a unit keeps its name seed, kind and level, and the name is built from the
// current language's lists whenever it is shown.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/units.h"

namespace vt {

// Entry n mod count of a comma-separated language list; none when the language has
// no such list.
std::optional<std::string> pick_from_list(std::string_view key, std::uint32_t n);

// The shown name (with an epithet from level 5, a grander one above level 7);
// empty for seed 0 or a language without the kind's list.
std::string unit_name(CreatureKind kind, std::uint32_t seed, std::uint32_t level);

// How a message names a kind of unit: "@unit.xxx", translated when shown.
std::string kind_name_arg(CreatureKind kind);
// How a message names a unit: "%kind.seed.level" for a named unit, "@unit.xxx" else.
std::string unit_ref_arg(const Ent& unit);

// The hall of the fallen's cause line for a death cause code.
std::string death_cause_text(std::uint8_t code);

inline constexpr std::uint8_t BANE_SNARE = 250, BANE_LIGHTNING = 251, BANE_LAVA = 252, BANE_WATER = 253;

}  // namespace vt
