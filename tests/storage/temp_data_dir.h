#pragma once
// Points VELLORINTHAS_DATA at a fresh temporary folder for the lifetime of the
// object, so tests never touch the player's real data folder.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vt::testing {

class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vt-data-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    const char* old = std::getenv("VELLORINTHAS_DATA");
    had_old_ = old != nullptr;
    if (old) old_ = old;
    ::setenv("VELLORINTHAS_DATA", path_.c_str(), 1);
  }
  ~TempDataDir() {
    if (had_old_)
      ::setenv("VELLORINTHAS_DATA", old_.c_str(), 1);
    else
      ::unsetenv("VELLORINTHAS_DATA");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
  std::string old_;
  bool had_old_ = false;
};

}  // namespace vt::testing
