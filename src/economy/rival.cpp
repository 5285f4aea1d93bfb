#include "economy/rival.h"

namespace vt {

// The march on a side's heart joins here with the rival masters' rules.
bool march_on_target(Game&, std::size_t, float) { return false; }

}  // namespace vt
