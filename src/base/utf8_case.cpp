/*
 * Classifies and lower-cases code points by binary search in sorted constant tables, and applies
 * this to whole UTF-8 texts. The text functions decode with utf8_next and ask the tables about one
 * code point at a time, so neighbouring letters never influence a result. A malformed byte arrives
 * as U+FFFD, which no table contains: it ends trimming, counts as visible and has no lower case.
 * Each table must stay in ascending order, or lookups miss entries without any error.
 */
#include "base/utf8_case.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/utf8.h"

namespace vt {

namespace {

// Must stay ascending for the binary search in is_unicode_space; the array length has to be
// changed along with the entries.
constexpr std::array<char32_t, 25> kSpace = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

// Code points first..last, every `stride`-th one, lower-case to themselves + delta. The
// rows are the one-to-one lower-case mappings of the Unicode Character Database 14.0,
// runs merged, sorted and without overlaps.
struct LowerRun {
  // Both ends belong to the run; a single code point has first equal to last.
  char32_t first, last;
  // Signed, because a lower-case form may lie below its capital: U+0178 minus 121 is U+00FF.
  std::int32_t delta;
  // Alphabets that alternate capital and small letters use 2: from 0x0100 on, the even code points
  // are capitals and the odd ones between them are left alone.
  std::uint32_t stride;
};
// lower_one looks only at the last run that starts at or before the code point, so a run placed
// out of order or overlapping another would hide mappings.
constexpr LowerRun kLower[] = {
    {0x00041, 0x0005A, 32, 1},
    {0x000C0, 0x000D6, 32, 1},
    {0x000D8, 0x000DE, 32, 1},
    {0x00100, 0x0012E, 1, 2},
    {0x00132, 0x00136, 1, 2},
    {0x00139, 0x00147, 1, 2},
    {0x0014A, 0x00176, 1, 2},
    {0x00178, 0x00178, -121, 1},
    {0x00179, 0x0017D, 1, 2},
    {0x00181, 0x00181, 210, 1},
    {0x00182, 0x00184, 1, 2},
    {0x00186, 0x00186, 206, 1},
    {0x00187, 0x00187, 1, 1},
    {0x00189, 0x0018A, 205, 1},
    {0x0018B, 0x0018B, 1, 1},
    {0x0018E, 0x0018E, 79, 1},
    {0x0018F, 0x0018F, 202, 1},
    {0x00190, 0x00190, 203, 1},
    {0x00191, 0x00191, 1, 1},
    {0x00193, 0x00193, 205, 1},
    {0x00194, 0x00194, 207, 1},
    {0x00196, 0x00196, 211, 1},
    {0x00197, 0x00197, 209, 1},
    {0x00198, 0x00198, 1, 1},
    {0x0019C, 0x0019C, 211, 1},
    {0x0019D, 0x0019D, 213, 1},
    {0x0019F, 0x0019F, 214, 1},
    {0x001A0, 0x001A4, 1, 2},
    {0x001A6, 0x001A6, 218, 1},
    {0x001A7, 0x001A7, 1, 1},
    {0x001A9, 0x001A9, 218, 1},
    {0x001AC, 0x001AC, 1, 1},
    {0x001AE, 0x001AE, 218, 1},
    {0x001AF, 0x001AF, 1, 1},
    {0x001B1, 0x001B2, 217, 1},
    {0x001B3, 0x001B5, 1, 2},
    {0x001B7, 0x001B7, 219, 1},
    {0x001B8, 0x001B8, 1, 1},
    {0x001BC, 0x001BC, 1, 1},
    {0x001C4, 0x001C4, 2, 1},
    {0x001C5, 0x001C5, 1, 1},
    {0x001C7, 0x001C7, 2, 1},
    {0x001C8, 0x001C8, 1, 1},
    {0x001CA, 0x001CA, 2, 1},
    {0x001CB, 0x001DB, 1, 2},
    {0x001DE, 0x001EE, 1, 2},
    {0x001F1, 0x001F1, 2, 1},
    {0x001F2, 0x001F4, 1, 2},
    {0x001F6, 0x001F6, -97, 1},
    {0x001F7, 0x001F7, -56, 1},
    {0x001F8, 0x0021E, 1, 2},
    {0x00220, 0x00220, -130, 1},
    {0x00222, 0x00232, 1, 2},
    {0x0023A, 0x0023A, 10795, 1},
    {0x0023B, 0x0023B, 1, 1},
    {0x0023D, 0x0023D, -163, 1},
    {0x0023E, 0x0023E, 10792, 1},
    {0x00241, 0x00241, 1, 1},
    {0x00243, 0x00243, -195, 1},
    {0x00244, 0x00244, 69, 1},
    {0x00245, 0x00245, 71, 1},
    {0x00246, 0x0024E, 1, 2},
    {0x00370, 0x00372, 1, 2},
    {0x00376, 0x00376, 1, 1},
    {0x0037F, 0x0037F, 116, 1},
    {0x00386, 0x00386, 38, 1},
    {0x00388, 0x0038A, 37, 1},
    {0x0038C, 0x0038C, 64, 1},
    {0x0038E, 0x0038F, 63, 1},
    {0x00391, 0x003A1, 32, 1},
    {0x003A3, 0x003AB, 32, 1},
    {0x003CF, 0x003CF, 8, 1},
    {0x003D8, 0x003EE, 1, 2},
    {0x003F4, 0x003F4, -60, 1},
    {0x003F7, 0x003F7, 1, 1},
    {0x003F9, 0x003F9, -7, 1},
    {0x003FA, 0x003FA, 1, 1},
    {0x003FD, 0x003FF, -130, 1},
    {0x00400, 0x0040F, 80, 1},
    {0x00410, 0x0042F, 32, 1},
    {0x00460, 0x00480, 1, 2},
    {0x0048A, 0x004BE, 1, 2},
    {0x004C0, 0x004C0, 15, 1},
    {0x004C1, 0x004CD, 1, 2},
    {0x004D0, 0x0052E, 1, 2},
    {0x00531, 0x00556, 48, 1},
    {0x010A0, 0x010C5, 7264, 1},
    {0x010C7, 0x010C7, 7264, 1},
    {0x010CD, 0x010CD, 7264, 1},
    {0x013A0, 0x013EF, 38864, 1},
    {0x013F0, 0x013F5, 8, 1},
    {0x01C90, 0x01CBA, -3008, 1},
    {0x01CBD, 0x01CBF, -3008, 1},
    {0x01E00, 0x01E94, 1, 2},
    {0x01E9E, 0x01E9E, -7615, 1},
    {0x01EA0, 0x01EFE, 1, 2},
    {0x01F08, 0x01F0F, -8, 1},
    {0x01F18, 0x01F1D, -8, 1},
    {0x01F28, 0x01F2F, -8, 1},
    {0x01F38, 0x01F3F, -8, 1},
    {0x01F48, 0x01F4D, -8, 1},
    {0x01F59, 0x01F5F, -8, 2},
    {0x01F68, 0x01F6F, -8, 1},
    {0x01F88, 0x01F8F, -8, 1},
    {0x01F98, 0x01F9F, -8, 1},
    {0x01FA8, 0x01FAF, -8, 1},
    {0x01FB8, 0x01FB9, -8, 1},
    {0x01FBA, 0x01FBB, -74, 1},
    {0x01FBC, 0x01FBC, -9, 1},
    {0x01FC8, 0x01FCB, -86, 1},
    {0x01FCC, 0x01FCC, -9, 1},
    {0x01FD8, 0x01FD9, -8, 1},
    {0x01FDA, 0x01FDB, -100, 1},
    {0x01FE8, 0x01FE9, -8, 1},
    {0x01FEA, 0x01FEB, -112, 1},
    {0x01FEC, 0x01FEC, -7, 1},
    {0x01FF8, 0x01FF9, -128, 1},
    {0x01FFA, 0x01FFB, -126, 1},
    {0x01FFC, 0x01FFC, -9, 1},
    {0x02126, 0x02126, -7517, 1},
    {0x0212A, 0x0212A, -8383, 1},
    {0x0212B, 0x0212B, -8262, 1},
    {0x02132, 0x02132, 28, 1},
    {0x02160, 0x0216F, 16, 1},
    {0x02183, 0x02183, 1, 1},
    {0x024B6, 0x024CF, 26, 1},
    {0x02C00, 0x02C2F, 48, 1},
    {0x02C60, 0x02C60, 1, 1},
    {0x02C62, 0x02C62, -10743, 1},
    {0x02C63, 0x02C63, -3814, 1},
    {0x02C64, 0x02C64, -10727, 1},
    {0x02C67, 0x02C6B, 1, 2},
    {0x02C6D, 0x02C6D, -10780, 1},
    {0x02C6E, 0x02C6E, -10749, 1},
    {0x02C6F, 0x02C6F, -10783, 1},
    {0x02C70, 0x02C70, -10782, 1},
    {0x02C72, 0x02C72, 1, 1},
    {0x02C75, 0x02C75, 1, 1},
    {0x02C7E, 0x02C7F, -10815, 1},
    {0x02C80, 0x02CE2, 1, 2},
    {0x02CEB, 0x02CED, 1, 2},
    {0x02CF2, 0x02CF2, 1, 1},
    {0x0A640, 0x0A66C, 1, 2},
    {0x0A680, 0x0A69A, 1, 2},
    {0x0A722, 0x0A72E, 1, 2},
    {0x0A732, 0x0A76E, 1, 2},
    {0x0A779, 0x0A77B, 1, 2},
    {0x0A77D, 0x0A77D, -35332, 1},
    {0x0A77E, 0x0A786, 1, 2},
    {0x0A78B, 0x0A78B, 1, 1},
    {0x0A78D, 0x0A78D, -42280, 1},
    {0x0A790, 0x0A792, 1, 2},
    {0x0A796, 0x0A7A8, 1, 2},
    {0x0A7AA, 0x0A7AA, -42308, 1},
    {0x0A7AB, 0x0A7AB, -42319, 1},
    {0x0A7AC, 0x0A7AC, -42315, 1},
    {0x0A7AD, 0x0A7AD, -42305, 1},
    {0x0A7AE, 0x0A7AE, -42308, 1},
    {0x0A7B0, 0x0A7B0, -42258, 1},
    {0x0A7B1, 0x0A7B1, -42282, 1},
    {0x0A7B2, 0x0A7B2, -42261, 1},
    {0x0A7B3, 0x0A7B3, 928, 1},
    {0x0A7B4, 0x0A7C2, 1, 2},
    {0x0A7C4, 0x0A7C4, -48, 1},
    {0x0A7C5, 0x0A7C5, -42307, 1},
    {0x0A7C6, 0x0A7C6, -35384, 1},
    {0x0A7C7, 0x0A7C9, 1, 2},
    {0x0A7D0, 0x0A7D0, 1, 1},
    {0x0A7D6, 0x0A7D8, 1, 2},
    {0x0A7F5, 0x0A7F5, 1, 1},
    {0x0FF21, 0x0FF3A, 32, 1},
    {0x10400, 0x10427, 40, 1},
    {0x104B0, 0x104D3, 40, 1},
    {0x10570, 0x1057A, 39, 1},
    {0x1057C, 0x1058A, 39, 1},
    {0x1058C, 0x10592, 39, 1},
    {0x10594, 0x10595, 39, 1},
    {0x10C80, 0x10CB2, 64, 1},
    {0x118A0, 0x118BF, 32, 1},
    {0x16E40, 0x16E5F, 32, 1},
    {0x1E900, 0x1E921, 34, 1},
};

// Code points that draw nothing of their own: the controls (Cc), the
// Default_Ignorable_Code_Point property (zero-width spaces and joiners, the byte-order
// mark, direction marks, soft hyphen, variation selectors, tags, Hangul fillers) and
// the blank Braille pattern. Ranges, first and last included, in order.
struct Range {
  // Both ends are included, so a single code point is written twice.
  char32_t first, last;
};
constexpr Range kInvisible[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x206F},   {0x2800, 0x2800},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

}  // namespace

// Takes the last range that starts at or before cp and tests its end. For U+200C the search stops
// at the range from 0x202A, and the one before it, 0x200B to 0x200F, contains the code point.
bool is_invisible_code_point(char32_t cp) {
  const auto* row = std::upper_bound(std::begin(kInvisible), std::end(kInvisible), cp,
                                     [](char32_t c, const Range& r) { return c < r.first; });
  // The first range starts at 0, so row is past the beginning for every cp; the test keeps row - 1
  // valid if the table ever starts higher.
  return row != std::begin(kInvisible) && cp <= (row - 1)->last;
}

namespace {

// The one mapping to more than one code point.
constexpr char32_t kDottedCapitalI = 0x0130;

// Gives the lower-case form of one code point, or cp itself when no run covers it, so callers need
// not ask first whether a mapping exists. U+212A, the Kelvin sign, is 8490; minus 8383 that is
// 107, the letter k.
char32_t lower_one(char32_t cp) {
  const auto* row = std::upper_bound(std::begin(kLower), std::end(kLower), cp,
                                     [](char32_t c, const LowerRun& r) { return c < r.first; });
  // Everything below 'A' comes before the first run, and there is no row to step back to.
  if (row == std::begin(kLower)) return cp;
  --row;
  // U+0101 lies within the run from 0x0100, but its offset 1 is no multiple of the stride 2, so it
  // stays. U+0102 has offset 2 and becomes U+0103.
  if (cp > row->last || (cp - row->first) % row->stride != 0) return cp;
  // Added as signed numbers because delta can be negative; code points are far too small to
  // overflow here.
  return static_cast<char32_t>(static_cast<std::int32_t>(cp) + row->delta);
}

}  // namespace

bool is_unicode_space(char32_t cp) { return std::binary_search(kSpace.begin(), kSpace.end(), cp); }

// Ends at the first code point that is in neither table. An empty text never enters the loop and
// so counts as blank.
bool utf8_draws_nothing(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const char32_t cp = utf8_next(s, pos);
    if (!is_unicode_space(cp) && !is_invisible_code_point(cp)) return false;
  }
  return true;
}

// Moves a start and an end position towards each other and returns a view into the caller's bytes,
// valid only as long as those are. If the text is all white space, start reaches the end and the
// backward loop does not run.
std::string_view utf8_trim_space(std::string_view s) {
  std::size_t start = 0;
  while (start < s.size()) {
    // Decoding advances a copy, so start still points at the first code point to keep when the
    // loop breaks.
    std::size_t next = start;
    if (!is_unicode_space(utf8_next(s, next))) break;
    start = next;
  }
  // From the back: step to the start of the last code point (continuation bytes are
  // 10xxxxxx), decode it, and drop it while it is white space.
  std::size_t end = s.size();
  while (end > start) {
    // For "a" followed by E3 80 80 (U+3000), lead steps back from the last 80 to E3, and end then
    // moves there. It goes back at most four bytes, the longest UTF-8 form.
    std::size_t lead = end - 1;
    while (lead > start && (static_cast<unsigned char>(s[lead]) & 0xC0) == 0x80 && end - lead < 4) --lead;
    std::size_t pos = lead;
    char32_t cp = utf8_next(s, pos);
    // If decoding stops short of end, stray continuation bytes follow the code point. Without this
    // test, a space followed by a stray 80 would be cut off together with that byte.
    if (pos != end || !is_unicode_space(cp)) break;
    end = lead;
  }
  return s.substr(start, end - start);
}

std::string utf8_lower(std::string_view s) {
  std::string out;
  // Only a starting size, as the result can be longer: U+023A takes two bytes and its lower case
  // U+2C65 takes three.
  out.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) {
    const auto b = static_cast<unsigned char>(s[pos]);
    // ASCII needs neither decoding nor a table search; adding 32 maps A to Z onto a to z.
    if (b < 0x80) {
      out += (b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : static_cast<char>(b);
      ++pos;
      continue;
    }
    const char32_t cp = utf8_next(s, pos);
    // Has to be caught before lower_one, which can return only one code point and would leave
    // U+0130 unchanged, as no run contains it.
    if (cp == kDottedCapitalI) {
      out += 'i';
      utf8_append(out, 0x0307);
    } else {
      // Encoding again also replaces malformed bytes by a proper U+FFFD, so the result is
      // well-formed UTF-8 whatever came in.
      utf8_append(out, lower_one(cp));
    }
  }
  return out;
}

}  // namespace vt
