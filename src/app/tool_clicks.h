#pragma once
// A click of the selected tool in the world, and the end of a dragged rectangle,
// turned into the local player's commands; the proposed name of a save.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "app/pointer_state.h"
#include "economy/research.h"
#include "render3d/cam.h"

namespace vt {

struct Game;
struct HudLayout;

// The camera and window the pointer is read against (logical window units).
struct PointerView {
  Cam cam;
  glm::vec2 window{1.0f, 1.0f};
};

// Where the pointer meets the world for a tool: the tile (Dig, Hand and Steel take
// the first wall or floor along the ray; the others the floor where the ray cuts
// height 0, on the map only) and the ground point at height 0.
struct ToolTarget {
  std::optional<TileXYi> tile;
  glm::vec2 ground{0.0f};
};
ToolTarget tool_target(const Game& game, ToolTag tag, const PointerView& view, glm::vec2 pointer);

// The selected tool acts at a click: rectangle tools start a stroke at the tile
// (pointer.press_tile), single-tile and ground tools queue their command, the hand
// picks up or slaps (`slap` held) the unit under the pointer. Nothing once the
// match is over.
void click_tool_at_pointer(Game& game, HudLayout& hud, PointerState& pointer, const PointerView& view,
                           glm::vec2 at, bool slap, double time);

// Ends a rectangle stroke started at (x0, y0) at the tile under the pointer.
void apply_tool_at_pointer(Game& game, Tool tool, std::int32_t x0, std::int32_t y0, const PointerView& view,
                           glm::vec2 at);


// "saves.default_name" with wave + 1 and the UTC date and time "YYYY-MM-DD hh:mm".
std::string default_save_name(std::uint32_t wave);
std::string default_save_name(std::uint32_t wave, std::int64_t unix_seconds);

}  // namespace vt
