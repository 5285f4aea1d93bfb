#pragma once

namespace vt {

// Opens the window and runs the frame loop until the window closes.
// Returns the process exit code.
int run_app();

}  // namespace vt
