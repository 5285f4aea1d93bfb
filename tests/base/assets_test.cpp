/*
 * Checks that the embedded assets are sorted by path and that a lookup returns the entry's own
 * bytes, compared by pointer, or nothing for an unknown path.
 */
#include "base/assets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vt {
namespace {

TEST(BaseAssets, SortedAndFoundByPath) {
  auto all = embedded_assets();
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                             [](const EmbeddedAsset& a, const EmbeddedAsset& b) { return a.path < b.path; }));
  for (const auto& a : all) EXPECT_EQ(embedded_asset(a.path).data(), a.bytes.data());
  EXPECT_TRUE(embedded_asset("no/such/file").empty());
}

}  // namespace
}  // namespace vt
