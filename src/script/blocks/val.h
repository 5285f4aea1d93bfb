#pragma once
// Value blocks: the expressions of mission scripts (`Val`), their JSON form and copy.
//
// A Val is a small tree: constants, variables and world queries at the leaves; random
// draws, arithmetic, comparisons and logic inside. Each node owns its operands (Indirect), so
// copying a Val copies the whole tree and == compares trees.
//
// JSON: {"v":"Name", fields in declaration order}; readers also take the fields in any
// order and the array form ["Name", fields...], and the variant's number for its name.
// Nesting is bounded by the JSON reader's depth limit (127 open containers).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/indirect.h"
#include "json/json.h"

namespace vt {

struct Val;

namespace val {
struct Num {
  double n = 0.0;
  bool operator==(const Num&) const = default;
};
struct Bool {
  bool b = false;
  bool operator==(const Bool&) const = default;
};
struct Var {
  std::string name;
  bool operator==(const Var&) const = default;
};
struct Gold {
  bool operator==(const Gold&) const = default;
};
struct Mana {
  bool operator==(const Mana&) const = default;
};
struct Time {
  bool operator==(const Time&) const = default;
};
struct Creatures {
  std::int32_t side = -1;  // script side number; negative: any side
  std::string kind;        // unit-kind word; empty: any kind
  bool operator==(const Creatures&) const = default;
};
struct InZone {
  std::string zone;
  std::int32_t side = -1;
  std::string kind;
  bool operator==(const InZone&) const = default;
};
struct Random {
  Indirect<Val> a, b;
  bool operator==(const Random&) const = default;
};
struct Math {
  std::string op;
  Indirect<Val> a, b;
  bool operator==(const Math&) const = default;
};
struct Cmp {
  std::string op;
  Indirect<Val> a, b;
  bool operator==(const Cmp&) const = default;
};
struct And {
  Indirect<Val> a, b;
  bool operator==(const And&) const = default;
};
struct Or {
  Indirect<Val> a, b;
  bool operator==(const Or&) const = default;
};
struct Not {
  Indirect<Val> a;
  bool operator==(const Not&) const = default;
};
struct EventKind {
  std::string kind;
  bool operator==(const EventKind&) const = default;
};
struct WeatherIs {
  std::string kind;  // weather word
  bool operator==(const WeatherIs&) const = default;
};
}  // namespace val

// The alternatives in the order of their numbers (0 Num .. 15 WeatherIs).
struct Val {
  std::variant<val::Num, val::Bool, val::Var, val::Gold, val::Mana, val::Time, val::Creatures, val::InZone,
               val::Random, val::Math, val::Cmp, val::And, val::Or, val::Not, val::EventKind, val::WeatherIs>
      v;
  bool operator==(const Val&) const = default;
};

inline constexpr std::string_view VAL_NAMES[] = {
    "Num", "Bool", "Var", "Gold", "Mana", "Time", "Creatures", "InZone",
    "Random", "Math", "Cmp", "And", "Or", "Not", "EventKind", "WeatherIs",
};
inline constexpr std::size_t VAL_KIND_COUNT = std::size(VAL_NAMES);

// Reads one expression at the reader (object or array form).
bool read_val(json::Reader& r, Val& out);
// Compact text, appended to `out`.
void write_val(std::string& out, const Val& v);
// Into a writer of either layout; an indented writer gives the campaign-file layout.
void write_val_pretty(json::Writer& w, const Val& v);
// The same keys and values as a value tree (keys then in byte order).
json::Value val_to_value(const Val& v);
// A deep copy (the same as copying; named for the places that copy on purpose).
inline Val clone_val(const Val& v) { return v; }

// The JSON layer's generic readers and writers find these.
inline bool read_json(json::Reader& r, Val& out) { return read_val(r, out); }
bool read_json(json::Reader& r, Indirect<Val>& out);
void write_json(json::Writer& w, const Val& v);
inline void write_json(json::Writer& w, const Indirect<Val>& v) { write_json(w, *v); }
inline json::Value script_value(const Val& v) { return val_to_value(v); }
json::Value script_value(const Indirect<Val>& v);

}  // namespace vt
