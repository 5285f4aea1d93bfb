#include "game/economy.h"

namespace vt {

// The economy rules arrive with the economy module; until then sides earn nothing.
void run_economy(Game&) {}

}  // namespace vt
