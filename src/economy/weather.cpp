#include "economy/weather.h"

namespace vt {

// Empty until the weather is built.
void weather_tick(Game&) {}

}  // namespace vt
