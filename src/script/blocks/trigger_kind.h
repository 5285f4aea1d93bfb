#pragma once
// Trigger kinds: the condition a mission trigger watches (`TriggerKind`), its JSON form
// and copy. When each kind fires is the runtime's business.
//
// JSON: {"t":"Name", fields in declaration order}; readers take the fields in any order
// (other keys skipped) and the array form ["Name", fields...]. UnitDies' `name` and
// Value's `var` may be left out (empty). The tag must be a name, never a number.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "json/json.h"

namespace vt {

namespace trig {
struct ZoneEnter {
  std::string zone;
  std::int32_t side = -1;  // script side number; negative: any side
  std::string kind;        // unit-kind word; empty: any kind
  bool operator==(const ZoneEnter&) const = default;
};
struct ZoneLeave {
  std::string zone;
  std::int32_t side = -1;
  std::string kind;
  bool operator==(const ZoneLeave&) const = default;
};
struct LineCross {
  std::string zone;
  std::int32_t side = -1;
  std::string kind;
  bool operator==(const LineCross&) const = default;
};
struct ZoneClaimed {
  std::string zone;
  bool operator==(const ZoneClaimed&) const = default;
};
struct ZoneDug {
  std::string zone;
  bool operator==(const ZoneDug&) const = default;
};
struct ZoneCount {
  std::string zone;
  std::int32_t side = -1;
  std::string kind;
  std::string op;  // comparison symbol
  double n = 0.0;
  bool operator==(const ZoneCount&) const = default;
};
struct Timer {
  double secs = 0.0;
  bool every = false;
  bool operator==(const Timer&) const = default;
};
struct UnitDies {
  std::int32_t side = -1;
  std::string kind;
  std::string name;  // a Spawn's label; empty: any unit
  bool operator==(const UnitDies&) const = default;
};
struct TowerFalls {
  std::int32_t side = -1;
  bool operator==(const TowerFalls&) const = default;
};
struct Value {
  std::string what;  // value-source word
  std::string var;   // the variable, when `what` is "var"
  std::string op;
  double n = 0.0;
  bool operator==(const Value&) const = default;
};
struct RoomBuilt {
  std::string room;  // room word; empty: any room
  bool operator==(const RoomBuilt&) const = default;
};
struct SpellCast {
  std::string spell;  // spell word; empty: any spell
  bool operator==(const SpellCast&) const = default;
};
struct Slap {
  bool operator==(const Slap&) const = default;
};
struct Research {
  bool operator==(const Research&) const = default;
};
}  // namespace trig

// The alternatives in the order of their numbers (0 ZoneEnter .. 13 Research).
struct TriggerKind {
  std::variant<trig::ZoneEnter, trig::ZoneLeave, trig::LineCross, trig::ZoneClaimed, trig::ZoneDug, trig::ZoneCount,
               trig::Timer, trig::UnitDies, trig::TowerFalls, trig::Value, trig::RoomBuilt, trig::SpellCast,
               trig::Slap, trig::Research>
      t;
  bool operator==(const TriggerKind&) const = default;
};

// The JSON tags of the alternatives, in their order.
inline constexpr std::string_view TRIGGER_KIND_TAGS[] = {
    "ZoneEnter", "ZoneLeave", "LineCross", "ZoneClaimed", "ZoneDug", "ZoneCount", "Timer",
    "UnitDies",  "TowerFalls", "Value",    "RoomBuilt",   "SpellCast", "Slap",    "Research",
};
inline constexpr std::size_t TRIGGER_KIND_COUNT = std::size(TRIGGER_KIND_TAGS);

// Reads one trigger kind at the reader; the reader's input mode covers text and bytes.
bool read_trigger_kind(json::Reader& r, TriggerKind& out);
inline bool read_json(json::Reader& r, TriggerKind& out) { return read_trigger_kind(r, out); }
// Either layout; `n` and `secs` that are not finite are written as null.
void write_json(json::Writer& w, const TriggerKind& k);
json::Value script_value(const TriggerKind& k);
inline TriggerKind clone_trigger_kind(const TriggerKind& k) { return k; }

}  // namespace vt
