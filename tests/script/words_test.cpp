/*
 * Checks the lookups that turn words in scripts into game values, and the operators and unit
 * filters built on them. Creature names are matched loosely, the other words exactly, and what an
 * unknown word gives differs by lookup: no result, a marker or a default.
 */
#include "script/words.h"

#include <gtest/gtest.h>

#include "game/command.h"

namespace vt {
namespace {

TEST(MscriptWords, CreatureKindByName) {
  // 255 means no such name, and Trader counts as one although the kind exists. Case folding covers
  // Unicode, so the Kelvin sign U+212A reads as "k", and wide or no-break spaces are trimmed too.
  // Inner spaces stay, so "kni ght" fails.
  const std::pair<std::string_view, int> cases[] = {
      {" knight ", 5}, {"BATTLEMAGE", 21}, {"Trader", 255}, {"", 255},     {"\u212Anight", 5},
      {"\u00A0Ogre\u3000", 4}, {"Inquisitor", 30}, {"kni ght", 255}, {"Thief", 27}, {"worker", 0},
  };
  for (const auto& [text, kind] : cases) EXPECT_EQ(creature_kind_by_name(text), kind) << text;
  for (const ScriptKindName& row : SCRIPT_KIND_NAMES) {
    EXPECT_EQ(creature_kind_name(row.kind), row.name);
    EXPECT_NE(row.kind, CreatureKind::Trader);
  }
}

TEST(MscriptWords, TablesNameWhatTheGameCallsThem) {
  // Words and tile kinds are parallel tables, and the index is also what room_by_word returns;
  // reordering one alone breaks this.
  for (std::size_t i = 0; i < ROOM_WORDS.size(); ++i) {
    EXPECT_EQ(tile_kind_name(ROOM_TILE_KINDS[i]), ROOM_WORDS[i]);
    EXPECT_EQ(room_by_word(ROOM_WORDS[i]), i);
  }
  EXPECT_EQ(room_by_word(""), std::nullopt);
  EXPECT_EQ(room_by_word("treasury"), std::nullopt);
  EXPECT_EQ(SPELL_WORDS[static_cast<std::size_t>(SpellKind::Freeze)], "Freeze");
  EXPECT_EQ(weather_by_word("storm"), 3);
  EXPECT_EQ(weather_by_word("Rain"), std::nullopt);
  EXPECT_EQ(terrain_by_word("lava"), TileKind::Lava);
  EXPECT_EQ(terrain_by_word("grove"), TileKind::Grove);
  EXPECT_EQ(terrain_by_word("floor"), std::nullopt);
  EXPECT_EQ(terrain_by_word("Rock"), std::nullopt);
  EXPECT_EQ(value_source("heroes"), ValueSource::Heroes);
  // An unknown source is not an error but falls back to Gold.
  EXPECT_EQ(value_source("Mana"), ValueSource::Gold);
}

TEST(MscriptWords, Operators) {
  struct Case {
    std::string_view op;
    double a, b, math;
    bool cmp;
  };
  // Unknown operators have defaults: math adds, and comparison tests >=, so "=<" with 3 and 3
  // gives 6 and true. Dividing by zero, of either sign, gives 0.
  const Case cases[] = {
      {"+", 2, 3, 5, false},      {"-", 2, 3, -1, false},   {"*", 3, 2, 6, true},      {"/", 3, 2, 1.5, true},
      {"/", 3, 0, 0, true},      {"/", 3, -0.0, 0, true},  {"x", 2, 3, 5, false},     {"++", 2, 3, 5, false},
      {"", 2, 3, 5, false},      {">", 3, 2, 5, true},     {"<", 3, 2, 5, false},     {"=<", 3, 3, 6, true},
      {"<=", 3, 3, 6, true},     {"!=", 1, 1 + 1e-10, 2 + 1e-10, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(apply_math(c.op, c.a, c.b), c.math) << c.op;
    EXPECT_EQ(compare_values(c.op, c.a, c.b), c.cmp) << c.op;
  }
  // Equality allows a small tolerance: a difference of 1e-10 is equal, 1e-8 is not.
  EXPECT_TRUE(compare_values("==", 0.1 + 0.2, 0.3));
  EXPECT_TRUE(compare_values("=", 1.0, 1.0 + 1e-10));
  EXPECT_FALSE(compare_values("=", 1.0, 1.0 + 1e-8));
  EXPECT_TRUE(compare_values("!=", 1.0, 1.0 + 1e-8));
}

TEST(MscriptWords, UnitFilters) {
  Ent hero, ogre, trader;
  hero.kind = CreatureKind::Knight, hero.hero = true, hero.side = 3;
  ogre.kind = CreatureKind::Ogre, ogre.side = 2;
  trader.kind = CreatureKind::Trader;
  // A hero is always side 1, whatever its own number, so a filter for side 3 misses it.
  EXPECT_EQ(script_side(hero), 1);
  EXPECT_EQ(script_side(ogre), 2);
  EXPECT_TRUE(unit_filter(1, "").matches(hero));
  EXPECT_FALSE(unit_filter(3, "").matches(hero));
  // Any negative side, not just -1, means every side.
  EXPECT_TRUE(unit_filter(-7, " OGRE").matches(ogre));
  // An unknown kind matches nobody; only an empty one matches all.
  EXPECT_FALSE(unit_filter(-1, "Ogres").matches(ogre));
  EXPECT_FALSE(unit_filter(-1, "Trader").matches(trader));
}

}  // namespace
}  // namespace vt
