#pragma once
// The nine researched spells a master casts at a point of the map. Each costs mana
// (less with the Warlock talent), is told to the mission scripts, and either acts or
// is refused with a hint, in which case nothing is spent. Spells act for the casting
// side, which is current: Haste, Stoneskin and Invisible on its own units, Plague,
// Quake and Freeze on its foes. They draw only from the visual generator.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "game/command.h"

namespace vt {

struct Game;
struct ScriptLine;

// The places an Eye holds revealed at once: each lasts 20 s, and a new one past this
// many takes the place of the oldest.
inline constexpr std::size_t REVEAL_MAX = 64;
// Base mana cost by kind, Eye to Freeze.
inline constexpr std::array<float, 9> SPELL_MANA = {40, 70, 30, 40, 100, 50, 80, 90, 80};

// The kind's name as the mission scripts see it ("Eye" .. "Freeze").
std::string_view fmt_spell_kind(SpellKind kind);
// 1 - 0.06 x the current side's Warlock level: the price factor of every spell.
float warlock_discount(const Game& game);
// The cost of a spell for the current side: base x (1 - 0.06 x Warlock level).
float spell_cost(const Game& game, SpellKind kind);

// Casts a spell for the current side at a point of the map.
void cast_spell(Game& game, SpellKind kind, float x, float y);

// `count` sparkles of kind 4 around a point (four visual draws each).
void spell_particles(Game& game, float x, float y, std::uint32_t count, std::uint32_t colour);

// The run-script verb "cast SPELL X Y", the spell by name (Eye .. Freeze) or number.
std::expected<void, std::string> parse_cast_verb(std::span<const std::string> words, ScriptLine& line);

}  // namespace vt
