/*
 * Checks that os::read_file returns a regular file up to a byte limit and reports anything else as
 * an error.
 */
#include "platform/os.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "../storage/temp_data_dir.h"

namespace vt {
namespace {

TEST(PlatformOs, ReadFileTakesOnlyRegularFilesWithinTheCap) {
  testing::TempDataDir dir;
  std::ofstream(dir.file("ten"), std::ios::binary) << "0123456789";
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);

  // The cap is inclusive: ten bytes pass with a limit of 10 and fail with 9 in the table below.
  auto whole = os::read_file(dir.file("ten"), 10);
  ASSERT_TRUE(whole.has_value()) << whole.error();
  EXPECT_EQ(whole->size(), 10u);

  struct Case {
    std::string path;
    std::size_t max_bytes;
    const char* error;
  };
  const Case cases[] = {
      {dir.file("ten"), 9, "file too large"},
      {"/dev/zero", os::READ_FILE_DEFAULT_MAX_BYTES, "not a regular file"},  // endless
      {dir.file("fifo"), os::READ_FILE_DEFAULT_MAX_BYTES, "not a regular file"},  // no writer: would block
      {dir.path(), os::READ_FILE_DEFAULT_MAX_BYTES, "not a regular file"},
  };
  for (const Case& c : cases) {
    auto read = os::read_file(c.path, c.max_bytes);
    // Stops the test on an unexpected success, because error() may only be read from a failed
    // result.
    ASSERT_FALSE(read.has_value()) << c.path;
    EXPECT_EQ(read.error(), c.error) << c.path;
  }
  EXPECT_FALSE(os::read_file(dir.file("missing")).has_value());
}

}  // namespace
}  // namespace vt
