// A second opinion on the music files from an independent player, libxmp (a
// test-only dependency): every module must load as XM with the expected name
// and channels, and play for a minute without going silent or saturating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <xmp.h>

#include "base/assets.h"
#include "song_files.h"

namespace vt {
namespace {

TEST(XmSongFilesLibxmp, LoadAndPlayWithoutGaps) {
  constexpr int kRate = 22050;
  constexpr int kBlock = kRate / 10;  // 100 ms
  for (const auto& song : test::SONG_FILES) {
    SCOPED_TRACE(std::string(song.name));
    auto bytes = embedded_asset(test::song_asset_path(song.name));
    ASSERT_FALSE(bytes.empty());
    xmp_context ctx = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())), 0);
    xmp_module_info info{};
    xmp_get_module_info(ctx, &info);
    EXPECT_EQ(info.mod->chn, song.channels);
    std::string name = info.mod->name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    EXPECT_EQ(name, song.title);
    EXPECT_NE(std::string(info.mod->type).find("XM"), std::string::npos) << info.mod->type;

    ASSERT_EQ(xmp_start_player(ctx, kRate, 0), 0);
    std::vector<short> block(kBlock * 2);
    int quiet_blocks = 0, longest_quiet = 0, saturated = 0;
    for (int b = 0; b < 600; ++b) {  // one minute
      ASSERT_EQ(xmp_play_buffer(ctx, block.data(), static_cast<int>(block.size() * sizeof(short)), 0), 0);
      int peak = 0;
      for (short s : block) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        if (s == 32767 || s == -32768) ++saturated;
      }
      quiet_blocks = peak < 33 ? quiet_blocks + 1 : 0;  // below -60 dB
      longest_quiet = std::max(longest_quiet, quiet_blocks);
    }
    EXPECT_LE(longest_quiet, 20) << "silent for more than 2 s";
    EXPECT_EQ(saturated, 0);
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
  }
}

}  // namespace
}  // namespace vt
