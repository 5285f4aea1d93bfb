#pragma once
// The minimap: the map one pixel per tile in its kind's colour, unexplored ground
// black, unit dots, the rally flag, the rings round what the open goals count, the
// coming hero entries, the camera's view outline and eye. The tile image is
// recoloured at most four times a second; the marks over it are drawn fresh every
// frame.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "map/map.h"
#include "ui/hud_frame.h"

namespace vt {

struct Ent;

// Bytes red, green, blue of a tile on the minimap (hiding and dig marks aside).
std::array<std::uint8_t, 3> minimap_tile_colour(const Tile& tile);
// The dot colour of a unit.
Color minimap_dot_colour(const Ent& unit);
// The width of the minimap's frame on this screen (the message log leaves it room).
float minimap_frame_width(const HudFrame& frame);
// Re-creates the image when the map size changed, and recolours and uploads it when
// more than 0.25 s passed since the last time.
void refresh_minimap(HudLayout& layout, const Map& map, double now);
// Step 6 of the HUD: frame, image, dots, flag, entries, view outline and eye.
void draw_minimap(const HudFrame& frame, HudLayout& layout, const Game& game, const HudAssets& assets, const Cam& cam,
                  double now);
// The segment from a to b clipped to [0, w] x [0, h], or none when nothing of it is inside.
std::optional<std::array<float, 4>> clip_to_map(float ax, float ay, float bx, float by, float w, float h);

// A click at (px, py): the map point to move the camera to when it hits the image.
std::optional<std::pair<float, float>> minimap_click(const HudLayout& layout, float px, float py);

}  // namespace vt
