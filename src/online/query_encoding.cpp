/*
 * Percent-encodes text byte by byte for request addresses, with one shared loop behind two entry
 * points that differ only in the tilde.
 */
#include "online/query_encoding.h"

namespace vt {

namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

std::string encode(std::string_view text, bool keep_tilde) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Unsigned, so that bytes from 0x80 up give a valid table index: "é" in UTF-8 becomes
    // "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c) || (keep_tilde && c == '~')) {
      out += ch;
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string percent_encode(std::string_view text) { return encode(text, false); }
std::string url_encode(std::string_view text) { return encode(text, true); }

}  // namespace vt
