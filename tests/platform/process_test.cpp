/*
 * Runs real programs through os::run_program and checks the captured output, the exit status and
 * the failure to start.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(PlatformProcess, CapturesOutputAndExitStatus) {
  auto ran = os::run_program({"sh", "-c", "printf 'a b'; echo oops >&2; exit 3"});
  ASSERT_TRUE(ran.has_value()) << ran.error();
  EXPECT_EQ(ran->out, "a b");  // standard error is not mixed in
  EXPECT_EQ(ran->exit_status, 3);
}

TEST(PlatformProcess, ArgumentsReachTheProgramUninterpreted) {
  // printf reuses its format for each argument, so the bars show where one ends and whether a
  // shell changed it.
  auto ran = os::run_program({"printf", "%s|", "$HOME", "a;b", "'q'"});
  ASSERT_TRUE(ran.has_value()) << ran.error();
  EXPECT_EQ(ran->out, "$HOME|a;b|'q'|");
}

TEST(PlatformProcess, MissingProgramIsAnError) {
  EXPECT_FALSE(os::run_program({"vt-no-such-program-here"}).has_value());
  EXPECT_FALSE(os::run_program({}).has_value());
}

}  // namespace
}  // namespace vt
