#include "script/mscript.h"

namespace vt {

// The script runtime fills this in.
void run_scripts(Game&) {}

}  // namespace vt
