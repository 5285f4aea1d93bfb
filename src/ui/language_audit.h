#pragma once
// Text that was not looked up in the language on screen, read back from a draw
// log: a line left in English where the language has a text of its own, or a
// text key shown raw because nothing stands under it.
//
// A page does not say which key a line came from, so the check goes by the texts
// themselves. A line (or a part of a line set apart by two or more spaces, as a
// row of buttons is read back) is English when it is a whole English text that the
// language translates differently and that no text of the language reads as; a
// wrapped piece of a longer text is English when every run of three words in it
// comes from such English texts and some run comes from no text of the language.
// A text with placeholders matches a line that starts and ends with its first and
// last pieces and holds the others in order; its runs are those between them.
#include <string>
#include <unordered_set>
#include <vector>

#include "i18n/i18n.h"
#include "ui/draw_log.h"

namespace vt {

struct LanguageAudit {
  std::unordered_set<std::string> english_texts;  // whole English texts the language translates differently
  std::vector<std::vector<std::string>> english_patterns;  // those with placeholders: the pieces between them
  std::unordered_set<std::string> english_runs;   // runs of three words out of all of them
  std::unordered_set<std::string> own_texts;      // every text of the language, whole
  std::vector<std::vector<std::string>> own_patterns;
  std::unordered_set<std::string> own_runs;
  std::unordered_set<std::string> keys;           // every key English has
};

// The audit of a language's texts `own` against the English ones. For English itself
// only the keys are checked.
LanguageAudit make_language_audit(const LangTexts& english, const LangTexts& own);

// One fault per line: "left in English" or "showing a raw key".
std::vector<TextFault> check_logged_language(const DrawLog& log, const LanguageAudit& audit);

}  // namespace vt
