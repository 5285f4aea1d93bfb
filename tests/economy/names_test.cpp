/*
 * Checks how a stored seed and level become a creature's name, and how references and death causes
 * become text. The fixture supplies short English lists, so that the expected entries can be
 * worked out by hand.
 */
#include "economy/names.h"

#include <gtest/gtest.h>

#include "i18n/i18n.h"

namespace vt {
namespace {

// Sets English texts for the duration of a test and puts the old ones back.
struct NamesTest : ::testing::Test {
  // The texts are shared by the whole program, so a full copy is kept for TearDown; otherwise
  // later tests would see these lists.
  LangTexts saved;
  void SetUp() override {
    saved = LANGS().languages[0].texts;
    LangTexts& en = LANGS().languages[0].texts;
    en["names.imp"] = "Grubnik,Snot ,  Pickles";
    en["epithets.mid"] = "Bonecrusher, Mudfoot";
    en["epithets.high"] = "Kingslayer, Doomhand";
    en["name.epithet"] = "{0} {1}";
    en["unit.inquisitor"] = "Inquisitor";
    en["cause.slain"] = "slain by: {0}";
    en["cause.fell"] = "fell";
    en.erase("names.owl");
  }
  void TearDown() override { LANGS().languages[0].texts = saved; }
};

TEST_F(NamesTest, ListsTrimAndWrap) {
  EXPECT_EQ(pick_from_list("names.imp", 1), "Snot");
  // The index wraps around the list: 5 mod 3 = 2, the third name.
  EXPECT_EQ(pick_from_list("names.imp", 5), "Pickles");
  EXPECT_FALSE(pick_from_list("names.owl", 1).has_value());
}

TEST_F(NamesTest, EpithetsByLevel) {
  const std::uint32_t seed = (1u << 7) + 2;  // name entry 130 mod 3 = 1, epithet entry 1
  EXPECT_EQ(unit_name(CreatureKind::Worker, seed, 4), "Snot");
  // The middle epithets begin at level 5 and the high ones at 8. Seed 0 means unnamed at any
  // level.
  EXPECT_EQ(unit_name(CreatureKind::Worker, seed, 5), "Snot Mudfoot");
  EXPECT_EQ(unit_name(CreatureKind::Worker, seed, 8), "Snot Doomhand");
  EXPECT_EQ(unit_name(CreatureKind::Worker, 0, 8), "");
  EXPECT_EQ(unit_name(CreatureKind::Owl, seed, 8), "");
}

TEST_F(NamesTest, ReferencesAndCauses) {
  Ent u;
  u.kind = CreatureKind::Worker;
  u.name = 77;
  u.level = 3;
  EXPECT_EQ(unit_ref_arg(u), "%0.77.3");
  u.name = 0;
  EXPECT_EQ(unit_ref_arg(u), "@unit.worker");
  EXPECT_EQ(death_cause_text(31), "slain by: Inquisitor");
  EXPECT_EQ(death_cause_text(32), "fell");
}

}  // namespace
}  // namespace vt
