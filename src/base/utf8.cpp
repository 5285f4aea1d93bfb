/*
 * Decodes, encodes and cuts UTF-8 on top of one strict decoder. The reading loops step with
 * utf8_next, which turns a bad byte into U+FFFD and moves on by one, so they end on any input.
 * utf8_valid asks the decoder directly, and so tells a real U+FFFD from a bad byte. Positions must
 * be below the text's size when decoding starts, because the first byte is read unchecked.
 */
#include "base/utf8.h"

#include <cstdio>

#include "base/utf8_case.h"

namespace vt {

namespace {

// Length of a well-formed sequence at pos and its code point, or 0 when malformed.
std::size_t decode(std::string_view s, std::size_t pos, char32_t& cp) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed; testing this first keeps the loop
  // below inside s.
  if (pos + len > s.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return 0;
    // For C3 A9, 0x03 shifted by six bits and joined with 0x29 gives U+00E9.
    cp = (cp << 6) | (b & 0x3F);
  }
  // min refuses overlong forms: C0 80 decodes to 0, below the 0x80 that a two-byte form must
  // reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

bool utf8_valid(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();) {
    char32_t cp;
    std::size_t len = decode(s, pos, cp);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

char32_t utf8_next(std::string_view s, std::size_t& pos) {
  char32_t cp;
  std::size_t len = decode(s, pos, cp);
  if (len == 0) {
    pos += 1;
    return 0xFFFD;
  }
  pos += len;
  return cp;
}

void utf8_append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) utf8_next(s, pos);
  return n;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // The text can outgrow the reserved size, since one bad byte becomes the three bytes of U+FFFD.
  for (std::size_t pos = 0; pos < bytes.size();) utf8_append(out, utf8_next(bytes, pos));
  return out;
}

std::string_view utf8_prefix(std::string_view s, std::size_t count) {
  std::size_t pos = 0;
  // A count beyond the end of the text gives the whole text.
  for (std::size_t n = 0; n < count && pos < s.size(); ++n) utf8_next(s, pos);
  return s.substr(0, pos);
}

std::string quoted_text(std::string_view s) {
  std::string out = "\"";
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t start = pos;
    const char32_t c = utf8_next(s, pos);
    switch (c) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'\t': out += "\\t"; break;
      case U'\r': out += "\\r"; break;
      case U'\n': out += "\\n"; break;
      case U'\0': out += "\\0"; break;
      default:
        if (is_invisible_code_point(c)) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
          out += hex;
        } else {
          // Copies the source bytes instead of encoding c again, so a malformed byte stays in the
          // output as it was.
          out.append(s.substr(start, pos - start));
        }
    }
  }
  return out + "\"";
}

}  // namespace vt
