/*
 * Checks how text becomes timed blips and how they leave the queue. queue_babble appends blips to
 * a BabbleQueue and moves its quiet_until forward, which gates later calls on that queue;
 * take_due_blips then removes those whose time has come. Times are passed in as plain numbers, so
 * no test waits on a clock.
 */
#include "sound/babble.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

void expect_blips(const BabbleQueue& q, std::vector<Blip> want) {
  // A size mismatch returns from this helper before the loop can index past the shorter list; the
  // calling test still carries on.
  ASSERT_EQ(q.blips.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(q.blips[i].time, want[i].time, 1e-9) << i;
    EXPECT_EQ(q.blips[i].id, want[i].id) << i;
  }
}

TEST(SoundBabble, OneBlipPerVowelGroupWithPauses) {
  BabbleQueue q;
  queue_babble(q, "Hello, world!", 10.0, 12);
  expect_blips(q, {{10.05, 37}, {10.147, 40}, {10.419, 40}});
  EXPECT_NEAR(q.quiet_until, 14.808, 1e-9);
}

TEST(SoundBabble, LimitStopsTheText) {
  BabbleQueue q;
  queue_babble(q, "Queue", 3.0, 1);
  expect_blips(q, {{3.05, 41}});
  EXPECT_NEAR(q.quiet_until, 7.171, 1e-9);

  BabbleQueue many;
  queue_babble(many, "a e i o u", 0.0, 3);
  EXPECT_EQ(many.blips.size(), 3u);
}

TEST(SoundBabble, VowelsAreTheListedLettersOnly) {
  struct Case {
    const char* text;
    std::size_t blips;
  };
  // Accented vowels split by case: é adds nothing, so "café" has only its a, while Ä, ü and Ö
  // count along with the two e's to make 5.
  for (const Case& c : {Case{"Aua", 1}, Case{"café", 1}, Case{"y Y", 2}, Case{"Äpfel über Öl", 5},
                        Case{"crwth", 0}, Case{"été", 0}}) {
    BabbleQueue q;
    queue_babble(q, c.text, 0.0, 22);
    EXPECT_EQ(q.blips.size(), c.blips) << c.text;
    for (const Blip& b : q.blips) {
      EXPECT_GE(b.id, 36u);
      EXPECT_LE(b.id, 41u);
    }
  }
}

TEST(SoundBabble, QuietTimeDropsTheNextText) {
  BabbleQueue q;
  queue_babble(q, "", 2.0, 12);
  EXPECT_TRUE(q.blips.empty());
  // Even empty text starts the quiet time: 2.0 + 0.05 lead + 4.0 = 6.05.
  EXPECT_NEAR(q.quiet_until, 6.05, 1e-9);

  queue_babble(q, "Hello, world!", 6.0, 12);  // still quiet: not spoken, not postponed
  EXPECT_TRUE(q.blips.empty());
  EXPECT_NEAR(q.quiet_until, 6.05, 1e-9);

  queue_babble(q, "Hello, world!", 6.05, 12);
  EXPECT_EQ(q.blips.size(), 3u);
}

TEST(SoundBabble, SameTextSameBabble) {
  BabbleQueue a, b;
  queue_babble(a, "The heroes are coming!", 1.0, 22);
  queue_babble(b, "The heroes are coming!", 1.0, 22);
  ASSERT_EQ(a.blips.size(), b.blips.size());
  for (std::size_t i = 0; i < a.blips.size(); ++i) {
    EXPECT_EQ(a.blips[i].time, b.blips[i].time);
    EXPECT_EQ(a.blips[i].id, b.blips[i].id);
  }
}

TEST(SoundBabble, DueBlipsLeaveInOrder) {
  BabbleQueue q;
  // Deliberately not sorted by time: 2.0 must be found behind 3.0, and what stays keeps its queue
  // order.
  q.blips = {{1.0, 36}, {3.0, 37}, {2.0, 38}, {2.5, 39}};
  std::vector<Blip> due = take_due_blips(q, 2.0);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].id, 36u);
  EXPECT_EQ(due[1].id, 38u);  // a blip exactly at now is due
  ASSERT_EQ(q.blips.size(), 2u);
  EXPECT_EQ(q.blips[0].id, 37u);
  EXPECT_EQ(q.blips[1].id, 39u);
}

}  // namespace
}  // namespace vt
