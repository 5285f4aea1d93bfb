// Each test that drives a window with real X input gets an X server of its own.
// On the display the other GL tests share, a window that one of them maps appears
// on top of ours: a click meant for the game went to it, and reading our window's
// pixels read theirs. A private Xvfb for the test process (and the game it starts,
// and xdotool, which inherit DISPLAY) leaves nothing to lie over the game.
// Without Xvfb the tests stay on the display they were given.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

class PrivateDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    int ready[2];
    if (pipe(ready) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      // The server goes with the test process, however that ends (a crash, a timeout's kill).
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Xvfb writes its display number to descriptor 3 once it takes clients.
      dup2(ready[1], 3);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    if (server_ < 0) {
      server_ = 0;
      close(ready[0]);
      return;
    }
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) {  // it could not start; the shared display will do
      stop();
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override { stop(); }

 private:
  void stop() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
    server_ = 0;
  }
  pid_t server_ = 0;
};

[[maybe_unused]] ::testing::Environment* const private_display =
    ::testing::AddGlobalTestEnvironment(new PrivateDisplay);

}  // namespace
