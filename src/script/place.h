#pragma once
// Where a Spawn statement puts its units: on a zone's tiles, where the unit that set off
// the script stood, or at the player's core.
//
// JSON: {"p":"Zone","zone":"den"}, {"p":"Event"}, {"p":"Core"}; readers also take the
// variant's number or {"Event":null} as the tag, and the pair ["Zone","den"].
// Text (the block editor's search text): Zone("den"), Event, Core.
#include <cstdint>
#include <string>
#include <string_view>

#include "json/json.h"

namespace vt {

enum class PlaceKind : std::uint8_t { Zone, Event, Core };
inline constexpr std::string_view PLACE_NAMES[] = {"Zone", "Event", "Core"};

struct Place {
  PlaceKind kind = PlaceKind::Core;
  std::string zone;  // the zone's name; empty unless kind is Zone
  bool operator==(const Place&) const = default;
};

bool read_place(json::Reader& r, Place& out);
inline bool read_json(json::Reader& r, Place& out) { return read_place(r, out); }
void write_json(json::Writer& w, const Place& p);
json::Value place_to_value(const Place& p);
inline json::Value script_value(const Place& p) { return place_to_value(p); }
std::string place_text(const Place& p);

}  // namespace vt
