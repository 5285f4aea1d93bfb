/*
 * Draws a language's flag as a grid of flat coloured squares. The picture is looked up by language
 * code as nine strings, and each letter is then looked up in a small palette to give the colour of
 * one cell. Everything lives in constant tables checked at build time, so there is no state and no
 * order of calls to keep. A new flag needs a table row and, if it uses a new letter, a palette
 * entry.
 */
#include "menu/language_flag.h"

#include <algorithm>
#include <optional>

#include "ui/draw_log.h"

namespace vt {

namespace {

constexpr std::string_view FLAG_BLACK = "KKKKKKKKKKKK", FLAG_RED = "RRRRRRRRRRRR", FLAG_YELLOW = "YYYYYYYYYYYY", FLAG_WHITE = "WWWWWWWWWWWW",
                           FLAG_BLUE = "BBBBBBBBBBBB", FLAG_GREEN = "GGGGGGGGGGGG";

// The array size is written out, so it must grow with each flag added. Upright bands repeat one
// mixed row, while level bands can share the plain rows above.
constexpr std::array<LanguageFlag, 18> FLAGS = {{
    {"de", {FLAG_BLACK, FLAG_BLACK, FLAG_BLACK, FLAG_RED, FLAG_RED, FLAG_RED, FLAG_YELLOW, FLAG_YELLOW, FLAG_YELLOW}},
    {"nl", {FLAG_RED, FLAG_RED, FLAG_RED, FLAG_WHITE, FLAG_WHITE, FLAG_WHITE, FLAG_BLUE, FLAG_BLUE, FLAG_BLUE}},
    {"ru", {FLAG_WHITE, FLAG_WHITE, FLAG_WHITE, FLAG_BLUE, FLAG_BLUE, FLAG_BLUE, FLAG_RED, FLAG_RED, FLAG_RED}},
    {"hu", {FLAG_RED, FLAG_RED, FLAG_RED, FLAG_WHITE, FLAG_WHITE, FLAG_WHITE, FLAG_GREEN, FLAG_GREEN, FLAG_GREEN}},
    {"it", {"GGGGWWWWRRRR", "GGGGWWWWRRRR", "GGGGWWWWRRRR", "GGGGWWWWRRRR", "GGGGWWWWRRRR", "GGGGWWWWRRRR", "GGGGWWWWRRRR", "GGGGWWWWRRRR", "GGGGWWWWRRRR"}},
    {"ro", {"BBBBYYYYRRRR", "BBBBYYYYRRRR", "BBBBYYYYRRRR", "BBBBYYYYRRRR", "BBBBYYYYRRRR", "BBBBYYYYRRRR", "BBBBYYYYRRRR", "BBBBYYYYRRRR", "BBBBYYYYRRRR"}},
    {"en", {"RWNNWRRWNNWR", "WRRWWRRWWRRW", "NNWRWRRWRWNN", "WWWWWRRWWWWW", FLAG_RED, "WWWWWRRWWWWW", "NNWRWRRWRWNN", "WRRWWRRWWRRW", "RWNNWRRWNNWR"}},
    {"es", {FLAG_RED, FLAG_RED, FLAG_YELLOW, "YYOOYYYYYYYY", "YYOROYYYYYYY", "YYOOYYYYYYYY", FLAG_YELLOW, FLAG_RED, FLAG_RED}},
    {"pt", {"DDDDDRRRRRRR", "DDDDDRRRRRRR", "DDDDDRRRRRRR", "DDDYYYRRRRRR", "DDDYRYRRRRRR", "DDDYYYRRRRRR", "DDDDDRRRRRRR", "DDDDDRRRRRRR", "DDDDDRRRRRRR"}},
    {"da", {"RRRWWRRRRRRR", "RRRWWRRRRRRR", "RRRWWRRRRRRR", "RRRWWRRRRRRR", FLAG_WHITE, "RRRWWRRRRRRR", "RRRWWRRRRRRR", "RRRWWRRRRRRR", "RRRWWRRRRRRR"}},
    {"sv", {"SSSYYSSSSSSS", "SSSYYSSSSSSS", "SSSYYSSSSSSS", "SSSYYSSSSSSS", FLAG_YELLOW, "SSSYYSSSSSSS", "SSSYYSSSSSSS", "SSSYYSSSSSSS", "SSSYYSSSSSSS"}},
    {"fi", {"WWWFFWWWWWWW", "WWWFFWWWWWWW", "WWWFFWWWWWWW", "FFFFFFFFFFFF", "FFFFFFFFFFFF", "WWWFFWWWWWWW", "WWWFFWWWWWWW", "WWWFFWWWWWWW", "WWWFFWWWWWWW"}},
    {"no", {"RRRWNWRRRRRR", "RRRWNWRRRRRR", "RRRWNWRRRRRR", "WWWWNWWWWWWW", "NNNNNNNNNNNN", "WWWWNWWWWWWW", "RRRWNWRRRRRR", "RRRWNWRRRRRR", "RRRWNWRRRRRR"}},
    {"hr", {FLAG_RED, FLAG_RED, FLAG_RED, "WWWWRWRWWWWW", "WWWWWRWRWWWW", "WWWWRWRWWWWW", "BBBBWRWRBBBB", "BBBBBWRBBBBB", FLAG_BLUE}},
    {"sr", {FLAG_RED, "RRRYYRRRRRRR", "RROWWORRRRRR", "BBOWWOBBBBBB", "BBOWWOBBBBBB", "BBBOOBBBBBBB", FLAG_WHITE, FLAG_WHITE, FLAG_WHITE}},
    {"sk", {FLAG_WHITE, FLAG_WHITE, "WWRRRRRWWWWW", "BBRRWRRBBBBB", "BBRWWWRBBBBB", "BBRRWRRBBBBB", "RRRBBBRRRRRR", "RRRRBRRRRRRR", FLAG_RED}},
    {"cs", {"BWWWWWWWWWWW", "BBWWWWWWWWWW", "BBBWWWWWWWWW", "BBBBWWWWWWWW", "BBBBBRRRRRRR", "BBBBRRRRRRRR", "BBBRRRRRRRRR", "BBRRRRRRRRRR", "BRRRRRRRRRRR"}},
    {"el", {"LLWLLWWWWWWW", "LLWLLLLLLLLL", FLAG_WHITE, "LLWLLLLLLLLL", "LLWLLWWWWWWW", "LLLLLLLLLLLL", FLAG_WHITE, "LLLLLLLLLLLL", FLAG_WHITE}},
}};

// Fallback picture, kept in the same type as a table entry's rows so that language_flag_rows can
// return a reference to either.
constexpr std::array<std::string_view, 9> WHITE_FLAG = {FLAG_WHITE, FLAG_WHITE, FLAG_WHITE, FLAG_WHITE, FLAG_WHITE, FLAG_WHITE, FLAG_WHITE, FLAG_WHITE, FLAG_WHITE};

// Catches a row one letter short or long. A row or a whole flag left out is caught too, since it
// is filled with empty strings of length 0. The letters themselves are not checked here.
constexpr bool flags_well_formed() {
  for (const LanguageFlag& f : FLAGS)
    for (std::string_view row : f.rows)
      if (row.size() != 12) return false;
  return true;
}
static_assert(flags_well_formed());

struct LetterColour {
  char letter;
  std::uint8_t r, g, b;
};
// Channels run from 0 to 255 and are scaled to 0..1 on lookup. The search is linear, so the order
// of entries does not matter.
constexpr std::array<LetterColour, 12> LETTER_COLOURS = {{
    {'B', 0, 57, 166},
    {'D', 0, 102, 0},
    {'F', 0, 47, 108},
    {'G', 0, 146, 70},
    {'K', 16, 16, 16},
    {'L', 13, 94, 175},
    {'N', 1, 33, 105},
    {'O', 170, 21, 27},
    {'R', 206, 32, 41},
    {'S', 0, 106, 167},
    {'W', 240, 240, 240},
    {'Y', 255, 204, 0},
}};

// A letter without a palette entry gives no colour, and the caller then leaves that cell undrawn.
std::optional<Color> letter_colour(char letter) {
  const auto it = std::ranges::find(LETTER_COLOURS, letter, &LetterColour::letter);
  if (it == LETTER_COLOURS.end()) return std::nullopt;
  return Color{it->r / 255.0f, it->g / 255.0f, it->b / 255.0f, 1.0f};
}

}  // namespace

const std::array<std::string_view, 9>& language_flag_rows(std::string_view code) {
  const auto it = std::ranges::find(FLAGS, code, &LanguageFlag::code);
  // Both outcomes are constants of one type with static lifetime, so the reference stays valid for
  // the whole run and no copy is made. The end test comes before the entry is read.
  return code.size() == 2 && it != FLAGS.end() ? it->rows : WHITE_FLAG;
}

// The flag covers 12k by 9k: with k = 2 it is 24 by 18, and the cell in row 4, column 3 starts at
// (x + 6, y + 8).
void draw_language_flag(std::string_view code, float x, float y, float k) {
  const auto& rows = language_flag_rows(code);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      if (const auto colour = letter_colour(rows[r][c]))
        ui_fill({x + static_cast<float>(c) * k, y + static_cast<float>(r) * k, k, k}, *colour);
}

}  // namespace vt
