#include "json/writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "base/utf8.h"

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

// Writes the number at `d` and returns the end (at most 40 bytes). The shortest digits
// of the value, laid out by the game's rule: plain notation for decimal exponents
// -6..12 ("1500.0", "0.000001"), scientific otherwise ("1e+13", "1.5e-7").
template <class F>
char* format_float(char* d, F v) {
  auto put = [&](std::string_view s) {
    std::memcpy(d, s.data(), s.size());
    d += s.size();
  };
  if (std::isnan(v)) {
    put("null");
    return d;
  }
  if (std::isinf(v)) {
    // Just past the f32 range, so an f32 reads it back as the same infinity. A double
    // has no such number: like NaN it becomes null.
    if constexpr (std::is_same_v<F, float>) {
      put(v > 0 ? "1e39" : "-1e39");
    } else {
      put("null");
    }
    return d;
  }
  if (v == 0) {
    put(std::signbit(v) ? "-0.0" : "0.0");
    return d;
  }
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  // buf holds "-d.ddde+XX": split into sign, digits and exponent.
  const char* p = buf;
  if (*p == '-') {
    *d++ = '-';
    ++p;
  }
  char digits[24];
  int n = 0;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  int e = 0;
  std::from_chars(p[1] == '+' ? p + 2 : p + 1, res.ptr, e);
  if (e >= 0 && e <= 12) {
    int before = e + 1;
    for (int i = 0; i < before; ++i) *d++ = i < n ? digits[i] : '0';
    *d++ = '.';
    if (n > before) {
      put(std::string_view(digits + before, static_cast<std::size_t>(n - before)));
    } else {
      *d++ = '0';
    }
    return d;
  }
  if (e < 0 && e >= -6) {
    put("0.");
    for (int i = 0; i < -e - 1; ++i) *d++ = '0';
    put(std::string_view(digits, static_cast<std::size_t>(n)));
    return d;
  }
  *d++ = digits[0];
  if (n > 1) {
    *d++ = '.';
    put(std::string_view(digits + 1, static_cast<std::size_t>(n - 1)));
  }
  put(e < 0 ? "e-" : "e+");
  return std::to_chars(d, d + 8, e < 0 ? -e : e).ptr;
}

bool needs_escape(std::string_view s) {
  for (char c : s)
    if (kEscape[static_cast<unsigned char>(c)] != 0) return true;
  return false;
}

// Appends the bytes of a few pieces with one growth of the string.
void append_at_once(std::string& out, const char* first, const char* last) {
  out.append(first, static_cast<std::size_t>(last - first));
}

}  // namespace

void append_escaped(std::string& out, std::string_view s) {
  // The text written is UTF-8 whatever a value holds: the reader refuses a document
  // with one malformed sequence, so a stray byte that reached a value would make the
  // whole save unreadable. Such a value is written as the game reads a file from
  // outside, each malformed sequence as U+FFFD; valid text is written as it is.
  if (std::ranges::any_of(s, [](char c) { return (static_cast<unsigned char>(c) & 0x80u) != 0; }) && !utf8_valid(s)) {
    const std::string text = utf8_lossy(s);
    return append_escaped(out, text);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  if (!needs_escape(s)) {
    std::size_t n = out.size();
    out.resize(n + s.size() + 2);
    char* d = out.data() + n;
    *d++ = '"';
    std::memcpy(d, s.data(), s.size());
    d[s.size()] = '"';
    return;
  }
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
    if (esc == 'u') {
      const char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      out.append(u, 6);
    } else {
      const char two[2] = {'\\', esc};
      out.append(two, 2);
    }
  }
  out += '"';
}

void append_f32(std::string& out, float v) {
  char buf[64];
  append_at_once(out, buf, format_float(buf, v));
}
void append_f64(std::string& out, double v) {
  char buf[64];
  append_at_once(out, buf, format_float(buf, v));
}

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
  // A key of plain ASCII is copied as it is; any other goes through the escaping,
  // which also writes a malformed sequence as U+FFFD.
  const bool plain = std::ranges::none_of(k, [](char c) { return (static_cast<unsigned char>(c) & 0x80u) != 0; });
  if (!indented_ && plain && !needs_escape(k)) {
    std::size_t n = out_.size();
    out_.resize(n + k.size() + 3 + (need_comma_ ? 1 : 0));
    char* d = out_.data() + n;
    if (need_comma_) *d++ = ',';
    *d++ = '"';
    std::memcpy(d, k.data(), k.size());
    d += k.size();
    *d++ = '"';
    *d = ':';
  } else {
    if (need_comma_) out_ += ',';
    if (indented_) newline();
    append_escaped(out_, k);
    out_ += indented_ ? ": " : ":";
  }
  after_key_ = true;
}

char* Writer::prefix(char* d) {
  if (indented_) {
    before_value();
  } else if (after_key_) {
    after_key_ = false;
  } else if (need_comma_ && depth_ > 0) {
    *d++ = ',';
  }
  need_comma_ = true;
  return d;
}

void Writer::null_value() {
  char buf[8];
  char* d = prefix(buf);
  std::memcpy(d, "null", 4);
  append_at_once(out_, buf, d + 4);
}

void Writer::bool_value(bool v) {
  char buf[8];
  char* d = prefix(buf);
  std::string_view t = v ? "true" : "false";
  std::memcpy(d, t.data(), t.size());
  append_at_once(out_, buf, d + t.size());
}

void Writer::uint_value(std::uint64_t v) {
  char buf[32];
  char* d = prefix(buf);
  append_at_once(out_, buf, std::to_chars(d, buf + sizeof buf, v).ptr);
}

void Writer::int_value(std::int64_t v) {
  char buf[32];
  char* d = prefix(buf);
  append_at_once(out_, buf, std::to_chars(d, buf + sizeof buf, v).ptr);
}

void Writer::f32_value(float v) {
  char buf[64];
  char* d = prefix(buf);
  if (!std::isfinite(v) && !first_non_finite_) first_non_finite_ = out_.size() + static_cast<std::size_t>(d - buf);
  append_at_once(out_, buf, format_float(d, v));
}

void Writer::f64_value(double v) {
  char buf[64];
  char* d = prefix(buf);
  if (!std::isfinite(v) && !first_non_finite_) first_non_finite_ = out_.size() + static_cast<std::size_t>(d - buf);
  append_at_once(out_, buf, format_float(d, v));
}

void Writer::string_value(std::string_view s) {
  char buf[8];
  char* d = prefix(buf);
  append_at_once(out_, buf, d);
  append_escaped(out_, s);
}

void Writer::raw_number(std::string_view token) {
  char buf[8];
  char* d = prefix(buf);
  append_at_once(out_, buf, d);
  out_ += token;
}

}  // namespace vt::json
