#pragma once
// The gold marks on the minimap for what the open goals still count ("2 left"). Each
// thing gets a ring of 9s pixels centred on it, unless a ring already stands closer
// than 11s pixels (across or down) to it: then it joins that ring, which says how
// many it holds. So rings stand at least 2s apart and never merge, however close
// two things stand and however small the map is drawn: two towers three tiles apart
// on a map drawn a pixel a tile read as one ring that says "2", on a larger image as
// two rings. The marks show under the fog too: the goals name what they mark, so
// they give nothing away.
#include <cstdint>
#include <vector>

#include "game/goal_places.h"
#include "platform/camera.h"
#include "ui/text.h"

namespace vt {

struct GoalMark {
  ScreenRect ring;
  std::uint32_t count = 0;  // things inside the ring
};

// The marks of things on a minimap image drawn at (ix, iy), k UI pixels a tile, UI
// scale s; in the order of the first thing of each, whose centre the ring is on.
std::vector<GoalMark> goal_marks(const std::vector<GoalThing>& things, float k, float ix, float iy, float s);
// Rings in gold; a ring that holds more than one thing says how many beside it.
void draw_goal_marks(const UiFont& font, const std::vector<GoalMark>& marks, float s);

}  // namespace vt
