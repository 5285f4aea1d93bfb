#pragma once
// What the tagged script records (values, statements, trigger kinds) share: each variant
// lists its fields once, as rows of (JSON key, member), and the reader, both text
// layouts and the value tree are derived from that one list.
//
//   constexpr auto fields_of(const val::Math&) {
//     return std::tuple{req("op", &val::Math::op), req("a", &val::Math::a), req("b", &val::Math::b)};
//   }
//   constexpr auto FIELDS = [](const auto& alt) { return fields_of(alt); };
//   ... read_tagged(r, VAL_ENUM, descriptions, val.v, FIELDS);
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include "json/json.h"

namespace vt::script_json {

template <class S, class T>
struct Member {
  std::string_view key;
  T S::*ptr;
  bool defaulted;  // may be left out when read; then it keeps its default
};
template <class S, class T>
constexpr Member<S, T> req(std::string_view key, T S::*ptr) {
  return {key, ptr, false};
}
template <class S, class T>
constexpr Member<S, T> opt(std::string_view key, T S::*ptr) {
  return {key, ptr, true};
}

// "variant Val::Num", ... for the "struct variant Val::Num with 1 element" errors.
template <std::size_t N>
std::array<std::string, N> variant_descriptions(std::string_view type, const std::string_view (&names)[N]) {
  std::array<std::string, N> out;
  for (std::size_t i = 0; i < N; ++i) out[i] = "variant " + std::string(type) + "::" + std::string(names[i]);
  return out;
}

// Reads the fields of the variant that begin_internal found.
template <class S, class... M>
bool read_fields(json::Reader& r, const json::InternalEnum& e, const json::InternalTag& tag, std::string_view name,
                 S& s, const std::tuple<M...>& members) {
  auto one = [&](const auto& m) { return m.defaulted ? json::defaulted(m.key, s.*m.ptr) : json::required(m.key, s.*m.ptr); };
  const std::array<json::Field, sizeof...(M)> fields =
      std::apply([&](const auto&... m) { return std::array<json::Field, sizeof...(M)>{one(m)...}; }, members);
  return json::read_variant(r, e, tag, name, std::span<const json::Field>(fields));
}

// The tag, then every field in declaration order.
template <class S, class... M>
void write_fields(json::Writer& w, std::string_view tag_key, std::string_view name, const S& s,
                  const std::tuple<M...>& members) {
  w.begin_object();
  w.key(tag_key);
  w.string_value(name);
  std::apply([&](const auto&... m) { (w.field(m.key, s.*m.ptr), ...); }, members);
  w.end_object();
}

// Value-tree forms of the plain field types; records add their own overloads.
inline json::Value script_value(double v) { return std::isfinite(v) ? json::Value(v) : json::Value(); }
inline json::Value script_value(std::int32_t v) {
  return v < 0 ? json::Value(static_cast<std::int64_t>(v)) : json::Value(static_cast<std::uint64_t>(v));
}
inline json::Value script_value(bool v) { return json::Value(v); }
inline json::Value script_value(const std::string& v) { return json::Value(v); }

template <class S, class... M>
json::Value tree_fields(std::string_view tag_key, std::string_view name, const S& s, const std::tuple<M...>& members) {
  json::Value::Object o;
  o[std::string(tag_key)] = json::Value(std::string(name));
  std::apply([&](const auto&... m) { ((o[std::string(m.key)] = script_value(s.*m.ptr)), ...); }, members);
  return json::Value(std::move(o));
}

// Makes alternative `index` of the variant current (default-valued) and hands it to `f`.
template <class V, class F, std::size_t... I>
bool emplace_index(V& v, std::size_t index, F&& f, std::index_sequence<I...>) {
  bool ok = false;
  (void)((index == I && (ok = f(v.template emplace<I>()), true)) || ...);
  return ok;
}
template <class V, class F>
bool emplace_index(V& v, std::size_t index, F&& f) {
  return emplace_index(v, index, f, std::make_index_sequence<std::variant_size_v<V>>{});
}

// A whole tagged record: `fields_of(alternative)` gives each alternative's field list,
// `descriptions[i]` the "variant Val::Num" text of alternative i.
template <class V, class D, class F>
bool read_tagged(json::Reader& r, const json::InternalEnum& e, const D& descriptions, V& v, F&& fields_of) {
  json::InternalTag tag;
  if (!json::begin_internal(r, e, tag)) return false;
  return emplace_index(v, tag.index, [&](auto& alt) {
    return read_fields(r, e, tag, descriptions[tag.index], alt, fields_of(alt));
  });
}
template <class V, class F>
void write_tagged(json::Writer& w, const json::InternalEnum& e, const V& v, F&& fields_of) {
  std::visit([&](const auto& alt) { write_fields(w, e.tag_key, e.names[v.index()], alt, fields_of(alt)); }, v);
}
template <class V, class F>
json::Value tagged_value(const json::InternalEnum& e, const V& v, F&& fields_of) {
  return std::visit([&](const auto& alt) { return tree_fields(e.tag_key, e.names[v.index()], alt, fields_of(alt)); },
                    v);
}

}  // namespace vt::script_json
