#pragma once
// The texts and icon of a player tool, from one table by tool: the key word of its
// language keys ("tool." + word + ".label" / ".name" / ".desc"; rooms take their
// name from "room." + word) and its cell in the terrain atlas.
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/tool_words.h"

namespace vt {

struct ToolInfo {
  std::string label;
  std::string name;
  std::string desc;
  std::uint32_t icon = 0;  // TERRAIN_ATLAS cell: column icon % 16, row icon / 16
};

std::uint32_t tool_icon(const Tool& tool);
ToolInfo tool_info(const Tool& tool);

}  // namespace vt
