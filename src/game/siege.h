#pragma once
// The rally flag and the assault on the heroes' gate. A master plants one flag;
// free creatures gather at it, march on an enemy heart within 8 tiles of it, or,
// when it stands within 8 tiles of the gate, walk up and batter the gate. Each
// quarter of the gate's hit points lost calls out a group of defenders, the third
// led by a Paladin.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace vt {

struct Game;
struct ScriptLine;

inline constexpr float GATE_FULL_HP = 3000.0f;

// The Flag command: plants the current side's flag on a walkable tile, moves it, or
// removes it when it already stands there.
void toggle_flag(Game& game, std::int32_t x, std::int32_t y);

// One tick of a creature on the Rally job.
void follow_flag(Game& game, std::size_t unit, std::size_t flag_tile, float dt);

// One blow at the gate.
void strike_gate(Game& game, std::size_t unit);

// The defender stage a gate with these hit points has reached (0 to 3).
std::uint32_t gate_stage_for(float gate_hp);
// Raises every defender stage that the gate's hit points have reached.
void raise_gate_defenders(Game& game);

// The run-script verb "flag X Y": the Flag command at that time.
std::expected<void, std::string> parse_flag_verb(std::span<const std::string> words, ScriptLine& line);

}  // namespace vt
