#pragma once
// The map page of the editor screen: camera keys, wheel and drags, the tile under
// the pointer, strokes that paint, place and draw zones, the 3D view with the
// editor's overlay and the zones, the side panel, the readouts, and "Done".
#include <cstdint>
#include <optional>

#include "editor/mod.h"
#include "platform/input.h"
#include "render3d/editor_overlay.h"
#include "ui/text.h"

namespace vt {

struct RenderCache;
struct TextureSet;

void map_page(EditorState& state, const Input& in, const UiFont& font, RenderCache& cache, const TextureSet& textures,
              std::uint64_t mission, float dt, double now);

// Keys (unless a text field has the focus), the wheel (not over the panel), middle
// and right drags, the map's bounds and the easing of the shown target.
void move_map_camera(MapEdit& m, const Input& in, bool over_panel, bool typing, float dt);

// A press on the tile under the pointer begins a stroke (one undo snapshot each):
// a drag, a fill, painting while held, or a placing; held and released strokes
// paint, draw zones and end.
void map_pointer_step(MapEdit& m, MissionDoc& mission, UiState& ui, std::optional<EditTile> tile);

// The outlines and tile marks of the mission's zones that reach a window of this size
// (logical units), the selected one pulsing while the Zones tool is in use.
void zone_marks(const MapEdit& m, const MissionDoc& mission, double now, glm::vec2 window, EditorOverlay& overlay);

}  // namespace vt
