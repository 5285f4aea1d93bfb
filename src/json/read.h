#pragma once
// Typed reading on top of the pull reader: basic values, containers, records and
// enumerations. Every reader has the shape `bool read_json(Reader&, T&)`; a record type
// adds its own overload in its module and the containers below find it by argument-
// dependent lookup. See json.h for a worked record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/reader.h"

namespace vt::json {

// ---- basic values ------------------------------------------------------------------
// Integers must be JSON integers within the type's range; the message names the type.
bool read_json(Reader& r, bool& out);
bool read_json(Reader& r, std::uint8_t& out);
bool read_json(Reader& r, std::uint16_t& out);
bool read_json(Reader& r, std::uint32_t& out);
bool read_json(Reader& r, std::uint64_t& out);  // "u64"
bool read_json(Reader& r, std::int8_t& out);
bool read_json(Reader& r, std::int16_t& out);
bool read_json(Reader& r, std::int32_t& out);
bool read_json(Reader& r, std::int64_t& out);
// Any JSON number, rounded to the nearest f32. null reads as NaN: the game holds NaN and
// infinities in a few timers, and the writer has to put something there (see writer.h).
bool read_json(Reader& r, float& out);
// Any JSON number and nothing else (null is refused), to the nearest f32; a number beyond
// the range of a double is no error here but, like any beyond the f32 range, an infinity
// or a zero. For records that bring their reals into range themselves.
bool read_f32_saturating(Reader& r, float& out);
bool read_json(Reader& r, double& out);  // strict: numbers only
bool read_json(Reader& r, std::string& out);
// Sizes, counts, tile indices and positions in lists: u64 with the name "usize".
bool read_usize(Reader& r, std::uint64_t& out);

// Shared integer steps for readers of other widths.
bool read_unsigned(Reader& r, std::uint64_t& out, std::uint64_t max, std::string_view expected);
bool read_signed(Reader& r, std::int64_t& out, std::int64_t min, std::int64_t max, std::string_view expected);

std::string length_text(std::string_view what, std::size_t n);  // "an array of length 4"

// ---- containers --------------------------------------------------------------------

// Any number of elements. Elements are value-initialised before they are read.
template <class T>
bool read_json(Reader& r, std::vector<T>& out) {
  if (!r.begin_array("a sequence")) return false;
  out.clear();
  bool first = true;
  while (r.array_next(first)) {
    out.emplace_back();
    if (!read_json(r, out.back())) return r.fail_close(']');
  }
  return !r.failed();
}

// At most `max` elements: the reader fails with `too_many` where the one past them
// starts, before it is built, so that a hostile list costs no more than `max` do.
template <class T>
bool read_json_upto(Reader& r, std::vector<T>& out, std::size_t max, std::string_view too_many) {
  if (!r.begin_array("a sequence")) return false;
  out.clear();
  bool first = true;
  while (r.array_next(first)) {
    if (out.size() == max) return r.fail_here(std::string(too_many));
    if (!read_json(r, out.emplace_back())) return r.fail_close(']');
  }
  return !r.failed();
}

// null is none; anything else is the value.
template <class T>
bool read_json(Reader& r, std::optional<T>& out) {
  if (r.peek() == 'n') {
    out.reset();
    return r.read_null("");
  }
  out.emplace();
  return read_json(r, *out);
}

// Exactly N elements.
template <class T, std::size_t N>
bool read_json(Reader& r, std::array<T, N>& out) {
  if (!r.begin_array(length_text("an array of length ", N))) return false;
  bool first = true;
  for (std::size_t i = 0; i < N; ++i) {
    if (!r.array_next(first)) {
      if (r.failed()) return false;
      return r.fail_here("invalid length " + std::to_string(i) + ", expected " + length_text("an array of length ", N));
    }
    if (!read_json(r, out[i])) return r.fail_close(']');
  }
  return r.array_end();
}

namespace detail {
template <class Tuple, std::size_t... I>
bool read_tuple(Reader& r, Tuple& t, std::index_sequence<I...>) {
  constexpr std::size_t n = sizeof...(I);
  if (!r.begin_array(length_text("a tuple of size ", n))) return false;
  bool first = true;
  std::size_t done = 0;
  bool ok = true;
  auto one = [&](auto& element) {
    if (!ok) return;
    if (!r.array_next(first)) {
      ok = false;
      if (!r.failed())
        r.fail_here("invalid length " + std::to_string(done) + ", expected " + length_text("a tuple of size ", n));
      return;
    }
    if (!read_json(r, element)) {
      ok = false;
      r.fail_close(']');
      return;
    }
    ++done;
  };
  (one(std::get<I>(t)), ...);
  return ok && r.array_end();
}
}  // namespace detail

template <class A, class B>
bool read_json(Reader& r, std::pair<A, B>& out) {
  return detail::read_tuple(r, out, std::index_sequence_for<A, B>{});
}
template <class... T>
bool read_json(Reader& r, std::tuple<T...>& out) {
  return detail::read_tuple(r, out, std::index_sequence_for<T...>{});
}

// A table with free text keys; a repeated key keeps the later value.
template <class T, class C>
bool read_json(Reader& r, std::map<std::string, T, C>& out) {
  if (!r.begin_object("a map")) return false;
  out.clear();
  bool first = true;
  std::string_view key;
  while (r.object_next(first, key)) {
    T& slot = out[std::string(key)];
    slot = T{};
    if (!r.object_colon() || !read_json(r, slot)) return r.fail_close('}');
  }
  return !r.failed();
}

// A table keyed by numbers, written as JSON keys in quotes ("-1" for a signed key).
bool parse_key_number(Reader& r, std::string_view key, std::int64_t& out);
bool parse_key_number(Reader& r, std::string_view key, std::uint64_t& out);
template <class K, class T>
  requires std::is_integral_v<K>
bool read_json(Reader& r, std::map<K, T>& out) {
  using Wide = std::conditional_t<std::is_signed_v<K>, std::int64_t, std::uint64_t>;
  if (!r.begin_object("a map")) return false;
  out.clear();
  bool first = true;
  std::string_view key;
  while (r.object_next(first, key)) {
    Wide k;
    if (!parse_key_number(r, key, k)) return r.fail_close('}');
    if (!std::in_range<K>(k)) return r.fail_here("invalid value: expected key to be a number in quotes");
    T& slot = out[static_cast<K>(k)];
    slot = T{};
    if (!r.object_colon() || !read_json(r, slot)) return r.fail_close('}');
  }
  return !r.failed();
}

// ---- records -------------------------------------------------------------------------
//
// A record is read from an object (keys in any order, unknown keys skipped, a repeated
// known key is "duplicate field", an absent required one "missing field") or from an
// array of its fields in declaration order (fields with a default may be left off at the
// end; an array that stops before a required field is "invalid length"; more elements
// than fields are "trailing characters").
//
// Fields are bound to the members of a record that already holds its defaults: a field
// that is absent keeps the value it had.

struct Field {
  std::string_view key;
  void* target;
  bool (*read)(Reader&, void*);
  std::uint8_t flags;
};

inline constexpr std::uint8_t kFieldRequired = 1;
// An optional value whose key is absent from an object is none, even where the field is
// required in the array form.
inline constexpr std::uint8_t kFieldNoneIfAbsent = 2;

namespace detail {
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
bool read_into(Reader& r, void* target) {
  return read_json(r, *static_cast<T*>(target));
}
template <auto Fn, class T>
bool read_into_with(Reader& r, void* target) {
  return Fn(r, *static_cast<T*>(target));
}
template <class T>
constexpr std::uint8_t required_flags() {
  return kFieldRequired | (is_optional<T>::value ? kFieldNoneIfAbsent : 0);
}
}  // namespace detail

// A field without a default.
template <class T>
Field required(std::string_view key, T& target) {
  return {key, &target, &detail::read_into<T>, detail::required_flags<T>()};
}
// The same, read by a reader of one's own: required<read_usize>("n", rec.n).
template <auto Fn, class T>
Field required(std::string_view key, T& target) {
  return {key, &target, &detail::read_into_with<Fn, T>, detail::required_flags<T>()};
}
// A field that keeps its current value when absent.
template <class T>
Field defaulted(std::string_view key, T& target) {
  return {key, &target, &detail::read_into<T>, 0};
}
template <auto Fn, class T>
Field defaulted(std::string_view key, T& target) {
  return {key, &target, &detail::read_into_with<Fn, T>, 0};
}

// `name` completes the texts "struct {name}" and "struct {name} with N elements"; for a
// variant with fields pass "variant Block::Spawn".
bool read_record(Reader& r, std::string_view name, std::span<const Field> fields);
inline bool read_record(Reader& r, std::string_view name, std::initializer_list<Field> fields) {
  return read_record(r, name, std::span<const Field>(fields.begin(), fields.size()));
}

// The two forms separately, for readers that have taken the opening bracket themselves
// (`Reader::open`). `first` is false when members were read before. A member named
// `tag_key` belongs to an enclosing tagged enumeration: it is skipped, or, once
// `tag_taken`, a second one is "duplicate field".
bool read_record_object(Reader& r, std::span<const Field> fields, bool first = true, std::string_view tag_key = {},
                        bool tag_taken = false);
bool read_record_array(Reader& r, std::string_view name, std::span<const Field> fields);
// "struct {name} with N elements" (" element" for one).
std::string positional_text(std::string_view name, std::size_t n);

// ---- enumerations --------------------------------------------------------------------
//
// Variants are named by strings; a variant's value is its position in the name list.

using Names = std::span<const std::string_view>;

// Position of `name` in the list, or the list's size when it is none of them.
std::size_t find_name(Names names, std::string_view name);
// "unknown variant `x`, expected one of `A`, `B`, `C`" (or "`A` or `B`", or "`A`").
std::string unknown_variant(std::string_view name, Names names);

// Externally tagged: a variant is "Name", or {"Name": payload}. A variant without payload
// may also be written {"Name": null}. Reading goes:
//   EnumTag tag;
//   begin_enum(r, NAMES, tag)                   the name, and the colon in the object form
//   unit_payload(r, tag)  or  newtype_payload(r, tag) && read_json(r, payload)
//   end_enum(r, tag)                            the closing brace in the object form
struct EnumTag {
  std::size_t index = 0;
  bool object = false;
};
bool begin_enum(Reader& r, Names names, EnumTag& tag);
bool unit_payload(Reader& r, const EnumTag& tag);
bool newtype_payload(Reader& r, const EnumTag& tag);
bool end_enum(Reader& r, const EnumTag& tag);

// An enumeration whose variants carry nothing.
bool read_enum_index(Reader& r, Names names, std::size_t& index);
template <class E>
  requires std::is_enum_v<E>
bool read_enum(Reader& r, E& out, Names names) {
  std::size_t i;
  if (!read_enum_index(r, names, i)) return false;
  out = static_cast<E>(i);
  return true;
}

// ---- whole documents -----------------------------------------------------------------

// Reads one document holding a T (anything with a read_json overload). The error is the
// full text with its position.
template <class T>
std::expected<T, std::string> read(std::string_view doc, Input input = Input::Bytes) {
  Reader r(doc, input);
  T value{};
  if (!read_json(r, value) || !r.finish()) return std::unexpected(r.error_text());
  return value;
}

}  // namespace vt::json
