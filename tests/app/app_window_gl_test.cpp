// Starts the game itself under the test's X display and watches its window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vt {
namespace app_window_gl_test {  // named: its using-declarations stay inside it in a batch

using namespace std::chrono_literals;

// The game lands in the same folder as this test program.
std::string game_path() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vellorinthas").string();
}

// Starts the game with stderr going to a file and the named variables removed
// from its environment.
pid_t start_game(const std::string& stderr_path, const std::vector<std::string>& unset = {}) {
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool drop = false;
    for (const std::string& name : unset) drop = drop || entry.starts_with(name + "=");
    if (!drop) env_text.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : env_text) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string path = game_path();
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits for the process to end; -1 when it is still running after `limit`.
int wait_exit(pid_t pid, std::chrono::milliseconds limit, int* status) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    pid_t done = waitpid(pid, status, WNOHANG);
    if (done == pid) return 0;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

std::string command_output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string temp_path(const char* name) {
  return (std::filesystem::temp_directory_path() / (name + std::to_string(getpid()))).string();
}

TEST(AppWindow, ShowsTitledWindowAndRunsUntilClosed) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "needs an X display (run under xvfb-run)";
  ASSERT_FALSE(command_output("command -v xwininfo").empty()) << "needs xwininfo (package x11-utils)";
  ASSERT_FALSE(command_output("command -v xdotool").empty()) << "needs xdotool";
  std::string err = temp_path("vt_game_stderr_");
  pid_t pid = start_game(err);
  ASSERT_GT(pid, 0);

  // The window is looked up by its exact title among this game's own windows: other GL
  // tests on the same display open windows of the same title.
  // (xwininfo without a window waits for a click: it runs only once one is found.)
  const std::string find = "id=$(xdotool search --all --pid " + std::to_string(pid) +
                           " --name '^Vellorinthas$' 2>/dev/null | head -n 1); "
                           "[ -n \"$id\" ] && xwininfo -id \"$id\" 2>/dev/null";
  std::string info;
  for (int i = 0; i < 300 && info.find("Width:") == std::string::npos; ++i) {
    std::this_thread::sleep_for(50ms);
    info = command_output(find);
  }
  int status = 0;
  bool running = wait_exit(pid, 1000ms, &status) != 0;
  EXPECT_NE(info.find("Width: 1280\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 800\n"), std::string::npos) << info;
  EXPECT_TRUE(running) << "the game ended by itself: " << read_text(err);

  // SDL turns SIGTERM into the same quit request as closing the window.
  if (running) {
    kill(pid, SIGTERM);
    if (wait_exit(pid, 10000ms, &status) != 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the game did not end when asked to close";
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << read_text(err);
    }
  }
  std::filesystem::remove(err);
}

TEST(AppWindow, WithoutDisplayReportsOneLineAndFails) {
  std::string err = temp_path("vt_game_nodisplay_");
  pid_t pid = start_game(err, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  ASSERT_GT(pid, 0);
  int status = 0;
  if (wait_exit(pid, 10000ms, &status) != 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the game kept running without a display";
  }
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_NE(WEXITSTATUS(status), 0);
  std::string text = read_text(err);
  EXPECT_TRUE(text.starts_with("Vellorinthas: ")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  std::filesystem::remove(err);
}

}  // namespace
}  // namespace vt
