// The extra verbs of run scripts, one row each, in the order `simrun` lists them.
// A verb's parser lives beside the rules it drives; this table only names it.
#include <vector>

#include "game/siege.h"
#include "game/simrun.h"

namespace vt {

std::span<const SimVerb> sim_verbs() {
  static const std::vector<SimVerb> verbs = {
      {"flag", "flag X Y                 plants the rally flag there, or removes it", parse_flag_verb},
  };
  return verbs;
}

}  // namespace vt
