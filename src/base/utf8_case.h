#pragma once
// Unicode white space and lower case for UTF-8 text, from small tables.
//
// Used where a player's word is matched forgivingly against a fixed list (unit-kind
// names in mission scripts): " KNIGHT " and "\u212Anight" (Kelvin sign) both mean knight.
// Malformed bytes count as U+FFFD, which is neither space nor has a lower case.
#include <string>
#include <string_view>

namespace vt {

// The Unicode White_Space property (25 code points).
bool is_unicode_space(char32_t cp);

// Controls, zero-width spaces and joiners, the byte-order mark, direction marks, soft
// hyphen, variation selectors, tags, Hangul fillers, the blank Braille pattern: code
// points that draw nothing of their own.
bool is_invisible_code_point(char32_t cp);

// Whether the text shows nothing when drawn: it is empty or holds only White_Space,
// controls and code points that are ignored when drawn (zero-width spaces and joiners,
// the byte-order mark, direction marks, variation selectors, ...). A name made of them
// is as blank as one of spaces.
bool utf8_draws_nothing(std::string_view s);

// The text without White_Space code points at either end.
std::string_view utf8_trim_space(std::string_view s);

// Full lower-casing: every code point by its Unicode lower-case mapping, İ (U+0130)
// becoming "i" and a combining dot. Context is not looked at: Σ always becomes σ.
std::string utf8_lower(std::string_view s);

}  // namespace vt
