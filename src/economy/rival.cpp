#include "economy/rival.h"

namespace vt {

bool march_on_target(Game&, std::size_t, float) { return false; }

}  // namespace vt
