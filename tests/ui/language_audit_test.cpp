// Lines read back from the draw log against two small language tables: which read
// as English the language translates, and which show a raw key.
#include <gtest/gtest.h>

#include <string>

#include "ui/draw_log.h"
#include "ui/language_audit.h"
#include "ui/text.h"
#include "ui_test_font.h"

namespace vt {
namespace {

const LangTexts ENGLISH_TEXTS = {
    {"lang.name", "English"},
    {"menu.resume", "Resume"},
    {"menu.ok", "OK"},
    {"menu.save", "Save"},
    {"gold.send_to", "Gold to {0}"},
    {"cost.mana", "{0} mana"},
    {"help.goal", "Dig out your dungeon, hire creatures and keep the heroes away from your heart."},
};
const LangTexts GERMAN_TEXTS = {
    {"lang.name", "Deutsch"},
    {"menu.resume", "Weiter"},
    {"menu.ok", "OK"},
    {"menu.save", "Speichern"},
    {"gold.send_to", "Gold an {0}"},
    {"cost.mana", "{0} Mana"},
    {"help.goal", "Grabe deinen Kerker aus, heuere Kreaturen an und halte die Helden von deinem Herzen fern."},
    {"menu.extra", "Resume"},  // a German text that reads like English elsewhere
};

struct AuditCase {
  const char* line;
  const char* why;  // empty: no fault
};

std::vector<TextFault> audit_line(const LanguageAudit& audit, const char* line) {
  BitmapFont glyphs = testing::full_font();
  const UiFont font{&glyphs, {}};
  DrawLog log = record_only_log();
  {
    const ScopedDrawLog recording(log);
    draw_text(font, line, 12.0f, 30.0f, 1.0f, WHITE);
  }
  return check_logged_language(log, audit);
}

TEST(LanguageAudit, LinesLeftInEnglishOrShowingAKey) {
  const LanguageAudit audit = make_language_audit(ENGLISH_TEXTS, GERMAN_TEXTS);
  const AuditCase cases[] = {
      {"Weiter", ""},
      {"Save", "left in English"},
      {"OK", ""},        // the same in both languages
      {"Resume", ""},    // German has it as a text of its own
      {"English", ""},   // every language's name shows in that language
      {"Weiter   Save   Speichern", "left in English"},  // a row of buttons is read back as one line
      {"Gold to Blau", "left in English"},
      {"Gold an Blau", ""},
      {"Noch nicht gelernt. Weiter: 5 mana", ""},  // a short pattern does not claim a longer line
      {"hire creatures and keep the heroes", "left in English"},  // a wrapped piece of a paragraph
      {"heuere Kreaturen an und halte", ""},
      {"menu.save", "showing a raw key"},
      {"Press [menu.resume] now", "showing a raw key"},
      {"v1.2 (build 3)", ""},
  };
  for (const AuditCase& c : cases) {
    const auto faults = audit_line(audit, c.line);
    if (*c.why == '\0') {
      EXPECT_TRUE(faults.empty()) << c.line << ": " << (faults.empty() ? "" : faults[0].why);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << c.line;
    EXPECT_EQ(faults[0].why, c.why) << c.line;
    EXPECT_EQ(faults[0].text, c.line);
    EXPECT_FLOAT_EQ(faults[0].rect.x, 12.0f);
  }
}

TEST(LanguageAudit, EnglishItselfIsCheckedOnlyForKeys) {
  const LanguageAudit audit = make_language_audit(ENGLISH_TEXTS, ENGLISH_TEXTS);
  EXPECT_TRUE(audit_line(audit, "Save").empty());
  EXPECT_TRUE(audit_line(audit, "Gold to Blue").empty());
  ASSERT_EQ(audit_line(audit, "cost.mana").size(), 1u);
}

}  // namespace
}  // namespace vt
