#pragma once
// The price of a tool as the bestiary card and the tool tooltip show it: fixed
// prices of towers, bridges, walls and siege engines, the forge work of a trap and
// the mana of a spell. Rooms and the free tools have no text here.
#include <cstdint>
#include <string>

#include "economy/research.h"

namespace vt {

std::string tool_cost_text(ToolTag tag, std::uint8_t arg);

}  // namespace vt
