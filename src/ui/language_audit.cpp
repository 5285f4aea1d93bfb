#include "ui/language_audit.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace vt {

namespace {

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \n");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \n") - first + 1);
}

// The literal pieces of a text between its placeholders ({0}, {1}, ...).
std::vector<std::string_view> literal_pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    std::size_t end = open + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == open + 1 || end >= text.size() || text[end] != '}') continue;
    pieces.push_back(text.substr(from, open - from));
    from = end + 1;
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(" \n", pos);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
    words.push_back(text.substr(start, end - start));
    pos = end;
  }
  return words;
}

std::vector<std::string> runs_of_three(std::string_view text) {
  std::vector<std::string> runs;
  for (std::string_view piece : literal_pieces(text)) {
    const std::vector<std::string_view> w = words_of(piece);
    for (std::size_t i = 0; i + 2 < w.size(); ++i)
      runs.push_back(std::string(w[i]) + ' ' + std::string(w[i + 1]) + ' ' + std::string(w[i + 2]));
  }
  return runs;
}

// Whether a line reads as a text with placeholders: it starts with the first piece,
// ends with the last and holds the others in order between them. The pieces must
// make at least half of the line, or a short pattern ("{0} mana") would claim any
// line that happens to end like it.
bool fills(std::string_view part, const std::vector<std::string>& pieces) {
  const std::string& first = pieces.front();
  const std::string& last = pieces.back();
  std::size_t literal = 0;
  for (const std::string& piece : pieces) literal += piece.size();
  if (2 * literal < part.size() || !part.starts_with(first) || !part.ends_with(last) ||
      part.size() < first.size() + last.size())
    return false;
  std::size_t at = first.size();
  const std::size_t end = part.size() - last.size();
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    at = part.find(pieces[i], at);
    if (at == std::string_view::npos || at + pieces[i].size() > end) return false;
    at += pieces[i].size();
  }
  return true;
}

// Two letters at least: numbers, signs and single letters say nothing of a language.
bool wordy(std::string_view text) {
  return std::ranges::count_if(text, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }) >= 2;
}

// A word with the brackets and punctuation around it taken off.
std::string_view bare_word(std::string_view word) {
  constexpr std::string_view AROUND = "()[]<>:;,!?\"'";
  const std::size_t first = word.find_first_not_of(AROUND);
  if (first == std::string_view::npos) return {};
  return word.substr(first, word.find_last_not_of(AROUND) - first + 1);
}

// The parts of a read-back line that were drawn apart: split at two spaces or more.
std::vector<std::string_view> drawn_parts(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (from < line.size()) {
    const std::size_t gap = line.find("  ", from);
    const std::string_view part = trimmed(line.substr(from, gap == std::string_view::npos ? std::string_view::npos : gap - from));
    if (!part.empty()) parts.push_back(part);
    if (gap == std::string_view::npos) break;
    from = gap + 2;
  }
  return parts;
}

bool shows_key(std::string_view part, const LanguageAudit& audit) {
  return std::ranges::any_of(words_of(part), [&](std::string_view word) {
    const std::string_view bare = bare_word(word);
    return bare.find('.') != std::string_view::npos && audit.keys.contains(std::string(bare));
  });
}

bool reads_english(std::string_view part, const LanguageAudit& audit) {
  const std::string whole(part);
  if (audit.own_texts.contains(whole)) return false;
  if (audit.english_texts.contains(whole)) return true;
  const auto filled = [&](const std::vector<std::string>& pieces) { return fills(part, pieces); };
  if (std::ranges::any_of(audit.english_patterns, filled) && std::ranges::none_of(audit.own_patterns, filled)) return true;
  const std::vector<std::string> runs = runs_of_three(part);
  return !runs.empty() && std::ranges::all_of(runs, [&](const std::string& r) { return audit.english_runs.contains(r); }) &&
         std::ranges::any_of(runs, [&](const std::string& r) { return !audit.own_runs.contains(r); });
}

// A text with placeholders as the pieces between them, when its pieces say enough.
std::optional<std::vector<std::string>> pattern_of(std::string_view text) {
  const std::vector<std::string_view> pieces = literal_pieces(trimmed(text));
  std::string letters;
  for (std::string_view piece : pieces) letters += piece;
  if (pieces.size() < 2 || !wordy(letters)) return std::nullopt;
  return std::vector<std::string>(pieces.begin(), pieces.end());
}

}  // namespace

LanguageAudit make_language_audit(const LangTexts& english, const LangTexts& own) {
  LanguageAudit audit;
  for (const auto& [key, text] : own) {
    audit.own_texts.emplace(trimmed(text));
    if (auto pattern = pattern_of(text)) audit.own_patterns.push_back(std::move(*pattern));
    for (std::string& run : runs_of_three(text)) audit.own_runs.insert(std::move(run));
  }
  for (const auto& [key, text] : english) {
    audit.keys.insert(key);
    const auto it = own.find(key);
    // Every language's own name shows in that language, wherever the list is drawn.
    if (it == own.end() || it->second == text || key == "lang.name") continue;
    if (auto pattern = pattern_of(text)) audit.english_patterns.push_back(std::move(*pattern));
    else if (literal_pieces(text).size() == 1 && wordy(text)) audit.english_texts.emplace(trimmed(text));
    for (std::string& run : runs_of_three(text)) audit.english_runs.insert(std::move(run));
  }
  return audit;
}

std::vector<TextFault> check_logged_language(const DrawLog& log, const LanguageAudit& audit) {
  std::vector<TextFault> faults;
  for (const LoggedLine& line : logged_lines(log))
    for (std::string_view part : drawn_parts(line.text)) {
      const char* why = shows_key(part, audit) ? "showing a raw key" : reads_english(part, audit) ? "left in English" : nullptr;
      if (!why) continue;
      faults.push_back({line.text, log.glyphs[line.glyphs.front()].rect, why});
      break;
    }
  return faults;
}

}  // namespace vt
