#include "map/fog.h"

namespace vt {

// Stand-in until the fog of war is built: a new world keeps the flags it was made with.
void reset_fog(Game&) {}

}  // namespace vt
