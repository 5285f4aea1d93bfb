#pragma once
// The creature overview at the right edge: the living tab lists the local side's
// creatures by kind (level, name, mood, wage, job, health) with gold-sending
// buttons when there are allies; the fallen tab shows the hall of the fallen.
// Every clickable part goes into HudLayout::buttons for the next frame.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/records.h"
#include "game/units.h"
#include "ui/hud_frame.h"

namespace vt {

// Descending number of listed creatures per kind; kinds with equal numbers keep their order.
void sort_kinds_by_count(std::vector<CreatureKind>& kinds, const std::vector<const Ent*>& creatures);
// The text of one creature line (level, name, mood, wage, job).
std::string overview_line_text(const Ent& unit);
// The two lines of a hall entry.
std::pair<std::string, std::string> fallen_lines(const Fallen& fallen);
// Step 11 of the HUD; `bottom` is the top of the tool bar.
void draw_creature_overview(HudLayout& layout, const Game& game, const HudAssets& assets, float bottom);
void draw_creature_overview_on(const HudFrame& frame, HudLayout& layout, const Game& game, const HudAssets& assets,
                               float bottom);

// What a click on an overview button asks of the frame loop beyond the layout.
struct OverviewClick {
  std::optional<std::pair<float, float>> jump_to;  // move the camera here
  std::optional<std::int32_t> send_gold;           // this amount (-1 all) to the current target
};
// Acts on a click at (px, py): scrolls, switches tabs and targets in the layout; the
// answer is empty when the click hit nothing of the panel's buttons (or a unit
// that is gone, which still takes the click: see `overview_takes`).
OverviewClick overview_click(HudLayout& layout, const Game& game, float px, float py);
// Whether the panel is under (px, py) (it takes the click before the minimap and goals).
bool overview_takes(const HudLayout& layout, float px, float py);
// The mouse wheel over the open panel: a positive value scrolls one line back.
bool overview_wheel(HudLayout& layout, float wheel, float px, float py);

}  // namespace vt
