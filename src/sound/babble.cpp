/*
 * One pass over a text turns it into timed blips, with a running time, hash and vowel state
 * carried from character to character. The queue holds them until a later poll splits it by time,
 * and its quiet_until turns away texts that come too soon.
 */
#include "sound/babble.h"

#include <utility>

#include "base/utf8.h"

namespace vt {
namespace {

constexpr std::u32string_view VOWELS = U"aeiou\u00e4\u00f6\u00fcyAEIOU\u00c4\u00d6\u00dcY";
constexpr std::uint32_t FNV_OFFSET = 0x811C9DC5u;
constexpr std::uint32_t FNV_PRIME = 0x01000193u;
constexpr double LEAD_IN = 0.05;
constexpr double QUIET_AFTER = 4.0;

bool is_vowel(char32_t c) { return VOWELS.find(c) != std::u32string_view::npos; }

double pause_after(char32_t c) {
  switch (c) {
    case U',': case U'-': case U';': return 0.14;
    case U'!': case U'.': case U'?': return 0.28;
    case U' ': return 0.035;
    default: return 0.0;
  }
}

}  // namespace

void queue_babble(BabbleQueue& queue, std::string_view text, double now, std::uint64_t limit) {
  if (now < queue.quiet_until) return;
  double t = now + LEAD_IN;
  std::uint32_t hash = FNV_OFFSET;
  std::uint64_t count = 0;
  bool previous_vowel = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = utf8_next(text, pos);
    hash = (hash ^ static_cast<std::uint32_t>(c)) * FNV_PRIME;
    const bool vowel = is_vowel(c);
    // A vowel starts a blip only after a non-vowel: "audio" gives two, at the a and the i.
    if (vowel && !previous_vowel) {
      // One blip per vowel group; the hash picks the voice and the blip's length.
      queue.blips.push_back(Blip{t, SFX_BABBLE_FIRST + (hash / 128) % BABBLE_VOICES});
      ++count;
      t += static_cast<double>((hash / 8192) % 4) * 0.012 + 0.085;
      if (count >= limit) break;
    }
    // Pauses add up: a comma and a space delay the next blip by 0.14 + 0.035 = 0.175 seconds.
    t += pause_after(c);
    previous_vowel = vowel;
  }
  // Counted from the end of the text's own timeline, so even an empty text sets it to now + 4.05.
  queue.quiet_until = t + QUIET_AFTER;
}

std::vector<Blip> take_due_blips(BabbleQueue& queue, double now) {
  std::vector<Blip> due;
  std::vector<Blip> later;
  for (const Blip& b : queue.blips) (b.time > now ? later : due).push_back(b);
  queue.blips = std::move(later);
  return due;
}

}  // namespace vt
