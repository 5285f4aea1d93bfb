#pragma once
// The key words of the tools: a tool's language keys are "tool." + word + ".label",
// ".name" and ".desc", except that a room takes its name from "room." + word. The
// rules post these keys raw in messages; the tool bar reads them too.
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/research.h"

namespace vt {

// The key word of a tool; other tags read as dig, room kinds above 12 as the altar.
std::string_view tool_word(const Tool& tool);

// The name key of a room kind ("room.treasury" .. "room.altar"; kinds above 12 the altar).
std::string_view room_name_key(std::uint64_t room);

// The language key of a tool's display name.
std::string tool_name_key(const Tool& tool);

}  // namespace vt
