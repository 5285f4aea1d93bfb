/*
 * Pulls JSON values out of one in-memory text on request, checking the grammar as it goes and
 * building no tree. Callers look at the next byte that is not whitespace, then consume a scalar or
 * step through a container, and every such step moves the shared position pos_. Strings come back
 * as views, either into the document or into the shared buffer scratch_, so a view must be used or
 * copied before the next string with an escape is read. The first error is latched in failed_ and
 * later ones are dropped; from then on peek_slow answers -1, which makes nested loops unwind.
 * Containers are opened and closed in pairs so that depth_left_ can limit the nesting.
 */
#include "json/reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/utf8.h"

namespace vt::json {

namespace {

// Bytes that end the fast run through a string: the quote, the backslash and controls.
constexpr std::array<bool, 256> kStringStop = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = true;
  t['"'] = true;
  t['\\'] = true;
  return t;
}();

// Whether any of the eight bytes of a word stops the fast run: a quote, a backslash or a
// control (the classic bit tricks for a zero byte and a byte below a bound; bytes from
// 0x80 up never match). Long strings (a map's packed tiles) go eight bytes a step.
constexpr bool word_has_stop(std::uint64_t w) {
  constexpr std::uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
  // XOR turns a byte equal to the wanted one into zero. Subtracting one then borrows and sets its
  // high bit: 0x22 ^ 0x22 = 0x00, and 0x00 - 0x01 = 0xFF. Masking with the complement drops bytes
  // whose high bit was set from the start.
  const std::uint64_t quote = w ^ (ONES * '"'), backslash = w ^ (ONES * '\\');
  const std::uint64_t zero_quote = (quote - ONES) & ~quote, zero_backslash = (backslash - ONES) & ~backslash;
  const std::uint64_t control = (w - ONES * 0x20) & ~w;
  // A borrow can mark a wrong byte, but only above a byte that really matched, so the answer for
  // the whole word holds. It does not tell which byte stopped the run; read_str finds that byte by
  // byte.
  return ((zero_quote | zero_backslash | control) & HIGHS) != 0;
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Takes both letter cases; -1 marks anything that is not a hex digit, which read_hex4 turns into
// an error.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kControlInString =
    "control character (\\u0000-\\u001F) found while parsing a string";

std::string describe_number(const Number& n) {
  switch (n.kind) {
    case Number::Kind::Unsigned: return "integer `" + std::to_string(n.u) + "`";
    case Number::Kind::Signed: return "integer `" + std::to_string(n.i) + "`";
    case Number::Kind::Float: break;
  }
  // Needs n.f filled. A number read with need_double false has only its text, and must pass
  // through number_in_range first.
  return "floating point `" + describe_float(n.f) + "`";
}

}  // namespace

std::string describe_float(double f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
  // The shortest digits that give the value back, written out without an exponent and
  // padded with zeros: 1e20 is "100000000000000000000.0".
  char buf[64];
  // The shortest scientific form of a double is at most 24 characters, as in
  // -1.7976931348623157e+308, so the buffer cannot run out and the result code is not looked at.
  auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string out;
  if (sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  std::size_t e_at = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_at))
    if (c != '.') digits += c;
  int e = 0;
  std::string_view exp = sci.substr(e_at + 1);
  // from_chars accepts a leading minus but not a plus, and to_chars writes "e+20".
  if (exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), e);
  if (e >= 0) {
    // An exponent of e puts e + 1 digits before the point. 1234.5 arrives as "1.2345e+03": digits
    // "12345", before = 4, giving "1234.5". With fewer digits than that, zeros fill the gap and
    // ".0" is added.
    auto before = static_cast<std::size_t>(e) + 1;
    if (digits.size() <= before) {
      out += digits + std::string(before - digits.size(), '0') + ".0";
    } else {
      out += digits.substr(0, before) + "." + digits.substr(before);
    }
  } else {
    // 0.00125 arrives as "1.25e-03": e = -3 gives two zeros after the point, then "125".
    out += "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
  }
  return out;
}

std::string describe_string(std::string_view s) {
  std::string out = "string \"";
  static constexpr char kHex[] = "0123456789abcdef";
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case 0: out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u{";
          if (c >= 0x10) out += kHex[c >> 4];
          out += kHex[c & 15];
          out += '}';
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

// Keeps only a view and a pointer, so the document's bytes must outlive the reader.
Reader::Reader(std::string_view doc, Input input) : doc_(doc), p_(doc.data()), input_(input) {
  if (doc.size() > MAX_DOCUMENT_BYTES) {
    refused_ = true;
    doc_ = doc_.substr(0, 0);
    fail_at(0, "document larger than " + std::to_string(MAX_DOCUMENT_BYTES >> 20) + " MiB");
  }
}

// ---- errors -------------------------------------------------------------------

bool Reader::fail_at(std::size_t at, std::string message) {
  if (failed_) return false;  // the first error is the one reported
  failed_ = true;
  placed_ = true;
  // A position is the number of bytes before the error, clamped so that error_text can cut the
  // document there.
  err_pos_ = std::min(at, doc_.size());
  err_msg_ = std::move(message);
  return false;
}

// Reports the byte that was looked at but not consumed; the extra one makes its column count from
// 1. In "[1 2]" the missing comma is noticed with pos_ at 3 and reported at column 4. At the end
// of the text the clamp keeps the position at the document's size.
bool Reader::fail_peek(std::string message) {
  return fail_at(std::min(doc_.size(), pos_ + 1), std::move(message));
}

// Records a message whose position is settled later by the fail_close of the enclosing container.
// Until then error_text falls back on the current pos_.
bool Reader::fail_unplaced(std::string message) {
  if (failed_) return false;
  failed_ = true;
  placed_ = false;
  err_msg_ = std::move(message);
  return false;
}

bool Reader::fail_close(char close) {
  // Only an error without a position is moved. If an element fails that way just after 300 in "[1,
  // 300 ]", pos_ goes from 7 over the space and the bracket to 9, and column 9 is reported.
  // Setting placed_ makes the fail_close calls of outer containers leave it alone.
  if (failed_ && !placed_) {
    while (pos_ < doc_.size() && is_space(p_[pos_])) ++pos_;
    if (pos_ < doc_.size() && p_[pos_] == close) ++pos_;
    placed_ = true;
    err_pos_ = pos_;
  }
  return false;
}

std::string Reader::error_text() const {
  std::size_t at = placed_ ? err_pos_ : pos_;
  std::string_view before = doc_.substr(0, at);
  std::size_t nl = before.rfind('\n');
  std::size_t line_start = nl == std::string_view::npos ? 0 : nl + 1;
  std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.begin() + line_start, '\n'));
  return err_msg_ + " at line " + std::to_string(line) + " column " + std::to_string(at - line_start);
}

bool Reader::invalid_type(std::string_view expected) {
  // The offending scalar is read in full so that the message can quote it; if it is malformed, its
  // own syntax error is reported instead. The readers called below fall back on this method for a
  // wrong first byte, but here each is entered only on a byte it accepts, so they do not call
  // back.
  int c = peek_value();
  if (c < 0) return false;
  std::string found;
  if (c == 'n') {
    ++pos_;
    if (!read_ident("ull")) return false;
    found = "null";
  } else if (c == 't' || c == 'f') {
    bool b;
    if (!read_bool(b)) return false;
    found = b ? "boolean `true`" : "boolean `false`";
  } else if (c == '-' || is_digit(static_cast<char>(c))) {
    Number n;
    if (!read_number(n, expected)) return false;
    found = describe_number(n);
  } else if (c == '"') {
    std::string_view s;
    if (!read_str(s)) return false;
    found = describe_string(s);
  } else if (c == '[') {
    found = "sequence";
  } else if (c == '{') {
    found = "map";
  } else {
    return fail_peek("expected value");
  }
  return fail_here("invalid type: " + found + ", expected " + std::string(expected));
}

bool Reader::invalid_type(const Number& n, std::string_view expected) {
  return fail_here("invalid type: " + describe_number(n) + ", expected " + std::string(expected));
}

bool Reader::invalid_value(const Number& n, std::string_view expected) {
  return fail_here("invalid value: " + describe_number(n) + ", expected " + std::string(expected));
}

// ---- document -----------------------------------------------------------------

bool Reader::finish() {
  if (failed_) return false;
  // peek skips whitespace, so blank space after the value is allowed and any other byte is an
  // error.
  if (peek() >= 0) return fail_peek("trailing characters");
  return true;
}

// Moves pos_ past whitespace but leaves the byte found unconsumed. Going through unsigned char
// keeps bytes from 0x80 up positive, so they cannot be confused with -1, which stands for both the
// end of the text and an earlier failure.
int Reader::peek_slow() {
  if (failed_) return -1;
  while (pos_ < doc_.size() && is_space(p_[pos_])) ++pos_;
  return pos_ < doc_.size() ? static_cast<unsigned char>(p_[pos_]) : -1;
}

int Reader::peek_value() {
  int c = peek();
  // After an earlier failure this changes nothing, since fail_at keeps the first error.
  if (c < 0) fail_peek("EOF while parsing a value");
  return c;
}

// ---- scalars ------------------------------------------------------------------

bool Reader::read_ident(std::string_view rest) {
  // The caller has consumed the first letter. What follows the word is not looked at: in "nullx"
  // the x is left for the next step, such as finish or array_next, to refuse.
  for (char want : rest) {
    if (pos_ >= doc_.size()) return fail_here("EOF while parsing a value");
    if (p_[pos_++] != want) return fail_here("expected ident");
  }
  return true;
}

bool Reader::read_null(std::string_view expected) {
  int c = peek_value();
  if (c < 0) return false;
  if (c != 'n') return invalid_type(expected);
  ++pos_;
  return read_ident("ull");
}

bool Reader::read_bool(bool& out) {
  int c = peek_value();
  if (c < 0) return false;
  if (c == 't') {
    ++pos_;
    // Set before the rest of the word is checked, so out means something only when the call
    // returns true.
    out = true;
    return read_ident("rue");
  }
  if (c == 'f') {
    ++pos_;
    out = false;
    return read_ident("alse");
  }
  return invalid_type("a boolean");
}

bool Reader::read_number(Number& out, std::string_view expected, bool need_double) {
  int c = peek_value();
  if (c < 0) return false;
  if (c == '-') {
    // The sign is consumed here, which is why parse_number steps back one byte to include it in
    // the text.
    ++pos_;
    return parse_number(true, out, need_double);
  }
  if (is_digit(static_cast<char>(c))) return parse_number(false, out, need_double);
  return invalid_type(expected);
}

bool Reader::parse_number(bool negative, Number& out, bool need_double) {
  const std::size_t start = negative ? pos_ - 1 : pos_;
  const std::size_t size = doc_.size();
  if (pos_ >= size) return fail_here("EOF while parsing a value");
  char c = p_[pos_++];
  std::uint64_t sig = 0;
  bool is_float = false;
  if (c == '0') {
    // A zero may not be followed by another digit: "0" and "0.5" pass, "01" does not.
    if (pos_ < size && is_digit(p_[pos_])) return fail_peek("invalid number");
  } else if (c >= '1' && c <= '9') {
    sig = static_cast<std::uint64_t>(c - '0');
    const std::size_t digits_start = pos_ - 1;
    while (pos_ < size && is_digit(p_[pos_])) {
      auto d = static_cast<std::uint64_t>(p_[pos_] - '0');
      // 19 digits always fit; beyond that, an integer past 64 bits is kept as a double,
      // like any other large number.
      if (pos_ - digits_start < 19) {
        sig = sig * 10 + d;
      } else if (!is_float && (__builtin_mul_overflow(sig, 10u, &sig) || __builtin_add_overflow(sig, d, &sig))) {
        // The twentieth digit is the first that can overflow: 18446744073709551615 still fits,
        // while the same number ending in 6 does not. The remaining digits are still consumed, but
        // sig is no longer used.
        is_float = true;
      }
      ++pos_;
    }
  } else {
    return fail_here("invalid number");
  }
  if (pos_ < size && p_[pos_] == '.') {
    ++pos_;
    bool digits = false;
    while (pos_ < size && is_digit(p_[pos_])) ++pos_, digits = true;
    if (!digits) return fail_peek(pos_ < size ? "invalid number" : "EOF while parsing a value");
    is_float = true;
  }
  if (pos_ < size && (p_[pos_] == 'e' || p_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < size && (p_[pos_] == '+' || p_[pos_] == '-')) ++pos_;
    if (pos_ >= size) return fail_here("EOF while parsing a value");
    if (!is_digit(p_[pos_++])) return fail_here("invalid number");
    while (pos_ < size && is_digit(p_[pos_])) ++pos_;
    is_float = true;
  }
  // A view of the whole number with its sign, from which number_tail can make the double later; it
  // is valid only as long as the document is.
  out.text = doc_.substr(start, pos_ - start);
  if (!is_float) {
    if (!negative) {
      out.kind = Number::Kind::Unsigned;
      out.u = sig;
      return true;
    }
    // The magnitude may reach 2^63, one more than the largest signed value. Subtracting from zero
    // in unsigned arithmetic and then casting gives the right result even there, where negating a
    // signed value would overflow.
    if (sig != 0 && sig <= (std::uint64_t{1} << 63)) {
      out.kind = Number::Kind::Signed;
      out.i = static_cast<std::int64_t>(0 - sig);
      return true;
    }
    // "-0" and integers below the signed range are read as floating point.
  }
  if (!need_double) {
    // f is left unfilled here; a caller that wants the value calls number_in_range, which may
    // still fail.
    out.kind = Number::Kind::Float;
    return true;
  }
  return number_tail(out);
}

bool Reader::number_in_range(Number& n) { return number_tail(n); }

bool Reader::number_tail(Number& out) {
  out.kind = Number::Kind::Float;
  const char* first = out.text.data();
  const char* last = first + out.text.size();
  auto res = std::from_chars(first, last, out.f);
  if (res.ec == std::errc{} && res.ptr == last) return true;
  // Out of range (or a form from_chars declines): strtod tells overflow from underflow.
  std::string copy(out.text);
  // The copy supplies the terminating zero that strtod needs. 1e999 becomes an infinity and is
  // refused, while 1e-999 becomes zero and is accepted.
  out.f = std::strtod(copy.c_str(), nullptr);
  if (std::isinf(out.f)) return fail_here("number out of range");
  return true;
}

// ---- strings ------------------------------------------------------------------

bool Reader::read_str(std::string_view& out, std::string_view expected) {
  int c = peek_value();
  if (c < 0) return false;
  if (c != '"') return invalid_type(expected);
  const std::size_t start = ++pos_;
  const std::size_t size = doc_.size();
  unsigned char high = 0;
  std::uint64_t high_words = 0;
  // Stops at the start of the word holding the stop byte, or when fewer than eight bytes are left;
  // the loop below finishes byte by byte. memcpy allows the load from an unaligned address.
  for (std::uint64_t w; pos_ + 8 <= size; pos_ += 8) {
    std::memcpy(&w, p_ + pos_, 8);
    if (word_has_stop(w)) break;
    high_words |= w;
  }
  // The OR of all bytes shows whether any was outside ASCII, so that plain ASCII strings skip the
  // UTF-8 check.
  if (high_words & 0x8080808080808080u) high = 0x80;
  while (pos_ < size) {
    auto b = static_cast<unsigned char>(p_[pos_]);
    if (kStringStop[b]) {
      // A backslash means the text must be decoded into a buffer; a raw control byte takes the
      // same path and is refused there.
      if (b != '"') return read_str_slow(start, out);
      out = doc_.substr(start, pos_ - start);
      ++pos_;
      if (input_ == Input::Bytes && (high & 0x80) && !utf8_valid(out))
        return fail_here("invalid unicode code point");
      return true;
    }
    high |= b;
    ++pos_;
  }
  return fail_here("EOF while parsing a string");
}

// Takes over at the first stop byte: what was scanned since start is copied, then plain runs and
// decoded escapes are appended in turn. The result views scratch_, which the next string that
// comes this way overwrites.
bool Reader::read_str_slow(std::size_t start, std::string_view& out) {
  scratch_.assign(p_ + start, pos_ - start);
  const std::size_t size = doc_.size();
  while (true) {
    if (pos_ >= size) return fail_here("EOF while parsing a string");
    auto b = static_cast<unsigned char>(p_[pos_]);
    if (b == '"') {
      ++pos_;
      if (input_ == Input::Bytes && !utf8_valid(scratch_)) return fail_here("invalid unicode code point");
      out = scratch_;
      return true;
    }
    if (b == '\\') {
      ++pos_;
      if (!read_escape()) return false;
    } else if (b < 0x20) {
      ++pos_;
      return fail_here(std::string(kControlInString));
    } else {
      // The byte at pos_ is no stop byte, so the run holds at least one byte and the loop always
      // advances.
      std::size_t run = pos_;
      while (run < size && !kStringStop[static_cast<unsigned char>(p_[run])]) ++run;
      scratch_.append(p_ + pos_, run - pos_);
      pos_ = run;
    }
  }
}

bool Reader::read_hex4(std::uint32_t& out) {
  // With fewer than four bytes left the text counts as cut short, whatever those bytes are, and
  // the error goes to its end.
  if (doc_.size() < pos_ + 4) {
    pos_ = doc_.size();
    return fail_here("EOF while parsing a string");
  }
  out = 0;
  for (int i = 0; i < 4; ++i) {
    int v = hex_value(p_[pos_++]);
    if (v < 0) return fail_here("invalid escape");
    out = (out << 4) | static_cast<std::uint32_t>(v);
  }
  return true;
}

bool Reader::read_escape() {
  // The backslash is already consumed; the decoded character goes to the end of scratch_.
  if (pos_ >= doc_.size()) return fail_here("EOF while parsing a string");
  char c = p_[pos_++];
  switch (c) {
    case '"': scratch_ += '"'; return true;
    case '\\': scratch_ += '\\'; return true;
    case '/': scratch_ += '/'; return true;
    case 'b': scratch_ += '\b'; return true;
    case 'f': scratch_ += '\f'; return true;
    case 'n': scratch_ += '\n'; return true;
    case 'r': scratch_ += '\r'; return true;
    case 't': scratch_ += '\t'; return true;
    case 'u': break;
    default: return fail_here("invalid escape");
  }
  std::uint32_t n;
  if (!read_hex4(n)) return false;
  if (n >= 0xDC00 && n <= 0xDFFF) return fail_here("lone leading surrogate in hex escape");
  if (n < 0xD800 || n > 0xDBFF) {
    utf8_append(scratch_, n);
    return true;
  }
  // A leading surrogate must be followed by the escape of a trailing one.
  for (char want : {'\\', 'u'}) {
    if (pos_ >= doc_.size()) return fail_here("EOF while parsing a string");
    if (p_[pos_++] != want) return fail_here("unexpected end of hex escape");
  }
  std::uint32_t n2;
  if (!read_hex4(n2)) return false;
  if (n2 < 0xDC00 || n2 > 0xDFFF) return fail_here("lone leading surrogate in hex escape");
  utf8_append(scratch_, (((n - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000);
  return true;
}

bool Reader::read_string(std::string& out) {
  std::string_view s;
  if (!read_str(s)) return false;
  // Copying frees the caller from the lifetime of scratch_ and of the document.
  out.assign(s);
  return true;
}

// ---- containers ---------------------------------------------------------------

bool Reader::take_close(char close_byte) {
  // False means only that the bracket is not next; no error is recorded, and the caller may go on
  // reading.
  if (peek() != static_cast<unsigned char>(close_byte)) return false;
  ++pos_;
  close();
  return true;
}

bool Reader::open(char bracket) {
  (void)bracket;
  if (--depth_left_ == 0) {
    // Gives back the level just taken, since a container that was refused is never closed.
    ++depth_left_;
    return fail_peek("recursion limit exceeded");
  }
  ++pos_;
  return true;
}

bool Reader::begin_array(std::string_view expected) {
  int c = peek_value();
  if (c < 0) return false;
  if (c != '[') return invalid_type(expected);
  return open('[');
}

bool Reader::begin_object(std::string_view expected) {
  int c = peek_value();
  if (c < 0) return false;
  if (c != '{') return invalid_type(expected);
  return open('{');
}

bool Reader::array_next(bool& first) {
  int c = peek();
  // False means either the end of the list or a failure, and callers tell them apart with
  // failed(). At the end the bracket is already consumed and the level closed, so array_end must
  // not be called as well.
  if (c < 0) return failed_ ? false : fail_peek("EOF while parsing a list");
  if (c == ']') {
    ++pos_;
    close();
    return false;
  }
  if (first) {
    first = false;
    return true;
  }
  if (c != ',') return fail_peek("expected `,` or `]`");
  ++pos_;
  c = peek();
  // Once a comma is taken a value must follow, so "[1,]" is refused here and not read as a list of
  // one.
  if (c == ']') return fail_peek("trailing comma");
  if (c < 0) return fail_peek("EOF while parsing a list");
  return true;
}

bool Reader::array_end() {
  // For readers that know their length: called after the last expected element, where array_next
  // has not yet seen the bracket.
  int c = peek();
  if (c < 0) return failed_ ? false : fail_peek("EOF while parsing a list");
  if (c == ']') {
    ++pos_;
    close();
    return true;
  }
  if (c == ',') {
    ++pos_;
    // Steps over the comma so that the error points at the surplus element.
    if (peek() == ']') return fail_peek("trailing comma");
  }
  return fail_peek("trailing characters");
}

bool Reader::object_next(bool& first, std::string_view& key) {
  int c = peek();
  if (c < 0) return failed_ ? false : fail_peek("EOF while parsing an object");
  if (c == '}') {
    ++pos_;
    close();
    return false;
  }
  if (first) {
    first = false;
    if (c != '"') return fail_peek("key must be a string");
  } else if (c == ',') {
    ++pos_;
    c = peek();
    if (c == '}') return fail_peek("trailing comma");
    if (c < 0) return fail_peek("EOF while parsing a value");
    if (c != '"') return fail_peek("key must be a string");
  } else {
    return fail_peek("expected `,` or `}`");
  }
  // Stops before the colon, so object_colon must come next. A key with escapes lives in scratch_
  // and may be gone once the member's value is read.
  return read_str(key);
}

bool Reader::object_colon() {
  int c = peek();
  if (c == ':') {
    ++pos_;
    return true;
  }
  if (failed_) return false;
  return fail_peek(c < 0 ? "EOF while parsing an object" : "expected `:`");
}

bool Reader::skip_value() {
  // Iterative, so that the nesting costs no C++ stack; the depth limit bounds it anyway.
  std::array<std::uint64_t, (kMaxDepth + 64) / 64> is_object{};
  // level counts the open containers, and bit level - 1 of is_object tells the kind of the
  // innermost. For {"a":[1]} it goes 1, 2, back to 1 at the bracket and to 0 at the brace, where
  // the value is complete.
  int level = 0;
  bool first = false;
  std::string_view text;
  while (true) {
    int c = peek_value();
    if (c < 0) return false;
    switch (c) {
      case '{':
      case '[':
        if (!open(static_cast<char>(c))) return false;
        if (c == '{') {
          is_object[level / 64] |= std::uint64_t{1} << (level % 64);
        } else {
          // The bit has to be cleared explicitly, as an earlier object at the same depth may have
          // left it set, as in [{},[1]].
          is_object[level / 64] &= ~(std::uint64_t{1} << (level % 64));
        }
        ++level;
        first = true;
        break;
      case '"':
        // Skipped strings get the same checks on escapes, controls and UTF-8 as those that are
        // kept.
        if (!read_str(text)) return false;
        break;
      case 't': ++pos_; if (!read_ident("rue")) return false; break;
      case 'f': ++pos_; if (!read_ident("alse")) return false; break;
      case 'n': ++pos_; if (!read_ident("ull")) return false; break;
      default: {
        Number n;
        if (c != '-' && !is_digit(static_cast<char>(c))) return fail_peek("expected value");
        // Only the form is checked: a skipped number is never used, so its size is no
        // concern here (a record may keep an infinity as 1e999, which only its own
        // reader takes).
        if (!read_number(n, "", false)) return false;
      }
    }
    // Step to the next value, closing every container that ends here.
    while (true) {
      if (level == 0) return true;
      int l = level - 1;
      bool more;
      if (is_object[l / 64] >> (l % 64) & 1) {
        more = object_next(first, text) && object_colon();
      } else {
        more = array_next(first);
      }
      // Checked before more, because a false more otherwise means that the container has closed.
      if (failed_) return false;
      if (more) break;
      --level;
      // The parent now has an element, so a comma must come next. An empty container leaves first
      // true; without this reset, the comma in [[],1] would be taken for the start of a value.
      first = false;
    }
  }
}

}  // namespace vt::json
