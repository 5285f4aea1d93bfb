#pragma once
// UTF-8 helpers. Where a rule counts or cuts "characters" it means code points.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values above U+10FFFF).
bool utf8_valid(std::string_view s);

// Decodes the code point starting at byte `pos` and advances `pos` past it.
// Malformed input yields U+FFFD and advances by one byte.
char32_t utf8_next(std::string_view s, std::size_t& pos);

// Appends the UTF-8 form of a code point (invalid ones become U+FFFD).
void utf8_append(std::string& out, char32_t cp);

// Bytes read as text: every malformed sequence becomes U+FFFD (a file from outside).
std::string utf8_lossy(std::string_view bytes);

// Number of code points.
std::size_t utf8_length(std::string_view s);

// The first `count` code points.
std::string_view utf8_prefix(std::string_view s, std::size_t count);

// The text between double quotes with quotes, backslashes, control characters and the
// other code points that draw nothing escaped ("\t", "\n", "\u{1b}", "\u{200b}"), so
// that blanks, empty texts and invisible characters in a name can be seen in a message.
std::string quoted_text(std::string_view s);

}  // namespace vt
