#include "economy/orders.h"

namespace vt {

// Marks and orders come with their own rules.
void update_marks(Game&) {}

}  // namespace vt
