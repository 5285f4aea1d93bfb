#pragma once
// The master's hand and the master's own commands: picking units up, dropping them
// (on own ground, into prison cells, onto the altar), slapping them, sending gold to
// an ally and spending talent points. Each acts for the current side.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "game/units.h"

namespace vt {

struct Game;
struct ScriptLine;

inline constexpr std::size_t HAND_CAPACITY = 8;

// Two kinds sacrificed one after the other (in either order) give a creature.
struct AltarCombo {
  CreatureKind first, second, result;
  std::uint32_t level;
};
inline constexpr std::array<AltarCombo, 4> ALTAR_COMBOS = {{
    {CreatureKind::Ogre, CreatureKind::Spider, CreatureKind::Gargoyle, 3},
    {CreatureKind::Mage, CreatureKind::Bat, CreatureKind::Owl, 3},
    {CreatureKind::Jailer, CreatureKind::Priestess, CreatureKind::Chainbreaker, 2},
    {CreatureKind::Kobold, CreatureKind::Cogling, CreatureKind::Ogre, 4},
}};

// The tile holding a map point, or none for a point off the map (negative, too far
// or not a number).
std::optional<std::size_t> tile_under_point(float x, float y);
// Whether the tile holding (x, y) exists and belongs to the current team.
bool team_owns_tile(const Game& game, float x, float y);

void pick_up_unit(Game& game, std::uint32_t id);
void drop_unit(Game& game, float x, float y);
void slap_unit(Game& game, std::uint32_t id);
void send_gold(Game& game, std::uint8_t to, std::uint32_t amount);
void learn_talent(Game& game, std::uint8_t branch);

// The run-script verbs "pickup ID", "drop X Y", "slap ID", "talent BRANCH" and
// "sendgold SIDE N": those commands at that time.
std::expected<void, std::string> parse_hand_verb(std::span<const std::string> words, ScriptLine& line);

}  // namespace vt
