// The frame loop's choice of the file to load: the dialog's pick or a drop.
#include <gtest/gtest.h>

#include "app/frame_loop.h"
#include "platform/input.h"

namespace vt {
namespace frame_loop_test {  // named: its cases stay inside it in a batch

using Bytes = std::vector<std::uint8_t>;

TEST(AppFrameLoop, TheLastDropWithBytesWinsOverTheDialog) {
  const DroppedFile a{"a.vtsave", {1}, ""}, b{"b.vtsave", {2, 2}, ""}, unread{"c.vtsave", {}, "no access"};
  struct Case {
    const char* what;
    std::optional<Bytes> picked;
    std::vector<DroppedFile> dropped;
    std::optional<Bytes> loaded;
  };
  const Case cases[] = {
      {"nothing", std::nullopt, {}, std::nullopt},
      {"the dialog alone", Bytes{9}, {}, Bytes{9}},
      {"a drop beats the dialog", Bytes{9}, {a}, Bytes{1}},
      {"the last of two drops", std::nullopt, {a, b}, Bytes{2, 2}},
      {"an unreadable last drop is passed over", std::nullopt, {a, unread}, Bytes{1}},
      {"only unreadable drops leave the dialog's pick", Bytes{9}, {unread}, Bytes{9}},
  };
  for (const Case& c : cases) EXPECT_EQ(chosen_file(c.picked, c.dropped), c.loaded) << c.what;
}

}  // namespace frame_loop_test
}  // namespace vt
