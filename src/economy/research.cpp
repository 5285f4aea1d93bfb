#include "economy/research.h"

namespace vt {

void add_research(Game&, float) {}

}  // namespace vt
