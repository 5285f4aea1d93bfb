#pragma once
// The colours the editor's pages share, so every panel reads as one tool.
#include "platform/batch.h"

namespace vt {

inline constexpr Color ED_PANEL_FILL{0.07f, 0.05f, 0.06f, 0.96f};
inline constexpr Color ED_OUTLINE{0.62f, 0.52f, 0.36f, 1.0f};
inline constexpr Color ED_HEADING{0.95f, 0.8f, 0.4f, 1.0f};
inline constexpr Color ED_TEXT{0.9f, 0.86f, 0.78f, 1.0f};
inline constexpr Color ED_GREY{0.6f, 0.56f, 0.5f, 1.0f};
inline constexpr Color ED_GREEN{0.45f, 0.9f, 0.45f, 1.0f};
inline constexpr Color ED_GOLD{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr Color ED_RED{0.95f, 0.3f, 0.3f, 1.0f};

}  // namespace vt
