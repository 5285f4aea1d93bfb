#pragma once
// The top resource bar as data: groups of labels, gaps and meters, packed into one
// line of text cells (of the small text, on up to two lines in the height of one,
// when the HUD's is too wide for one line), or into at most three lines on a narrow
// window. Built, packed and drawn apart so that each step
// can be checked on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/batch.h"

namespace vt {

struct Game;
struct Settings;

struct BarLabel {
  std::string text;
  Color colour;
};
struct BarGap {};
struct BarMeter {
  Color colour;
  float fraction = 0.0f;
};
using BarSegment = std::variant<BarLabel, BarGap, BarMeter>;
using BarGroup = std::vector<BarSegment>;

inline constexpr std::int32_t METER_CELLS = 6;

// Width of a group in cells.
std::int32_t group_width(const BarGroup& group);

// The groups of this frame in their left-to-right order.
std::vector<BarGroup> top_bar_groups(const Game& game, const Settings& settings);

struct PlacedGroup {
  std::int32_t line = 0, column = 0;
};
// Where each group stands on up to three lines of HUD text, `cols` cells wide; the
// list ends at the first group that does not fit.
std::vector<PlacedGroup> pack_top_bar(const std::vector<BarGroup>& groups, std::int32_t cols);
// Where each group stands on the small text's lines (half a cell per character, two
// lines in the height of one) of a bar `cols` HUD cells wide; none when not every
// group fits on them.
std::optional<std::vector<PlacedGroup>> pack_top_bar_small(const std::vector<BarGroup>& groups, std::int32_t cols);

// "m:ss" of a time in seconds (negative counts as 0).
std::string minutes_seconds(float seconds);

}  // namespace vt
