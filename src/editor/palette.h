#pragma once
// The colours the editor's pages share, so every panel reads as one tool.
#include "platform/batch.h"

namespace vt {

inline constexpr Color ED_PANEL_FILL{0.07f, 0.05f, 0.06f, 1.0f};
inline constexpr Color ED_OUTLINE{0.62f, 0.52f, 0.36f, 1.0f};
inline constexpr Color ED_HEADING{0.95f, 0.8f, 0.4f, 1.0f};
inline constexpr Color ED_TEXT{0.9f, 0.86f, 0.78f, 1.0f};
inline constexpr Color ED_GREY{0.6f, 0.56f, 0.5f, 1.0f};
inline constexpr Color ED_GREEN{0.45f, 0.9f, 0.45f, 1.0f};
inline constexpr Color ED_GOLD{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr Color ED_RED{0.95f, 0.3f, 0.3f, 1.0f};
inline constexpr Color ED_BLUE{0.5f, 0.75f, 1.0f, 1.0f};  // branches
// Fields and boxes: the fill, the outline without focus, and the fill of a hovered
// or selected control.
inline constexpr Color ED_FIELD_FILL{0.12f, 0.09f, 0.08f, 1.0f};
inline constexpr Color ED_IDLE_OUTLINE{0.3f, 0.24f, 0.18f, 1.0f};
inline constexpr Color ED_HOVER_FILL{0.35f, 0.22f, 0.1f, 1.0f};

}  // namespace vt
