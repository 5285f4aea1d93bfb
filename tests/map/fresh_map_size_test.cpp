// Starting a world sets the thread's map size, and not every test that starts one
// puts it back. CTest runs each test in a process of its own; a run of the whole
// program in one process starts every test from the default size too.
#include <gtest/gtest.h>

#include "map/map.h"

namespace vt {
namespace fresh_map_size_test {

class DefaultMapSizePerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { MAP_SIZE = MapSize{}; }
};

const bool REGISTERED = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new DefaultMapSizePerTest);
  return true;
}();

}  // namespace fresh_map_size_test
}  // namespace vt
