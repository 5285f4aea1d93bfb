#pragma once
// The editor screen: `editor_ui` draws one frame of the page the editor state names
// (the map page with its 3D view, or the campaign, mission and script pages), then
// the open/template chooser, the status message, an open dropdown list and the
// tooltip; it returns the one action the frame asked for. The map page's side panel
// is `map_side_panel`.
#include <cstdint>
#include <string>

#include "editor/mod.h"
#include "platform/input.h"
#include "ui/text.h"

namespace vt {

struct RenderCache;
struct TextureSet;

// Width of the map page's side panel and height of its tool strip, in multiples of s.
inline constexpr float MAP_PANEL_WIDTH_S = 360.0f;
inline constexpr float MAP_STRIP_HEIGHT_S = 48.0f;

EditorAction editor_ui(EditorState& state, const Input& in, const UiFont& font, RenderCache& cache,
                       const TextureSet& textures, float dt, double now);

// Where the open/template chooser draws its box and controls on a screen of w x h UI
// pixels at scale s; the own and public campaign lists fill the rows from `rows_top`.
struct ChooserLayout {
  ScreenRect box, open_file, open_demo, coop, templates, template_add, cancel;
  float rows_top = 0.0f;
};
ChooserLayout chooser_layout(float w, float h, float s);

// "{n}. {title}" of built-in mission position i (which must exist).
std::string builtin_mission_label(std::uint64_t i);

// The map page of mission n: the page shows `map`, which the caller has opened.
void show_map_page(EditorState& state, std::uint64_t mission);
// The world a mission's map page opens on: its fixed map when that reads, else the
// world the mission generates for play.
Game mission_map_world(const MissionDoc& mission, std::uint64_t index);

// Draws the panel and strip of the map page and applies their widgets to `m` and
// the mission's zones; true when "Done" was clicked.
bool map_side_panel(MapEdit& m, UiState& ui, const UiFont& font, MissionDoc& mission, float panel_width);

// The map page after "Done": the painted world stored as the mission's fixed map.
void store_painted_map(MapEdit& m, MissionDoc& mission);

}  // namespace vt
