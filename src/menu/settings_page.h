#pragma once
// The settings page: five tabs of option rows stepped through setting_options.h,
// and the keys tab listing every bindable action with its key in two columns.
// Every change goes into the settings record and is applied and stored at once.
#include <cstdint>

#include "menu/menu_widgets.h"
#include "storage/settings.h"

namespace vt {

// Steps row `row` of tab `tab` (0 to 4) by `direction`; false when the tab has no
// such row.
bool step_settings_row(Settings& settings, std::uint64_t tab, std::uint64_t row, std::int32_t direction);

// Draws the page with tab `tab` and records its rectangles: the tabs, the rows (or
// the key entries and Reset), then Back. Only the keys tab writes list_scroll and
// list_rows.
void draw_settings_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Settings& settings,
                        std::uint64_t tab);

}  // namespace vt
