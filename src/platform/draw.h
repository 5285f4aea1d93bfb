#pragma once
// Drawing state: the destination with its camera, the current material, clearing
// and reading pixels back. Shapes are in shapes.h, meshes in mesh.h.
//
// Drawing is immediate-mode: shapes are queued in a batch that is sent to the
// graphics card when the texture, camera, destination or material changes, when
// it is full, and at the end of the frame.
#include <cstdint>

#include <glm/mat4x4.hpp>

#include "platform/batch.h"
#include "platform/camera.h"
#include "platform/material.h"
#include "platform/png.h"
#include "platform/render_target.h"

namespace vt {

// `target` null means the window. The camera fills the whole destination.
void set_camera(const Camera2D& camera, const RenderTarget* target = nullptr);
void set_camera(const Camera3D& camera, const RenderTarget* target = nullptr);
// A 2D camera over the window in logical units, (0, 0) at the top left.
void set_default_camera();
// The view-projection matrix of the current camera.
glm::mat4 current_camera_matrix();

void use_material(const Material& material);
void use_default_material();

// Clears colour and depth of the current destination.
void clear(Color color);
void clear_depth();

// Sends everything queued to the graphics card.
void flush_drawing();
// Sends everything queued and waits until the driver has drawn it, as a buffer
// swap does once a frame. A software driver otherwise keeps drawing earlier frames
// while the caller records the next, so a timed loop without it leaves their cost
// out.
void finish_drawing();

// What the driver has been handed since the last reset: draw calls, the vertices
// and indices they carried, and how often the bound texture changed. Counted at
// the calls into GL, so the counts of one frame show where its driver time goes.
struct DrawStats {
  std::uint64_t draw_calls = 0;
  std::uint64_t vertices = 0;
  std::uint64_t indices = 0;
  std::uint64_t texture_binds = 0;
};
DrawStats draw_stats();
void reset_draw_stats();

// The pixels of the window (null) or of a target, top row first.
RgbaImage read_pixels(const RenderTarget* target = nullptr);

}  // namespace vt
