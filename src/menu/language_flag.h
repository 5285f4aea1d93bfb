#pragma once
// The small pixel flags beside the language names of the pickers: nine rows of
// twelve coloured cells per language code.
#include <array>
#include <string_view>

namespace vt {

struct LanguageFlag {
  std::string_view code;
  std::array<std::string_view, 9> rows;  // twelve colour letters each, top to bottom
};

// The rows of a code's flag; a code not in the table (or not two letters) gets the white flag.
const std::array<std::string_view, 9>& language_flag_rows(std::string_view code);

// Draws the flag of a code with its top-left corner at (x, y), each cell k x k UI pixels.
void draw_language_flag(std::string_view code, float x, float y, float k);

}  // namespace vt
