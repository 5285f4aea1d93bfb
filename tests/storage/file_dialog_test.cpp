#include "storage/file_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "storage/store.h"
#include "temp_data_dir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Puts a stand-in "zenity" script first on PATH for one test, so the dialog
// can be driven without a desktop.
class FakeZenity {
 public:
  FakeZenity(const std::string& folder, const std::string& body) {
    fs::create_directories(folder);
    std::string script = folder + "/zenity";
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
    old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder + ":" + old_path_).c_str(), 1);
  }
  ~FakeZenity() { ::setenv("PATH", old_path_.c_str(), 1); }

 private:
  std::string old_path_;
};

void drain() {
  (void)take_file_dialog_result();
  (void)take_file_dialog_unavailable();
  (void)take_file_dialog_error();
}

void wait_until_closed() {
  for (int i = 0; i < 500 && file_dialog_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(file_dialog_running());
}

TEST(StorageFileDialog, ChosenFileBytesLandInTheSlot) {
  testing::TempDataDir dir;
  std::ofstream(dir.file("picked.bin"), std::ios::binary) << std::string("a\0b", 3);
  // The fake dialog records its arguments, then "chooses" the file.
  FakeZenity zenity(dir.file("bin"), "printf '%s\\n' \"$@\" > \"" + dir.file("args") + "\"\necho '" +
                                         dir.file("picked.bin") + "'");
  drain();
  pick_save_file();
  auto bytes = take_file_dialog_result();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{'a', 0, 'b'}));
  EXPECT_FALSE(take_file_dialog_result().has_value());  // taking empties the slot
  EXPECT_FALSE(take_file_dialog_unavailable());
  EXPECT_TRUE(fs::is_directory(dir.file("saves")));

  std::ifstream args(dir.file("args"));
  std::string all((std::istreambuf_iterator<char>(args)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("--file-selection\n"), std::string::npos);
  EXPECT_NE(all.find("--filename=" + dir.file("saves") + "/\n"), std::string::npos) << all;
  EXPECT_NE(all.find("--file-filter=All Files | *\n"), std::string::npos);
}

// Cancelling says nothing; a chosen file that cannot be read says why, once.
TEST(StorageFileDialog, CancelSaysNothingAndAnUnreadableFileSaysWhy) {
  testing::TempDataDir dir;
  drain();
  {
    FakeZenity zenity(dir.file("cancel"), "exit 1");
    pick_save_file();
    EXPECT_FALSE(take_file_dialog_result().has_value());
    EXPECT_FALSE(take_file_dialog_unavailable());  // cancelling is not a failure
    EXPECT_FALSE(take_file_dialog_error());
  }
  {
    FakeZenity zenity(dir.file("gone"), "echo '" + dir.file("no-such-file") + "'");
    pick_save_file();
    EXPECT_FALSE(take_file_dialog_result().has_value());
    const auto error = take_file_dialog_error();
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
    EXPECT_FALSE(take_file_dialog_error());
  }
}

TEST(StorageFileDialog, FailingDialogIsReportedOnce) {
  testing::TempDataDir dir;
  drain();
  FakeZenity zenity(dir.file("broken"), "exit 255");
  pick_save_file();
  EXPECT_FALSE(take_file_dialog_result().has_value());
  EXPECT_TRUE(take_file_dialog_unavailable());
  EXPECT_FALSE(take_file_dialog_unavailable());
}

TEST(StorageFileDialog, OneDialogAtATime) {
  testing::TempDataDir dir;
  drain();
  // Each dialog appends a line; the first one stays open for a moment.
  FakeZenity zenity(dir.file("slow"), "echo run >> \"" + dir.file("runs") + "\"\nsleep 0.3\nexit 1");
  start_file_dialog();
  start_file_dialog();
  EXPECT_TRUE(file_dialog_running());
  wait_until_closed();
  std::ifstream runs(dir.file("runs"));
  std::string all((std::istreambuf_iterator<char>(runs)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "run\n");

  start_file_dialog();  // a later request opens a new dialog
  wait_until_closed();
  std::ifstream again(dir.file("runs"));
  std::string after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, "run\nrun\n");
}

}  // namespace
}  // namespace vt
