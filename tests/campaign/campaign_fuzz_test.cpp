// Damaged campaign documents: whatever the reader takes, the file the editor writes of
// it (indented, as saved, and compact, as uploaded) reads back to the same values.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "campaign/campaign_doc.h"
#include "campaign/templates.h"
#include "../script/script_json_support.h"
#include "map/map_fixture.h"

namespace vt {
namespace {

// Values of every type, numbers at and past the ranges of f32 and f64 among them.
constexpr const char* kDocFuzzValues[] = {"0",    "-1",   "2.5",   "1e39", "-1e39", "1e999",    "3.5e38",
                                          "null", "true", "\"x\"", "[]",   "{}",    "[1e39,-4]"};

TEST(CampaignDocFuzz, WhatReadsWritesBackToTheSameValues) {
  testing::MapSizeGuard guard(64, 64);
  const std::string seeds[] = {write_campaign(demo_campaign()), write_campaign_compact(tutorial_campaign())};
  std::mt19937 rng(6301);
  int accepted = 0;
  for (int iter = 0; iter < 3000; ++iter) {
    std::string doc = seeds[iter % 2];
    for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) testing::damage_json(doc, rng, kDocFuzzValues);
    const auto read = read_campaign(doc);
    if (!read) continue;
    ++accepted;
    // Compared as texts: a zone's NaN radius is the same value, though not equal to itself.
    const std::string compact = write_campaign_compact(*read);
    for (const std::string& text : {write_campaign(*read), compact}) {
      const auto again = read_campaign(text);
      ASSERT_TRUE(again) << doc << "\n" << again.error();
      ASSERT_EQ(write_campaign_compact(*again), compact);
    }
  }
  EXPECT_GT(accepted, 300);
}

}  // namespace
}  // namespace vt
