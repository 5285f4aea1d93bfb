// The world (map, rules, scripts, saves) must run headless: no file of a world folder
// may include a header of the presentation, the platform layer or the shell. The
// test reads the sources themselves, so a stray include fails here and not months
// later in a tool that links without a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* WORLD_FOLDERS[] = {"map", "mapgen", "game", "economy", "script", "savegame", "campaign"};
constexpr const char* FORBIDDEN[] = {"app", "platform", "gfx", "render3d", "ui", "menu", "editor", "audio", "xm", "sound"};

// The folder of a quoted include ("render3d/cam.h" gives "render3d"), else "".
std::string included_folder(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return "";
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
  const std::size_t open = line.find('"', at + 7);
  if (open == std::string::npos) return "";
  const std::size_t slash = line.find('/', open + 1);
  const std::size_t close = line.find('"', open + 1);
  if (slash == std::string::npos || close == std::string::npos || slash > close) return "";
  return line.substr(open + 1, slash - open - 1);
}

std::vector<std::string> layering_violations(const fs::path& src) {
  std::vector<std::string> found;
  for (const char* folder : WORLD_FOLDERS) {
    if (!fs::is_directory(src / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream in(entry.path());
      std::string line;
      int line_no = 0;
      while (std::getline(in, line)) {
        ++line_no;
        const std::string folder = included_folder(line);
        for (const char* bad : FORBIDDEN)
          if (folder == bad)
            found.push_back(fs::relative(entry.path(), src).string() + ":" + std::to_string(line_no) + ": " + line);
      }
    }
  }
  return found;
}

TEST(Layering, WorldFoldersIncludeNoPresentationHeader) {
  const fs::path src = fs::path(VT_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src / "game"));
  const auto violations = layering_violations(src);
  std::string report;
  for (const auto& v : violations) report += v + "\n";
  EXPECT_TRUE(violations.empty()) << report;
}

TEST(Layering, CheckSeesAStrayInclude) {
  const fs::path tmp = fs::temp_directory_path() / ("vt_layering_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(tmp);
  fs::create_directories(tmp / "economy");
  std::ofstream(tmp / "economy" / "bad.cpp") << "#include \"economy/ok.h\"\n  #include \"render3d/cam.h\"\n";
  const auto violations = layering_violations(tmp);
  fs::remove_all(tmp);
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("bad.cpp:2"), std::string::npos);
}

}  // namespace
