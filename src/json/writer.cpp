#include "json/writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace vt::json {

namespace {

// 0: copied as it is; otherwise the escape letter, or 'u' for \u00XX.
constexpr std::array<char, 256> kEscape = [] {
  std::array<char, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 'u';
  t['\b'] = 'b';
  t['\t'] = 't';
  t['\n'] = 'n';
  t['\f'] = 'f';
  t['\r'] = 'r';
  t['"'] = '"';
  t['\\'] = '\\';
  return t;
}();

// Shortest digits of a finite non-zero value, laid out by the game's rule: plain
// notation for decimal exponents -6..12, scientific ("1e+13", "1.5e-7") otherwise.
template <class F>
void append_float(std::string& out, F v) {
  if (std::isnan(v)) {
    out += "null";
    return;
  }
  if (std::isinf(v)) {
    // Just past the f32 range, so an f32 reads it back as the same infinity. A double
    // has no such number: like NaN it becomes null.
    if constexpr (std::is_same_v<F, float>) {
      out += v > 0 ? "1e39" : "-1e39";
    } else {
      out += "null";
    }
    return;
  }
  if (v == 0) {
    out += std::signbit(v) ? "-0.0" : "0.0";
    return;
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  // buf holds "-d.ddde+XX": split into sign, digits and exponent.
  const char* p = buf;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  char digits[32];
  int n = 0;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  int e = 0;
  std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, res.ptr, e);
  if (e >= -6 && e <= 12) {
    if (e >= 0) {
      int before = e + 1;
      for (int i = 0; i < before; ++i) out += i < n ? digits[i] : '0';
      out += '.';
      if (n > before) {
        out.append(digits + before, static_cast<std::size_t>(n - before));
      } else {
        out += '0';
      }
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out.append(digits, static_cast<std::size_t>(n));
    }
    return;
  }
  out += digits[0];
  if (n > 1) {
    out += '.';
    out.append(digits + 1, static_cast<std::size_t>(n - 1));
  }
  out += e < 0 ? "e-" : "e+";
  char ebuf[8];
  auto er = std::to_chars(ebuf, ebuf + sizeof ebuf, e < 0 ? -e : e);
  out.append(ebuf, er.ptr);
}

}  // namespace

void append_escaped(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  const char* p = s.data();
  const char* end = p + s.size();
  while (p < end) {
    const char* run = p;
    while (p < end && kEscape[static_cast<unsigned char>(*p)] == 0) ++p;
    out.append(run, static_cast<std::size_t>(p - run));
    if (p == end) break;
    auto c = static_cast<unsigned char>(*p++);
    char esc = kEscape[c];
    out += '\\';
    if (esc == 'u') {
      const char u[5] = {'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      out.append(u, 5);
    } else {
      out += esc;
    }
  }
  out += '"';
}

void append_f32(std::string& out, float v) { append_float(out, v); }
void append_f64(std::string& out, double v) { append_float(out, v); }

Writer::Writer(bool indented, std::size_t reserve) : indented_(indented) { out_.reserve(reserve); }

void Writer::newline() {
  out_ += '\n';
  out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
}

void Writer::begin_object() {
  before_value();
  out_ += '{';
  ++depth_;
  need_comma_ = false;
}

void Writer::end_object() {
  --depth_;
  if (indented_ && need_comma_) newline();
  out_ += '}';
  need_comma_ = true;
}

void Writer::begin_array() {
  before_value();
  out_ += '[';
  ++depth_;
  need_comma_ = false;
}

void Writer::end_array() {
  --depth_;
  if (indented_ && need_comma_) newline();
  out_ += ']';
  need_comma_ = true;
}

void Writer::key(std::string_view k) {
  if (need_comma_) out_ += ',';
  if (indented_) newline();
  append_escaped(out_, k);
  out_ += indented_ ? ": " : ":";
  after_key_ = true;
}

void Writer::null_value() {
  before_value();
  out_ += "null";
  need_comma_ = true;
}

void Writer::bool_value(bool v) {
  before_value();
  out_ += v ? "true" : "false";
  need_comma_ = true;
}

void Writer::uint_value(std::uint64_t v) {
  before_value();
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
  need_comma_ = true;
}

void Writer::int_value(std::int64_t v) {
  before_value();
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
  need_comma_ = true;
}

void Writer::f32_value(float v) {
  before_value();
  append_f32(out_, v);
  need_comma_ = true;
}

void Writer::f64_value(double v) {
  before_value();
  append_f64(out_, v);
  need_comma_ = true;
}

void Writer::string_value(std::string_view s) {
  before_value();
  append_escaped(out_, s);
  need_comma_ = true;
}

}  // namespace vt::json
