#include "menu/settings_page.h"

namespace vt {

bool step_settings_row(Settings&, std::uint64_t, std::uint64_t, std::int32_t) { return false; }

}  // namespace vt
