// The extra verbs of run scripts, one row each, in the order `simrun` lists them.
// A verb's parser lives beside the rules it drives; this table only names it.
#include <vector>

#include "game/creatures.h"
#include "game/simrun.h"

namespace vt {

std::span<const SimVerb> sim_verbs() {
  static const std::vector<SimVerb> verbs = {
      {"arrive", "arrive KIND X Y           a creature of the local side arrives unsettled on tile (X, Y)",
       parse_arrive_verb},
  };
  return verbs;
}

}  // namespace vt
