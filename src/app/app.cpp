/*
 * Sets the game up, then polls, updates and presents each frame until polling returns false.
 */
#include "app/app.h"

#include "app/frame_loop.h"
#include "platform/input.h"
#include "platform/os.h"
#include "platform/window.h"

namespace vt {

int run_app() {
  AppState app;
  // A failed set-up exits with 1 and skips close_app.
  if (auto ready = set_up_app(app, {}); !ready) {
    os::stderr_line("Vellorinthas: " + ready.error());
    return 1;
  }
  while (poll_frame()) {
    app_frame(app, input());
    present_frame();
  }
  close_app(app);
  return 0;
}

}  // namespace vt
