#pragma once
// Speech babble: the advisor's texts are "spoken" as a string of short voiced
// blips, one per group of vowels, with pauses at spaces and punctuation. A hash of
// the text so far picks each blip's voice and length, so a text always babbles the
// same way.
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/synth.h"

namespace vt {

struct Blip {
  double time = 0.0;  // frame-clock seconds when it plays
  SoundId id = SFX_BABBLE_FIRST;
};

struct BabbleQueue {
  std::vector<Blip> blips;   // pending, in the order queued
  double quiet_until = 0.0;  // a new text before this time is not spoken
};

// Appends the blips of `text` (at most `limit`) starting just after `now`. A text
// that arrives before `quiet_until` is dropped, not postponed; after a text, four
// seconds must pass before the next one is spoken.
void queue_babble(BabbleQueue& queue, std::string_view text, double now, std::uint64_t limit);

// Removes the blips whose time has come (not after `now`) and gives them in queue
// order; later ones stay.
std::vector<Blip> take_due_blips(BabbleQueue& queue, double now);

}  // namespace vt
