#include "app/app.h"

#include "platform/os.h"

namespace vt {

int run_app() {
  os::stderr_line("Vellorinthas: no window layer yet");
  return 1;
}

}  // namespace vt
