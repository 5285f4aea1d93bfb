#pragma once
// The bestiary's card for one entry at one level: the portrait, the level buttons,
// the rank badge, coloured fact lines and the advisor's lore. Unit values come from
// the unit table, tower values from the towers' own per-kind tables, so the card
// always tells what the game plays.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/towers.h"
#include "game/units.h"
#include "menu/bestiary/bestiary_nav.h"
#include "menu/menu_widgets.h"
#include "platform/gl_texture.h"

namespace vt {

// A tower kind's values at level 1, as the towers fight with them.
struct TowerStatRow {
  float hp, damage, range, interval;
};
inline constexpr std::array<TowerStatRow, 4> TOWER_STATS = [] {
  std::array<TowerStatRow, 4> rows{};
  for (std::size_t k = 0; k < rows.size(); ++k)
    rows[k] = {TOWER_BASE_HP[k], TOWER_DAMAGE[k], TOWER_RANGE[k], TOWER_RELOAD[k]};
  return rows;
}();

// What the card tells of a creature kind: the room it loves, the kinds it cannot
// stand, and its ability with the level it comes at (no ability: empty).
struct BestiaryTraits {
  CreatureKind kind;
  std::string_view loves;  // room name key
  std::array<CreatureKind, 2> hates;
  std::uint8_t hate_count;
  std::string_view ability;
  std::uint32_t ability_level;
};

namespace traits_rows {
using K = CreatureKind;
constexpr BestiaryTraits row(K kind, std::string_view loves, std::string_view ability, std::uint32_t from) {
  return {kind, loves, {K::Worker, K::Worker}, 0, ability, from};
}
constexpr BestiaryTraits row(K kind, std::string_view loves, K hate, std::string_view ability, std::uint32_t from) {
  return {kind, loves, {hate, K::Worker}, 1, ability, from};
}
constexpr BestiaryTraits row(K kind, std::string_view loves, K hate1, K hate2, std::string_view ability,
                             std::uint32_t from) {
  return {kind, loves, {hate1, hate2}, 2, ability, from};
}
}  // namespace traits_rows

inline constexpr std::array<BestiaryTraits, 16> BESTIARY_TRAITS = [] {
  using traits_rows::row;
  using K = CreatureKind;
  return std::array<BestiaryTraits, 16>{
      row(K::Worker, "room.treasury", "dig", 3),
      row(K::Kobold, "room.training", K::Mage, "dash", 5),
      row(K::Spider, "room.farm", K::Bat, "web", 4),
      row(K::Mage, "room.library", K::Kobold, K::Ogre, "teleport", 6),
      row(K::Ogre, "room.training", K::Mage, K::Cogling, "stomp", 4),
      row(K::Jailer, "room.torture", K::Priestess, "shackle", 7),
      row(K::Priestess, "room.temple", K::Jailer, "pulse", 5),
      row(K::Chainbreaker, "room.training", "whirl", 6),
      row(K::Bat, "room.aerie", K::Spider, "shriek", 5),
      row(K::Gargoyle, "room.torture", K::Owl, "stoneform", 5),
      row(K::Owl, "room.library", K::Gargoyle, "volley", 5),
      row(K::Wyrm, "room.treasury", K::Bat, "inferno", 7),
      row(K::Cogling, "room.forge", K::Ogre, "bomb", 4),
      row(K::Revenant, "room.graveyard", K::Priestess, "drain", 5),
      row(K::CaveBear, "room.farm", K::Spider, "", 0),
      row(K::Beetle, "room.lair", K::Bat, "", 0),
  };
}();

struct CardLine {
  std::string text;
  Color colour;
};

// The fact lines of the card, before wrapping.
std::vector<CardLine> bestiary_card_lines(const BestiaryItem& item, std::uint32_t level);
// The language key of the advisor's lore on the entry.
std::string bestiary_lore_key(const BestiaryItem& item);

struct CardTextures {
  Texture unit_sheet, terrain_atlas;
};

// Draws the card with its top-left corner at (x, y), w wide, nothing below `bottom`;
// records the level buttons (BestiaryRank) for units and towers.
void draw_bestiary_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const CardTextures& textures,
                        const BestiaryItem& item, std::uint32_t level, float x, float y, float w, float bottom);

}  // namespace vt
