/*
 * Turns expression trees into JSON and back. The fields_of overloads list the keys of each
 * variant, and the shared tagged-record helpers do the work from them. Operands are Indirect<Val>
 * fields, for which the helpers call the overloads here again, so a tree is handled by recursion,
 * one call chain per level. Number constants take a side path when written, to keep non-finite
 * values out of the output.
 */
#include "script/blocks/val.h"

#include <cmath>

#include "script/blocks/variant_json.h"

namespace vt {

namespace {

using script_json::opt;
using script_json::req;

// A name's place in VAL_NAMES is the index of its alternative: "Math" stands at 9, and reading it
// makes alternative 9 current. Reordering one list without the other would read and write wrong
// types.
const json::InternalEnum VAL_ENUM{"v", "internally tagged enum Val", VAL_NAMES};

// The fields of each variant, in declaration order: the JSON keys and their order.
constexpr auto fields_of(const val::Num&) { return std::tuple{req("n", &val::Num::n)}; }
constexpr auto fields_of(const val::Bool&) { return std::tuple{req("b", &val::Bool::b)}; }
constexpr auto fields_of(const val::Var&) { return std::tuple{req("name", &val::Var::name)}; }
constexpr auto fields_of(const val::Gold&) { return std::tuple{}; }
constexpr auto fields_of(const val::Mana&) { return std::tuple{}; }
constexpr auto fields_of(const val::Time&) { return std::tuple{}; }
constexpr auto fields_of(const val::Creatures&) {
  return std::tuple{req("side", &val::Creatures::side), req("kind", &val::Creatures::kind)};
}
constexpr auto fields_of(const val::InZone&) {
  return std::tuple{req("zone", &val::InZone::zone), req("side", &val::InZone::side), req("kind", &val::InZone::kind)};
}
constexpr auto fields_of(const val::Random&) { return std::tuple{req("a", &val::Random::a), req("b", &val::Random::b)}; }
constexpr auto fields_of(const val::Math&) {
  return std::tuple{req("op", &val::Math::op), req("a", &val::Math::a), req("b", &val::Math::b)};
}
constexpr auto fields_of(const val::Cmp&) {
  return std::tuple{req("op", &val::Cmp::op), req("a", &val::Cmp::a), req("b", &val::Cmp::b)};
}
constexpr auto fields_of(const val::And&) { return std::tuple{req("a", &val::And::a), req("b", &val::And::b)}; }
constexpr auto fields_of(const val::Or&) { return std::tuple{req("a", &val::Or::a), req("b", &val::Or::b)}; }
constexpr auto fields_of(const val::Not&) { return std::tuple{req("a", &val::Not::a)}; }
constexpr auto fields_of(const val::EventKind&) { return std::tuple{req("kind", &val::EventKind::kind)}; }
constexpr auto fields_of(const val::WeatherIs&) { return std::tuple{req("kind", &val::WeatherIs::kind)}; }

// Wraps the overloads above in one object that the helpers can take as a parameter.
constexpr auto VALUE_FIELDS = [](const auto& alt) { return fields_of(alt); };

// JSON has no number for an infinity or NaN. Evaluation turns every non-finite result
// into 0, so a constant that holds one is written as the 0 it stands for, and the file
// stays readable.
Val finite_num(const val::Num& x) { return {val::Num{std::isfinite(x.n) ? x.n : 0.0}}; }

}  // namespace

bool read_val(json::Reader& r, Val& out) {
  static const auto descriptions = script_json::variant_descriptions("Val", VAL_NAMES);
  return script_json::read_tagged(r, VAL_ENUM, descriptions, out.v, VALUE_FIELDS);
}

// Reads an operand into the Val that `out` already owns, so `out` must hold one. With read_val
// this closes the recursion for nested expressions.
bool read_json(json::Reader& r, Indirect<Val>& out) { return read_val(r, *out); }

void write_json(json::Writer& w, const Val& v) {
  // Without this branch a non-finite `n` would be written as null. Operands come through here as
  // well, so a Num deep in a tree is covered too. The temporary from finite_num lives until the
  // whole call ends, so passing its `v` by reference is sound.
  if (const auto* n = std::get_if<val::Num>(&v.v)) return script_json::write_tagged(w, VAL_ENUM, finite_num(*n).v, VALUE_FIELDS);
  script_json::write_tagged(w, VAL_ENUM, v.v, VALUE_FIELDS);
}

void write_val(std::string& out, const Val& v) {
  json::Writer w;
  write_json(w, v);
  out += w.text();
}

void write_val_pretty(json::Writer& w, const Val& v) { write_json(w, v); }

// tree_fields finds this overload by argument-dependent lookup, so it has to stay in namespace vt,
// outside the unnamed namespace.
json::Value script_value(const Indirect<Val>& v) { return val_to_value(*v); }

json::Value val_to_value(const Val& v) {
  // Must treat Num as write_json does, or the tree and the text of one expression would differ.
  if (const auto* n = std::get_if<val::Num>(&v.v)) return script_json::tagged_value(VAL_ENUM, finite_num(*n).v, VALUE_FIELDS);
  return script_json::tagged_value(VAL_ENUM, v.v, VALUE_FIELDS);
}

}  // namespace vt
