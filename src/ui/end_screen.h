#pragma once
// The end screen drawn over the HUD once a match is won or lost: title, story,
// statistics, the graph of the match's history and the buttons that lead on. The
// buttons are recorded in HudLayout, so the next press is answered by hud_click.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/hud.h"
#include "ui/text.h"

namespace vt {

struct Game;

struct EndButtonSpec {
  std::string_view label_key;
  EndButtonKind kind = EndButtonKind::NewGame;
};

struct EndButtonRow {
  std::vector<EndButtonSpec> buttons;  // left to right
  bool waiting = false;                // "net.coop_wait_host" above the row
};

// The buttons by co-op role, mission and outcome; the role is read from the layout.
EndButtonRow end_button_row(const HudLayout& layout, const Game& game);

// The title and story language keys of the finished match.
struct EndTexts {
  std::string_view title_key;
  std::string_view story_key;
};
EndTexts end_texts(const HudLayout& layout, const Game& game);

// A match whose mission sends no hero waves (its heroes come by its scripts) and
// saw none says nothing of waves: "Wave 0" there reads as a fault.
bool waves_came(const Game& game);
// The first statistics line: time, the wave reached where waves came, army.
std::string end_stats_text(const Game& game, const std::string& army);

// "m:ss" of a game time in seconds; negative and NaN times count as 0.
std::string end_time_text(float seconds);

void draw_end_screen(HudLayout& layout, const Game& game, const UiFont& font);
// The same on a given screen (tests and tools, without a window).
void draw_end_screen_on(const HudScreen& screen, HudLayout& layout, const Game& game, const UiFont& font);

}  // namespace vt
