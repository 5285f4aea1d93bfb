#pragma once
// Small worlds for the tests of the 3D view's units, marks, markers and lights:
// a map of one kind (fully explored unless a test sets fog), units placed where
// they are drawn, and a frame view for a 1280 x 800 window.
#include <cstdint>

#include "game/world.h"
#include "render3d/frame_view.h"
#include "render3d/world_3d.h"
#include "world_mesh_fixture.h"

namespace vt::testing {

inline Game game_on(Map map) {
  Game g;
  g.map = std::move(map);
  return g;
}

// A unit standing (and drawn) at (x, y).
inline Ent& add_unit(Game& game, CreatureKind kind, float x, float y, std::uint8_t side = 0, bool hero = false) {
  Ent u;
  u.id = game.next_id++;
  u.kind = kind;
  u.x = x;
  u.y = y;
  u.spawn_pos = {x, y};
  u.side = side;
  u.hero = hero;
  game.ents.push_back(u);
  return game.ents.back();
}

inline Cam cam_at(float x, float z, float yaw = 0.785f, float pitch = 0.6155f, float zoom = 18.0f) {
  Cam cam;
  cam.tx = cam.view_x = x;
  cam.tz = cam.view_z = z;
  cam.yaw = yaw;
  cam.pitch = pitch;
  cam.zoom = zoom;
  cam.view_set = 1;
  return cam;
}

inline FrameView view_of(const Cam& cam, double time = 0.0) { return make_frame_view(cam, time, 1280.0f, 800.0f); }

}  // namespace vt::testing
