#include "economy/ai.h"

namespace vt {

// Empty until the rival masters' thinking is built.
void rival_think(Game&, std::size_t) {}

}  // namespace vt
