#pragma once
// The briefing of a built-in story mission: the advisor's story, the goals, the time
// limit, the tools that come with the mission and what the last mission carries
// over; Start when opened from the campaign map, Back always.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/mission_spec.h"
#include "campaign/progress.h"
#include "menu/menu_widgets.h"

namespace vt {

struct BriefingLine {
  std::string text;
  Color colour;
};

// "5:00" below an hour, "1:02:05" from an hour up; whole seconds, truncated.
std::string briefing_time_text(float seconds);

// The page's lines for the mission at campaign position `index`, wrapped to `width`.
// `origin` 0: opened from the campaign map (the carry line may show).
std::vector<BriefingLine> briefing_lines(const MissionSpec& mission, std::uint64_t index, std::uint8_t origin,
                                         const Progress& progress, std::size_t width);

// The story the advisor reads out when the briefing opens.
std::string briefing_story(const MissionSpec& mission);

// Draws nothing for an index outside the campaign.
void draw_briefing_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, std::uint64_t index,
                        std::uint8_t origin);

}  // namespace vt
