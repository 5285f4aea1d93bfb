/*
 * Reads JSON values into C++ numbers, records and enumerations through a Reader, which holds the
 * position and the error. The functions return false once something fails, and callers pass that
 * straight up. Records are driven by a list of Field entries, each with a key, a read function, a
 * target and flags; read_record chooses between the object and the array form. Enumerations are
 * read in steps: begin_enum, then one payload function, then end_enum, with an EnumTag carrying
 * the state between them.
 */
#include "json/read.h"

#include <bitset>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/check.h"

namespace vt::json {

// ---- basic values ------------------------------------------------------------------

bool read_unsigned(Reader& r, std::uint64_t& out, std::uint64_t max, std::string_view expected) {
  // The error tells the causes apart: a negative or too large number is an invalid value, a Float
  // one an invalid type. For a u8, 300 exceeds 255 and is refused as a value. `out` is written
  // only on success.
  Number n;
  if (!r.read_number(n, expected)) return false;
  switch (n.kind) {
    case Number::Kind::Unsigned:
      if (n.u > max) return r.invalid_value(n, expected);
      out = n.u;
      return true;
    case Number::Kind::Signed: return r.invalid_value(n, expected);
    case Number::Kind::Float: break;
  }
  return r.invalid_type(n, expected);
}

bool read_signed(Reader& r, std::int64_t& out, std::int64_t min, std::int64_t max, std::string_view expected) {
  Number n;
  if (!r.read_number(n, expected)) return false;
  switch (n.kind) {
    case Number::Kind::Unsigned:
      // max must not be negative, or this cast would turn it into a huge limit. For an i8, 200 is
      // above 127 and is refused.
      if (n.u > static_cast<std::uint64_t>(max)) return r.invalid_value(n, expected);
      out = static_cast<std::int64_t>(n.u);
      return true;
    case Number::Kind::Signed:
      // Only the lower bound is tested, which relies on the reader using the Signed kind for
      // negative numbers alone.
      if (n.i < min) return r.invalid_value(n, expected);
      out = n.i;
      return true;
    case Number::Kind::Float: break;
  }
  return r.invalid_type(n, expected);
}

namespace {
template <class U>
bool read_u(Reader& r, U& out, std::string_view expected) {
  std::uint64_t v;
  if (!read_unsigned(r, v, std::numeric_limits<U>::max(), expected)) return false;
  // The limit passed above is U's own maximum, so the cast loses nothing.
  out = static_cast<U>(v);
  return true;
}
template <class S>
bool read_s(Reader& r, S& out, std::string_view expected) {
  std::int64_t v;
  if (!read_signed(r, v, std::numeric_limits<S>::min(), std::numeric_limits<S>::max(), expected)) return false;
  out = static_cast<S>(v);
  return true;
}
}  // namespace

bool read_json(Reader& r, bool& out) { return r.read_bool(out); }
bool read_json(Reader& r, std::uint8_t& out) { return read_u(r, out, "u8"); }
bool read_json(Reader& r, std::uint16_t& out) { return read_u(r, out, "u16"); }
bool read_json(Reader& r, std::uint32_t& out) { return read_u(r, out, "u32"); }
bool read_json(Reader& r, std::uint64_t& out) { return read_u(r, out, "u64"); }
// Reads the same range as the u64 version; only the type name in the messages differs.
bool read_usize(Reader& r, std::uint64_t& out) { return read_u(r, out, "usize"); }
bool read_json(Reader& r, std::int8_t& out) { return read_s(r, out, "i8"); }
bool read_json(Reader& r, std::int16_t& out) { return read_s(r, out, "i16"); }
bool read_json(Reader& r, std::int32_t& out) { return read_s(r, out, "i32"); }
bool read_json(Reader& r, std::int64_t& out) { return read_s(r, out, "i64"); }

namespace {
// The nearest f32 to a number read without its double. Overflow gives an infinity and
// underflow a zero; beyond the range of a double the number is refused unless
// `saturate`, which carries on the same way.
bool number_to_f32(Reader& r, Number& n, float& out, bool saturate) {
  switch (n.kind) {
    case Number::Kind::Unsigned: out = static_cast<float>(n.u); return true;
    case Number::Kind::Signed: out = static_cast<float>(n.i); return true;
    case Number::Kind::Float: break;
  }
  // Straight from the digits, so the value is the nearest f32 (no double rounding).
  const char* first = n.text.data();
  const char* last = first + n.text.size();
  auto res = std::from_chars(first, last, out);
  // Out of range, from_chars leaves `out` unset, and the code below works out whether the number
  // was too large or too small.
  if (res.ec == std::errc{} && res.ptr == last) return true;
  double wide;
  if (saturate) {
    // strtod needs a terminated string, and n.text is only a view, hence the copy.
    wide = std::strtod(std::string(n.text).c_str(), nullptr);  // ±HUGE_VAL or about zero
  } else {
    if (!r.number_in_range(n)) return false;
    wide = n.f;
  }
  // The number did not fit a float, so its size as a double tells which end it missed: 1e39 is at
  // least 1 and becomes infinity, 1e-50 is below 1 and becomes zero. The sign is kept, even on
  // zero.
  float mag = std::fabs(wide) >= 1.0 ? std::numeric_limits<float>::infinity() : 0.0f;
  out = std::signbit(wide) ? -mag : mag;
  return true;
}
}  // namespace

bool read_json(Reader& r, float& out) {
  int c = r.peek_value();
  if (c < 0) return false;
  // null stands for NaN here. read_f32_saturating has no such branch and hands whatever comes next
  // to read_number.
  if (c == 'n') {
    out = std::numeric_limits<float>::quiet_NaN();
    return r.read_null("f32");
  }
  Number n;
  // The false puts off the double conversion; number_to_f32 works from the digits and checks the
  // range of a double only if the float conversion fails.
  return r.read_number(n, "f32", false) && number_to_f32(r, n, out, false);
}

bool read_f32_saturating(Reader& r, float& out) {
  Number n;
  return r.read_number(n, "f32", false) && number_to_f32(r, n, out, true);
}

bool read_json(Reader& r, double& out) {
  Number n;
  if (!r.read_number(n, "f64")) return false;
  switch (n.kind) {
    // Integers above 2^53 may be rounded, since a double cannot hold them all.
    case Number::Kind::Unsigned: out = static_cast<double>(n.u); break;
    case Number::Kind::Signed: out = static_cast<double>(n.i); break;
    case Number::Kind::Float: out = n.f; break;
  }
  return true;
}

bool read_json(Reader& r, std::string& out) { return r.read_string(out); }

std::string length_text(std::string_view what, std::size_t n) {
  return std::string(what) + std::to_string(n);
}

namespace {
template <class I>
bool parse_key_integer(Reader& r, std::string_view key, I& out) {
  const char* first = key.data();
  const char* last = first + key.size();
  auto res = std::from_chars(first, last, out);
  // The whole key must be the number: "12a", " 12" and "+12" are refused, as is a value too large
  // for I. After "12a" `out` already holds 12, so it counts only when the result is true.
  if (key.empty() || res.ec != std::errc{} || res.ptr != last)
    return r.fail_here("invalid value: expected key to be a number in quotes");
  return true;
}
}  // namespace

bool parse_key_number(Reader& r, std::string_view key, std::int64_t& out) { return parse_key_integer(r, key, out); }
bool parse_key_number(Reader& r, std::string_view key, std::uint64_t& out) { return parse_key_integer(r, key, out); }

// ---- records -------------------------------------------------------------------------

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The hint only saves time; a wrong one, or one past the end, leads to the full search. Keys must
// be unique in the list, as the search stops at the first match.
std::size_t find_field(std::span<const Field> fields, std::string_view key, std::size_t hint) {
  // Documents written by the game list the keys in field order: try the next one first.
  if (hint < fields.size() && fields[hint].key == key) return hint;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].key == key) return i;
  return kNone;
}

}  // namespace

std::string positional_text(std::string_view name, std::size_t n) {
  return "struct " + std::string(name) + " with " + std::to_string(n) + (n == 1 ? " element" : " elements");
}

// Expects the '{' to be consumed already. Values go straight into their targets as the keys
// arrive, so after a failure some fields may be changed and others not.
bool read_record_object(Reader& r, std::span<const Field> fields, bool first, std::string_view tag_key,
                        bool tag_taken) {
  // `seen` has one bit per field, and a longer list would index beyond it.
  VT_CHECK(fields.size() <= 256);
  std::bitset<256> seen;
  std::string_view key;
  std::size_t hint = 0;
  while (r.object_next(first, key)) {
    bool is_tag = !tag_key.empty() && key == tag_key;
    // The tag key is never looked up as a field. If the caller has not read the tag yet, it is
    // skipped below like an unknown key; if it has, another one is a duplicate.
    std::size_t i = is_tag ? kNone : find_field(fields, key, hint);
    if (is_tag && tag_taken) {
      r.fail_unplaced("duplicate field `" + std::string(key) + "`");
      return r.fail_close('}');
    }
    if (i == kNone) {
      if (!r.object_colon() || !r.skip_value()) return r.fail_close('}');
      continue;
    }
    if (seen[i]) {
      r.fail_unplaced("duplicate field `" + std::string(key) + "`");
      return r.fail_close('}');
    }
    seen[i] = true;
    // An unknown key leaves the hint alone, so the field expected next is still tried first after
    // it.
    hint = i + 1;
    if (!r.object_colon() || !fields[i].read(r, fields[i].target)) return r.fail_close('}');
  }
  // object_next returns false both at the end and on an error. Without this test a broken object
  // could go on to be reported as lacking a field.
  if (r.failed()) return r.fail_close('}');
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The first missing field in list order is the one reported. kFieldNoneIfAbsent excuses a
    // field that is otherwise required.
    if (!seen[i] && (fields[i].flags & kFieldRequired) && !(fields[i].flags & kFieldNoneIfAbsent))
      return r.fail_here("missing field `" + std::string(fields[i].key) + "`");
  }
  return true;
}

// Elements fill the fields by position. Once the array ends, the remaining fields keep their
// values, unless one is required: for [7] and a second field that is required, the error says
// "invalid length 1".
bool read_record_array(Reader& r, std::string_view name, std::span<const Field> fields) {
  bool first = true;
  bool ended = false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!ended) {
      if (r.array_next(first)) {
        if (!fields[i].read(r, fields[i].target)) return r.fail_close(']');
        continue;
      }
      if (r.failed()) return false;
      ended = true;
    }
    // kFieldNoneIfAbsent is not consulted here, so a required field may be left out of an object
    // under that flag, but not out of an array.
    if (fields[i].flags & kFieldRequired)
      return r.fail_here("invalid length " + std::to_string(i) + ", expected " + positional_text(name, fields.size()));
  }
  // If the loop already met the end, the array is finished; otherwise all fields are filled and
  // the closing bracket is still to be read.
  return ended || r.array_end();
}

bool read_record(Reader& r, std::string_view name, std::span<const Field> fields) {
  int c = r.peek_value();
  if (c < 0) return false;
  if (c == '{') return r.open('{') && read_record_object(r, fields);
  if (c == '[') return r.open('[') && read_record_array(r, name, fields);
  return r.invalid_type("struct " + std::string(name));
}

// ---- enumerations --------------------------------------------------------------------

std::size_t find_name(Names names, std::string_view name) {
  // Not found is reported as names.size(), which begin_enum tests for.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return i;
  return names.size();
}

std::string unknown_variant(std::string_view name, Names names) {
  std::string out = "unknown variant `" + std::string(name) + "`, expected ";
  if (names.empty()) return out + "nothing";
  auto quoted = [](std::string_view n) { return "`" + std::string(n) + "`"; };
  if (names.size() == 1) return out + quoted(names[0]);
  if (names.size() == 2) return out + quoted(names[0]) + " or " + quoted(names[1]);
  out += "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += quoted(names[i]);
  }
  return out;
}

// Accepts a bare name such as "Red" or an object such as {"Red": payload}. On success tag.index is
// valid for `names`, and the reader stands behind the name or, in the object form, behind its
// colon, ready for the payload.
bool begin_enum(Reader& r, Names names, EnumTag& tag) {
  int c = r.peek_value();
  if (c < 0) return false;
  std::string_view name;
  if (c == '"') {
    tag.object = false;
  } else if (c == '{') {
    if (!r.open('{')) return false;
    tag.object = true;
    // These tests run before read_str so that an empty object, a cut-off text and a key without
    // quotes each get their own message.
    c = r.peek();
    if (c < 0) return r.fail_peek("EOF while parsing an object");
    if (c == '}') return r.fail_peek("expected value");
    if (c != '"') return r.fail_peek("key must be a string");
  } else {
    return r.fail_peek("expected value");
  }
  if (!r.read_str(name)) return false;
  tag.index = find_name(names, name);
  if (tag.index == names.size()) return r.fail_here(unknown_variant(name, names));
  return !tag.object || r.object_colon();
}

bool unit_payload(Reader& r, const EnumTag& tag) {
  // In the object form a variant without data must still carry null, as in {"Red":null}.
  return !tag.object || r.read_null("unit");
}

// Consumes nothing. On true the caller reads the payload itself and then calls end_enum.
bool newtype_payload(Reader& r, const EnumTag& tag) {
  if (tag.object) return true;
  return r.fail_unplaced("invalid type: unit variant, expected newtype variant");
}

bool end_enum(Reader& r, const EnumTag& tag) {
  // A bare name has no brace to close. An object may hold just the one key, so a comma and a
  // second variant end in "expected value".
  if (!tag.object || r.take_close('}')) return true;
  if (r.failed()) return false;
  return r.fail_here(r.peek() < 0 ? "EOF while parsing an object" : "expected value");
}

bool read_enum_index(Reader& r, Names names, std::size_t& index) {
  EnumTag tag;
  // The order matters, since each step starts where the one before left the reader. `index` stays
  // untouched if any of them fails.
  if (!begin_enum(r, names, tag) || !unit_payload(r, tag) || !end_enum(r, tag)) return false;
  index = tag.index;
  return true;
}

}  // namespace vt::json
