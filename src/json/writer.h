#pragma once
// The game's JSON writer: appends straight into one growing string.
//
// Compact output has no white space at all (saves, settings, snapshots). Indented output
// (campaign documents) puts every key and element on a line of its own, indented by two
// spaces per open container, with ": " after keys; empty containers stay "[]" and "{}".
//
// Numbers: integers in plain decimal; f32 and f64 in the shortest form that reads back
// to the same value, an integral value keeping ".0" ("1500.0", "0.13", "1e-7", "1e+13").
// A float that is not finite has no JSON number: NaN is written as null, an f32
// +infinity as 1e39 and -infinity as -1e39, which the f32 reader turns back into the same
// values (an f64 infinity is written as null).
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace vt::json {

class Writer {
 public:
  explicit Writer(bool indented = false, std::size_t reserve = 128);

  const std::string& text() const { return out_; }
  // Where in the text the first float that is not finite was written, if any.
  std::optional<std::size_t> first_non_finite() const { return first_non_finite_; }
  std::string take() { return std::move(out_); }

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // The next member's key; its value follows with any of the value calls.
  void key(std::string_view k);

  void null_value();
  void bool_value(bool v);
  void uint_value(std::uint64_t v);
  void int_value(std::int64_t v);
  void f32_value(float v);
  void f64_value(double v);
  void string_value(std::string_view s);
  // A number token written as it stands, for a value the formatter gives no number
  // (a record that keeps its f64 infinities as 1e999). The caller vouches for the token.
  void raw_number(std::string_view token);

  // A string of characters that need no escape (a packed form: base64, digits, a colon),
  // appended by `fill(out)` straight into the output, so a bulky text is not copied.
  template <class F>
  void plain_string(F&& fill) {
    char buf[8];
    char* d = prefix(buf);
    out_.append(buf, static_cast<std::size_t>(d - buf));
    out_ += '"';
    fill(out_);
    out_ += '"';
  }

  // key(k) followed by the value's write_json.
  template <class T>
  void field(std::string_view k, const T& v);

 private:
  void before_value() {
    if (after_key_) {
      after_key_ = false;
    } else if (depth_ > 0) {
      if (need_comma_) out_ += ',';
      if (indented_) newline();
    }
  }
  void newline();
  // The separator before a scalar: written at `d` in compact mode, else straight out.
  char* prefix(char* d);

  std::string out_;
  std::optional<std::size_t> first_non_finite_;
  int depth_ = 0;
  bool need_comma_ = false;
  bool after_key_ = false;
  bool indented_;
};

// Formatting used by the writer, also handy for texts of one's own.
void append_escaped(std::string& out, std::string_view s);  // with the quotes
void append_f32(std::string& out, float v);
void append_f64(std::string& out, double v);

// ---- values ------------------------------------------------------------------------
inline void write_json(Writer& w, bool v) { w.bool_value(v); }
inline void write_json(Writer& w, std::uint8_t v) { w.uint_value(v); }
inline void write_json(Writer& w, std::uint16_t v) { w.uint_value(v); }
inline void write_json(Writer& w, std::uint32_t v) { w.uint_value(v); }
inline void write_json(Writer& w, std::uint64_t v) { w.uint_value(v); }
inline void write_json(Writer& w, std::int8_t v) { w.int_value(v); }
inline void write_json(Writer& w, std::int16_t v) { w.int_value(v); }
inline void write_json(Writer& w, std::int32_t v) { w.int_value(v); }
inline void write_json(Writer& w, std::int64_t v) { w.int_value(v); }
inline void write_json(Writer& w, float v) { w.f32_value(v); }
inline void write_json(Writer& w, double v) { w.f64_value(v); }
inline void write_json(Writer& w, std::string_view v) { w.string_value(v); }
inline void write_json(Writer& w, const std::string& v) { w.string_value(v); }
inline void write_json(Writer& w, const char* v) { w.string_value(v); }

template <class T>
void write_json(Writer& w, const std::vector<T>& v) {
  w.begin_array();
  for (const auto& e : v) write_json(w, e);
  w.end_array();
}
template <class T, std::size_t N>
void write_json(Writer& w, const std::array<T, N>& v) {
  w.begin_array();
  for (const auto& e : v) write_json(w, e);
  w.end_array();
}
template <class T>
void write_json(Writer& w, const std::optional<T>& v) {
  if (v) {
    write_json(w, *v);
  } else {
    w.null_value();
  }
}
template <class... T>
void write_json(Writer& w, const std::tuple<T...>& v) {
  w.begin_array();
  std::apply([&](const auto&... e) { (write_json(w, e), ...); }, v);
  w.end_array();
}
template <class A, class B>
void write_json(Writer& w, const std::pair<A, B>& v) {
  w.begin_array();
  write_json(w, v.first);
  write_json(w, v.second);
  w.end_array();
}
template <class T, class C>
void write_json(Writer& w, const std::map<std::string, T, C>& m) {
  w.begin_object();
  for (const auto& [k, v] : m) w.field(k, v);
  w.end_object();
}
template <class K, class T>
  requires std::is_integral_v<K>
void write_json(Writer& w, const std::map<K, T>& m) {
  w.begin_object();
  for (const auto& [k, v] : m) w.field(std::to_string(k), v);
  w.end_object();
}

template <class T>
void Writer::field(std::string_view k, const T& v) {
  key(k);
  write_json(*this, v);
}

// One whole document.
template <class T>
std::string write(const T& value, bool indented = false) {
  Writer w(indented);
  write_json(w, value);
  return w.take();
}

}  // namespace vt::json
