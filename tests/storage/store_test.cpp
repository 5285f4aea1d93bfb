/*
 * Exercises file-name sanitizing, the choice of data folder, atomic file replacement, the cached
 * key-value store and save files. Tests that touch the disk first create a TempDataDir, which
 * redirects VELLORINTHAS_DATA, so paths from dir.file() and paths computed by the storage
 * functions meet in one fresh folder. Files are planted with write_raw and inspected with
 * read_all, both bypassing the store, so what is on disk can be told apart from what store_get
 * answers from memory. Each store test uses keys of its own, so a value cached by one cannot
 * answer in another.
 */
#include "storage/store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "json/reader.h"
#include "temp_data_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A file that cannot be opened yields an empty string, the same
// as an empty file.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stream is a temporary that closes at the end of its statement, so the bytes are readable as
// soon as this returns. Existing contents are truncated.
void write_raw(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sets an environment variable for one scope and restores it afterwards.
struct ScopedEnv {
  std::string name;
  // Empty when the variable was unset, which differs from being set to an empty string: the
  // destructor must unset it in the first case.
  std::optional<std::string> old;
  ScopedEnv(const char* n, const char* value) : name(n) {
    // The old value has to be copied before setenv or unsetenv runs, since either may invalidate
    // the pointer getenv returned.
    if (const char* o = std::getenv(n)) old = o;
    if (value)
      ::setenv(n, value, 1);
    else
      ::unsetenv(n);
  }
  ~ScopedEnv() {
    if (old)
      ::setenv(name.c_str(), old->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
};

// Each rejected character becomes one '_', counted per code point and not per byte. A leading dot
// gets a '_' in front, so "..\\..\\win.ini" gains one prefix and has both backslashes replaced.
// Device names are matched on the part before the first dot, which is why "Nul.tar.gz" changes and
// "my.con" does not.
TEST(StorageFileName, Sanitize) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"vt.settings", "vt.settings"},
      {"vellorinthas_2026-01-02_0930.vtsave", "vellorinthas_2026-01-02_0930.vtsave"},
      {"", "_"},
      {".x", "_.x"},
      {".", "_."},
      {"vt/a", "vt_a"},
      {"vt:a", "vt_a"},
      {"a b\\c", "a_b_c"},
      {"\xC3\xA9t\xC3\xA9", "_t_"},           // é is two bytes, still one '_'
      {"\xF0\x9F\x90\x89", "_"},               // four-byte emoji
      {"..\\..\\win.ini", "_.._.._win.ini"},  // no way out of the folder
      // Windows device names, in any case and with any extension.
      {"CON", "_CON"},
      {"con.vtsave", "_con.vtsave"},
      {"Nul.tar.gz", "_Nul.tar.gz"},
      {"prn", "_prn"},
      {"AUX", "_AUX"},
      {"COM1", "_COM1"},
      {"lpt9.txt", "_lpt9.txt"},
      // Close to a device name but not one.
      {"COM0", "COM0"},
      {"COM10", "COM10"},
      {"CONSOLE", "CONSOLE"},
      {"my.con", "my.con"},
      {"LPT", "LPT"},
  };
  for (const Case& c : cases) EXPECT_EQ(sanitize_file_name(c.in), c.out) << "input: " << c.in;
}

// The order is VELLORINTHAS_DATA, then a subfolder of APPDATA, then a relative folder. Each block
// restores both variables before the next one starts.
TEST(StorageDataDir, EnvironmentRule) {
  {
    ScopedEnv own("VELLORINTHAS_DATA", "/some/where");
    ScopedEnv app("APPDATA", "/app");
    EXPECT_EQ(data_dir(), "/some/where");
    EXPECT_EQ(store_dir(), "/some/where/store");
    EXPECT_EQ(save_file_path("a b.vtsave"), "/some/where/saves/a_b.vtsave");
  }
  {
    ScopedEnv own("VELLORINTHAS_DATA", "");  // empty counts as unset
    ScopedEnv app("APPDATA", "/app");
    EXPECT_EQ(data_dir(), "/app/Vellorinthas");
  }
  {
    // A null value unsets the variable, where the block above sets it to an empty string.
    ScopedEnv own("VELLORINTHAS_DATA", nullptr);
    ScopedEnv app("APPDATA", nullptr);
    EXPECT_EQ(data_dir(), "vellorinthas-data");
    EXPECT_EQ(store_dir(), "vellorinthas-data/store");
  }
}

TEST(StorageWriteAtomic, ReplacesWholeAndLeavesNoTempFile) {
  testing::TempDataDir dir;
  std::string target = dir.file("deep/er/vt.settings");  // missing folders are made
  ASSERT_TRUE(write_atomic(target, "first").has_value());
  ASSERT_TRUE(write_atomic(target, "second").has_value());
  EXPECT_EQ(read_all(target), "second");
  EXPECT_FALSE(fs::exists(dir.file("deep/er/vt.tmp")));
  // Counting the entries also catches a leftover file under a name other than vt.tmp.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("deep/er")), fs::directory_iterator()), 1);

  // A name without an extension goes through name.tmp.
  ASSERT_TRUE(write_atomic(dir.file("_"), "x").has_value());
  EXPECT_FALSE(fs::exists(dir.file("_.tmp")));
  EXPECT_EQ(read_all(dir.file("_")), "x");
}

TEST(StorageWriteAtomic, FailedWriteKeepsOldContents) {
  testing::TempDataDir dir;
  std::string target = dir.file("vt.settings");
  ASSERT_TRUE(write_atomic(target, "old").has_value());
  // The temporary name is taken by a folder, so the new contents cannot be written.
  fs::create_directory(dir.file("vt.tmp"));
  auto result = write_atomic(target, "new");
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(read_all(target), "old");

  // A parent that is a plain file cannot become a folder: nothing is written.
  write_raw(dir.file("plain"), "file");
  EXPECT_FALSE(write_atomic(dir.file("plain/vt.settings"), "new").has_value());
  EXPECT_EQ(read_all(dir.file("plain")), "file");
}

// Swapping the extension for .tmp, as vt.settings does with vt.tmp, would give x.tmp its own name
// back.
TEST(StorageWriteAtomic, TmpNameIsNotItsOwnTemporaryFile) {
  testing::TempDataDir dir;
  std::string target = dir.file("x.tmp");
  ASSERT_TRUE(write_atomic(target, "old").has_value());
  // Writing through the target itself would not be all-or-nothing: it goes
  // through x.tmp.tmp, which a folder now blocks.
  fs::create_directory(target + ".tmp");
  EXPECT_FALSE(write_atomic(target, "new").has_value());
  EXPECT_EQ(read_all(target), "old");
}

TEST(StorageStore, WritersOnSeveralThreadsKeepCacheAndDiskAlike) {
  testing::TempDataDir dir;
  // Both keys write through the same temporary file store/test.tmp.
  const std::string keys[] = {"test.race_a", "test.race_b"};
  ::testing::internal::CaptureStderr();
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&keys, t] {
      // Writers alternate between the keys, with odd and even threads out of step. Length and
      // letter identify each value: t = 2, i = 5 writes 1205 times 'c', so a mixed or cut file
      // cannot pass for another write.
      for (int i = 0; i < 100; ++i) store_set(keys[(t + i) % 2], std::string(1000 + t * 100 + i, 'a' + t));
    });
  }
  for (std::thread& w : writers) w.join();
  // A failed store write reports on stderr, so silence means that all 400 writes went through.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // Which write lands last is up to the scheduler, so cache and file are compared with each other
  // and not with a fixed value.
  for (const std::string& key : keys) EXPECT_EQ(store_get(key), read_all(dir.file("store/" + key))) << key;
}

TEST(StorageStore, SetThenGetAndFileContents) {
  testing::TempDataDir dir;
  EXPECT_FALSE(store_get("test.absent").has_value());
  store_set("test.roundtrip", "{\"a\":1} \xC3\xA9");
  EXPECT_EQ(store_get("test.roundtrip"), "{\"a\":1} \xC3\xA9");
  EXPECT_EQ(read_all(dir.file("store/test.roundtrip")), "{\"a\":1} \xC3\xA9");
  EXPECT_FALSE(fs::exists(dir.file("store/test.tmp")));
}

TEST(StorageStore, ReadsFileOnceAndCachesIt) {
  testing::TempDataDir dir;
  write_raw(dir.file("store/test.cached"), "disk");
  EXPECT_EQ(store_get("test.cached"), "disk");
  // Changes the file behind the store's back; the old answer below shows that it came from memory.
  write_raw(dir.file("store/test.cached"), "changed");
  EXPECT_EQ(store_get("test.cached"), "disk");
}

TEST(StorageStore, InvalidUtf8ReadsAsAbsentAndIsNotCached) {
  testing::TempDataDir dir;
  // The byte 0xFF cannot occur in valid UTF-8.
  write_raw(dir.file("store/test.bad_utf8"), "ab\xFF");
  EXPECT_FALSE(store_get("test.bad_utf8").has_value());
  write_raw(dir.file("store/test.bad_utf8"), "ok");
  EXPECT_EQ(store_get("test.bad_utf8"), "ok");
}

TEST(StorageStore, ValuesLargerThanAnyDocumentReadAsAbsent) {
  testing::TempDataDir dir;
  // One byte over the limit. Spaces are valid UTF-8, so only the size can be the reason for
  // refusal.
  write_raw(dir.file("store/test.huge"), std::string(json::MAX_DOCUMENT_BYTES + 1, ' '));
  EXPECT_FALSE(store_get("test.huge").has_value());
}

TEST(StorageStore, KeysSharingAFileName) {
  testing::TempDataDir dir;
  write_raw(dir.file("store/test_shared"), "same");
  EXPECT_EQ(store_get("test/shared"), "same");
  EXPECT_EQ(store_get("test:shared"), "same");
}

TEST(StorageStore, FailedWriteStillServesTheNewValue) {
  testing::TempDataDir dir;
  // With a plain file where the store folder belongs, the write must fail, yet the value stays
  // available from memory.
  write_raw(dir.file("store"), "not a folder");
  ::testing::internal::CaptureStderr();
  store_set("test.unwritable", "value");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(store_get("test.unwritable"), "value");
  EXPECT_TRUE(err.starts_with("Vellorinthas: cannot write " + dir.file("store/test.unwritable") + ": ")) << err;
}

TEST(StorageSaveFile, WritesIntoSavesFolderAndReportsFailure) {
  testing::TempDataDir dir;
  ASSERT_TRUE(write_save_file("my save.vtsave", "one").has_value());
  ASSERT_TRUE(write_save_file("my save.vtsave", "two").has_value());  // same name replaces
  EXPECT_EQ(read_all(save_file_path("my save.vtsave")), "two");
  EXPECT_EQ(save_file_path("my save.vtsave"), dir.file("saves/my_save.vtsave"));

  // Blocks the temporary name of x.vtsave. The saves folder already exists from the writes above,
  // which create_directory needs because it makes one level only.
  fs::create_directory(dir.file("saves/x.tmp"));
  ::testing::internal::CaptureStderr();
  auto result = write_save_file("x.vtsave", "data");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(result.has_value());
  EXPECT_TRUE(err.starts_with("Vellorinthas: cannot write " + dir.file("saves/x.vtsave"))) << err;
}

}  // namespace
}  // namespace vt
