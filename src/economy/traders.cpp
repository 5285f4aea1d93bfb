#include "economy/traders.h"

namespace vt {

// The trader's offers come with the trading rules.
void buy_from_trader(Game&) {}


// Empty until the traders' visits are built.
void traders_tick(Game&) {}

}  // namespace vt
