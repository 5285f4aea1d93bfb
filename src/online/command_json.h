#pragma once
// The written form of match commands: what a lockstep match sends to the relay.
// Only written; nothing reads a command back from it.
#include <string>
#include <vector>

#include "game/command.h"
#include "json/value.h"

namespace vt {

// {"x0":i,"x1":i,"y0":i,"y1":i}
json::Value rect_to_json(const Rect& r);

// A bare string for a command without payload, {"Name": rectangle} or {"Name": {fields}};
// floats widened to 64 bits, NaN and infinities as null.
json::Value command_to_json(const Action& action);

// {"cmds":[{"act":A,"seq":N,"side":S}, ...],"t":"cmds"} in queue order.
std::string commands_message(const std::vector<Command>& queued);

// Compact text of a value tree (its objects print their keys sorted).
std::string json_text(const json::Value& v);

}  // namespace vt
