// Wrapped text kept between frames: made again exactly when what it is made of changes.
#include "ui/kept_lines.h"

#include <gtest/gtest.h>

#include "ui/text.h"

namespace vt {
namespace {

TEST(KeptLines, MadeAgainOnlyWhenAPartOrTheWidthChanges) {
  KeptLines kept;
  std::string pattern = "Objective: {0}", text = "alpha beta gamma delta";
  std::size_t width = 12;
  // Captures by reference, so each call sees the current parts and width; the inner lambda wraps
  // afresh only when the kept lines no longer match.
  const auto get = [&] { return kept.get({pattern, text}, width, [&] { return word_wrap(pattern + text, width); }); };
  EXPECT_EQ(get(), word_wrap(pattern + text, width));
  get();
  EXPECT_EQ(kept.made(), 1u) << "the same parts and width: kept";
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The changes add up, each starting from the state the last one left. Moving a byte turns
  // lengths 9 and 22 into 10 and 21, so the total of 31 alone would not show it.
  const Change changes[] = {
      {"a byte in place: the same size and address", [&] { text[0] = 'A'; }},
      {"the last byte", [&] { text.back() = 'A'; }},
      {"the other part", [&] { pattern = "Goal: {0}"; }},
      {"a byte moved from one part to the other", [&] { pattern += 'x', text.pop_back(); }},
      {"the width", [&] { width = 30; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Read before the change, so the check is for exactly one remake per change, whatever came
    // before.
    const std::size_t made = kept.made();
    c.make();
    EXPECT_EQ(get(), word_wrap(pattern + text, width));
    EXPECT_EQ(kept.made(), made + 1);
  }
}

TEST(KeptLines, KeptWrapsFollowTheTextAndTheWidth) {
  std::string text = "one two three four five six";
  EXPECT_EQ(kept_wrap(text, 10), word_wrap(text, 10));
  EXPECT_EQ(kept_wrap(text, 20), word_wrap(text, 20));
  // Same address and length, so an answer still starting with "one" would be stale.
  text[0] = 'O';
  EXPECT_EQ(kept_wrap(text, 10), word_wrap(text, 10));
  // Past what the store holds, it is emptied and still answers right.
  for (std::size_t i = 0; i < KEPT_WRAPS_MAX + 10; ++i) {
    // A different text for each i, so no round can reuse an earlier one's lines.
    const std::string other = "text number " + std::to_string(i);
    ASSERT_EQ(kept_wrap(other, 8), word_wrap(other, 8));
  }
  EXPECT_EQ(kept_wrap(text, 10), word_wrap(text, 10));
}

}  // namespace
}  // namespace vt
