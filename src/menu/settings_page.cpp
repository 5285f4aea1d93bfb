#include "menu/settings_page.h"

#include "menu/setting_options.h"

namespace vt {

bool step_settings_row(Settings& settings, std::uint64_t tab, std::uint64_t row, std::int32_t direction) {
  if (tab >= SETTING_TAB_ROWS.size() || row >= SETTING_TAB_ROWS[tab]) return false;
  step_option(SETTING_ROWS[SETTING_TAB_START[tab] + row], settings, direction);
  return true;
}

}  // namespace vt
