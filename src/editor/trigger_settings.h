#pragma once
// The settings of one trigger's kind, edited in one row of dropdowns, steppers and
// fields (which zone, side and unit kind, how many, how long, which value, room or
// spell), and the kind a trigger starts with when the author picks it by name.
//
// The row never changes which kind the trigger is. Its dropdowns and field know
// themselves by identities made from the row's seed (row_widget_id), so a row keeps
// its open list and focus from frame to frame and rows with other seeds never share.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/widgets.h"
#include "script/blocks/trigger_kind.h"
#include "ui/text.h"

namespace vt {

// The kinds by the names the editor offers them under, in the order of the
// `TriggerKind` alternatives, which is also the order of the kind list; a kind's label
// is "ed.trig." + name. The first six watch a zone.
inline constexpr std::array<std::string_view, TRIGGER_KIND_COUNT> TRIGGER_KIND_NAMES = {
    "zone_enter", "zone_leave", "line_cross", "zone_claimed", "zone_dug",   "zone_count", "timer",
    "unit_dies",  "tower_falls", "value",     "room_built",   "spell_cast", "slap",       "research",
};

// The kind named "zone_enter", "timer", ... with its first settings; none for any
// other text (names are exact: no trimming, case counts).
std::optional<TriggerKind> new_trigger(std::string_view name);

// Draws the row at (x, y) and applies this frame's input to `kind`. The zone picker
// offers `zones`, the variable picker of a Value trigger `vars`.
void trigger_settings_panel(UiState& ui, const UiFont& font, float x, float y, std::uint64_t seed, TriggerKind& kind,
                            const std::vector<std::string>& zones, const std::vector<std::string>& vars);

}  // namespace vt
