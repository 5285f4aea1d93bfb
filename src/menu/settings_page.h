#pragma once
// The settings page: its option rows are stepped through setting_options.h.
#include <cstdint>

#include "storage/settings.h"

namespace vt {

// Steps row `row` of tab `tab` (0 to 4) by `direction`; false when the tab has no
// such row.
bool step_settings_row(Settings& settings, std::uint64_t tab, std::uint64_t row, std::int32_t direction);

}  // namespace vt
