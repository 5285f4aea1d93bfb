#pragma once
// The full-screen layers over the running game: the spectator banner of a
// lockstep match the local master has lost, the language picker, the end screen,
// the help overlay and the pause box. The picker's buttons are recorded in the
// HUD layout for the next frame's click test.
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/hud.h"
#include "ui/text.h"

namespace vt {

struct Game;

// The picker's grid for n languages on a screen of w x h UI pixels at scale s.
struct PickerGrid {
  std::int32_t columns = 1;      // languages per row
  std::int32_t rows = 0;         // rows of languages
  std::int32_t box_cols = 0;     // box size in cells of 12s x 16s
  std::int32_t box_rows = 0;
  std::int32_t visible_rows = 1; // rows that fit in the box, at least one
};
PickerGrid picker_grid(float w, float h, std::uint32_t s, std::size_t languages);

// The help overlay's rows before wrapping: language keys with their colours; an
// empty key is an empty row.
struct HelpRow {
  std::string_view key;
  Color colour;
};
// The last row tells how the overlay closes where it was opened.
std::vector<HelpRow> help_rows(bool touch, HelpOpener opener);

// The first `count` characters of a text.
std::string cut_text(std::string_view text, std::size_t count);

void draw_overlays(const Game& game, HudLayout& layout, const UiFont& font);
// The same on a given screen (tests and tools, without a window).
void draw_overlays_on(const HudScreen& screen, const Game& game, HudLayout& layout, const UiFont& font);

}  // namespace vt
