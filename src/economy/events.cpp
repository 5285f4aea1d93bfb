#include "economy/events.h"

namespace vt {

// Empty until the random events are built.
void events_tick(Game&) {}

}  // namespace vt
