#pragma once
// Internal to src/platform: the drawing state shared by the GL files.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/batch.h"

namespace vt::detail {

// Attribute locations of MeshVertex, bound by name when a material is linked.
inline constexpr std::uint32_t VERTEX_ATTRIBUTE_COUNT = 4;
inline constexpr const char* VERTEX_ATTRIBUTE_NAMES[VERTEX_ATTRIBUTE_COUNT] = {"position", "texcoord",
                                                                                "color0", "normal"};

std::expected<void, std::string> init_drawing(std::uint32_t max_vertices, std::uint32_t max_indices);
void shutdown_drawing();
// Called by the window layer at the start of each frame: the window becomes the
// destination with the default camera and material.
void begin_drawing_frame(float width, float height, int pixel_width, int pixel_height);

DrawBatch& draw_batch();
std::uint32_t white_texture();

// Makes the current material, camera and destination ready for one GL draw call
// with `texture` (0 = white) and `model`; binds `vertex_buffer` and
// `index_buffer` with the MeshVertex layout.
void prepare_gl_draw(std::uint32_t texture, const glm::mat4& model, std::uint32_t vertex_buffer,
                     std::uint32_t index_buffer);

// Uploads the list into the layer's streaming buffers and draws it at once.
void draw_streamed(std::uint32_t texture, Primitive primitive, std::span<const MeshVertex> vertices,
                   std::span<const std::uint16_t> indices);

// One draw call of so many vertices and indices, for draw_stats.
void count_draw(std::size_t vertices, std::size_t indices);

// How many destination pixels a length of `radius` around `centre` covers with
// the current camera, at most (the larger of the two screen axes); a large
// number when the camera puts the point at or behind the eye.
float projected_pixels(glm::vec3 centre, float radius);

void rebind_destination();
// The framebuffer is about to be deleted: when it is the destination, the
// window with the default camera takes its place.
void forget_framebuffer(std::uint32_t framebuffer);

}  // namespace vt::detail
